/*
 * Fills three tabs of a caller's tab widget with the settings of a TKMQ11 module: display lines
 * and push buttons, timer steps, and backlight with contrast. Most fields are bound through the
 * binder to getters and setters of the module. The timer steps are not: the list shows them, and
 * its commands change them in the module directly and then repaint the rows. BindFields stores the
 * module pointer that the list and its commands use, so it has to run before the list is filled.
 * The list can be sorted, so each row carries the number of its step.
 */
#include "forms/config/pages/DisplayButtonPage.h"

#include "forms/config/dialogs/OlderStepDialogs.h"
#include "forms/config/framework/ChannelLists.h"
#include "forms/config/framework/PageRows.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxApp/Choices.h"
#include "app/QxExceptions/ExceptionHandler.h"
#include "app/QxMod/WindowPictures.h"

#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Models/PushButtons.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Translate.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>


namespace Quorix {

namespace {

const char* const DisplayContext = "ConfigFormPD";
constexpr int NameSize = 15;
// Applied through the size hint of each row's first column.
constexpr int StepRowHeight = 34;

// The enumerator's number is the index into the table, so the texts must stand in the order of the
// enum, with an entry for every enumerator.
QString RecurrenceText(TTimerStepRecurrence recurrence)
{
    // The macro only marks the texts for the translation tools; Tr translates at each call, so the
    // static table holds the source texts.
    static const char* const texts[] = {
        QT_TRANSLATE_NOOP(DisplayContext, "Monday"), QT_TRANSLATE_NOOP(DisplayContext, "Tuesday"),
        QT_TRANSLATE_NOOP(DisplayContext, "Wednesday"), QT_TRANSLATE_NOOP(DisplayContext, "Thursday"),
        QT_TRANSLATE_NOOP(DisplayContext, "Friday"), QT_TRANSLATE_NOOP(DisplayContext, "Saturday"),
        QT_TRANSLATE_NOOP(DisplayContext, "Sunday"), QT_TRANSLATE_NOOP(DisplayContext, "Weekend"),
        QT_TRANSLATE_NOOP(DisplayContext, "Weekday"), QT_TRANSLATE_NOOP(DisplayContext, "Monday..Saturday"),
        QT_TRANSLATE_NOOP(DisplayContext, "Every day"), QT_TRANSLATE_NOOP(DisplayContext, "Never"),
    };
    return Tr(DisplayContext, texts[std::size_t(recurrence)]);
}

// The numbers are cast to TBacklight when a backlight timer is stored, so they must match that
// enum's values.
std::vector<TChoice> BacklightChoices()
{
    return {{Tr(DisplayContext, "Off"), 0}, {Tr(DisplayContext, "Low"), 1}, {Tr(DisplayContext, "Mid"), 2},
            {Tr(DisplayContext, "On"), 3}};
}

// A blank after every sixth character unless it is one already, so that long names wrap.
QString WrappedHeader(const QString& caption)
{
    QString wrapped;
    for (int i = 0; i < caption.size(); ++i) {
        wrapped += caption[i];
        // Positions count in the original caption, not in the wrapped text, and no blank is added
        // at the very end. "Kitchen lamp" becomes "Kitche n lamp": a blank follows the sixth
        // character, but none follows the twelfth, which is the last.
        if ((i + 1) % 6 == 0 && caption[i] != QLatin1Char(' ') && i + 1 < caption.size())
            wrapped += QLatin1Char(' ');
    }
    return wrapped;
}

// "Set to" a backlight value "at" an hour: one line of a backlight timer.
TCompoundControl TimerLine(int number)
{
    // Both fields travel as one list, with the backlight value at 0 and the hour at 1. The getter
    // and setter in BindBacklight rely on the same order. The three functions returned with the
    // host show a value, read it back and report edits.
    auto* host = new QWidget;
    auto* row = new QHBoxLayout(host);
    row->setContentsMargins(0, 0, 0, 0);
    auto* value = new QComboBox;
    value->setObjectName(QStringLiteral("cbTimer%1").arg(number));
    FillChoices(*value, BacklightChoices());
    auto* hour = new QSpinBox;
    hour->setObjectName(QStringLiteral("txtTimerHour%1").arg(number));
    hour->setRange(0, 23);
    row->addWidget(value);
    row->addWidget(new QLabel(Tr(DisplayContext, "at")));
    row->addWidget(hour);
    row->addWidget(new QLabel(Tr(DisplayContext, "h")));
    row->addStretch(1);
    return {host,
            {[value, hour](const QVariant& shown) {
                 const QVariantList parts = shown.toList();
                 // Without the blockers, showing a stored hour would count as an edit, because the
                 // spin box also signals changes made by the program.
                 const QSignalBlocker quietValue(value);
                 const QSignalBlocker quietHour(hour);
                 SelectChoice(*value, parts.value(0).toInt());
                 hour->setValue(parts.value(1).toInt());
             },
             // A stored value the list lacks reads as none: it stays.
             [value, hour] { return QVariant(QVariantList{value->currentData(), hour->value()}); },
             [value, hour](const std::function<void()>& edited) {
                 // The combo's activated signal comes only from the user's choice, unlike the
                 // valueChanged of the spin box.
                 QObject::connect(value, &QComboBox::activated, value, edited);
                 QObject::connect(hour, &QSpinBox::valueChanged, hour, edited);
             }}};
}

// The contrast between "min." and "max.", with its setting under it.
TCompoundControl ContrastControl(int maximum)
{
    auto* host = new QWidget;
    auto* grid = new QGridLayout(host);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setObjectName(QStringLiteral("tbContrast"));
    slider->setRange(0, maximum);
    auto* setting = new QLabel;
    setting->setObjectName(QStringLiteral("lblContrast"));
    grid->addWidget(new QLabel(Tr(DisplayContext, "min.")), 0, 0);
    grid->addWidget(slider, 0, 1);
    grid->addWidget(new QLabel(Tr(DisplayContext, "max.")), 0, 2);
    grid->addWidget(setting, 1, 0, 1, 3);
    // With a maximum of 10 and the slider at 4, the text ends in "4/10".
    const auto showSetting = [slider, setting, maximum] {
        setting->setText(Tr(DisplayContext, "Contrast setting: %1/%2").arg(slider->value()).arg(maximum));
    };
    QObject::connect(slider, &QSlider::valueChanged, setting, showSetting);
    return {host,
            {[slider, showSetting](const QVariant& shown) {
                 const QSignalBlocker quiet(slider);
                 slider->setValue(shown.toInt());
                 // The blocked slider does not reach the connection that updates the label, so the
                 // text is refreshed by hand.
                 showSetting();
             },
             [slider] { return QVariant(slider->value()); },
             [slider](const std::function<void()>& edited) {
                 QObject::connect(slider, &QSlider::valueChanged, slider, edited);
             }}};
}

} // namespace

// Creates the tabs and the list with its commands, but no bound fields: those need the module and
// follow in BindFields. The timer boxes' layout is placed here while still empty.
TDisplayButtonPage::TDisplayButtonPage(QTabWidget& pages)
    : FDisplay(new QWidget), FTimerBoxes(new QHBoxLayout), FBacklight(new QWidget),
      FSteps(CreateChannelList("VTT", {Tr(DisplayContext, "Day"), Tr(DisplayContext, "Time")},
                               QAbstractItemView::SingleSelection)),
      FEdit(CreateNamedAction(this, Tr(DisplayContext, "&Edit"), "actEdit")),
      FReset(CreateNamedAction(this, Tr(DisplayContext, "&Reset"), "actReset")),
      FResetAll(CreateNamedAction(this, Tr(DisplayContext, "Reset &All"), "actResetAll"))
{
    setObjectName(QStringLiteral("TDisplayButtonPage"));
    FDisplay->setObjectName(QStringLiteral("tsLcdDisplay"));
    // BindDisplay relies on this layout when it adds the closing stretch.
    new QVBoxLayout(FDisplay);
    pages.addTab(FDisplay, Tr(DisplayContext, "LCD Display"));

    // "Timers": the boxes and the timer-step list with its commands.
    auto* timers = new QWidget;
    timers->setObjectName(QStringLiteral("tsTimers"));
    auto* timersLayout = new QVBoxLayout(timers);
    timersLayout->addWidget(new QLabel(Tr(DisplayContext, "Select which buttons have timers enabled:")));
    timersLayout->addLayout(FTimerBoxes);
    auto* listRow = new QHBoxLayout;
    FSteps->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Sorting moves rows about, so a row's position says nothing about its step; the step number
    // is kept in the item's data.
    FSteps->setSortingEnabled(true);
    FSteps->setMinimumSize(800, 300);
    FSteps->header()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    FSteps->header()->setMinimumHeight(48);
    listRow->addWidget(FSteps, 1);
    auto* stepButtons = new QVBoxLayout;
    // The buttons are made from the actions, so they share their handlers and enabled state. Two
    // of them carry a caption of their own, "Clear" instead of "Reset".
    stepButtons->addWidget(CreateActionButton(FEdit, "btnEdit"));
    stepButtons->addWidget(CreateActionButton(FReset, "btnClear", Tr(DisplayContext, "&Clear")));
    stepButtons->addWidget(CreateActionButton(FResetAll, "btnClearAll", Tr(DisplayContext, "Clear &All")));
    stepButtons->addStretch(1);
    listRow->addLayout(stepButtons);
    timersLayout->addLayout(listRow);
    pages.addTab(timers, Tr(DisplayContext, "Timers"));
    connect(FEdit, &QAction::triggered, this, [this] { EditStep(); });
    connect(FReset, &QAction::triggered, this, [this] { ClearStep(); });
    connect(FResetAll, &QAction::triggered, this, [this] { ClearAll(); });
    // A double click takes the same path as the Edit action, and EditStep itself checks that a
    // step is selected.
    connect(FSteps, &QTreeWidget::itemDoubleClicked, this, [this] { EditStep(); });
    connect(FSteps, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });

    FBacklight->setObjectName(QStringLiteral("tsBacklight"));
    pages.addTab(FBacklight, Tr(DisplayContext, "Backlight/Contrast"));
    // The content sits on the tabs of the caller's widget, so this object has nothing to show
    // itself.
    hide();
}

// The cast to a reference throws std::bad_cast for any other kind of module, so FModule is never
// left null here.
void TDisplayButtonPage::BindFields()
{
    FModule = &dynamic_cast<TKMQ11&>(*Module());
    BindDisplay(*FModule);
    BindTimerFlags(*FModule);
    BindBacklight(*FModule);
}

// The two pages of two lines side by side, the buttons under them in two columns.
void TDisplayButtonPage::BindDisplay(TKMQ11& module)
{
    TPageRows firstPage(*FDisplay, Binder());
    TPageRows secondPage = firstPage.NextColumn();
    for (int page = 0; page < 2; ++page) {
        TPageRows box = (page == 0 ? firstPage : secondPage)
                            .Group(nullptr, Tr(DisplayContext, "LCD Page %1").arg(page + 1));
        for (int line = page * 2; line < page * 2 + 2; ++line) {
            const QByteArray name = "txtLine" + QByteArray::number(line + 1);
            box.Name(name.constData(), Tr(DisplayContext, "Line %1:").arg(line + 1), TKMQ11::LcdLineSize,
                     {[&module, line] { return module.LcdLine(line); },
                      [&module, line](const QString& text) {
                          // The module holds lines of fixed length: a shorter text is filled up
                          // with blanks and a longer one is cut, so old characters cannot remain
                          // at the end.
                          module.LcdLine(line) = text.leftJustified(TKMQ11::LcdLineSize, QLatin1Char(' '), true);
                      }})
                .Control()
                ->setFont(QFont(QStringLiteral("Monospace")));
        }
    }
    TPageRows firstButtons(*FDisplay, Binder());
    TPageRows lastButtons = firstButtons.NextColumn();
    for (int i = 0; i < ButtonCount; ++i) {
        // The first half of the buttons goes into the left column. Indexes count from 0, while the
        // numbers shown count from 1.
        TButtonRow row = (i < ButtonCount / 2 ? firstButtons : lastButtons)
                             .Button(i + 1, QString::number(i + 1), module.PushButtons().GetChannelBySubIdx(i),
                                     {.NameLength = NameSize});
        // The tab change shows the names in the timer list.
        row.Name.AtOnce();
        row.ResponseTime.AtOnce();
    }
    static_cast<QBoxLayout*>(FDisplay->layout())->addStretch(1);
}

void TDisplayButtonPage::BindTimerFlags(TKMQ11& module)
{
    for (int i = 0; i < ButtonCount; ++i) {
        auto* box = new QCheckBox(QString::number(i + 1));
        box->setObjectName(QStringLiteral("chkTimer%1").arg(i + 1));
        FTimerBoxes->addWidget(box);
        Binder().Bind(box, [&module, i] { return module.Timer(i); }, [&module, i](bool on) { module.SetTimer(i, on); })
            .AtOnce();
        // The repaint reads the flags from the module and not from the boxes, so it depends on the
        // edit having been stored at once.
        connect(box, &QCheckBox::clicked, this, [this] { RepaintTimerSteps(); });
    }
    FTimerBoxes->addStretch(1);
}

// These rows are bound without AtOnce, unlike the button names, response times and timer boxes.
void TDisplayButtonPage::BindBacklight(TKMQ11& module)
{
    TPageRows backlight(*FBacklight, Binder());
    TPageRows lcd = backlight.Group(nullptr, Tr(DisplayContext, "LCD Backlight"));
    TPageRow value = lcd.Choice("cbLcdBacklight", Tr(DisplayContext, "Value:"), BacklightChoices(),
                                Prop(module, &TKMQ11::LcdBacklight, &TKMQ11::SetLcdBacklight));
    // Needed as a check box, since the conditions below ask for its state. The cast relies on Flag
    // creating one.
    auto* timersEnabled = static_cast<QCheckBox*>(
        lcd.Flag("chkEnableTimers", Tr(DisplayContext, "Enable backlight timers"),
                 Prop(module, &TKMQ11::LcdBacklightTimersEnabled, &TKMQ11::SetLcdBacklightTimersEnabled))
            .Control());
    // The fixed value and the timers exclude each other: this row is enabled while the timers are
    // off, the two timer lines while they are on.
    value.EnabledWhen([timersEnabled] { return !timersEnabled->isChecked(); });
    for (int t = 0; t < 2; ++t) {
        TSimpleBacklightTimer& timer = t == 0 ? module.DayTimer() : module.NightTimer();
        const TCompoundControl line = TimerLine(t + 1);
        lcd.Compound(Tr(DisplayContext, "Set to"), line.Host, line.Codec,
                     {[&timer] { return QVariant(QVariantList{int(timer.Value()), timer.Time().hour()}); },
                      [&timer](const QVariant& edited) {
                          // A combo without a current choice delivers an invalid first part; the
                          // stored backlight value is then left alone and only the time is
                          // written. A timer at 07:30 with the hour set to 9 becomes 09:30.
                          const QVariantList parts = edited.toList();
                          if (parts.value(0).isValid())
                              timer.SetValue(TBacklight(parts.value(0).toInt()));
                          // The minutes the module holds stay as they are.
                          timer.SetTime(QTime(parts.value(1).toInt(), timer.Time().minute()));
                      }})
            .EnabledWhen([timersEnabled] { return timersEnabled->isChecked(); });
    }
    TPageRows contrast = backlight.Group(nullptr, Tr(DisplayContext, "Contrast"));
    contrast.Note(Tr(DisplayContext, "Changes in contrast will only become visible when you power up your module"));
    const TCompoundControl slider = ContrastControl(MaxContrast);
    contrast.Compound(QString(), slider.Host, slider.Codec,
                      {[&module] { return QVariant(module.LcdContrast()); },
                       [&module](const QVariant& edited) { module.SetLcdContrast(edited.toInt()); }});
    backlight.Group(nullptr, Tr(DisplayContext, "Button backlight"))
        .Choice("cbButtonBacklight", Tr(DisplayContext, "Value:"), BacklightChoices(),
                Prop(module, &TKMQ11::Backlight, &TKMQ11::SetBacklight));
    backlight.StretchBelow();
}

// The bound fields come first; the list is then rebuilt from the module.
void TDisplayButtonPage::Load()
{
    TBoundPart::Load();
    FillTimerSteps();
}

// Rebuilds the list with one row per timer step and, after day and time, one column per channel of
// the module. The number of steps is fixed, so later changes to a step need only a repaint.
void TDisplayButtonPage::FillTimerSteps()
{
    const TChannels& channels = FModule->Channels();
    QStringList headers{Tr(DisplayContext, "Day"), Tr(DisplayContext, "Time")};
    for (int i = 0; i < channels.Count(); ++i)
        headers << WrappedHeader(channels.Item(i)->GetFullCaption());
    // Clearing the list would otherwise report selection changes while it is half built.
    // UpdateActions is therefore called explicitly at the end.
    const QSignalBlocker blocker(FSteps);
    FSteps->clear();
    FSteps->setHeaderLabels(headers);
    FSteps->header()->setDefaultSectionSize(70);
    FSteps->header()->resizeSection(0, 130);
    FSteps->header()->resizeSection(1, 60);
    for (int step = 0; step < TKMQ11::TimerStepCount; ++step) {
        auto* item = new QTreeWidgetItem(FSteps);
        // This number is the only link from a row to its step; the repaint and SelectedStep both
        // look the step up by it.
        item->setData(0, Qt::UserRole, step);
        item->setSizeHint(0, QSize(0, StepRowHeight));
    }
    RepaintTimerSteps();
    // Applies the order chosen in the header once the texts are there. Items compare by their
    // text, so days sort by name, and times sort correctly because "HH:mm" has leading zeros.
    FSteps->sortItems(FSteps->header()->sortIndicatorSection(), FSteps->header()->sortIndicatorOrder());
    UpdateActions();
}

// Brings texts, icons and colours in line with the module without adding or removing rows, so a
// selection survives an edit.
void TDisplayButtonPage::RepaintTimerSteps()
{
    const QIcon enabled = WindowIcon(WindowPicture::TimersEnabled);
    const QIcon disabled = WindowIcon(WindowPicture::TimersDisabled);
    const QIcon inactive = WindowIcon(WindowPicture::InactiveTimerStep);
    const int columns = FSteps->columnCount();
    for (int row = 0; row < FSteps->topLevelItemCount(); ++row) {
        QTreeWidgetItem& item = *FSteps->topLevelItem(row);
        const TTimerStep& step = FModule->TimerStep(item.data(0, Qt::UserRole).toInt());
        // A step does nothing when it never recurs or has no buttons; it is then shown grey with
        // the inactive icon.
        const bool idle = step.Recurrence() == TTimerStepRecurrence::tsNever || step.Buttons() == 0;
        item.setText(0, RecurrenceText(step.Recurrence()));
        item.setIcon(0, idle ? inactive : QIcon());
        item.setText(1, step.Time().toString(QStringLiteral("HH:mm")));
        for (int button = 0; button + 2 < columns; ++button) {
            // Bit n stands for button n, shown in column n + 2. For Buttons() == 5, binary 101,
            // columns 2 and 4 get an icon. Columns of channels beyond the buttons stay empty; the
            // first comparison also keeps the shift within range.
            const bool pressed = button < ButtonCount && (step.Buttons() >> button & 1) != 0;
            // The icon tells whether the button's own timer flag is set. An empty icon removes the
            // one left from an earlier state.
            item.setIcon(button + 2, pressed ? (FModule->Timer(button) ? enabled : disabled) : QIcon());
            item.setData(button + 2, Qt::UserRole + 1, pressed);
        }
        // The default brush takes the grey away again from a step that has become active.
        for (int column = 0; column < columns; ++column)
            item.setForeground(column, idle ? QBrush(Qt::gray) : QBrush());
    }
}

// Points into the module, so changes through it take effect directly. Null unless exactly one row
// is selected.
TTimerStep* TDisplayButtonPage::SelectedStep() const
{
    const QList<QTreeWidgetItem*> selected = FSteps->selectedItems();
    return selected.size() == 1 ? &FModule->TimerStep(selected.front()->data(0, Qt::UserRole).toInt()) : nullptr;
}

void TDisplayButtonPage::UpdateActions()
{
    // Editing and resetting one step need a selection; "Reset All" works without one and is not
    // touched here.
    TBoundPart::UpdateActions();
    FEdit->setEnabled(SelectedStep() != nullptr);
    FReset->setEnabled(SelectedStep() != nullptr);
}

void TDisplayButtonPage::EditStep()
{
    TTimerStep* step = SelectedStep();
    if (!step)
        return;
    // The dialog works on the module's own step, so after acceptance the rows only need
    // repainting.
    TTimerStepDialog dialog(this, *FModule, *step);
    if (ExecDialog(dialog) == QDialog::Accepted)
        RepaintTimerSteps();
}

void TDisplayButtonPage::ClearStep()
{
    TTimerStep* step = SelectedStep();
    // Without a selection the first test ends the condition, so no question is asked.
    if (!step || AskConfirmation(Tr(DisplayContext, "Are you sure you want to reset this timer?"), false) !=
                     TModalResult::mrYes)
        return;
    step->Reset();
    RepaintTimerSteps();
}

// Resets every step, whatever is selected, and asks only once for all of them.
void TDisplayButtonPage::ClearAll()
{
    if (AskConfirmation(Tr(DisplayContext, "Reset all timers to their default value?"), false) != TModalResult::mrYes)
        return;
    for (int step = 0; step < TKMQ11::TimerStepCount; ++step)
        FModule->TimerStep(step).Reset();
    RepaintTimerSteps();
}

} // namespace Quorix
