#include "forms/config/framework/PageRows.h"

#include "forms/common/Labels.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace Quorix {

namespace {

// The grid's columns: label, control (a button's name), a button's response time and its lock;
// the last one takes the free width.
constexpr int LabelColumn = 0;
constexpr int ControlColumn = 1;
constexpr int ResponseTimeColumn = 2;
constexpr int LockColumn = 3;
constexpr int Columns = 5;

template <typename T>
T* Named(T* widget, const char* name)
{
    if (name)
        widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QGridLayout& GridOn(QWidget& host)
{
    if (auto* grid = qobject_cast<QGridLayout*>(host.layout()))
        return *grid;
    if (auto* box = qobject_cast<QBoxLayout*>(host.layout())) {
        auto* grid = new QGridLayout;
        box->addLayout(grid);
        return *grid;
    }
    return *new QGridLayout(&host);
}

} // namespace

TPageRow& TPageRow::FromBuild(int firstBuild)
{
    FField.FromBuild(firstBuild);
    return *this;
}

TPageRow& TPageRow::Present(bool present)
{
    FField.Present(present);
    return *this;
}

TPageRow& TPageRow::EnabledWhen(std::function<bool()> enabler)
{
    FField.EnabledWhen(std::move(enabler));
    return *this;
}

TPageRow& TPageRow::Check(std::function<QString(const QVariant& value)> check)
{
    FField.Check(std::move(check));
    return *this;
}

TPageRow& TPageRow::AtOnce()
{
    FField.AtOnce();
    return *this;
}

TPageRow& TPageRow::Hint(const QString& text, const char* name)
{
    auto* hint = Named(CreateWrappedTextLabel(text), name);
    FGrid.addWidget(hint, FLine + 1, ControlColumn, 1, Columns - ControlColumn);
    FField.WithLabel(hint);
    return *this;
}

TPageRow& TPageRow::ToolTip(const QString& text)
{
    Control()->setToolTip(text);
    return *this;
}

TPageRows::TPageRows(QWidget& host, TFieldBinder& binder) : TPageRows(GridOn(host), binder) {}

TPageRows::TPageRows(QGridLayout& grid, TFieldBinder& binder) : FGrid(grid), FBinder(binder), FNext(grid.rowCount())
{
    FGrid.setColumnStretch(Columns - 1, 1);
}

int TPageRows::NextLine()
{
    const int line = std::max(FNext, FGrid.rowCount());
    FNext = line + 2;
    return line;
}

TPageRow TPageRows::Place(TFieldRow& field, const QString& label, int line)
{
    FGrid.addWidget(field.Control(), line, ControlColumn);
    if (!label.isEmpty()) {
        auto* text = new QLabel(label);
        text->setBuddy(field.Control());
        FGrid.addWidget(text, line, LabelColumn);
        field.WithLabel(text);
    }
    return {field, FGrid, line};
}

TPageRow TPageRows::Text(const char* name, const QString& label, int maxLength, TProperty<QString> value)
{
    auto* edit = Named(new QLineEdit, name);
    return Place(FBinder.Bind(edit, maxLength, std::move(value.Get), std::move(value.Set)), label, NextLine());
}

TPageRow TPageRows::Name(const char* name, const QString& label, int maxLength, TProperty<QString> value)
{
    auto* edit = Named(new QLineEdit, name);
    return Place(FBinder.BindName(edit, maxLength, std::move(value.Get), std::move(value.Set)), label, NextLine());
}

TPageRow TPageRows::Number(const char* name, const QString& label, int minimum, int maximum, TProperty<int> value)
{
    auto* spin = Named(new QSpinBox, name);
    return Place(FBinder.Bind(spin, minimum, maximum, std::move(value.Get), std::move(value.Set)), label, NextLine());
}

TPageRow TPageRows::Number(const char* name, const QString& label, double minimum, double maximum, int decimals,
                           TProperty<double> value)
{
    auto* spin = Named(new QDoubleSpinBox, name);
    spin->setDecimals(decimals);
    return Place(FBinder.Bind(spin, minimum, maximum, std::move(value.Get), std::move(value.Set)), label, NextLine());
}

TPageRow TPageRows::Choice(const char* name, const QString& label, const std::vector<TChoice>& choices,
                           TProperty<int> value)
{
    auto* combo = Named(new QComboBox, name);
    return Place(FBinder.Bind(combo, choices, std::move(value.Get), std::move(value.Set)), label, NextLine());
}

TPageRow TPageRows::Flag(const char* name, const QString& text, TProperty<bool> value)
{
    auto* check = Named(new QCheckBox(text), name);
    TFieldRow& field = FBinder.Bind(check, std::move(value.Get), std::move(value.Set));
    const int line = NextLine();
    FGrid.addWidget(check, line, LabelColumn, 1, ControlColumn + 1);
    return {field, FGrid, line};
}

TPageRow TPageRows::Radio(const char* name, const QString& label, const std::vector<TRadio>& radios,
                          TProperty<int> value)
{
    auto* group = Named(new QWidget, name);
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(0, 0, 0, 0);
    std::vector<std::pair<QAbstractButton*, int>> buttons;
    for (const TRadio& radio : radios) {
        auto* button = Named(new QRadioButton(radio.Text), radio.Name);
        column->addWidget(button);
        buttons.emplace_back(button, radio.Code);
    }
    const int line = NextLine();
    TPageRow row = Place(FBinder.Bind(group, buttons, std::move(value.Get), std::move(value.Set)), label, line);
    if (QLayoutItem* text = FGrid.itemAtPosition(line, LabelColumn))
        FGrid.setAlignment(text->widget(), Qt::AlignTop);
    return row;
}

TButtonRow TPageRows::Button(int number, const QString& label, int nameLength, TProperty<QString> name,
                             TProperty<int> responseTime, std::function<void(QComboBox&, QLabel& lock, int code)> show,
                             const TButtonRowNames& names)
{
    const QString suffix = QString::number(number);
    const auto named = [&suffix](QWidget* widget, const char* base) {
        widget->setObjectName(QString::fromLatin1(base) + suffix);
        return widget;
    };
    auto* text = static_cast<QLabel*>(named(new QLabel(label), names.Label));
    auto* edit = static_cast<QLineEdit*>(named(new QLineEdit, names.Name));
    auto* combo = static_cast<QComboBox*>(named(new QComboBox, names.ResponseTime));
    auto* lock = static_cast<QLabel*>(named(new QLabel, names.Lock));
    lock->setFixedWidth(20);
    const int line = NextLine();
    FGrid.addWidget(text, line, LabelColumn);
    FGrid.addWidget(edit, line, ControlColumn);
    FGrid.addWidget(combo, line, ResponseTimeColumn);
    FGrid.addWidget(lock, line, LockColumn);
    TFieldRow& nameField = FBinder.BindName(edit, nameLength, std::move(name.Get), std::move(name.Set)).WithLabel(text);
    TFieldRow& timeField =
        FBinder
            .Bind(
                combo, [show = std::move(show), lock](QComboBox& list, int code) { show(list, *lock, code); },
                std::move(responseTime.Get), std::move(responseTime.Set))
            .Beside(lock);
    return {{nameField, FGrid, line}, {timeField, FGrid, line}, text, lock};
}

void TPageRows::ButtonTitles(const QString& name, const QString& responseTime)
{
    const int line = NextLine();
    FGrid.addWidget(new QLabel(name), line, ControlColumn);
    FGrid.addWidget(new QLabel(responseTime), line, ResponseTimeColumn);
}

QLabel* TPageRows::Note(const QString& text, const char* name)
{
    auto* note = Named(CreateWrappedTextLabel(text), name);
    FGrid.addWidget(note, NextLine(), LabelColumn, 1, Columns);
    return note;
}

TPageRows TPageRows::Group(const char* name, const QString& title)
{
    auto* box = Named(new QGroupBox(title), name);
    FGrid.addWidget(box, NextLine(), LabelColumn, 1, Columns);
    return {*new QGridLayout(box), FBinder};
}

void TPageRows::StretchBelow()
{
    FGrid.setRowStretch(NextLine(), 1);
}

} // namespace Quorix
