#pragma once

#include "Quorix/Core/Channel/SubChannels.h"
#include "Quorix/Core/Models/PushButtonChannels.h"
#include "Quorix/Core/Module/Module.h"

#include <memory>
#include <vector>

// The infrared receiver TKMQ10: eight sensor channels and 40 remote-control keys, each of which
// presses a push button anywhere in the installation; the first eight press the module's own
// sensors.
namespace Quorix {

// A channel of the infrared receiver: a push button with LED feedback types.
class TIrSensor : public TPushButton
{
public:
    using TPushButton::TPushButton;

    TFeedbackTypes Feedback() const { return FFeedback; }
    void SetFeedback(TFeedbackTypes value) { FFeedback = value; }

    // As the push button, and the long-press status of the sensors (0xEB): long pressed with the
    // sensor's bit, released without.
    void TranslatePacket(const TPacket& packet) override;

private:
    TFeedbackTypes FFeedback;
};

// One key of the remote control and the push button it presses.
class TIrButton
{
public:
    explicit TIrButton(int id) : FId(id) {}

    int Id() const { return FId; }
    // nullptr while unbound.
    TPushButton* Channel() const { return FChannel; }
    void SetChannel(TPushButton* value) { FChannel = value; }
    // One of the module's own eight keys, which always press its sensors.
    bool Locked() const { return FLocked; }
    void SetLocked(bool value) { FLocked = value; }
    void Reset() { FChannel = nullptr; }

private:
    int FId;
    TPushButton* FChannel = nullptr;
    bool FLocked = false;
};

class TIrButtons
{
public:
    TIrButton& Add(int id);
    // Raises ERangeError outside the list.
    TIrButton& Button(int idx) const;
    int Count() const { return int(FIrButtons.size()); }
    // Binds the first key that is neither locked nor bound; its index, or -1 when there is none.
    int AddPreset(TPushButton* button);
    // Unbinds every key that is not locked.
    void Reset();
    // Unbinds every key bound to a channel of the module.
    void Release(const TModule& module);
    void Clear() { FIrButtons.clear(); }

private:
    std::vector<std::unique_ptr<TIrButton>> FIrButtons;
};

class TKMQ10 : public TModule
{
public:
    static constexpr int KeyCount = 40;

    TKMQ10();

    TSubChannels<TIrSensor>& IrSensors() const { return *FIrSensors; }
    TIrButtons& IrButtons() { return FIrButtons; }

    int GetMemorySize() const override { return 256; }
    void HandleModuleType(const TPacket& packet) override;
    // The keys bound to the module's channels let go of them.
    void RemoveReferencesTo(const TModule& module) override;

protected:
    void DoFactoryDefaults() override;
    void DoSerialize(int targetBuild) override;
    void DoDeserialize(int targetBuild) override;

private:
    // The response-time code of the key's push button in the codes of its own module; a module
    // without codes gets the 65 ms code, and the log says so.
    uint8_t KeyResponseTime(TPushButton& button);

    std::unique_ptr<TSubChannels<TIrSensor>> FIrSensors;
    TIrButtons FIrButtons;
};

} // namespace Quorix
