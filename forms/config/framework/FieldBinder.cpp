#include "forms/config/framework/FieldBinder.h"

#include "forms/common/NameEdit.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimeEdit>

#include <set>

namespace Quorix {

TFieldRow::TFieldRow(QWidget* control, std::function<QVariant()> get, std::function<void(const QVariant&)> set,
                     std::function<void(const QVariant&)> show, std::function<QVariant()> read)
    : FControl(control), FGet(std::move(get)), FSet(std::move(set)), FShow(std::move(show)), FRead(std::move(read))
{
}

TFieldRow& TFieldRow::FromBuild(int firstBuild)
{
    FFirstBuild = firstBuild;
    return *this;
}

TFieldRow& TFieldRow::Present(bool present)
{
    FPresent = present;
    return *this;
}

TFieldRow& TFieldRow::WithLabel(QWidget* label)
{
    FLabels.push_back(label);
    return *this;
}

TFieldRow& TFieldRow::Beside(QWidget* widget)
{
    FBeside.push_back(widget);
    return *this;
}

TFieldRow& TFieldRow::EnabledWhen(std::function<bool()> enabler)
{
    FEnabler = std::move(enabler);
    return *this;
}

TFieldRow& TFieldRow::Check(std::function<QString(const QVariant& value)> check)
{
    FCheck = std::move(check);
    return *this;
}

TFieldRow& TFieldRow::AtOnce()
{
    FAtOnce = true;
    return *this;
}

bool TFieldRow::Exists() const
{
    return FPresent && (FFirstBuild == 0 || (*FReaches)(FFirstBuild));
}

void TFieldRow::Show()
{
    const QSignalBlocker quiet(FControl);
    FShow(FGet());
}

void TFieldRow::Reload()
{
    if (FPresent && !FEdited)
        Show();
}

bool TFieldRow::Applies() const
{
    return Exists() && (!FEnabler || FEnabler());
}

TFieldRow& TFieldBinder::Add(std::unique_ptr<TFieldRow> row)
{
    row->FReaches = &FReaches;
    FRows.push_back(std::move(row));
    return *FRows.back();
}

void TFieldBinder::Edited(TFieldRow& row)
{
    row.FEdited = true;
    if (row.FAtOnce && row.Exists()) {
        const QVariant value = row.FRead();
        if (value.isValid())
            row.FSet(value);
        row.FEdited = false;
        // A text being typed is not shown again (that would move the cursor), only a value the
        // model took otherwise.
        if (row.FGet() != value)
            row.Show();
    }
    if (Changed)
        Changed();
}

TFieldRow& TFieldBinder::Bind(QSpinBox* spin, int minimum, int maximum, std::function<int()> get,
                              std::function<void(int)> set)
{
    spin->setRange(minimum, maximum);
    auto& row = Add(std::unique_ptr<TFieldRow>(new TFieldRow(
        spin, [get] { return QVariant(get()); }, [set](const QVariant& v) { set(v.toInt()); },
        [spin](const QVariant& v) { spin->setValue(v.toInt()); }, [spin] { return QVariant(spin->value()); })));
    QObject::connect(spin, &QSpinBox::valueChanged, spin, [this, &row] { Edited(row); });
    return row;
}

TFieldRow& TFieldBinder::Bind(QDoubleSpinBox* spin, double minimum, double maximum, std::function<double()> get,
                              std::function<void(double)> set)
{
    spin->setRange(minimum, maximum);
    auto& row = Add(std::unique_ptr<TFieldRow>(new TFieldRow(
        spin, [get] { return QVariant(get()); }, [set](const QVariant& v) { set(v.toDouble()); },
        [spin](const QVariant& v) { spin->setValue(v.toDouble()); }, [spin] { return QVariant(spin->value()); })));
    QObject::connect(spin, &QDoubleSpinBox::valueChanged, spin, [this, &row] { Edited(row); });
    return row;
}

TFieldRow& TFieldBinder::Bind(QAbstractSlider* slider, int minimum, int maximum, std::function<int()> get,
                              std::function<void(int)> set)
{
    slider->setRange(minimum, maximum);
    auto& row = Add(std::unique_ptr<TFieldRow>(new TFieldRow(
        slider, [get] { return QVariant(get()); }, [set](const QVariant& v) { set(v.toInt()); },
        [slider](const QVariant& v) { slider->setValue(v.toInt()); }, [slider] { return QVariant(slider->value()); })));
    QObject::connect(slider, &QAbstractSlider::valueChanged, slider, [this, &row] { Edited(row); });
    return row;
}

TFieldRow& TFieldBinder::Bind(QComboBox* combo, const std::vector<TChoice>& choices, std::function<int()> get,
                              std::function<void(int)> set)
{
    FillChoices(*combo, choices);
    auto& row = Add(std::unique_ptr<TFieldRow>(new TFieldRow(
        combo, [get] { return QVariant(get()); }, [set](const QVariant& v) { set(v.toInt()); },
        [combo](const QVariant& v) { SelectChoice(*combo, v.toInt()); }, [combo] { return combo->currentData(); })));
    QObject::connect(combo, &QComboBox::activated, combo, [this, &row] { Edited(row); });
    return row;
}

TFieldRow& TFieldBinder::Bind(QComboBox* combo, std::function<void(QComboBox& combo, int code)> show,
                              std::function<int()> get, std::function<void(int)> set)
{
    auto& row = Add(std::unique_ptr<TFieldRow>(new TFieldRow(
        combo, [get] { return QVariant(get()); }, [set](const QVariant& v) { set(v.toInt()); },
        [combo, show](const QVariant& v) { show(*combo, v.toInt()); }, [combo] { return combo->currentData(); })));
    QObject::connect(combo, &QComboBox::activated, combo, [this, &row] { Edited(row); });
    return row;
}

TFieldRow& TFieldBinder::Bind(QWidget* container, const std::vector<std::pair<QAbstractButton*, int>>& radios,
                              std::function<int()> get, std::function<void(int)> set)
{
    const auto show = [radios](const QVariant& v) {
        for (const auto& [radio, code] : radios) {
            // A code no radio stands for leaves none checked.
            radio->setAutoExclusive(false);
            radio->setChecked(code == v.toInt());
            radio->setAutoExclusive(true);
        }
    };
    const auto read = [radios] {
        for (const auto& [radio, code] : radios)
            if (radio->isChecked())
                return QVariant(code);
        return QVariant();
    };
    auto& row = Add(std::unique_ptr<TFieldRow>(new TFieldRow(
        container, [get] { return QVariant(get()); }, [set](const QVariant& v) { set(v.toInt()); }, show, read)));
    for (const auto& [radio, code] : radios) {
        radio->setCheckable(true);
        QObject::connect(radio, &QAbstractButton::clicked, container, [this, &row] { Edited(row); });
    }
    return row;
}

TFieldRow& TFieldBinder::Bind(QAbstractButton* check, std::function<bool()> get, std::function<void(bool)> set)
{
    check->setCheckable(true);
    auto& row = Add(std::unique_ptr<TFieldRow>(new TFieldRow(
        check, [get] { return QVariant(get()); }, [set](const QVariant& v) { set(v.toBool()); },
        [check](const QVariant& v) { check->setChecked(v.toBool()); }, [check] { return QVariant(check->isChecked()); })));
    QObject::connect(check, &QAbstractButton::toggled, check, [this, &row] { Edited(row); });
    return row;
}

TFieldRow& TFieldBinder::Bind(QLineEdit* edit, int maxLength, std::function<QString()> get,
                              std::function<void(const QString&)> set)
{
    edit->setMaxLength(maxLength);
    return BindText(edit, std::move(get), std::move(set));
}

TFieldRow& TFieldBinder::BindName(QLineEdit* edit, int maxLength, std::function<QString()> get,
                                  std::function<void(const QString&)> set)
{
    AttachNameRules(*edit, maxLength);
    return BindText(edit, std::move(get), std::move(set));
}

TFieldRow& TFieldBinder::BindText(QLineEdit* edit, std::function<QString()> get, std::function<void(const QString&)> set)
{
    auto& row = Add(std::unique_ptr<TFieldRow>(new TFieldRow(
        edit, [get] { return QVariant(get()); }, [set](const QVariant& v) { set(v.toString()); },
        [edit](const QVariant& v) { edit->setText(v.toString()); }, [edit] { return QVariant(edit->text()); })));
    QObject::connect(edit, &QLineEdit::textEdited, edit, [this, &row] { Edited(row); });
    return row;
}

TFieldRow& TFieldBinder::Bind(QTimeEdit* edit, std::function<QTime()> get, std::function<void(const QTime&)> set)
{
    auto& row = Add(std::unique_ptr<TFieldRow>(new TFieldRow(
        edit, [get] { return QVariant(get()); }, [set](const QVariant& v) { set(v.toTime()); },
        [edit](const QVariant& v) { edit->setTime(v.toTime()); }, [edit] { return QVariant(edit->time()); })));
    QObject::connect(edit, &QTimeEdit::timeChanged, edit, [this, &row] { Edited(row); });
    return row;
}

void TFieldBinder::Load()
{
    for (const auto& row : FRows) {
        if (row->FPresent)
            row->Show();
        row->FEdited = false;
    }
    UpdateEnabling();
}

void TFieldBinder::Save()
{
    for (const auto& row : FRows)
        if (row->Exists() && row->FEdited)
            if (const QVariant value = row->FRead(); value.isValid())
                row->FSet(value);
}

const TFieldRow* TFieldBinder::FirstInvalid(QString* message) const
{
    for (const auto& row : FRows) {
        if (!row->FCheck || !row->Applies())
            continue;
        const QString error = row->FCheck(row->FRead());
        if (!error.isEmpty()) {
            if (message)
                *message = error;
            return row.get();
        }
    }
    return nullptr;
}

void TFieldBinder::UpdateEnabling()
{
    for (const auto& row : FRows) {
        const bool exists = row->Exists();
        if (!exists) {
            row->FControl->hide();
            for (QWidget* widget : row->FLabels)
                widget->hide();
            for (QWidget* widget : row->FBeside)
                widget->hide();
        }
        const bool enabled = exists && (!row->FEnabler || row->FEnabler());
        row->FControl->setEnabled(enabled);
        for (QWidget* label : row->FLabels)
            label->setEnabled(enabled);
    }
}

std::vector<int> TFieldBinder::Gates() const
{
    std::set<int> gates;
    for (const auto& row : FRows)
        if (row->FFirstBuild > 0)
            gates.insert(row->FFirstBuild);
    return {gates.begin(), gates.end()};
}

} // namespace Quorix
