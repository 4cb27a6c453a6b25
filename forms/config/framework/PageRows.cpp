/*
 * Lays out a page's bound controls on a grid. A row method makes the control, binds it to its
 * model value through the binder and places it with its label; the row it returns lets the page
 * add a build, a check or a hint. TPageRows keeps the next free line, its column offset and the
 * section that new rows join, and Tab, Group and NextColumn give further TPageRows on the same
 * binder. Widgets are made without a parent and get one through the layout they enter.
 */
#include "forms/config/framework/PageRows.h"

#include "forms/config/framework/ConfigForm.h"
#include "forms/config/framework/ResponseTimes.h"
#include "forms/config/rules/PushButtonRules.h"

#include "forms/common/Labels.h"
#include "forms/common/TimeBox.h"

#include "app/QxApp/ModuleChecks.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Enums.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace Quorix {

namespace {

// The grid columns of one column of rows: the label, the control (a button's name, a level's
// slider), three beside it (a button's response time and lock; a level's list, unit and test
// button), and one that takes the free width. A second column of rows starts after them.
constexpr int LabelColumn = 0;
constexpr int ControlColumn = 1;
constexpr int SecondColumn = 2;
constexpr int ThirdColumn = 3;
constexpr int FourthColumn = 4;
// Columns 0 to 5 belong to the first column of rows, with 5 taking the free width; the second has
// its labels at 6, its controls at 7 and its free width at 11.
constexpr int Columns = 6;

// Returns the widget in its own type, so it can wrap a new expression; a null name leaves the
// widget unnamed.
template <typename T>
T* Named(T* widget, const char* name)
{
    if (name)
        widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The host must have a grid, a box layout or none, as a widget takes one layout only. A grid is
// reused, while each call on a box layout adds another grid at its end.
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
    // Uses the line that NextLine leaves free below the row, from the control's column to the
    // last. A row has room for one hint, since a second would land in the same cells.
    FGrid.addWidget(hint, FLine + 1, FColumn + ControlColumn, 1, Columns - ControlColumn);
    FField.WithLabel(hint);
    return *this;
}

TPageRow& TPageRow::ToolTip(const QString& text)
{
    Control()->setToolTip(text);
    return *this;
}

TPageRows::TPageRows(QWidget& host, TFieldBinder& binder) : TPageRows(GridOn(host), binder, nullptr, 0, -1) {}

// A negative firstLine starts below what the grid holds now. Each object then counts its lines on
// its own, so rows added in turn through two objects on the same columns can end up in the same
// cells.
TPageRows::TPageRows(QGridLayout& grid, TFieldBinder& binder, TFieldRow* section, int column, int firstLine)
    : FGrid(grid), FBinder(binder), FSection(section), FColumn(column),
      FFirstLine(firstLine >= 0 ? firstLine : grid.rowCount()), FNext(FFirstLine)
{
    FGrid.setColumnStretch(FColumn + Columns - 1, 1);
}

TPageRows TPageRows::Tab(QTabWidget& pages, TFieldBinder& binder, const char* name, const QString& caption)
{
    auto* page = Named(new QWidget, name);
    pages.addTab(page, caption);
    // Hiding the page alone would leave its tab in the bar. The index is looked up at the time of
    // hiding because it shifts when tabs are added or moved; pages must still exist then.
    TFieldRow& section = binder.Section(page, [&pages, page] { pages.setTabVisible(pages.indexOf(page), false); });
    return {GridOn(*page), binder, &section, 0, -1};
}

int TPageRows::NextLine()
{
    const int line = FNext;
    FNext = line + 2;
    return line;
}

TFieldRow& TPageRows::Join(TFieldRow& field) const
{
    // Rows outside a tab or group have no section and depend on their own build alone.
    return FSection ? field.In(*FSection) : field;
}

void TPageRows::Add(QWidget* widget, int line, int column, int columns) const
{
    FGrid.addWidget(widget, line, FColumn + column, 1, columns);
}

// Expects a field that is already bound, as the control comes from it. The label joins the field
// so that it hides and greys out with the control; an empty label leaves its cell free.
TPageRow TPageRows::Place(TFieldRow& field, const QString& label, int line, int columns)
{
    Add(field.Control(), line, ControlColumn, columns);
    if (!label.isEmpty()) {
        auto* text = new QLabel(label);
        text->setBuddy(field.Control());
        Add(text, line, LabelColumn);
        field.WithLabel(text);
    }
    return {Join(field), FGrid, line, FColumn};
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
    // The binder leaves the decimals to the control, and a double spin box rounds its value to
    // them: with Qt's default of two, 0.126 would show as 0.13.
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
    // The box carries its own text, so it covers the label and control columns and needs no
    // separate label.
    Add(check, line, LabelColumn, ControlColumn + 1);
    return {Join(field), FGrid, line, FColumn};
}

TPageRow TPageRows::Radio(const char* name, const QString& label, const std::vector<TRadio>& radios,
                          TProperty<int> value)
{
    // The container is the row's control, so the buttons hide and are disabled together.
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
    // Keeps the label level with the first button instead of centred beside the whole group. With
    // an empty label there is no item in this cell.
    if (QLayoutItem* text = FGrid.itemAtPosition(line, FColumn + LabelColumn))
        FGrid.setAlignment(text->widget(), Qt::AlignTop);
    return row;
}

TButtonRow TPageRows::Button(int number, const QString& label, TChannel* channel, const TButtonRowOptions& options)
{
    TButtonRowOptions fixed = options;
    // Settles the choice once for a channel that stays the same. An unset option is worked out
    // here, while a false given by the page counts as given and is kept.
    if (channel && !fixed.OffersDisabled)
        fixed.OffersDisabled =
            !ButtonsAlwaysReact(channel->Parent()) && !IsCoveredByOtherButton(channel->Parent(), *channel);
    return PagedButton(number, label, [channel] { return channel; }, fixed);
}

void TPageRows::ButtonTitles(const QString& name, const QString& responseTime)
{
    const int line = NextLine();
    // The titles join no field, so the build or presence of the button rows below does not hide
    // them.
    Add(new QLabel(name), line, ControlColumn);
    Add(new QLabel(responseTime), line, SecondColumn);
}

TLevelRow TPageRows::Level(const TLevelRowOptions& options, TProperty<int> value)
{
    const TLevelParts parts = MakeLevelParts(options);
    // The field hangs on the slider, or on the list when there is no slider. The codec still
    // handles all the parts.
    QWidget* control = parts.Slider ? static_cast<QWidget*>(parts.Slider) : parts.List;
    TFieldRow& field = FBinder.Bind(
        control, LevelCodec(parts, options), [get = std::move(value.Get)] { return QVariant(get()); },
        [set = std::move(value.Set)](const QVariant& v) { set(v.toInt()); });
    const int line = NextLine();
    if (parts.Slider)
        Add(parts.Slider, line, ControlColumn);
    Add(parts.List, line, SecondColumn);
    // Beside rather than WithLabel: the list hides with the slider, but its enabling is left to
    // the codec, which keeps it disabled while the level is masked.
    if (parts.List != control)
        field.Beside(parts.List);
    if (parts.Mask) {
        Add(parts.Mask, line, LabelColumn);
        field.WithLabel(parts.Mask);
    } else if (!options.Label.isEmpty()) {
        auto* text = new QLabel(options.Label);
        text->setBuddy(control);
        Add(text, line, LabelColumn);
        field.WithLabel(text);
    }
    if (parts.Unit) {
        Add(parts.Unit, line, ThirdColumn);
        field.WithLabel(parts.Unit);
    }
    if (parts.Test) {
        Add(parts.Test, line, FourthColumn);
        // The test button hides with the row but is not disabled with it.
        field.Beside(parts.Test);
    }
    return {{Join(field), FGrid, line, FColumn}, parts};
}

TPageRow TPageRows::Compound(const QString& label, QWidget* control, TRowCodec codec, TProperty<QVariant> value,
                             int columns)
{
    return Place(FBinder.Bind(control, std::move(codec), std::move(value.Get), std::move(value.Set)), label, NextLine(),
                 columns);
}

QLabel* TPageRows::Note(const QString& text, const char* name)
{
    auto* note = Named(CreateWrappedTextLabel(text), name);
    // Takes the whole width and joins no field, so the page must hide the returned label itself if
    // it depends on something.
    Add(note, NextLine(), LabelColumn, Columns);
    return note;
}

TPageRows TPageRows::Group(const char* name, const QString& title)
{
    auto* box = Named(new QGroupBox(title), name);
    Add(box, NextLine(), LabelColumn, Columns);
    // Joining the enclosing section makes a nested group disappear with the tab or group around
    // it.
    TFieldRow& section = Join(FBinder.Section(box));
    // The box gets a grid of its own, so columns count from 0 again and the outer grid sees one
    // widget.
    return {*new QGridLayout(box), FBinder, &section, 0, -1};
}

TPageRows TPageRows::NextColumn()
{
    // Starts at this column's first line, however many rows it has by now, so that both columns
    // begin level.
    return {FGrid, FBinder, FSection, FColumn + Columns, FFirstLine};
}

TPageRows& TPageRows::FromBuild(int firstBuild)
{
    // Only a tab, a group or a further column of one has a section. The build applies to that
    // whole section, so calling this on a second column gates the first as well.
    Q_ASSERT(FSection);
    FSection->FromBuild(firstBuild);
    return *this;
}

void TPageRows::StretchBelow()
{
    // Uses up a line to take the spare height, so call it after the last row; later rows would
    // fall below the gap.
    FGrid.setRowStretch(NextLine(), 1);
}

// Binds a button's name and response time as two fields on one line. channel is asked anew at each
// read, write and show, so a page can turn the same widgets to another channel and reload them.
// Edits must be saved before turning, because saving writes to the channel given at that moment.
TButtonRow TPageRows::PagedButton(int number, const QString& label, std::function<TChannel*()> channel,
                                  const TButtonRowOptions& options)
{
    const TButtonRowNames& names = options.Names;
    // With Numbered set, a base of "Name" and number 3 give the object name "Name3"; otherwise the
    // base is used as it is.
    const QString suffix = names.Numbered ? QString::number(number) : QString();
    const auto named = [&suffix](auto* widget, const char* base) {
        widget->setObjectName(QString::fromLatin1(base) + suffix);
        return widget;
    };
    auto* text = named(new QLabel(label), names.Label);
    auto* edit = named(new QLineEdit, names.Name);
    auto* combo = named(new QComboBox, names.ResponseTime);
    auto* lock = named(new QLabel, names.Lock);
    lock->setFixedWidth(20);
    text->setBuddy(edit);
    const int line = NextLine();
    Add(text, line, LabelColumn);
    Add(edit, line, ControlColumn);
    Add(combo, line, SecondColumn);
    Add(lock, line, ThirdColumn);
    // Calling an empty std::function throws, so a missing callback becomes one that does nothing.
    const std::function<void()> written = options.Written ? options.Written : [] {};
    // Asked once for the name length and to tell whether the rows are present. The functions below
    // use the channel without a null check, so a present row must keep getting one.
    TChannel* const first = channel();
    const int nameLength = options.NameLength > 0 ? options.NameLength : first ? first->CaptionSize() : 0;
    TFieldRow& name = FBinder.BindName(
        edit, nameLength, [channel] { return channel()->GetCaption(); },
        [channel, written](const QString& value) {
            channel()->SetCaption(value);
            written();
        });
    TFieldRow& responseTime =
        FBinder
            .Bind(
                combo,
                [channel, offers = options.OffersDisabled, unlisted = options.ShowsUnlistedCode,
                 lock](QComboBox& list, int code) {
                    TChannel& button = *channel();
                    const TModule& module = button.Parent();
                    // Without a given option this is worked out at each show, so the offer follows
                    // the channel and module as they are then.
                    const bool offersDisabled =
                        offers.value_or(!ButtonsAlwaysReact(module) && !IsCoveredByOtherButton(module, button));
                    if (unlisted) {
                        ShowButtonResponseTime(button, list, offersDisabled);
                    } else {
                        // Filling comes first, since a code can only be selected among items that
                        // are there.
                        FillResponseTimes(button, list, offersDisabled);
                        SelectResponseTime(button, list, code);
                    }
                    ShowResponseTimeLock(ResponseTimeLockOf(module, button), list, *lock, ResourcesOf(*lock));
                },
                [channel] { return ResponseTimeCode(*channel()); },
                [channel, written](int code) {
                    TChannel& button = *channel();
                    // A button in dual or multi mode answers at once.
                    SetResponseTimeCode(button, IsDualOrMultiButton(button) ? int(TResponseTime::rt65ms) : code);
                    written();
                })
            .Beside(lock)
            .EnabledWhen([channel] {
                // Asks for the same lock that the show step passes to the lock picture, so the
                // list's state and the picture agree.
                TChannel& button = *channel();
                return !ResponseTimeLockOf(button.Parent(), button).Locked;
            });
    name.WithLabel(text).Present(first != nullptr);
    responseTime.Present(first != nullptr);
    // Both rows share the line and so the hint line below it; only one of them can carry a hint.
    return {{Join(name), FGrid, line, FColumn}, {Join(responseTime), FGrid, line, FColumn}, text, lock};
}

TPageRow& TPageRow::Unit(const QString& text)
{
    auto* unit = new QLabel(text);
    // Goes right after the control, so it suits rows that leave this column free.
    FGrid.addWidget(unit, FLine, FColumn + SecondColumn);
    FField.WithLabel(unit);
    return *this;
}

TPageRow TPageRows::Time(const char* name, const QString& label, TProperty<QTime> value)
{
    auto* edit = Named(new TTimeBox, name);
    return Place(FBinder.Bind(edit, std::move(value.Get), std::move(value.Set)), label, NextLine());
}

} // namespace Quorix
