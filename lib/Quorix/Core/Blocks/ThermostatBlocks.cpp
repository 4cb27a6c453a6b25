/*
 * Translates one thermostat channel between its TThermostatSettings and a block of bytes in module
 * memory, in four forms. Each form has a TLayout of offsets; WriteBody and ReadBody move the
 * common fields through it, and the form's own pair of functions adds the flags byte, whose bits
 * differ from form to form. Channel settings come from the sensor's interface, panel-wide flags
 * from the panel, thermostat or module passed in. A form's writer and reader must agree on layout
 * and bit numbers, because nothing written in the block tells which form it has.
 */
#include "Quorix/Core/Blocks/ThermostatBlocks.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Memory.h"

#include <array>

namespace Quorix {

namespace {

// Where a form keeps each setting, from the block start.
struct TLayout
{
    int Zone; // -1: the byte is written 0
    int Flags;
    int CalibrationOffset;
    int Gain;
    int Hysteresis;
    int BoostDifference;
    int PumpOnDelay;
    int PumpOffDelay;
    int ValveSwitchingTime;
    // A word, so it takes this place and the next one.
    int SleepTime;
    int HeaterLower;
    int HeaterUpper;
    // First of four consecutive bytes, one per mode in the order of SensorModes; CoolerSet is laid
    // out the same way.
    int HeaterSet;
    int CoolerLower;
    int CoolerUpper;
    int CoolerSet;
    // First of four consecutive bytes, one per alarm.
    int Alarms;
    int AlarmModes; // -1: the form has none and stores the first form's alarms
    // Bytes written 0; -1 marks an unused place.
    std::array<int, 7> Zeros;
};

// The values are positional, in the order of TLayout's fields, so a field added in the middle must
// be added to all four tables. The caption has bytes 0 to 15, and the last alarm lies at 39 + 3 =
// 42, which gives 43 bytes.
constexpr TLayout FirstForm{16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 27, 28, 29, 33, 34, 35, 39, -1, {-1, -1, -1, -1, -1, -1, -1}};
// FirstForm's offsets plus two alarm-mode bytes at 43 and 44, hence 45 bytes.
constexpr TLayout SecondForm{16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 27, 28, 29, 33, 34, 35, 39, 43, {-1, -1, -1, -1, -1, -1, -1}};
// SecondForm's offsets, except that byte 16 is cleared instead of taking the zone.
constexpr TLayout OledForm{-1, 17, 18, 19, 20, 21, 22, 23, 24, 25, 27, 28, 29, 33, 34, 35, 39, 43, {16, -1, -1, -1, -1, -1, -1}};
// Here the flags follow the alarms, and cleared bytes lie between the limits. Fields and Zeros
// together cover 16 to 50 without a gap, so a write leaves no old byte in that range; a field that
// moves must give up or take over a place in Zeros.
constexpr TLayout SensorForm{-1, 48, 17, 18, 19, 20, 21, 22, 23, 24, 29, 31, 32, 37, 39, 40, 44, 49,
                             {16, 26, 27, 28, 30, 36, 38}};

constexpr int CaptionField = 16;
// The gain every block carries, whatever the model holds.
constexpr uint8_t StoredCalibrationGain = 128;
// From this build on the edge-lit OLED panel keeps its hide-local-control flag in the block.
constexpr int FirstHideLocalControlBuild = 0x1928;

// Fixes the order of the set temperatures in the block, independent of the enum's numbering: index
// 0 is the safe temperature, index 3 the comfort one.
constexpr TSensorMode SensorModes[] = {TSensorMode::smSafe, TSensorMode::smNight, TSensorMode::smDay,
                                       TSensorMode::smComfort};

// Gives a reference into the channel's own settings, so the readers change the model directly. The
// public functions call it first, so a channel without the interface raises before any byte is
// written or any setting changed.
TThermostatSettings& ThermostatSettingsOf(TChannel& sensor)
{
    return GetInterface<IThermostatSettings>(&sensor).GetThermostatSettings();
}

constexpr uint8_t Bit(int n, bool value)
{
    return value ? uint8_t(1u << n) : 0;
}

// The argument types choose between the two overloads: a uint8_t followed by an int tests a bit,
// an int followed by a bool builds one. Flags must therefore be held as uint8_t; with two plain
// ints the call would be ambiguous.
constexpr bool Bit(uint8_t flags, int n)
{
    return (flags >> n) & 1;
}

void WriteTemperature(TModuleMemory& memory, int32_t address, double value)
{
    memory.SetData(address, TemperatureToByte(value));
}

// Byte 43 reads as 21.5 degrees.
double ReadTemperature(const TModuleMemory& memory, int32_t address)
{
    return ByteToTemperature(memory.Data(address));
}

// Every byte of the form but the flags.
void WriteBody(TModuleMemory& memory, const TChannel& sensor, const TThermostatSettings& s, const TLayout& l,
               int32_t a)
{
    // The settings start at offset 16, which leaves the caption 16 bytes, the default CaptionSize
    // of a channel.
    memory.WriteString(sensor.GetCaption(), a, sensor.CaptionSize(), 0);
    for (int offset : l.Zeros)
        if (offset >= 0)
            memory.SetData(a + offset, 0);
    if (l.Zone >= 0)
        memory.SetData(a + l.Zone, uint8_t(s.Zone));
    WriteTemperature(memory, a + l.CalibrationOffset, s.CalibrationOffset);
    memory.SetData(a + l.Gain, StoredCalibrationGain);
    WriteTemperature(memory, a + l.Hysteresis, s.Hysteresis);
    WriteTemperature(memory, a + l.BoostDifference, s.BoostDifference);
    memory.SetData(a + l.PumpOnDelay, s.PumpOnDelay);
    memory.SetData(a + l.PumpOffDelay, s.PumpOffDelay);
    memory.SetData(a + l.ValveSwitchingTime, s.ValveSwitchingTime);
    memory.WriteWord(a + l.SleepTime, s.SleepTime, false);
    WriteTemperature(memory, a + l.HeaterLower, s.HeaterRange.LowerBounds);
    WriteTemperature(memory, a + l.HeaterUpper, s.HeaterRange.UpperBounds);
    WriteTemperature(memory, a + l.CoolerLower, s.CoolerRange.LowerBounds);
    WriteTemperature(memory, a + l.CoolerUpper, s.CoolerRange.UpperBounds);
    // For FirstForm the day temperature (m = 2) lands at 29 + 2 = 31 for heating and 35 + 2 = 37
    // for cooling.
    for (int m = 0; m < 4; ++m) {
        WriteTemperature(memory, a + l.HeaterSet + m, s.HeaterSet.GetTemperature(SensorModes[m]));
        WriteTemperature(memory, a + l.CoolerSet + m, s.CoolerSet.GetTemperature(SensorModes[m]));
    }
    // The model keeps two separate alarm arrays, and the form decides which one is stored; the
    // other does not reach the block.
    for (int i = 0; i < 4; ++i)
        WriteTemperature(memory, a + l.Alarms + i, l.AlarmModes < 0 ? s.Alarms[i] : s.Alarms_V2[i].Value());
    if (l.AlarmModes >= 0) {
        // Alarms are packed in pairs, the first in the low half. A relative tmHigh alarm followed
        // by an absolute tmNight one gives 0x09 | 0x30 = 0x39.
        memory.SetData(a + l.AlarmModes, TemperatureAlarmModesToByte(s.Alarms_V2[0], s.Alarms_V2[1]));
        memory.SetData(a + l.AlarmModes + 1, TemperatureAlarmModesToByte(s.Alarms_V2[2], s.Alarms_V2[3]));
    }
}

// Mirror of WriteBody; like it, this leaves the flags byte to the caller. The caption length is a
// parameter because the forms do not all take it from the channel.
void ReadBody(const TModuleMemory& memory, TChannel& sensor, TThermostatSettings& s, const TLayout& l, int32_t a,
              int captionLength)
{
    // An empty stored caption does not blank the channel: TChannel::SetCaption falls back to the
    // default caption.
    sensor.SetCaption(memory.ReadString(a, captionLength, QString()));
    s.Zone = 0;
    s.CalibrationOffset = ReadTemperature(memory, a + l.CalibrationOffset);
    s.CalibrationGain = memory.Data(a + l.Gain);
    s.Hysteresis = ReadTemperature(memory, a + l.Hysteresis);
    s.BoostDifference = ReadTemperature(memory, a + l.BoostDifference);
    s.PumpOnDelay = memory.Data(a + l.PumpOnDelay);
    s.PumpOffDelay = memory.Data(a + l.PumpOffDelay);
    s.ValveSwitchingTime = memory.Data(a + l.ValveSwitchingTime);
    s.SleepTime = memory.ReadWord(a + l.SleepTime, false);
    s.HeaterRange = {ReadTemperature(memory, a + l.HeaterLower), ReadTemperature(memory, a + l.HeaterUpper)};
    s.CoolerRange = {ReadTemperature(memory, a + l.CoolerLower), ReadTemperature(memory, a + l.CoolerUpper)};
    for (int m = 0; m < 4; ++m) {
        s.HeaterSet.SetTemperature(SensorModes[m], ReadTemperature(memory, a + l.HeaterSet + m));
        s.CoolerSet.SetTemperature(SensorModes[m], ReadTemperature(memory, a + l.CoolerSet + m));
    }
    // Only the array that belongs to the form is filled; the other keeps what it held before.
    for (int i = 0; i < 4; ++i) {
        if (l.AlarmModes < 0)
            s.Alarms[i] = ReadTemperature(memory, a + l.Alarms + i);
        else
            s.Alarms_V2[i].SetValue(ReadTemperature(memory, a + l.Alarms + i));
    }
    if (l.AlarmModes >= 0) {
        // Sets mode and relative flag only, so the values stored by the loop above stay as they
        // are.
        ByteToTemperatureAlarmModes(s.Alarms_V2[0], s.Alarms_V2[1], memory.Data(a + l.AlarmModes));
        ByteToTemperatureAlarmModes(s.Alarms_V2[2], s.Alarms_V2[3], memory.Data(a + l.AlarmModes + 1));
    }
}

// Bits 0 and 1 mean the same in all four forms; the meaning of the higher bits is up to each form.
uint8_t UnjamBits(const TThermostatSettings& s)
{
    return Bit(0, s.UnjamPump) | Bit(1, s.UnjamValve);
}

void ReadUnjamBits(TThermostatSettings& s, uint8_t flags)
{
    s.UnjamPump = Bit(flags, 0);
    s.UnjamValve = Bit(flags, 1);
}

// True stands for the long press. Forms whose bit marks the short press must negate it before
// calling.
TKeyPress KeyPressOf(bool longPress)
{
    return longPress ? TKeyPress::keyLongPress : TKeyPress::keyShortPress;
}

} // namespace

void WriteThermostatBlock(TModuleMemory& memory, TChannel& sensor, const TGlassPanelThermostat& panel,
                          int32_t address)
{
    const TThermostatSettings& s = ThermostatSettingsOf(sensor);
    WriteBody(memory, sensor, s, FirstForm, address);
    // WriteBody has left this byte alone, so the whole of it is composed here. With only UnjamPump
    // and DependentAlarms set it becomes 1 + 32 = 33.
    memory.SetData(address + FirstForm.Flags,
                   UnjamBits(s) | Bit(2, s.RelativeAlarms) | Bit(3, panel.HighAlarm1) | Bit(4, panel.HighAlarm2)
                       | Bit(5, s.DependentAlarms) | Bit(6, panel.ModeFeedback) | Bit(7, panel.CycleButton));
}

void ReadThermostatBlock(const TModuleMemory& memory, TChannel& sensor, TGlassPanelThermostat& panel,
                         int32_t address)
{
    TThermostatSettings& s = ThermostatSettingsOf(sensor);
    ReadBody(memory, sensor, s, FirstForm, address, sensor.CaptionSize());
    const uint8_t flags = memory.Data(address + FirstForm.Flags);
    ReadUnjamBits(s, flags);
    s.RelativeAlarms = Bit(flags, 2);
    panel.HighAlarm1 = Bit(flags, 3);
    panel.HighAlarm2 = Bit(flags, 4);
    s.DependentAlarms = Bit(flags, 5);
    panel.ModeFeedback = Bit(flags, 6);
    panel.CycleButton = Bit(flags, 7);
}

void WriteThermostatBlockV2(TModuleMemory& memory, TChannel& sensor, const TGlassPanelThermostat& panel,
                            int32_t address)
{
    const TThermostatSettings& s = ThermostatSettingsOf(sensor);
    WriteBody(memory, sensor, s, SecondForm, address);
    // Bit 4 is set for the short press, the opposite sense of the key-press bit in the OLED and
    // sensor forms.
    memory.SetData(address + SecondForm.Flags,
                   UnjamBits(s) | Bit(4, s.KeyPress == TKeyPress::keyShortPress) | Bit(5, s.DependentAlarms)
                       | Bit(6, panel.ModeFeedback) | Bit(7, panel.CycleButton));
}

void ReadThermostatBlockV2(const TModuleMemory& memory, TChannel& sensor, TGlassPanelThermostat& panel,
                           int32_t address)
{
    TThermostatSettings& s = ThermostatSettingsOf(sensor);
    ReadBody(memory, sensor, s, SecondForm, address, sensor.CaptionSize());
    const uint8_t flags = memory.Data(address + SecondForm.Flags);
    ReadUnjamBits(s, flags);
    s.RelativeAlarms = Bit(flags, 2);
    // Negated because a set bit means the short press here: a clear bit 4 gives keyLongPress.
    s.KeyPress = KeyPressOf(!Bit(flags, 4));
    s.DependentAlarms = Bit(flags, 5);
    panel.ModeFeedback = Bit(flags, 6);
    panel.CycleButton = Bit(flags, 7);
}

void WriteOledThermostatBlock(TModuleMemory& memory, TChannel& sensor, const TThermostat& thermostat,
                              int32_t address)
{
    const TThermostatSettings& s = ThermostatSettingsOf(sensor);
    WriteBody(memory, sensor, s, OledForm, address);
    // The key press belongs to the panel's thermostat here, not to the channel's settings, and a
    // set bit 7 means the long press. Bits 2 and 3 stay 0, and the reader ignores them.
    memory.SetData(address + OledForm.Flags,
                   UnjamBits(s) | Bit(4, thermostat.SleepTimer) | Bit(5, s.DependentAlarms)
                       | Bit(6, thermostat.Locked) | Bit(7, thermostat.KeyPress == TKeyPress::keyLongPress));
}

void ReadOledThermostatBlock(const TModuleMemory& memory, TChannel& sensor, TThermostat& thermostat,
                             int32_t address)
{
    TThermostatSettings& s = ThermostatSettingsOf(sensor);
    ReadBody(memory, sensor, s, OledForm, address, sensor.CaptionSize());
    const uint8_t flags = memory.Data(address + OledForm.Flags);
    ReadUnjamBits(s, flags);
    thermostat.SleepTimer = Bit(flags, 4);
    s.DependentAlarms = Bit(flags, 5);
    thermostat.Locked = Bit(flags, 6);
    thermostat.KeyPress = KeyPressOf(Bit(flags, 7));
}

void WriteSensorWithOutputsBlock(TModuleMemory& memory, TChannel& sensor, TModule& module, int32_t address)
{
    const TThermostatSettings& s = ThermostatSettingsOf(sensor);
    WriteBody(memory, sensor, s, SensorForm, address);
    // DependentAlarms sits in bit 2 here, not in bit 5 as in the other forms.
    uint8_t flags = UnjamBits(s) | Bit(2, s.DependentAlarms);
    // The module's interface, not its type number, decides whether the thermostat bits are filled.
    // For any other module bits 3 to 7 are written 0.
    if (auto* oled = dynamic_cast<IEdgeLitOledThermostat*>(&module)) {
        const TThermostat& thermostat = oled->GetThermostat();
        // The build is tested first, so an older module gets bit 6 as 0 whatever the model holds.
        flags |= Bit(3, thermostat.SleepTimer) | Bit(4, thermostat.Locked)
                 | Bit(5, thermostat.KeyPress == TKeyPress::keyLongPress)
                 | Bit(6, module.Build() >= FirstHideLocalControlBuild && oled->GetHideLocalControl());
    }
    memory.SetData(address + SensorForm.Flags, flags);
}

void ReadSensorWithOutputsBlock(const TModuleMemory& memory, TChannel& sensor, TModule& module, int32_t address)
{
    TThermostatSettings& s = ThermostatSettingsOf(sensor);
    // Reads 16 characters whatever the channel's CaptionSize; the base SetCaption then cuts the
    // text to that size.
    ReadBody(memory, sensor, s, SensorForm, address, CaptionField);
    const uint8_t flags = memory.Data(address + SensorForm.Flags);
    ReadUnjamBits(s, flags);
    s.DependentAlarms = Bit(flags, 2);
    // For a module without the interface bits 3 to 6 are ignored.
    if (auto* oled = dynamic_cast<IEdgeLitOledThermostat*>(&module)) {
        TThermostat& thermostat = oled->GetThermostat();
        thermostat.SleepTimer = Bit(flags, 3);
        thermostat.Locked = Bit(flags, 4);
        thermostat.KeyPress = KeyPressOf(Bit(flags, 5));
        // For an older build the bit carries no setting, so the model's value is left as it was
        // instead of being reset to false.
        if (module.Build() >= FirstHideLocalControlBuild)
            oled->SetHideLocalControl(Bit(flags, 6));
    }
}

} // namespace Quorix
