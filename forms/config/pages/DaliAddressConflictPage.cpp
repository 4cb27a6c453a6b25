/*
 * Resolves a shared DALI address and carries the old name and actions over to the device the user
 * picks. Next calls Resolve, which sends the address reset and then blocks in up to two modal
 * waits; during these the two listeners receive the gateway's events, move FState on and end the
 * wait. The candidates found are then offered, and a second Next calls Finish, which moves the
 * caption and the actions. Finish, Abort and Abandon end in SetResolving(false), whose callback
 * lets the owner read the outcome. The module has to be set before SetDevice, which reads the
 * device list through it.
 */
#include "forms/config/pages/DaliAddressConflictPage.h"

#include "forms/common/Labels.h"
#include "forms/common/LinkHolder.h"
#include "forms/common/UnfinishedWork.h"
#include "forms/config/rules/DaliRules.h"

#include "app/QxApp/MessageBoxes.h"

#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/ReferringModules.h"
#include "Quorix/Translate.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace Quorix {

namespace {

constexpr TTextContext ConflictText("DaliAddressConflictFrame");

// The values are indexes into FWizard, so the constructor must add its pages in this order.
enum TConflictPage { pageStart, pageResetAddress, pageSetNewChannel, pageFinish };

const char* const ResolvingText =
    "QuorixLink is resolving the address conflict. Please wait until it is complete and do not close the "
    "configuration window.";

// A progress bar that turns without end.
QProgressBar* Spinner()
{
    auto* bar = new QProgressBar;
    // Minimum and maximum both 0 make Qt show a busy indicator: the waits learn of an end, not of
    // progress.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    return bar;
}

} // namespace

TDaliAddressConflictFrame::TDaliAddressConflictFrame(QWidget* parent)
    : TConfigPart(parent), FWizard(new QStackedWidget), FNewChannel(new QComboBox),
      FNext(new QPushButton(ConflictText("&Next >"))), FFinish(new QPushButton(ConflictText("&Finish")))
{
    setObjectName(QStringLiteral("TDaliAddressConflictFrame"));
    FWizard->setObjectName(QStringLiteral("Wizard"));
    FNewChannel->setObjectName(QStringLiteral("cbNewChannel"));
    FNext->setObjectName(QStringLiteral("btnNext"));
    FFinish->setObjectName(QStringLiteral("btnFinish"));

    AddPage(ConflictText("Address conflict detected"), ConflictText("An address conflict was detected."),
            CreateWrappedTextLabel(ConflictText(
                "An address conflict was detected on the DALI bus for this device address and will need to be "
                "resolved before being able to use the device and any subsequent new devices as a result of "
                "resolving the address conflict.\r\n\r\n"
                "After resolving the address conflict, it is possible that this device's address will change. "
                "QuorixLink will help you choose the correct existing device so that any configuration (device "
                "name, device settings, Quorix actions, ...) is applied to the correct device.\r\n\r\n"
                "Pressing the Next button will start resolving the address conflict. Please do not leave the "
                "configuration dialog while the process is ongoing.")));
    auto* reset = new QWidget;
    auto* resetLayout = new QVBoxLayout(reset);
    resetLayout->addWidget(CreateWrappedTextLabel(ConflictText(ResolvingText)));
    resetLayout->addWidget(Spinner());
    AddPage(ConflictText("Resolving the address conflict"),
            ConflictText("Please wait while QuorixLink is resolving the address conflict."), reset);
    auto* select = new QWidget;
    auto* selectLayout = new QVBoxLayout(select);
    selectLayout->addWidget(CreateWrappedTextLabel(ConflictText(
        "As a result of resolving the address conflict, it is possible that your device's address has changed. To "
        "carry over the configuration from your existing device to the new address, select the new address in the "
        "list below. To help you find your existing device, the test mode for the currently selected device will be "
        "enabled. In test mode the device will repeatedly turn on and off for one second each. When you are "
        "satisfied with the device selection, press the Next button to apply the configuration to the selected "
        "device and show its settings.")));
    selectLayout->addWidget(new QLabel(ConflictText("Choose a device:")));
    selectLayout->addWidget(FNewChannel);
    AddPage(ConflictText("Select existing device"), ConflictText("Select the existing device to apply its configuration."),
            select);
    AddPage(ConflictText("Done"), ConflictText("The address conflict has been resolved."), new QWidget);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(FNext);
    buttons->addWidget(FFinish);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FWizard);
    layout->addLayout(buttons);
    layout->addStretch();
    // The wizard ends in the device page, which shows the chosen device by then.
    connect(FNext, &QPushButton::clicked, this, [this] { Next(); });
    // The activated signal comes from the user's choice, not from setCurrentIndex, so
    // ShowCandidates has to select the first entry itself.
    connect(FNewChannel, &QComboBox::activated, this, [this](int index) { CandidateSelected(index); });
    ShowPage(pageStart);
}

// Defined here, where TListenerHolder is complete; the header only declares it, and the unique_ptr
// members need the full type to delete it.
TDaliAddressConflictFrame::~TDaliAddressConflictFrame() = default;

void TDaliAddressConflictFrame::AddPage(const QString& title, const QString& subtitle, QWidget* content)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(CreateTitleLabel(title, page));
    layout->addWidget(new QLabel(subtitle));
    layout->addWidget(content);
    layout->addStretch();
    FWizard->addWidget(page);
}

// Both buttons are hidden on the reset page, so a second reset cannot be started while Resolve is
// waiting.
void TDaliAddressConflictFrame::ShowPage(int page)
{
    FWizard->setCurrentIndex(page);
    FNext->setVisible(page == pageStart || page == pageSetNewChannel);
    FFinish->setVisible(page == pageFinish);
}

// The cast is unchecked: the module must be set and must be a TDali.
TDali& TDaliAddressConflictFrame::Dali() const
{
    return static_cast<TDali&>(*Module());
}

void TDaliAddressConflictFrame::ModuleAssigned()
{
    TDali& dali = Dali();
    FAddressingListener =
        std::make_unique<TListenerHolder<TDali::TEvents>>(dali.OnAddressingChanged(), [this](TDali*) { AddressingChanged(); });
    FConfigurationListener = std::make_unique<TListenerHolder<TDali::TEvents>>(
        dali.OnDaliConfiguringChanged(), [this](TDali*) { ConfiguringChanged(); });
}

// FOldMaxIndex is taken before the reset, because the candidate search needs the state of the
// device list before new addresses were given. FResolvingConflict is left as it is, so a running
// resolution has to be ended with Abandon first, as TDaliChannelFrame does.
void TDaliAddressConflictFrame::SetDevice(TDaliChannel* channel)
{
    FDevice = channel;
    FNewDevice = nullptr;
    FState = TAddressConflictState::acsStart;
    FOldMaxIndex = DaliFirstAbsentDevice(Dali());
    ShowPage(pageStart);
}

void TDaliAddressConflictFrame::Next()
{
    if (FWizard->currentIndex() == pageStart)
        Resolve();
    else if (FWizard->currentIndex() == pageSetNewChannel)
        Finish();
}

void TDaliAddressConflictFrame::Resolve()
{
    if (!FDevice)
        return;
    // A lost bus is told once, with the bus's error.
    const TUnfinishedWorkHold hold;
    SetResolving(true);
    // State and flags are set before the message goes out. An event that arrived during the send
    // would otherwise be ignored by ConfiguringChanged, or its flag would be cleared again.
    FState = TAddressConflictState::acsResettingAddress;
    FResetDone = false;
    FAddressingDone = false;
    ShowPage(pageResetAddress);
    FDevice->Tx_ResetAddress();
    // The gateway leaves configuration mode after the reset; then the devices without an address
    // are addressed.
    TModalWait::TOutcome outcome = WaitFor(FResetDone, ResetWaitMs);
    // The addressing has a limit of its own. With the default values, a gateway that answers the
    // reset but never ends the addressing is given up after at most 60 s + 600 s, or 11 minutes.
    if (outcome == TModalWait::TOutcome::Finished)
        outcome = WaitFor(FAddressingDone, AddressingWaitMs);
    if (outcome != TModalWait::TOutcome::Finished) {
        Abort(outcome);
        return;
    }
    ShowPage(pageSetNewChannel);
    ShowCandidates();
}

// The flag is passed by reference because the event handlers set it while Run blocks; a copy would
// stay false. If the event came before the wait began, the function returns without opening a
// dialog.
TModalWait::TOutcome TDaliAddressConflictFrame::WaitFor(const bool& reached, int limitMs)
{
    if (reached)
        return TModalWait::TOutcome::Finished;
    TModalWait wait(this, ConflictText("Resolving the address conflict"), ConflictText(ResolvingText));
    wait.Dialog().setObjectName(QStringLiteral("ConflictWait"));
    wait.SetCancelCaption(ConflictText("Cancel"));
    if (TQuorix* installation = Dali().Quorix())
        wait.EndWhenDisconnected(installation->BusWrapper());
    // The pointer leads to a local object, so it is set just for the time of Run. Outside it the
    // handlers find nullptr and leave only their flag.
    FWait = &wait;
    const TModalWait::TOutcome outcome = wait.Run(limitMs);
    FWait = nullptr;
    // The flag outranks the outcome: when the gateway reports its end just as the time runs out or
    // the user cancels, the step still counts as finished.
    return reached ? TModalWait::TOutcome::Finished : outcome;
}

// With the state back at acsStart, gateway events that come late are ignored. Cancelled shows no
// message here, as the user ended the wait or Abandon shows its own.
void TDaliAddressConflictFrame::Abort(TModalWait::TOutcome outcome)
{
    FState = TAddressConflictState::acsStart;
    ShowPage(pageStart);
    SetResolving(false);
    if (outcome == TModalWait::TOutcome::BusLost)
        ReportUnfinished(ConflictText("The address conflict is not resolved: the connection was lost."));
    else if (outcome == TModalWait::TOutcome::TimedOut)
        Quorix::ShowError(ConflictText("The DALI gateway did not report the end of the address conflict resolution "
                                       "in time. The address conflict is not resolved: check the gateway's connection "
                                       "and try again."));
}

// After Finish the flag is already false, so the change to the chosen device, which also calls
// this, passes without a warning.
void TDaliAddressConflictFrame::Abandon()
{
    if (!FResolvingConflict)
        return;
    // The candidate blinks until then. The choice goes before the page hears that resolving ended,
    // or it would show the candidate as if the wizard had finished.
    Dali().Tx_TestMode(false);
    FNewDevices.clear();
    FNewDevice = nullptr;
    Abort(TModalWait::TOutcome::Cancelled);
    Quorix::ShowWarning(ConflictText("The address conflict is not resolved: no existing device was chosen, so the "
                                     "name and actions stay on the old address."));
}

// The flag changes before the callback, because the owner reads ResolvingConflict() inside it.
void TDaliAddressConflictFrame::SetResolving(bool value)
{
    FResolvingConflict = value;
    if (OnResolving)
        OnResolving();
}

// The event also comes when configuration mode is entered; InConfiguration() is true then and the
// call returns. Moving FState on makes sure that a repeated event does not ask for the addressing
// twice.
void TDaliAddressConflictFrame::ConfiguringChanged()
{
    if (!FResolvingConflict || FState != TAddressConflictState::acsResettingAddress || Dali().InConfiguration())
        return;
    // Must come before Tx_Address, or AddressingChanged would reject an event raised during that
    // call.
    FState = TAddressConflictState::acsAddressing;
    FResetDone = true;
    Dali().Tx_Address(false);
    if (FWait)
        FWait->Finish();
}

// The start of the addressing raises the event too; the wait ends only when Addressing() has
// turned false.
void TDaliAddressConflictFrame::AddressingChanged()
{
    if (!FResolvingConflict || FState != TAddressConflictState::acsAddressing || Dali().Addressing())
        return;
    FAddressingDone = true;
    if (FWait)
        FWait->Finish();
}

// The entries are added in the order of FNewDevices, so an index in the box is also the index of
// the device. Without candidates FNewDevice stays nullptr and Finish moves nothing.
void TDaliAddressConflictFrame::ShowCandidates()
{
    FNewDevices = DaliConflictCandidates(Dali(), *FDevice, FOldMaxIndex);
    FNewChannel->clear();
    for (const TDaliChannel* candidate : FNewDevices)
        FNewChannel->addItem(candidate->GetFullCaption());
    FNewChannel->setCurrentIndex(0);
    CandidateSelected(0);
}

void TDaliAddressConflictFrame::CandidateSelected(int index)
{
    // The box keeps its entries after FNewDevices has been cleared, so an index can point past the
    // end of the vector.
    if (index < 0 || index >= int(FNewDevices.size()))
        return;
    FNewDevice = FNewDevices[std::size_t(index)];
    FNewDevice->Tx_TestMode(true);
}

void TDaliAddressConflictFrame::Finish()
{
    ShowPage(pageFinish);
    Dali().Tx_TestMode(false);
    // When the user picks the device that kept the old address, name and actions are already in
    // place.
    if (FNewDevice && FNewDevice != FDevice) {
        FNewDevice->SetCaption(FDevice->GetCaption());
        FDevice->SetCaption(QString());
        // The modules whose tables name the old device as initiator are written anew.
        ChangeLinks({&Dali()}, [this] {
            TChannelActions& actions = FDevice->Actions();
            // Counts down because Extract takes the action out of the list. With three actions the
            // indexes are 2, 1 and 0; counting up would skip the action that moves into the freed
            // place.
            for (int i = actions.Count() - 1; i >= 0; --i) {
                TChannelAction* action = actions.Extract(actions.GetAction(i));
                // The old device can be the target of an action or the one that starts it; the
                // role it had decides which end is pointed at the new device.
                if (&action->Subject() == FDevice)
                    action->SetSubject(FNewDevice);
                else
                    action->SetInitiator(FNewDevice);
            }
        });
    }
    FNewDevices.clear();
    FState = TAddressConflictState::acsDone;
    // Comes last, since the callback makes the owner switch to NewDevice(). FNewDevice is
    // therefore kept, while the candidate list is dropped.
    SetResolving(false);
}

} // namespace Quorix
