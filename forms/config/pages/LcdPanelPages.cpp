#include "forms/config/pages/LcdPanelPages.h"

#include "forms/config/framework/ChannelLists.h"
#include "forms/config/pages/LedBacklightPages.h"

#include "app/QxApp/Choices.h"
#include "app/QxApp/ModuleChecks.h"

#include "Quorix/Core/Models/LcdPanel.h"
#include "Quorix/Core/Texts/ValueTexts.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Translate.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Quorix {

namespace {

const char* const LcdPanelContext = "ConfigFrmQ19";
// Marks the item that ShowUnlistedChoice added.
constexpr int UnlistedRole = Qt::UserRole + 7;

QComboBox* LcdNamedCombo(const QString& name)
{
    auto* combo = new QComboBox;
    combo->setObjectName(name);
    return combo;
}

QSpinBox* PercentSpin(const char* name)
{
    auto* spin = new QSpinBox;
    spin->setObjectName(QString::fromLatin1(name));
    spin->setSuffix(QStringLiteral(" %"));
    return spin;
}

std::vector<TChoice> LcdResponseTimeChoices()
{
    std::vector<TChoice> choices;
    for (int code = int(TResponseTime::rt65ms); code <= int(TResponseTime::rtDisabled); ++code)
        choices.push_back({ResponseTimeText(TResponseTime(code)), code});
    return choices;
}

// A raw value from minimum to maximum shown in whole percent; stored back only when edited.
TFieldRow& BindPercent(TFieldBinder& binder, QSpinBox* spin, int lowest, int minimum, int maximum,
                       std::function<int()> get, std::function<void(int)> set)
{
    return binder.Bind(
        spin, lowest, 100, [get, minimum, maximum] { return ValueToPercent(get(), minimum, maximum); },
        [set, minimum, maximum](int percent) { set(PercentToValue(percent, minimum, maximum)); });
}

} // namespace

void ShowUnlistedChoice(QComboBox& combo, int value)
{
    const QSignalBlocker quiet(&combo);
    for (int i = combo.count() - 1; i >= 0; --i)
        if (combo.itemData(i, UnlistedRole).toBool())
            combo.removeItem(i);
    if (combo.findData(value) >= 0) {
        combo.setCurrentIndex(combo.findData(value));
        return;
    }
    combo.addItem(QString::number(value), value);
    combo.setItemData(combo.count() - 1, true, UnlistedRole);
    combo.setCurrentIndex(combo.count() - 1);
}

// ---- LCD pages

TLcdPageEditor::TLcdPageEditor()
    : FVisible(new QCheckBox(Tr(LcdPanelContext, "Visible"))), FPageText(new QLabel)
{
    setObjectName(QStringLiteral("TLcdPageEditor"));
    auto* layout = new QVBoxLayout(this);
    auto* navigation = new QHBoxLayout;
    auto* previous = new QPushButton(Tr(LcdPanelContext, "< &Previous"));
    previous->setObjectName(QStringLiteral("btnPreviousPage"));
    auto* next = new QPushButton(Tr(LcdPanelContext, "&Next >"));
    next->setObjectName(QStringLiteral("btnNextPage"));
    FPageText->setObjectName(QStringLiteral("lblPage"));
    navigation->addWidget(previous);
    navigation->addWidget(FPageText);
    navigation->addWidget(next);
    navigation->addStretch(1);
    layout->addLayout(navigation);

    auto* display = new QGroupBox(Tr(LcdPanelContext, "LCD"));
    auto* lines = new QGridLayout(display);
    for (int line = 0; line < 2; ++line) {
        FLines[line] = new QLineEdit;
        FLines[line]->setObjectName(QStringLiteral("txtLine%1").arg(line + 1));
        FLines[line]->setFont(QFont(QStringLiteral("Monospace")));
        FLines[line]->setMinimumWidth(fontMetrics().horizontalAdvance(QString(LineSize + 4, QLatin1Char('M'))));
        auto* align = new QPushButton(Tr(LcdPanelContext, "&Align"));
        align->setObjectName(QStringLiteral("btnAlignLine%1").arg(line + 1));
        lines->addWidget(new QLabel(Tr(LcdPanelContext, "Line %1:").arg(line + 1)), line, 0);
        lines->addWidget(FLines[line], line, 1);
        lines->addWidget(align, line, 2);
        connect(align, &QPushButton::clicked, this, [this, line] { AlignLine(*FLines[line]); });
    }
    FVisible->setObjectName(QStringLiteral("chkVisible"));
    lines->addWidget(FVisible, 2, 1);
    lines->setColumnStretch(3, 1);
    layout->addWidget(display);

    auto* buttonsBox = new QGroupBox(Tr(LcdPanelContext, "Push buttons"));
    auto* buttons = new QGridLayout(buttonsBox);
    for (int i = 0; i < ButtonsPerPage; ++i) {
        FButtonCaptions[i] = new QLabel;
        FNames[i] = new QLineEdit;
        FNames[i]->setObjectName(QStringLiteral("txtName%1").arg(i + 1));
        FButtonCaptions[i]->setBuddy(FNames[i]);
        FResponseTimes[i] = LcdNamedCombo(QStringLiteral("cbResponseTime%1").arg(i + 1));
        FResponseTimes[i]->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        buttons->addWidget(FButtonCaptions[i], i, 0);
        buttons->addWidget(FNames[i], i, 1);
        buttons->addWidget(FResponseTimes[i], i, 2);
    }
    buttons->setColumnStretch(1, 1);
    layout->addWidget(buttonsBox);
    layout->addStretch(1);
    connect(previous, &QPushButton::clicked, this, [this] { PreviousPage(); });
    connect(next, &QPushButton::clicked, this, [this] { NextPage(); });
}

void TLcdPageEditor::BindFields()
{
    FModule = &dynamic_cast<TKMQ19&>(*Module());
    TKMQ19& module = *FModule;
    const auto page = [this, &module]() -> TLcdPage& { return module.LcdPages()[std::size_t(FPage)]; };
    for (int i = 0; i < ButtonsPerPage; ++i) {
        const auto button = [this, &module, i] {
            return module.PushButtons().GetChannelBySubIdx(FPage * ButtonsPerPage + i);
        };
        Binder().BindName(FNames[i], NameSize, [button] { return button()->GetCaption(); },
                      [button](const QString& name) { button()->SetCaption(name); });
        Binder().Bind(FResponseTimes[i], LcdResponseTimeChoices(), [button] { return int(button()->GetResponseTime()); },
                      [button](int code) { button()->SetResponseTime(TResponseTime(code)); });
    }
    Binder().Bind(FLines[0], LineSize, [page] { return page().Line1.leftJustified(LineSize, QLatin1Char(' '), true); },
                  [page](const QString& text) { page().Line1 = text.leftJustified(LineSize, QLatin1Char(' '), true); });
    Binder().Bind(FLines[1], LineSize, [page] { return page().Line2.leftJustified(LineSize, QLatin1Char(' '), true); },
                  [page](const QString& text) { page().Line2 = text.leftJustified(LineSize, QLatin1Char(' '), true); });
    Binder()
        .Bind(FVisible, [page] { return page().GetVisible(); }, [page](bool visible) { page().Visible = visible; })
        .EnabledWhen([page] { return !page().AlwaysVisible; });
}

void TLcdPageEditor::Load()
{
    TBoundPart::Load();
    for (int i = 0; i < ButtonsPerPage; ++i)
        FButtonCaptions[i]->setText(Tr(LcdPanelContext, "Button %1").arg(FPage * ButtonsPerPage + i + 1));
    UpdateActions();
}

void TLcdPageEditor::UpdateActions()
{
    TBoundPart::UpdateActions();
    if (FModule)
        FPageText->setText(Tr(LcdPanelContext, "Page %1/%2").arg(FPage + 1).arg(FModule->LcdPages().size()));
}

void TLcdPageEditor::ShowPage(int page)
{
    if (page == FPage)
        return;
    Save();
    FPage = page;
    Load();
}

void TLcdPageEditor::NextPage()
{
    ShowPage((FPage + 1) % int(FModule->LcdPages().size()));
}

void TLcdPageEditor::PreviousPage()
{
    const int count = int(FModule->LcdPages().size());
    ShowPage((FPage + count - 1) % count);
}

void TLcdPageEditor::AlignLine(QLineEdit& edit)
{
    // A programmatic change; marked edited like a typed one.
    edit.setText(PadLcdText(edit.text(), LineSize));
    Q_EMIT edit.textEdited(edit.text());
}

// ---- Backlight

TLcdBacklightPage::TLcdBacklightPage()
    : FList(CreateChannelList("VTB", {Tr(LcdPanelContext, "Channel"), Tr(LcdPanelContext, "ON/OFF")},
                              QAbstractItemView::SingleSelection)),
      FToggle(CreateNamedAction(this, Tr(LcdPanelContext, "&Toggle"), "actToggleBacklight")),
      FAllOn(CreateNamedAction(this, Tr(LcdPanelContext, "All &on"), "actBacklightsOn")),
      FAllOff(CreateNamedAction(this, Tr(LcdPanelContext, "All o&ff"), "actBacklightsOff"))
{
    setObjectName(QStringLiteral("TLcdBacklightPage"));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(FList, 1);
    auto* right = new QVBoxLayout;
    auto* switches = new QHBoxLayout;
    switches->addWidget(CreateActionButton(FToggle, "btnToggle"));
    switches->addWidget(CreateActionButton(FAllOn, "btnAllOn"));
    switches->addWidget(CreateActionButton(FAllOff, "btnAllOff"));
    switches->addStretch(1);
    right->addLayout(switches);
    auto* lcdBox = new QGroupBox(Tr(LcdPanelContext, "LCD backlight"));
    auto* lcd = new QGridLayout(lcdBox);
    auto* note = new QLabel(Tr(LcdPanelContext, "The backlight intensity will change to these values at the chosen times."));
    note->setWordWrap(true);
    lcd->addWidget(note, 0, 0, 1, 3);
    const char* const captions[] = {QT_TRANSLATE_NOOP(LcdPanelContext, "Day:"),
                                    QT_TRANSLATE_NOOP(LcdPanelContext, "Night:")};
    for (int t = 0; t < 2; ++t) {
        auto* time = new QTimeEdit;
        time->setObjectName(t == 0 ? QStringLiteral("dtDay") : QStringLiteral("dtNight"));
        time->setDisplayFormat(QStringLiteral("HH:mm"));
        lcd->addWidget(new QLabel(Tr(LcdPanelContext, captions[t])), t + 1, 0);
        lcd->addWidget(time, t + 1, 1);
        lcd->addWidget(PercentSpin(t == 0 ? "edDayValue" : "edNightValue"), t + 1, 2);
    }
    lcd->setColumnStretch(3, 1);
    right->addWidget(lcdBox);
    auto* ledBox = new QGroupBox(Tr(LcdPanelContext, "Push buttons"));
    auto* led = new QHBoxLayout(ledBox);
    led->addWidget(new QLabel(Tr(LcdPanelContext, "LED backlight intensity:")));
    led->addWidget(PercentSpin("edLedBacklight"));
    led->addStretch(1);
    right->addWidget(ledBox);
    right->addStretch(1);
    layout->addLayout(right, 1);
    connect(FToggle, &QAction::triggered, this, [this] { ToggleSelected(); });
    connect(FAllOn, &QAction::triggered, this, [this] { SetAll(true); });
    connect(FAllOff, &QAction::triggered, this, [this] { SetAll(false); });
    connect(FList, &QTreeWidget::itemDoubleClicked, this, [this] { ToggleSelected(); });
    connect(FList, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
}

void TLcdBacklightPage::BindFields()
{
    FModule = &dynamic_cast<TKMQ19&>(*Module());
    TKMQ19& module = *FModule;
    for (int t = 0; t < 2; ++t) {
        TBacklightTimer& timer = t == 0 ? module.DayTimer() : module.NightTimer();
        Binder().Bind(findChild<QTimeEdit*>(t == 0 ? QStringLiteral("dtDay") : QStringLiteral("dtNight")),
                      [&timer] { return timer.Time(); }, [&timer](const QTime& time) { timer.SetTime(time); });
        BindPercent(Binder(), findChild<QSpinBox*>(t == 0 ? QStringLiteral("edDayValue") : QStringLiteral("edNightValue")),
                    1, 0, 255, [&timer] { return timer.Value(); }, [&timer](int raw) { timer.SetValue(raw); });
    }
    BindPercent(Binder(), findChild<QSpinBox*>(QStringLiteral("edLedBacklight")), 0, 1, 255,
                [&module] { return int(module.LedBacklightIntensity()); },
                [&module](int raw) { module.SetLedBacklightIntensity(uint8_t(raw)); });
}

void TLcdBacklightPage::Load()
{
    TBoundPart::Load();
    const QSignalBlocker quiet(FList);
    FList->clear();
    for (int i = 0; i < FModule->PushButtons().Count(); ++i)
        AddChannelRow(*FList, FModule->PushButtons().GetChannelBySubIdx(i), Resources());
    Repaint();
}

void TLcdBacklightPage::Repaint()
{
    for (int row = 0; row < FList->topLevelItemCount(); ++row) {
        QTreeWidgetItem& item = *FList->topLevelItem(row);
        TChannel* channel = ChannelOfRow(item);
        const bool on = dynamic_cast<IButtonBacklight&>(*channel).GetBacklight() != 0;
        item.setText(0, channel->GetFullCaption());
        item.setText(1, (on ? Tr(LcdPanelContext, "On") : Tr(LcdPanelContext, "Off")).toUpper());
        item.setIcon(1, LedPicture(on));
    }
    FList->resizeColumnToContents(0);
    UpdateActions();
}

void TLcdBacklightPage::UpdateActions()
{
    TBoundPart::UpdateActions();
    FToggle->setEnabled(FList->selectedItems().size() == 1);
}

void TLcdBacklightPage::ToggleSelected()
{
    const QList<QTreeWidgetItem*> selected = FList->selectedItems();
    if (selected.size() != 1)
        return;
    auto& backlight =
        dynamic_cast<IButtonBacklight&>(*ChannelOfRow(*selected.front()));
    backlight.SetBacklight(backlight.GetBacklight() != 0 ? 0 : 1);
    Repaint();
    RequestUpdate();
}

void TLcdBacklightPage::SetAll(bool on)
{
    for (int i = 0; i < FModule->PushButtons().Count(); ++i)
        dynamic_cast<IButtonBacklight&>(*FModule->PushButtons().GetChannelBySubIdx(i)).SetBacklight(on ? 1 : 0);
    Repaint();
    RequestUpdate();
}

// ---- Preferences

TLcdPreferencesPage::TLcdPreferencesPage()
    : FLanguage(LcdNamedCombo(QStringLiteral("cbLanguage"))),
      FLongPressedDelay(LcdNamedCombo(QStringLiteral("cbLongPressedDelay")))
{
    setObjectName(QStringLiteral("TLcdPreferencesPage"));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto check = [](const QString& caption, const char* name) {
        auto* box = new QCheckBox(caption);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    layout->addWidget(check(Tr(LcdPanelContext, "Show low battery warning"), "chkBatteryWarning"), 0, 0, 1, 2);
    layout->addWidget(check(Tr(LcdPanelContext, "Automatically return to the first page"), "chkAutoReturn"), 1, 0, 1, 2);
    layout->addWidget(check(Tr(LcdPanelContext, "Show the clock as the first page"), "chkShowClock"), 2, 0, 1, 2);
    layout->addWidget(new QLabel(Tr(LcdPanelContext, "Language:")), 3, 0);
    layout->addWidget(FLanguage, 3, 1);
    layout->addWidget(new QLabel(Tr(LcdPanelContext, "Long pressed delay:")), 4, 0);
    layout->addWidget(FLongPressedDelay, 4, 1);
    layout->addWidget(new QLabel(Tr(LcdPanelContext, "LED feedback intensity:")), 5, 0);
    layout->addWidget(PercentSpin("edLedFeedback"), 5, 1);
    layout->setColumnStretch(2, 1);
}

void TLcdPreferencesPage::BindFields()
{
    FModule = &dynamic_cast<TKMQ19&>(*Module());
    TKMQ19& module = *FModule;
    Binder().Bind(findChild<QCheckBox*>(QStringLiteral("chkBatteryWarning")), [&module] { return module.BatteryWarning(); },
                  [&module](bool on) { module.SetBatteryWarning(on); });
    Binder().Bind(findChild<QCheckBox*>(QStringLiteral("chkAutoReturn")), [&module] { return module.LcdPages().AutoReturn; },
                  [&module](bool on) { module.LcdPages().AutoReturn = on; });
    Binder().Bind(findChild<QCheckBox*>(QStringLiteral("chkShowClock")), [&module] { return module.LcdPages().ShowClock; },
                  [&module](bool on) { module.LcdPages().ShowClock = on; });
    std::vector<TChoice> languages;
    const char* const names[] = {QT_TRANSLATE_NOOP(LcdPanelContext, "English"),
                                 QT_TRANSLATE_NOOP(LcdPanelContext, "French"),
                                 QT_TRANSLATE_NOOP(LcdPanelContext, "Dutch"),
                                 QT_TRANSLATE_NOOP(LcdPanelContext, "Spanish"),
                                 QT_TRANSLATE_NOOP(LcdPanelContext, "German")};
    for (int i = 0; i < int(std::size(names)); ++i)
        languages.push_back({Tr(LcdPanelContext, names[i]), i});
    Binder().Bind(FLanguage, languages, [&module] { return int(module.Language()); },
                  [&module](int code) { module.SetLanguage(uint8_t(code)); });
    Binder().Bind(FLongPressedDelay, {{Tr(LcdPanelContext, "1s"), 0}, {Tr(LcdPanelContext, "2s"), 1}},
                  [&module] { return int(module.LongPressedDelay()); },
                  [&module](int code) { module.SetLongPressedDelay(TLongPressedDelay(code)); });
    BindPercent(Binder(), findChild<QSpinBox*>(QStringLiteral("edLedFeedback")), 0, 1, 64,
                [&module] { return int(module.LedIntensity()); },
                [&module](int raw) { module.SetLedIntensity(uint8_t(raw)); });
}

void TLcdPreferencesPage::Load()
{
    TBoundPart::Load();
    ShowUnlistedChoice(*FLanguage, FModule->Language());
}

} // namespace Quorix
