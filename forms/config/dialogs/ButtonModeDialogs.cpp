/*
 * Lets the user choose the mode of a pushbutton channel (normal, dual or multi) and the feedback
 * of an LED. The mode dialog collects the usable channels of the module, derives a list for each
 * combo box from them, and relies on a combo index being the index in its list. Its result is
 * checked and written to the channel and module in done, so a refused choice keeps the dialog open
 * and a cancel stores nothing. The LED dialog stores nothing itself: the caller sets and reads its
 * mode and blink types.
 */
#include "forms/config/dialogs/ButtonModeDialogs.h"

#include "forms/common/DialogButtons.h"
#include "forms/common/Labels.h"
#include "forms/config/framework/FieldBinder.h"
#include "forms/config/rules/PushButtonRules.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxApp/ModuleChecks.h"

#include "Quorix/Actions/Loader.h"
#include "Quorix/Actions/Map.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Exception.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Translate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace Quorix {

namespace {

const char* const ModeContext = "MultiFunctionDialog";
const char* const LedContext = "LedFeedbackDialog";
const char* const LongPressWarning = "WARNING: the long pressed time is shared\r\nby all pushbuttons on this module";
// The action that links an in- or output to an LED.
constexpr int LedFeedbackActionMap = 135;

// Turns a missing interface into an exception with a translated message, so that the dialog is not
// built for a channel it cannot handle. The reference points into the channel itself, which must
// outlive its user.
template <typename I>
I& ChannelCapability(TChannel& channel, const char* message)
{
    if (auto* intf = dynamic_cast<I*>(&channel))
        return *intf;
    throw Exception(Tr(ModeContext, message));
}

// This interface is asked of the module, not of the channel: the long pressed time exists once per
// module, which is why the dual panel warns that it is shared.
IDualModeLongPressedTime& DualTimeOf(TChannel& channel)
{
    if (auto* intf = dynamic_cast<IDualModeLongPressedTime*>(&channel.Parent()))
        return *intf;
    throw Exception(Tr(ModeContext, "Channel parent does not support IDualModeLongPressedTime"));
}

// A channel that has the interface but reports an empty set of modes does not count.
bool HasModes(TChannel& channel)
{
    auto* mode = dynamic_cast<IButtonMode*>(&channel);
    return mode && !mode->GetSupportedModes().IsEmpty();
}

// Keeps the combo items in the order of the list, which Chosen and SelectChannel depend on. An
// empty list leaves no selection, and Chosen then returns null.
void FillChannels(QComboBox& combo, const std::vector<TChannel*>& channels)
{
    combo.clear();
    for (TChannel* channel : channels)
        combo.addItem(channel->GetFullCaption());
    combo.setCurrentIndex(channels.empty() ? -1 : 0);
}

// A channel that is not in the list leaves the selection as it was, which after FillChannels is
// the first entry.
void SelectChannel(QComboBox& combo, const std::vector<TChannel*>& channels, int channelIdx)
{
    const auto found = std::find_if(channels.begin(), channels.end(),
                                    [channelIdx](TChannel* c) { return c->ChannelIdx() == channelIdx; });
    if (found != channels.end())
        combo.setCurrentIndex(int(found - channels.begin()));
}

QWidget* ModePanel(const QString& title, const QString& text, QLayout* controls = nullptr)
{
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    layout->addWidget(CreateTitleLabel(title, panel));
    auto* description = new QLabel(text);
    description->setWordWrap(true);
    layout->addWidget(description);
    if (controls)
        layout->addLayout(controls);
    layout->addStretch(1);
    return panel;
}

QLabel* WarningLabel(const QString& text)
{
    auto* label = CreateTextLabel(text);
    label->setStyleSheet(QStringLiteral("color: #b00000"));
    return label;
}

} // namespace

// Throws if the channel lacks button modes or a response time, or its module lacks the long
// pressed time. The comma expression tests for IResponseTime first, discards that reference and
// keeps the one from the module.
TMultiFunctionDialog::TMultiFunctionDialog(QWidget* owner, TChannel& channel)
    : QDialog(owner), FChannel(channel),
      FButtonMode(ChannelCapability<IButtonMode>(
          channel, QT_TRANSLATE_NOOP(ModeContext, "Channel does not support ButtonMode"))),
      FDualModeLongPressedTime((ChannelCapability<IResponseTime>(
                                    channel, QT_TRANSLATE_NOOP(ModeContext, "Channel does not support IResponseTime")),
                                DualTimeOf(channel))),
      FSingle(new QRadioButton(Tr(ModeContext, "Normal"))), FDual(new QRadioButton(Tr(ModeContext, "Dual"))),
      FMulti(new QRadioButton(Tr(ModeContext, "Multi"))), FPanels(new QStackedWidget), FLongPressedTime(new QComboBox),
      FLongPressedButton(new QComboBox), FStartButton(new QComboBox), FEndButton(new QComboBox),
      FAutoReset(new QCheckBox(Tr(ModeContext, "Restart at the beginning if idle for more than 5 seconds")))
{
    setObjectName(QStringLiteral("TMultiFunctionDialog"));
    setWindowTitle(Tr(ModeContext, "Mode Configuration"));
    FSingle->setObjectName(QStringLiteral("chkModeSingle"));
    FDual->setObjectName(QStringLiteral("chkModeDual"));
    FMulti->setObjectName(QStringLiteral("chkModeMulti"));
    FLongPressedTime->setObjectName(QStringLiteral("cbLongPressedTime"));
    FLongPressedButton->setObjectName(QStringLiteral("cbLongPressedButton"));
    FStartButton->setObjectName(QStringLiteral("cbStartButton"));
    FEndButton->setObjectName(QStringLiteral("cbEndButton"));
    FAutoReset->setObjectName(QStringLiteral("chkAutoReset"));
    FillChoices(*FLongPressedTime, {{Tr(ModeContext, "1s"), int(TLongPressedTime::lpr1s)},
                                    {Tr(ModeContext, "2s"), int(TLongPressedTime::lpr2s)},
                                    {Tr(ModeContext, "3s"), int(TLongPressedTime::lpr3s)}});

    auto* dual = new QFormLayout;
    dual->addRow(Tr(ModeContext, "Long pressed time:"), FLongPressedTime);
    dual->addRow(Tr(ModeContext, "Long press button:"), FLongPressedButton);
    dual->addRow(WarningLabel(Tr(ModeContext, LongPressWarning)));
    dual->addRow(WarningLabel(Tr(ModeContext, "Do not combine dual mode and long press actions like dimming,\r\n"
                                              "blind control etc. on the same pushbutton")));
    auto* multi = new QFormLayout;
    multi->addRow(Tr(ModeContext, "Start at button:"), FStartButton);
    multi->addRow(Tr(ModeContext, "End at button:"), FEndButton);
    multi->addRow(FAutoReset);
    // The panels are added in the order normal, dual, multi; ShowModePanel selects them by the
    // indexes 0, 1 and 2.
    FPanels->addWidget(ModePanel(Tr(ModeContext, "NORMAL MODE"),
                                 Tr(ModeContext, "In this mode, each button works like a standard pushbutton.")));
    FPanels->addWidget(ModePanel(Tr(ModeContext, "DUAL MODE"),
        Tr(ModeContext, "In this mode, a short press of the button works as usual, but you can choose to activate a "
                        "different pushbutton when this pushbutton is pressed for a larger amount of time (the long "
                        "pressed time)."), dual));
    FPanels->addWidget(ModePanel(Tr(ModeContext, "MULTI MODE"),
        Tr(ModeContext, "This mode allows you to cycle through multiple buttons (of this module) sequentially. After "
                        "each button press you will advance through the sequence, activating another button."), multi));

    auto* modes = new QVBoxLayout;
    for (QRadioButton* mode : {FSingle, FDual, FMulti}) {
        modes->addWidget(mode);
        connect(mode, &QRadioButton::toggled, this, [this] { ShowModePanel(); });
    }
    modes->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addLayout(modes);
    body->addWidget(FPanels, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(CreateOkCancelRow(*this));

    // The candidates and the lists they give.
    TModule& module = channel.Parent();
    for (TChannel* candidate : module.Channels())
        if (HasAssignedAddress(*candidate) && HasModes(*candidate))
            FChannels.push_back(candidate);
    const int ownIdx = channel.ChannelIdx();
    // Counter inputs stay in FChannels but are offered in no list. The channel cannot be its own
    // long press partner, and the last candidate cannot start a sequence, as nothing would follow
    // it. With candidates CH1 to CH8, none of them a counter, and CH3 as the channel, the partners
    // are CH1, CH2 and CH4 to CH8, and the starts are CH3 to CH7.
    for (TChannel* candidate : FChannels) {
        if (IsCounterInput(module, *candidate))
            continue;
        if (candidate != &channel)
            FChannelArrayDual.push_back(candidate);
        if (candidate->ChannelIdx() >= ownIdx && candidate != FChannels.back())
            FChannelArrayMultiFrom.push_back(candidate);
    }
    FillChannels(*FLongPressedButton, FChannelArrayDual);
    FillChannels(*FStartButton, FChannelArrayMultiFrom);
    FillEnds();
    // Connected after the start list is filled, so the first end list comes from the direct call
    // above. From here on a new start rebuilds the ends.
    connect(FStartButton, &QComboBox::currentIndexChanged, this, [this] { FillEnds(); });

    const TPushbuttonModes supported = FButtonMode.GetSupportedModes();
    FSingle->setVisible(supported.Contains(TPushButtonMode::pbmSingle));
    FDual->setVisible(supported.Contains(TPushButtonMode::pbmDual));
    // Without a possible start there is no sequence to configure, so the mode is not offered even
    // if the channel supports it.
    FMulti->setVisible(supported.Contains(TPushButtonMode::pbmMulti) && !FChannelArrayMultiFrom.empty());
    const TPushButtonMode mode = FButtonMode.GetMode();
    if (supported.Contains(TPushButtonMode::pbmDual)) {
        SelectChoice(*FLongPressedTime, int(FDualModeLongPressedTime.GetDualModeLongPressedTime()));
        FAutoReset->setChecked(ButtonAutoReset(channel));
    }
    if (mode == TPushButtonMode::pbmDual) {
        SelectChannel(*FLongPressedButton, FChannelArrayDual, FButtonMode.GetMultiModeTo());
    } else if (mode == TPushButtonMode::pbmMulti) {
        // The start has to be selected before the end: a change of start refills the end list and
        // puts its selection back to the first entry.
        SelectChannel(*FStartButton, FChannelArrayMultiFrom, FButtonMode.GetMultiModeFrom());
        SelectChannel(*FEndButton, FChannelArrayMultiTo, FButtonMode.GetMultiModeTo());
    }
    (mode == TPushButtonMode::pbmDual ? FDual : mode == TPushButtonMode::pbmMulti ? FMulti : FSingle)->setChecked(true);
    ShowModePanel();
}

// Offers as end the buttons that follow the start and lie in the same unbroken run of assigned
// addresses. Without a start the list and the combo box are left empty.
void TMultiFunctionDialog::FillEnds()
{
    FChannelArrayMultiTo.clear();
    if (TChannel* start = Chosen(*FStartButton, FChannelArrayMultiFrom)) {
        TModule& module = start->Parent();
        const TBusAddresses& addresses = module.Addresses();
        int lastIdx = start->AddressIdx();
        // Moves to the last index before an entry of 255 or the end of the table. With four
        // entries of which index 3 holds 255, a start at index 0 stops at 2, so channels at
        // address indexes 0 to 2 qualify if their channel index is above that of the start.
        while (lastIdx + 1 < addresses.Count() && addresses.Address(lastIdx + 1) != 255)
            ++lastIdx;
        for (TChannel* candidate : module.Channels())
            if (HasAssignedAddress(*candidate) && candidate->ChannelIdx() > start->ChannelIdx() &&
                candidate->AddressIdx() >= start->AddressIdx() && candidate->AddressIdx() <= lastIdx &&
                HasModes(*candidate) && !IsCounterInput(module, *candidate))
                FChannelArrayMultiTo.push_back(candidate);
    }
    FillChannels(*FEndButton, FChannelArrayMultiTo);
}

void TMultiFunctionDialog::ShowModePanel()
{
    FPanels->setCurrentIndex(FDual->isChecked() ? 1 : FMulti->isChecked() ? 2 : 0);
}

// Gives null for an index of -1, which an empty combo box has, as well as for an index beyond the
// list. Callers have to test for it unless CheckChoice has passed.
TChannel* TMultiFunctionDialog::Chosen(const QComboBox& combo, const std::vector<TChannel*>& channels) const
{
    const int index = combo.currentIndex();
    return index >= 0 && index < int(channels.size()) ? channels[std::size_t(index)] : nullptr;
}

// The lists already leave out the channel itself and ends that do not follow the start, so what
// this mainly catches is an empty list. Missing buttons appear as CH0 in the first message. Normal
// mode has nothing to check.
bool TMultiFunctionDialog::CheckChoice()
{
    if (FMulti->isChecked()) {
        TChannel* start = Chosen(*FStartButton, FChannelArrayMultiFrom);
        TChannel* end = Chosen(*FEndButton, FChannelArrayMultiTo);
        if (!start || !end || start->ChannelIdx() >= end->ChannelIdx()) {
            ShowError(Tr(ModeContext, "The index of the first button (CH%1) must be lower than that of the last "
                                      "button (CH%2)")
                          .arg(start ? start->ChannelIdx() : 0)
                          .arg(end ? end->ChannelIdx() : 0));
            FEndButton->setFocus();
            return false;
        }
    }
    if (FDual->isChecked()) {
        TChannel* partner = Chosen(*FLongPressedButton, FChannelArrayDual);
        if (!partner || partner == &FChannel) {
            ShowError(Tr(ModeContext, "The long press button for '%1' cannot be the button itself")
                          .arg(FChannel.GetFullCaption()));
            return false;
        }
    }
    return true;
}

// Must run after CheckChoice has returned true, because the results of Chosen are used here
// without a null test.
void TMultiFunctionDialog::Apply()
{
    const int ownIdx = FChannel.ChannelIdx();
    if (FDual->isChecked()) {
        FButtonMode.SetMode(TPushButtonMode::pbmDual);
        // Dual mode uses the same two fields as a sequence: the channel itself as start and its
        // long press partner as end. CH3 with CH7 as long press button stores 3 and 7.
        FButtonMode.SetMultiModeFrom(ownIdx);
        FButtonMode.SetMultiModeTo(Chosen(*FLongPressedButton, FChannelArrayDual)->ChannelIdx());
        FDualModeLongPressedTime.SetDualModeLongPressedTime(TLongPressedTime(FLongPressedTime->currentData().toInt()));
    } else if (FMulti->isChecked()) {
        FButtonMode.SetMode(TPushButtonMode::pbmMulti);
        FButtonMode.SetMultiModeFrom(Chosen(*FStartButton, FChannelArrayMultiFrom)->ChannelIdx());
        FButtonMode.SetMultiModeTo(Chosen(*FEndButton, FChannelArrayMultiTo)->ChannelIdx());
        SetButtonAutoReset(FChannel, FAutoReset->isChecked());
    } else {
        FButtonMode.SetMode(TPushButtonMode::pbmSingle);
        // Normal mode points both ends at the channel itself, so no earlier partner or sequence
        // remains stored.
        FButtonMode.SetMultiModeFrom(ownIdx);
        FButtonMode.SetMultiModeTo(ownIdx);
    }
    // A button that takes part in a dual or multi mode must react.
    TModule& module = FChannel.Parent();
    // Goes through the candidates of the module, not just this channel, since partners and buttons
    // inside a sequence take part too. It comes after the mode is stored so that the tests see the
    // new setting. A response time other than disabled is left alone.
    for (TChannel* candidate : FChannels)
        if ((IsDualOrMultiButton(*candidate) || IsCoveredByOtherButton(module, *candidate)) &&
            ResponseTimeCode(*candidate) == int(TResponseTime::rtDisabled))
            SetResponseTimeCode(*candidate, int(TResponseTime::rt65ms));
}

// Both accept and reject of QDialog end up here, so this one place covers Ok and Cancel. Returning
// before the base call keeps the dialog open after a failed check.
void TMultiFunctionDialog::done(int result)
{
    if (result == QDialog::Accepted) {
        if (!CheckChoice())
            return;
        Apply();
    }
    QDialog::done(result);
}

// FBlink is in the order slow, fast, very fast, and its indexes are cast to TFeedbackType by
// Feedback and SetFeedback, so the order must match that enum.
TLedFeedbackDialog::TLedFeedbackDialog(QWidget* owner)
    : QDialog(owner), FMonitoring(new QRadioButton(Tr(LedContext, "Monitoring"))),
      FBehaviour(new QRadioButton(Tr(LedContext, "LED behavior:"))),
      FBlink{new QCheckBox(Tr(LedContext, "Enable slow blinking")), new QCheckBox(Tr(LedContext, "Enable fast blinking")),
             new QCheckBox(Tr(LedContext, "Enable very fast blinking"))}
{
    setObjectName(QStringLiteral("TLedFeedbackDialog"));
    setWindowTitle(Tr(LedContext, "LED Feedback"));
    FMonitoring->setObjectName(QStringLiteral("rbMonitoring"));
    FBehaviour->setObjectName(QStringLiteral("rbLedBehaviour"));
    FBlink[0]->setObjectName(QStringLiteral("chkSlow"));
    FBlink[1]->setObjectName(QStringLiteral("chkFast"));
    FBlink[2]->setObjectName(QStringLiteral("chkVeryFast"));
    FBehaviour->setChecked(true);

    auto* box = new QGroupBox(Tr(LedContext, "LED Mode:"));
    auto* modes = new QVBoxLayout(box);
    modes->addWidget(FMonitoring);
    modes->addWidget(FBehaviour);
    for (QCheckBox* blink : FBlink) {
        blink->setContentsMargins(20, 0, 0, 0);
        modes->addWidget(blink);
    }
    QString actionName;
    // The loader may be null or lack this action; the hint then shows the number without a name.
    if (ActionsLoader && ActionsLoader->ActionMaps().ContainsKey(LedFeedbackActionMap))
        actionName = ActionsLoader->ActionMaps().Items(LedFeedbackActionMap)->Name();
    // The number is written out as text here, so it has to be changed together with
    // LedFeedbackActionMap.
    auto* hint = new QLabel(Tr(LedContext, "Don't forget to link an in- or output to the LED, with the \"%1\" action")
                                .arg(QStringLiteral("0135. ") + actionName));
    hint->setObjectName(QStringLiteral("lblLinkHint"));
    hint->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addWidget(hint);
    layout->addLayout(CreateOkCancelRow(*this));
    connect(FBehaviour, &QRadioButton::toggled, this, [this] { UpdateActions(); });
    // FBehaviour was checked before the signal was connected, so the first state of the check
    // boxes is set by hand.
    UpdateActions();
}

TFeedbackMode TLedFeedbackDialog::FeedbackMode() const
{
    return FMonitoring->isChecked() ? TFeedbackMode::pfMonitoring : TFeedbackMode::pfNormal;
}

void TLedFeedbackDialog::SetFeedbackMode(TFeedbackMode value)
{
    (value == TFeedbackMode::pfMonitoring ? FMonitoring : FBehaviour)->setChecked(true);
    UpdateActions();
}

// Returns the ticks whatever the mode is: monitoring disables the check boxes but does not clear
// them. A caller that wants no blinking while monitoring has to look at FeedbackMode as well.
TFeedbackTypes TLedFeedbackDialog::Feedback() const
{
    TFeedbackTypes types;
    for (int bit = 0; bit < 3; ++bit)
        if (FBlink[bit]->isChecked())
            types.Include(TFeedbackType(bit));
    return types;
}

// Sets all three boxes, so types missing from the value are unticked. It works in monitoring mode
// too, and the ticks are still there when the user switches to LED behavior.
void TLedFeedbackDialog::SetFeedback(TFeedbackTypes value)
{
    for (int bit = 0; bit < 3; ++bit)
        FBlink[bit]->setChecked(value.Contains(TFeedbackType(bit)));
}

void TLedFeedbackDialog::UpdateActions()
{
    for (QCheckBox* blink : FBlink)
        blink->setEnabled(FBehaviour->isChecked());
}

} // namespace Quorix
