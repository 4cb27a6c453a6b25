#pragma once

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Models/MotionParameters.h"
#include "Quorix/Interfaces/Capabilities.h"

#include <cstdint>

// The motion output channel: one output of a motion and light sensor, of the door-bell and motion
// interface module and of the panels with a motion detector, with its parameter arrays.
namespace Quorix {

class TPacket;

enum class TPirStatus : uint8_t { psReleased = 0, psPressed = 1 };

// The outputs of a motion sensor, by their place in the model's view of motion channels.
enum class TPirOutput : uint8_t {
    pirDarkOutput = 0,
    pirLightOutput = 1,
    pirMotionOutput1 = 2,
    pirLightMotionOutput1 = 3,
    pirMotionOutput2 = 4,
    pirLightMotionOutput2 = 5,
    pirAbsence = 6,
};

class TPirChannel : public TChannel, public ISimulatableInput, public IChannelProgramSteps, public ILockable
{
public:
    // arrays: the number of parameter arrays the model keeps per output.
    TPirChannel(TChannels& owner, uint8_t id, int arrays);

    TPirParams& PirParams() { return FPirParams; }
    TPirStatus PirStatus() const { return FPirStatus; }
    bool Locked() const { return FLocked; }
    bool ProgramStepsEnabled() const { return FProgramStepsEnabled; }

    bool GetLockStatus() override { return FLocked; }
    bool GetProgramStepsStatus() override { return FProgramStepsEnabled; }
    bool HasChannelProgramSteps() override { return true; }

    bool IsActive() const override { return FPirStatus == TPirStatus::psPressed; }
    // Output status (0x00) and input status (0xED) from the channel's address; both notify, also
    // when nothing changed.
    void TranslatePacket(const TPacket& packet) override;

protected:
    void DoFactoryDefaults() override;
    // The input status: the output, its lock (unless the output is local) and its program steps.
    virtual void HandleButtonStatusV2(const TPacket& packet);

    void SetPirStatus(TPirStatus value) { FPirStatus = value; }
    void SetLocked(bool value) { FLocked = value; }
    void SetProgramStepsEnabled(bool value) { FProgramStepsEnabled = value; }

private:
    void HandleButtonStatus(const TPacket& packet);

    bool FLocked = false;
    TPirParams FPirParams;
    TPirStatus FPirStatus = TPirStatus::psReleased;
    bool FProgramStepsEnabled = true;
};

} // namespace Quorix
