#include "forms/config/pages/DisplayButtonPage.h"

#include "forms/config/dialogs/OlderStepDialogs.h"
#include "forms/config/framework/ChannelLists.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxApp/ModuleChecks.h"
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
constexpr int StepRowHeight = 34;

QString RecurrenceText(TTimerStepRecurrence recurrence)
{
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

std::vector<TChoice> BacklightChoices()
{
    return {{Tr(DisplayContext, "Off"), 0}, {Tr(DisplayContext, "Low"), 1}, {Tr(DisplayContext, "Mid"), 2},
            {Tr(DisplayContext, "On"), 3}};
}

std::vector<TChoice> ResponseTimeChoices()
{
    std::vector<TChoice> choices;
    for (int code = int(TResponseTime::rt65ms); code < int(TResponseTime::rtDisabled); ++code)
        choices.push_back({ResponseTimeText(TResponseTime(code)), code});
    return choices;
}

// A blank after every sixth character unless it is one already, so that long names wrap.
QString WrappedHeader(const QString& caption)
{
    QString wrapped;
    for (int i = 0; i < caption.size(); ++i) {
        wrapped += caption[i];
        if ((i + 1) % 6 == 0 && caption[i] != QLatin1Char(' ') && i + 1 < caption.size())
            wrapped += QLatin1Char(' ');
    }
    return wrapped;
}

QComboBox* NamedCombo(const QString& name)
{
    auto* combo = new QComboBox;
    combo->setObjectName(name);
    return combo;
}

} // namespace

TDisplayButtonPage::TDisplayButtonPage(QTabWidget& pages)
    : FSteps(CreateChannelList("VTT", {Tr(DisplayContext, "Day"), Tr(DisplayContext, "Time")},
                               QAbstractItemView::SingleSelection)),
      FEdit(CreateNamedAction(this, Tr(DisplayContext, "&Edit"), "actEdit")),
      FReset(CreateNamedAction(this, Tr(DisplayContext, "&Reset"), "actReset")),
      FResetAll(CreateNamedAction(this, Tr(DisplayContext, "Reset &All"), "actResetAll")),
      FLcdBacklight(NamedCombo(QStringLiteral("cbLcdBacklight"))),
      FTimersEnabled(new QCheckBox(Tr(DisplayContext, "Enable backlight timers"))),
      FTimerValues{NamedCombo(QStringLiteral("cbTimer1")), NamedCombo(QStringLiteral("cbTimer2"))},
      FTimerHours{new QSpinBox, new QSpinBox}, FContrast(new QSlider(Qt::Horizontal)), FContrastText(new QLabel),
      FButtonBacklight(NamedCombo(QStringLiteral("cbButtonBacklight")))
{
    setObjectName(QStringLiteral("TDisplayButtonPage"));
    // "LCD Display"
    auto* display = new QWidget;
    display->setObjectName(QStringLiteral("tsLcdDisplay"));
    auto* displayLayout = new QVBoxLayout(display);
    auto* lcdPages = new QHBoxLayout;
    for (int page = 0; page < 2; ++page) {
        auto* box = new QGroupBox(Tr(DisplayContext, "LCD Page %1").arg(page + 1));
        auto* form = new QGridLayout(box);
        for (int line = page * 2; line < page * 2 + 2; ++line) {
            FLines[line] = new QLineEdit;
            FLines[line]->setObjectName(QStringLiteral("txtLine%1").arg(line + 1));
            FLines[line]->setFont(QFont(QStringLiteral("Monospace")));
            form->addWidget(new QLabel(Tr(DisplayContext, "Line %1:").arg(line + 1)), line % 2, 0);
            form->addWidget(FLines[line], line % 2, 1);
        }
        lcdPages->addWidget(box);
    }
    displayLayout->addLayout(lcdPages);
    auto* buttons = new QGridLayout;
    for (int i = 0; i < ButtonCount; ++i) {
        FNames[i] = new QLineEdit;
        FNames[i]->setObjectName(QStringLiteral("txtButton%1").arg(i + 1));
        FResponseTimes[i] = NamedCombo(QStringLiteral("cbResponseTime%1").arg(i + 1));
        const int row = i % 4;
        const int column = (i / 4) * 3;
        buttons->addWidget(new QLabel(QString::number(i + 1)), row, column);
        buttons->addWidget(FNames[i], row, column + 1);
        buttons->addWidget(FResponseTimes[i], row, column + 2);
    }
    displayLayout->addLayout(buttons);
    displayLayout->addStretch(1);
    pages.addTab(display, Tr(DisplayContext, "LCD Display"));

    // "Timers"
    auto* timers = new QWidget;
    timers->setObjectName(QStringLiteral("tsTimers"));
    auto* timersLayout = new QVBoxLayout(timers);
    timersLayout->addWidget(new QLabel(Tr(DisplayContext, "Select which buttons have timers enabled:")));
    auto* boxes = new QHBoxLayout;
    for (int i = 0; i < ButtonCount; ++i) {
        FTimers[i] = new QCheckBox(QString::number(i + 1));
        FTimers[i]->setObjectName(QStringLiteral("chkTimer%1").arg(i + 1));
        boxes->addWidget(FTimers[i]);
        connect(FTimers[i], &QCheckBox::clicked, this, [this, i](bool checked) {
            FModule->SetTimer(i, checked);
            RepaintTimerSteps();
        });
    }
    boxes->addStretch(1);
    timersLayout->addLayout(boxes);
    auto* listRow = new QHBoxLayout;
    FSteps->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FSteps->setSortingEnabled(true);
    FSteps->setMinimumSize(800, 300);
    FSteps->header()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    FSteps->header()->setMinimumHeight(48);
    listRow->addWidget(FSteps, 1);
    auto* stepButtons = new QVBoxLayout;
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
    connect(FSteps, &QTreeWidget::itemDoubleClicked, this, [this] { EditStep(); });
    connect(FSteps, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });

    // "Backlight/Contrast"
    auto* backlight = new QWidget;
    backlight->setObjectName(QStringLiteral("tsBacklight"));
    auto* backlightLayout = new QVBoxLayout(backlight);
    auto* lcdBox = new QGroupBox(Tr(DisplayContext, "LCD Backlight"));
    auto* lcd = new QGridLayout(lcdBox);
    lcd->addWidget(new QLabel(Tr(DisplayContext, "Value:")), 0, 0);
    lcd->addWidget(FLcdBacklight, 0, 1);
    FTimersEnabled->setObjectName(QStringLiteral("chkEnableTimers"));
    lcd->addWidget(FTimersEnabled, 1, 0, 1, 4);
    for (int t = 0; t < 2; ++t) {
        FTimerHours[t]->setObjectName(QStringLiteral("txtTimerHour%1").arg(t + 1));
        lcd->addWidget(new QLabel(Tr(DisplayContext, "Set to")), t + 2, 0);
        lcd->addWidget(FTimerValues[t], t + 2, 1);
        lcd->addWidget(new QLabel(Tr(DisplayContext, "at")), t + 2, 2);
        lcd->addWidget(FTimerHours[t], t + 2, 3);
        lcd->addWidget(new QLabel(Tr(DisplayContext, "h")), t + 2, 4);
    }
    lcd->setColumnStretch(5, 1);
    backlightLayout->addWidget(lcdBox);
    auto* contrastBox = new QGroupBox(Tr(DisplayContext, "Contrast"));
    auto* contrast = new QGridLayout(contrastBox);
    auto* contrastNote = new QLabel(Tr(DisplayContext, "Changes in contrast will only become visible when you power "
                                                       "up your module"));
    contrastNote->setWordWrap(true);
    contrast->addWidget(contrastNote, 0, 0, 1, 3);
    FContrast->setObjectName(QStringLiteral("tbContrast"));
    FContrast->setRange(0, MaxContrast);
    FContrastText->setObjectName(QStringLiteral("lblContrast"));
    contrast->addWidget(new QLabel(Tr(DisplayContext, "min.")), 1, 0);
    contrast->addWidget(FContrast, 1, 1);
    contrast->addWidget(new QLabel(Tr(DisplayContext, "max.")), 1, 2);
    contrast->addWidget(FContrastText, 2, 0, 1, 3);
    backlightLayout->addWidget(contrastBox);
    auto* buttonBox = new QGroupBox(Tr(DisplayContext, "Button backlight"));
    auto* buttonForm = new QHBoxLayout(buttonBox);
    buttonForm->addWidget(new QLabel(Tr(DisplayContext, "Value:")));
    buttonForm->addWidget(FButtonBacklight);
    buttonForm->addStretch(1);
    backlightLayout->addWidget(buttonBox);
    backlightLayout->addStretch(1);
    pages.addTab(backlight, Tr(DisplayContext, "Backlight/Contrast"));
    connect(FContrast, &QSlider::valueChanged, this, [this] {
        FContrastEdited = true;
        ShowContrast();
    });
    connect(FTimersEnabled, &QCheckBox::toggled, this, [this] { UpdateActions(); });
    hide();
}

void TDisplayButtonPage::BindFields()
{
    FModule = &dynamic_cast<TKMQ11&>(*Module());
    TKMQ11& module = *FModule;
    for (int line = 0; line < TKMQ11::LcdLineCount; ++line)
        Binder().Bind(FLines[line], TKMQ11::LcdLineSize, [&module, line] { return module.LcdLine(line); },
                      [&module, line](const QString& text) {
                          module.LcdLine(line) = text.leftJustified(TKMQ11::LcdLineSize, QLatin1Char(' '), true);
                      });
    for (int i = 0; i < ButtonCount; ++i) {
        TPushButton& button = *module.PushButtons().GetChannelBySubIdx(i);
        Binder().BindName(FNames[i], NameSize, [&button] { return button.GetCaption(); },
                      [&button](const QString& name) { button.SetCaption(name); });
        Binder().Bind(FResponseTimes[i], ResponseTimeChoices(), [&button] { return int(button.GetResponseTime()); },
                      [&button](int code) { button.SetResponseTime(TResponseTime(code)); });
    }
    Binder().Bind(FButtonBacklight, BacklightChoices(), [&module] { return int(module.Backlight()); },
                  [&module](int value) { module.SetBacklight(uint8_t(value)); });
    const auto whileTimers = [this] { return FTimersEnabled->isChecked(); };
    Binder()
        .Bind(FLcdBacklight, BacklightChoices(), [&module] { return int(module.LcdBacklight()); },
              [&module](int value) { module.SetLcdBacklight(TBacklight(value)); })
        .EnabledWhen([whileTimers] { return !whileTimers(); });
    Binder().Bind(FTimersEnabled, [&module] { return module.LcdBacklightTimersEnabled(); },
                  [&module](bool value) { module.SetLcdBacklightTimersEnabled(value); });
    for (int t = 0; t < 2; ++t) {
        TSimpleBacklightTimer& timer = t == 0 ? module.DayTimer() : module.NightTimer();
        Binder()
            .Bind(FTimerValues[t], BacklightChoices(), [&timer] { return int(timer.Value()); },
                  [&timer](int value) { timer.SetValue(TBacklight(value)); })
            .EnabledWhen(whileTimers);
        // The minutes the module holds stay as they are.
        Binder()
            .Bind(FTimerHours[t], 0, 23, [&timer] { return timer.Time().hour(); },
                  [&timer](int hour) { timer.SetTime(QTime(hour, timer.Time().minute())); })
            .EnabledWhen(whileTimers);
    }
}

void TDisplayButtonPage::Load()
{
    TBoundPart::Load();
    for (int i = 0; i < ButtonCount; ++i) {
        const QSignalBlocker blocker(FTimers[i]);
        FTimers[i]->setChecked(FModule->Timer(i));
    }
    {
        const QSignalBlocker blocker(FContrast);
        FContrast->setValue(FModule->LcdContrast());
        FContrastEdited = false;
    }
    ShowContrast();
    FillTimerSteps();
}

void TDisplayButtonPage::Save()
{
    TBoundPart::Save();
    if (FContrastEdited)
        FModule->SetLcdContrast(FContrast->value());
    FContrastEdited = false;
}

void TDisplayButtonPage::ShowContrast()
{
    FContrastText->setText(Tr(DisplayContext, "Contrast setting: %1/%2").arg(FContrast->value()).arg(MaxContrast));
}

void TDisplayButtonPage::FillTimerSteps()
{
    const TChannels& channels = FModule->Channels();
    QStringList headers{Tr(DisplayContext, "Day"), Tr(DisplayContext, "Time")};
    for (int i = 0; i < channels.Count(); ++i)
        headers << WrappedHeader(channels.Item(i)->GetFullCaption());
    const QSignalBlocker blocker(FSteps);
    FSteps->clear();
    FSteps->setHeaderLabels(headers);
    FSteps->header()->setDefaultSectionSize(70);
    FSteps->header()->resizeSection(0, 130);
    FSteps->header()->resizeSection(1, 60);
    for (int step = 0; step < TKMQ11::TimerStepCount; ++step) {
        auto* item = new QTreeWidgetItem(FSteps);
        item->setData(0, Qt::UserRole, step);
        item->setSizeHint(0, QSize(0, StepRowHeight));
    }
    RepaintTimerSteps();
    FSteps->sortItems(FSteps->header()->sortIndicatorSection(), FSteps->header()->sortIndicatorOrder());
    UpdateActions();
}

void TDisplayButtonPage::RepaintTimerSteps()
{
    const QIcon enabled = WindowIcon(WindowPicture::TimersEnabled);
    const QIcon disabled = WindowIcon(WindowPicture::TimersDisabled);
    const QIcon inactive = WindowIcon(WindowPicture::InactiveTimerStep);
    const int columns = FSteps->columnCount();
    for (int row = 0; row < FSteps->topLevelItemCount(); ++row) {
        QTreeWidgetItem& item = *FSteps->topLevelItem(row);
        const TTimerStep& step = FModule->TimerStep(item.data(0, Qt::UserRole).toInt());
        const bool idle = step.Recurrence() == TTimerStepRecurrence::tsNever || step.Buttons() == 0;
        item.setText(0, RecurrenceText(step.Recurrence()));
        item.setIcon(0, idle ? inactive : QIcon());
        item.setText(1, step.Time().toString(QStringLiteral("HH:mm")));
        for (int button = 0; button + 2 < columns; ++button) {
            const bool pressed = button < ButtonCount && (step.Buttons() >> button & 1) != 0;
            item.setIcon(button + 2, pressed ? (FModule->Timer(button) ? enabled : disabled) : QIcon());
            item.setData(button + 2, Qt::UserRole + 1, pressed);
        }
        for (int column = 0; column < columns; ++column)
            item.setForeground(column, idle ? QBrush(Qt::gray) : QBrush());
    }
}

TTimerStep* TDisplayButtonPage::SelectedStep() const
{
    const QList<QTreeWidgetItem*> selected = FSteps->selectedItems();
    return selected.size() == 1 ? &FModule->TimerStep(selected.front()->data(0, Qt::UserRole).toInt()) : nullptr;
}

void TDisplayButtonPage::UpdateActions()
{
    TBoundPart::UpdateActions();
    FEdit->setEnabled(SelectedStep() != nullptr);
    FReset->setEnabled(SelectedStep() != nullptr);
}

void TDisplayButtonPage::EditStep()
{
    TTimerStep* step = SelectedStep();
    if (!step)
        return;
    TTimerStepDialog dialog(this, *FModule, *step);
    if (ExecDialog(dialog) == QDialog::Accepted)
        RepaintTimerSteps();
}

void TDisplayButtonPage::ClearStep()
{
    TTimerStep* step = SelectedStep();
    if (!step || AskConfirmation(Tr(DisplayContext, "Are you sure you want to reset this timer?"), false) !=
                     TModalResult::mrYes)
        return;
    step->Reset();
    RepaintTimerSteps();
}

void TDisplayButtonPage::ClearAll()
{
    if (AskConfirmation(Tr(DisplayContext, "Reset all timers to their default value?"), false) != TModalResult::mrYes)
        return;
    for (int step = 0; step < TKMQ11::TimerStepCount; ++step)
        FModule->TimerStep(step).Reset();
    RepaintTimerSteps();
}

} // namespace Quorix
