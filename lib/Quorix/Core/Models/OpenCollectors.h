#pragma once

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Interfaces/Capabilities.h"

#include <cstdint>

// The open-collector output of the four-button interface, the generation-20 glass panel with
// motion sensor and the edge-lit panels.
namespace Quorix {

enum class TOpenCollectorStatus : uint8_t { ocOff = 0, ocOn = 1 };

// An output the module switches; its state, lock and program-step switch come in the module's
// status frame, which the module decodes.
class TOpenCollector : public TChannel, public ISimulatableRelay, public IChannelProgramSteps, public ILockable
{
public:
    TOpenCollector(TChannels& owner, uint8_t id);

    TOpenCollectorStatus Status() const { return FStatus; }
    // A different state is stored and the status change notified.
    void SetState(TOpenCollectorStatus value);
    bool Locked() const { return FLocked; }
    void SetLocked(bool value) { FLocked = value; }
    bool ProgramStepsEnabled() const { return FProgramStepsEnabled; }
    void SetProgramStepsEnabled(bool value) { FProgramStepsEnabled = value; }

    bool GetLockStatus() override { return FLocked; }
    bool GetProgramStepsStatus() override { return FProgramStepsEnabled; }
    bool HasChannelProgramSteps() override { return true; }

    bool IsActive() const override { return FStatus == TOpenCollectorStatus::ocOn; }
    // Also while the module's LEDs are wired as LEDs: the outputs work only as outputs.
    bool GetDisabled() const override;

protected:
    void DoFactoryDefaults() override;

private:
    TOpenCollectorStatus FStatus = TOpenCollectorStatus::ocOff;
    bool FLocked = false;
    bool FProgramStepsEnabled = true;
};

} // namespace Quorix
