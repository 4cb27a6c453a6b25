#pragma once

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Enums.h"

#include <cstdint>
#include <vector>

// The commands by which the rest of the system operates channels and modules by hand. A channel
// command reaches a module as one frame per bus address of the module with the bit mask of the
// selected channels, or, for the module types that take channel numbers, as one frame per channel
// with its number. The status answers come back through the ordinary receive road.
namespace Quorix {

class TColorPalette;
class TGroupPerAddressCollection;
class TModule;
class TPacket;

// The operation codes that decide, for the analog module, whether channels go by number.
namespace ChannelOperation {
constexpr int Lock = 1; // also the dim value
constexpr int SimulateRelay = 3;
constexpr int MoveBlind = 6;
constexpr int BlindMode = 7;
constexpr int Inhibit = 8;
constexpr int ProgramSteps = 9;
constexpr int ForceOn = 10;
constexpr int ForceOff = 11;
constexpr int Color = 12;
constexpr int BlindPosition = 13;
constexpr int ForceBlindUp = 14;
constexpr int ForceBlindDown = 15;
constexpr int InhibitBlindUp = 16;
constexpr int InhibitBlindDown = 17;
} // namespace ChannelOperation

// The module type addresses its channels by number for this operation.
bool TakesChannelNumbers(TModuleType typeId, int operation);

// Sends the prepared frame through the group's module: once per channel with the channel's
// number in data byte dataIndex, or once with the group's bit mask there.
void SendToAddressGroup(TPacket& packet, uint8_t dataIndex, const TGroupPerAddressCollection& group, int operation);

void SimulateRelay(const TChannelArray& channels, bool on);
// state: 0 released, 1 pressed, 2 long pressed; any other sends nothing. Always the bit-mask form.
void SimulatePress(const TChannelArray& channels, int state);
// time: the fade time, sent most significant byte first.
void SetDimValue(const TChannelArray& channels, uint8_t level, uint16_t time);
// direction: 0 halt, 1 up, 2 down; any other sends nothing.
void MoveBlind(const TChannelArray& channels, int direction);
void SetBlindPosition(const TChannelArray& channels, uint8_t position);
void SetBlindMode(const TChannelArray& channels, TBlindMode mode);
// Permanently; the first- and second-generation blind modules take their own lock commands.
void LockChannels(const TChannelArray& channels, bool lock);
void InhibitChannels(const TChannelArray& channels, bool inhibit);
void ForceChannelsOff(const TChannelArray& channels, bool force);
void ForceChannelsOn(const TChannelArray& channels, bool force);
void ForceBlindUp(const TChannelArray& channels, bool force);
void ForceBlindDown(const TChannelArray& channels, bool force);
void InhibitBlindUp(const TChannelArray& channels);
void InhibitBlindDown(const TChannelArray& channels);
void SetChannelProgramStepsEnabled(const TChannelArray& channels, bool enable);
// Sets the sensor mode of each channel in turn; raises Exception at the first channel without
// one, the channels before it already set.
void SetChannelsSensorMode(const TChannelArray& channels, TSensorMode mode);
void SetChannelsColor(const TChannelArray& channels, uint8_t saturation, uint8_t red, uint8_t green, uint8_t blue,
                      uint8_t white);

// Commands to a whole module, at its main address.
void LockAllChannels(TModule& module, bool lock);
void SetProgramStepsEnabled(TModule& module, bool enable);
void SetFeedbackLeds(TModule& module, bool setLeds);
// Bit testModeIndex of the data byte on or off; an index outside 0 to 7 sends 0.
void SendTestModeCommand(TModule& module, int testModeIndex, bool enable);
void SetLedPaletteColor(TModule& module, const TColorPalette& palette, uint8_t index);
void ShowLedColorPreview(TModule& module, bool show, bool highBit, uint8_t index);

} // namespace Quorix
