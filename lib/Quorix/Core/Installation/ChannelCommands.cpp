/*
 * Turns operations on channels or a whole module into bus frames. Most channel commands build one
 * packet with an empty channel byte and pass it to SendGrouped, which splits the channels into
 * address groups, sets the address for each and leaves the channel byte to SendToAddressGroup.
 * That function sends either one frame per channel with its number or one frame per group with a
 * mask, depending on module type and operation. Commands for a whole module skip the grouping and
 * go straight to its main address.
 */
#include "Quorix/Core/Installation/ChannelCommands.h"

#include "Quorix/ColorPalette.h"
#include "Quorix/Core/Module/BlindModules.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Blocks/SettingPackets.h"
#include "Quorix/ExtensionMethods.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Commands/Commands.h"
#include "Quorix/Packets.h"

#include <algorithm>
#include <array>
#include <functional>
#include <initializer_list>

namespace Quorix {

namespace {

using T = TModuleType;

// Module types whose channel byte holds one channel number. A type missing here is sent a mask
// instead, so a new number-based module has to be added to this list.
constexpr std::array ChannelNumberTypes{
    T::KMQ06_20, T::KMQ19,    T::KMQ30,    T::KMQ31,    T::KMQ32,    T::KMQ33,    T::KMQ36_20, T::KMQ16_20,
    T::KMQ17_20, T::KMQ38,    T::KMQ42,    T::KMQ48,    T::KMQ49,    T::KMQ50,    T::KMQ51,    T::KMQ52,
    T::KMQ30_2,  T::KMQ31_2,  T::KMQ32_2,  T::KMQ38_2,  T::KMQ42_2,  T::KMKP,     T::KMIN,     T::KMQ56,
    T::KMDALI,   T::KMQ58_20, T::KMQ59_20, T::KMPIR_20, T::KMQ60_20, T::KMQ48_20, T::KMQ49_20, T::KMQ50_20,
    T::KMQ51_20, T::KMQ61_20, T::KMDALI_20, T::KMQ29_20,
};

constexpr uint8_t Permanent = 0xFF; // three of them: no time limit

// Where a grouped command goes.
enum class TTarget { Group, MainAddress };

// Sends the frame to every group of the channels, with the group's channels in data byte 1;
// prepare sets what differs per group.
void SendGrouped(const TChannelArray& channels, TPacket& packet, TTarget target, int operation,
                 const std::function<void(TPacket&, const TGroupPerAddressCollection&)>& prepare = nullptr)
{
    // The same packet object serves all groups, so whatever differs between them has to be written
    // again on every pass: address, channel byte and anything prepare changes.
    const auto groups = TAddressGroup::FromChannels(channels);
    for (int i = 0; i < groups->Count(); ++i) {
        const TGroupPerAddressCollection& group = *groups->Get(i);
        packet.SetAddress(target == TTarget::Group ? group.Address() : group.Parent().MainAddress());
        // Called once the address is set and before the channel byte is written, so a value that
        // prepare puts in data byte 1 would be overwritten.
        if (prepare)
            prepare(packet, group);
        SendToAddressGroup(packet, 1, group, operation);
    }
}

// data: the command, then the bytes after the channel byte.
void SendGrouped(const TChannelArray& channels, TPriority priority, TTarget target, int operation,
                 std::initializer_list<uint8_t> data)
{
    // Address 0 is filled in per group. The list includes the channel byte as a 0 at index 1,
    // which keeps the later bytes in their places.
    const auto packet = BuildPacket(priority, 0, data);
    SendGrouped(channels, *packet, target, operation);
}

void SendHigh(const TChannelArray& channels, int operation, std::initializer_list<uint8_t> data)
{
    SendGrouped(channels, TPriority::yqHigh, TTarget::Group, operation, data);
}

// Force, inhibit and lock commands: permanent when set, no time when cancelled.
void SendSetOrCancel(const TChannelArray& channels, int operation, bool set, uint8_t setCommand,
                     uint8_t cancelCommand)
{
    // The cancel frame is shorter: it ends after the channel byte, while the set frame carries
    // three more bytes for the time.
    if (set)
        SendHigh(channels, operation, {setCommand, 0, Permanent, Permanent, Permanent});
    else
        SendHigh(channels, operation, {cancelCommand, 0});
}

void SendToModule(TModule& module, TPriority priority, std::initializer_list<uint8_t> data)
{
    module.Send(*BuildPacket(priority, module.MainAddress(), data));
}

} // namespace

bool TakesChannelNumbers(TModuleType typeId, int operation)
{
    // This type depends on the operation: numbers for locking and program steps, a mask for
    // everything else.
    if (typeId == T::KMQ46)
        return operation == ChannelOperation::Lock || operation == ChannelOperation::ProgramSteps;
    return std::find(ChannelNumberTypes.begin(), ChannelNumberTypes.end(), typeId) != ChannelNumberTypes.end();
}

// Three channels in a group give three frames with one number each on a number-based module, but a
// single frame with the combined flags on the others. The caller must have set the address and
// command; only the byte at dataIndex is written here.
void SendToAddressGroup(TPacket& packet, uint8_t dataIndex, const TGroupPerAddressCollection& group, int operation)
{
    if (TakesChannelNumbers(group.Parent().TypeId(), operation)) {
        for (int i = 0; i < group.Count(); ++i) {
            TChannel* channel = group.Get(i);
            packet.SetData(dataIndex, channel->InternalId());
            channel->Parent().Send(packet);
        }
    } else if (group.Count() > 0) {
        // Get(0) supplies the module to send through, so an empty group must not get this far; it
        // sends nothing.
        packet.SetData(dataIndex, group.Flags());
        group.Get(0)->Parent().Send(packet);
    }
}

void SimulateRelay(const TChannelArray& channels, bool on)
{
    SendGrouped(channels, TPriority::yqHigh, TTarget::MainAddress, ChannelOperation::SimulateRelay,
                {uint8_t(on ? Cmd::SwitchRelayOn : Cmd::SwitchRelayOff), 0});
}

void SimulatePress(const TChannelArray& channels, int state)
{
    // The byte that carries the mask: pressed, released, long pressed.
    static constexpr std::array<int, 3> maskByte{2, 1, 3};
    // State 0 puts the mask in data byte 2, state 1 in byte 1 and state 2 in byte 3. Any other
    // state sends nothing.
    if (state < 0 || state >= int(maskByte.size()))
        return;
    const auto packet = BuildPacket(TPriority::yqHigh, 0, {Cmd::ButtonStatus, 0, 0, 0});
    const auto groups = TAddressGroup::FromChannels(channels);
    for (int i = 0; i < groups->Count(); ++i) {
        const TGroupPerAddressCollection& group = *groups->Get(i);
        packet->SetAddress(group.Address());
        // Always a mask, without asking TakesChannelNumbers. The state is the same for all groups,
        // so each pass overwrites the same byte and the other two stay 0.
        packet->SetData(maskByte[std::size_t(state)], group.Flags());
        group.Parent().Send(*packet);
    }
}

void SetDimValue(const TChannelArray& channels, uint8_t level, uint16_t time)
{
    // The time goes out high byte first: 300 is 0x012C and becomes 0x01, 0x2C.
    SendHigh(channels, ChannelOperation::Lock, {Cmd::SetDimValue, 0, level, uint8_t(time >> 8), uint8_t(time)});
}

void MoveBlind(const TChannelArray& channels, int direction)
{
    // 0 stops, 1 moves up and 2 moves down; other directions are ignored. The stop frame has no
    // bytes after the channel byte, the moving ones have three zeros.
    switch (direction) {
    case 0:
        SendHigh(channels, ChannelOperation::MoveBlind, {Cmd::SwitchBlindOff, 0});
        break;
    case 1:
    case 2:
        SendHigh(channels, ChannelOperation::MoveBlind, {uint8_t(direction == 1 ? Cmd::BlindUp : Cmd::BlindDown), 0, 0, 0, 0});
        break;
    default:
        break;
    }
}

void SetBlindPosition(const TChannelArray& channels, uint8_t position)
{
    SendHigh(channels, ChannelOperation::BlindPosition, {Cmd::SetBlindPosition, 0, position});
}

void SetBlindMode(const TChannelArray& channels, TBlindMode mode)
{
    // The mode is the same for all groups; SendGrouped replaces the address and the channel byte.
    const auto packet = BuildSetBlindModePacket(0, 0, uint8_t(mode));
    SendGrouped(channels, *packet, TTarget::Group, ChannelOperation::BlindMode);
}

void LockChannels(const TChannelArray& channels, bool lock)
{
    // The choice here fixes the length of the frame, five data bytes to lock and two to unlock.
    // The command is only a starting value, since the callback below sets it for each group.
    const auto packet = lock ? BuildPacket(TPriority::yqHigh, 0, {Cmd::ForcedOff, 0, Permanent, Permanent, Permanent})
                             : BuildPacket(TPriority::yqHigh, 0, {Cmd::CancelForcedOff, 0});
    SendGrouped(channels, *packet, TTarget::MainAddress, ChannelOperation::Lock,
                [lock](TPacket& p, const TGroupPerAddressCollection& group) {
                    // The channels may belong to blind and other modules at once. The command is
                    // set in both cases, because the reused packet still holds the one of the
                    // previous group.
                    const bool blind = IsBlindModule(group.Parent());
                    p.SetCommand(lock ? (blind ? Cmd::LockBlind : Cmd::ForcedOff) : (blind ? Cmd::UnlockBlind : Cmd::CancelForcedOff));
                });
}

void InhibitChannels(const TChannelArray& channels, bool inhibit)
{
    SendSetOrCancel(channels, ChannelOperation::Inhibit, inhibit, Cmd::Inhibit, Cmd::CancelInhibit);
}

void ForceChannelsOff(const TChannelArray& channels, bool force)
{
    SendSetOrCancel(channels, ChannelOperation::ForceOff, force, Cmd::ForcedOff, Cmd::CancelForcedOff);
}

void ForceChannelsOn(const TChannelArray& channels, bool force)
{
    SendSetOrCancel(channels, ChannelOperation::ForceOn, force, Cmd::ForcedOn, Cmd::CancelForcedOn);
}

void ForceBlindUp(const TChannelArray& channels, bool force)
{
    // Up shares its command bytes with forcing off, and down with forcing on; only the operation
    // passed along differs.
    SendSetOrCancel(channels, ChannelOperation::ForceBlindUp, force, Cmd::ForcedOff, Cmd::CancelForcedOff);
}

void ForceBlindDown(const TChannelArray& channels, bool force)
{
    SendSetOrCancel(channels, ChannelOperation::ForceBlindDown, force, Cmd::ForcedOn, Cmd::CancelForcedOn);
}

void InhibitBlindUp(const TChannelArray& channels)
{
    SendHigh(channels, ChannelOperation::InhibitBlindUp, {Cmd::InhibitBlindUp, 0, Permanent, Permanent, Permanent});
}

void InhibitBlindDown(const TChannelArray& channels)
{
    SendHigh(channels, ChannelOperation::InhibitBlindDown, {Cmd::InhibitBlindDown, 0, Permanent, Permanent, Permanent});
}

void SetChannelProgramStepsEnabled(const TChannelArray& channels, bool enable)
{
    // Enabling needs no time, while disabling carries the three bytes for no time limit.
    if (enable)
        SendGrouped(channels, TPriority::yqLow, TTarget::MainAddress, ChannelOperation::ProgramSteps, {Cmd::EnableProgram, 0});
    else
        SendGrouped(channels, TPriority::yqLow, TTarget::MainAddress, ChannelOperation::ProgramSteps,
                    {Cmd::DisableProgram, 0, Permanent, Permanent, Permanent});
}

void SetChannelsSensorMode(const TChannelArray& channels, TSensorMode mode)
{
    // Goes channel by channel, without grouping into shared frames.
    for (TChannel* channel : channels)
        SetSensorMode(*channel, mode);
}

void SetChannelsColor(const TChannelArray& channels, uint8_t saturation, uint8_t red, uint8_t green, uint8_t blue,
                      uint8_t white)
{
    SendHigh(channels, ChannelOperation::Color, {Cmd::SetColor, 0, saturation, red, green, blue, white});
}

void LockAllChannels(TModule& module, bool lock)
{
    // The whole module is of one kind, so a single check picks the command pair. The channel byte
    // 0xFF covers all channels in one frame, with no split by number or mask.
    const bool blind = IsBlindModule(module);
    if (lock)
        SendToModule(module, TPriority::yqHigh, {uint8_t(blind ? Cmd::LockBlind : Cmd::ForcedOff), 0xFF, Permanent, Permanent, Permanent});
    else
        SendToModule(module, TPriority::yqHigh, {uint8_t(blind ? Cmd::UnlockBlind : Cmd::CancelForcedOff), 0xFF});
}

void SetProgramStepsEnabled(TModule& module, bool enable)
{
    if (enable)
        SendToModule(module, TPriority::yqLow, {Cmd::EnableProgram, 0xFF});
    else
        SendToModule(module, TPriority::yqLow, {Cmd::DisableProgram, 0xFF, Permanent, Permanent, Permanent});
}

void SetFeedbackLeds(TModule& module, bool setLeds)
{
    SendToModule(module, TPriority::yqLow, {uint8_t(setLeds ? Cmd::SetLed : Cmd::ClearLed), 0xFF});
}

void SendTestModeCommand(TModule& module, int testModeIndex, bool enable)
{
    // Index 3 gives the mask 0x08. An index outside 0 to 7 gives 0, the same as disabling, and the
    // check also keeps the shift from running with a negative count.
    const bool inByte = testModeIndex >= 0 && testModeIndex < 8;
    SendToModule(module, TPriority::yqLow, {Cmd::RFLearningMode, uint8_t(enable && inByte ? 1u << testModeIndex : 0u)});
}

void SetLedPaletteColor(TModule& module, const TColorPalette& palette, uint8_t index)
{
    // Full red, green and blue together count as white, which sets the top bit of the saturation
    // byte: saturation 0x40 is sent as 0xC0 for white and as 0x40 for other colours.
    const bool white = palette.Red() == 0xFF && palette.Green() == 0xFF && palette.Blue() == 0xFF;
    SendToModule(module, TPriority::yqLow,
                 {Cmd::SetButtonBacklight, index, uint8_t(palette.Saturation() | (white ? 0x80 : 0x00)), palette.Red(), palette.Green(),
                  palette.Blue()});
}

// Showing index 5 sends 0x65 as the last byte; hiding sends 0x00 and ignores the index. The index
// shares that byte with the 0x60 bits, so it has to stay below 0x20 to come through unchanged.
void ShowLedColorPreview(TModule& module, bool show, bool highBit, uint8_t index)
{
    SendToModule(module, TPriority::yqLow,
                 {Cmd::SetButtonBacklight, uint8_t(highBit ? 0x8F : 0x0F), 0xFF, uint8_t(show ? (0x60 | index) : 0x00)});
}

} // namespace Quorix
