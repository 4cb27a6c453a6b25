#pragma once

#include "forms/common/ModalWait.h"
#include "forms/config/framework/ConfigForm.h"

#include "Quorix/Core/Models/Dali.h"

#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace Quorix {

template <typename TListeners>
class TListenerHolder;

enum class TAddressConflictState { acsStart, acsResettingAddress, acsAddressing, acsDone };

// The wizard that resolves a DALI address conflict: the gateway resets the conflicting address
// and addresses the devices without one; the user picks, with the test mode, which of the devices
// found is the one configured before, and its name and actions move there. Sends at once: reset
// address, addressing of an existing installation, test mode on for the chosen candidate, test
// mode off for the gateway.
// Laid out by hand: a wizard of steps that answer the gateway's messages, with no stored setting.
class TDaliAddressConflictFrame : public TConfigPart
{
public:
    // The waits for the gateway (ms); tests shorten them.
    static inline int ResetWaitMs = 60000;
    static inline int AddressingWaitMs = 600000;

    explicit TDaliAddressConflictFrame(QWidget* parent = nullptr);
    ~TDaliAddressConflictFrame() override;

    // Starts over with the conflicting device.
    void SetDevice(TDaliChannel* channel);
    TDaliChannel* Device() const { return FDevice; }
    // The device chosen on the selection page; nullptr until the wizard finished.
    TDaliChannel* NewDevice() const { return FNewDevice; }
    TAddressConflictState State() const { return FState; }
    // Between the reset and the finish.
    bool ResolvingConflict() const { return FResolvingConflict; }
    // The user went to another device or panel before choosing: the test mode goes off, the wizard
    // starts over and says that the conflict is not resolved. Does nothing unless resolving.
    void Abandon();
    // Raised when ResolvingConflict turns true and when it turns false.
    std::function<void()> OnResolving;

    void ModuleAssigned() override;

private:
    void AddPage(const QString& title, const QString& subtitle, QWidget* content);
    void ShowPage(int page);
    void Next();
    void Resolve();
    // Finished once reached holds; else how the wait ended.
    TModalWait::TOutcome WaitFor(const bool& reached, int limitMs);
    // Back to the start page; a wait that the user did not cancel says why.
    void Abort(TModalWait::TOutcome outcome);
    void SetResolving(bool value);
    void ConfiguringChanged();
    void AddressingChanged();
    void ShowCandidates();
    void CandidateSelected(int index);
    void Finish();
    TDali& Dali() const;

    TDaliChannel* FDevice = nullptr;
    TDaliChannel* FNewDevice = nullptr;
    int FOldMaxIndex = 0;
    std::vector<TDaliChannel*> FNewDevices;
    TAddressConflictState FState = TAddressConflictState::acsStart;
    bool FResolvingConflict = false;
    bool FResetDone = false;
    bool FAddressingDone = false;
    TModalWait* FWait = nullptr;
    std::unique_ptr<TListenerHolder<TDali::TEvents>> FAddressingListener;
    std::unique_ptr<TListenerHolder<TDali::TEvents>> FConfigurationListener;
    QStackedWidget* FWizard;
    QComboBox* FNewChannel;
    QPushButton* FNext;
    QPushButton* FFinish;
};

} // namespace Quorix
