/*
 * Builds the bus packets that configure, query and program modules. Each builder lists its data
 * bytes, command first, and passes them through Firmware or Low, which fix the priority, to
 * BuildPacket. The caller owns the returned packet; nothing is sent here. Values wider than a byte
 * are split by hand, so the byte order is set in each builder. Counter values take a longer path:
 * they are scaled by module type, rounded and cut to 32 bits before they are packed.
 */
#include "Quorix/Packets.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/EnergyCounter/Settings.h"
#include "Quorix/Translate.h"

#include <QCoreApplication>

#include <cmath>
#include <initializer_list>

namespace Quorix {

std::unique_ptr<TPacket> BuildPacket(TPriority priority, uint8_t address, std::initializer_list<uint8_t> data)
{
    auto packet = std::make_unique<TPacket>();
    packet->SetPriority(priority);
    packet->SetAddress(address);
    // The size is narrowed to one byte; the lists in this code hold at most eight.
    packet->SetDataSize(uint8_t(data.size()));
    int i = 0;
    for (const uint8_t b : data)
        packet->SetData(i++, b);
    return packet;
}

namespace {

std::unique_ptr<TPacket> Firmware(uint8_t address, std::initializer_list<uint8_t> data)
{
    return BuildPacket(TPriority::yqFirmware, address, data);
}

std::unique_ptr<TPacket> Low(uint8_t address, std::initializer_list<uint8_t> data)
{
    return BuildPacket(TPriority::yqLow, address, data);
}

uint8_t Type(TModuleType moduleType)
{
    return uint8_t(moduleType);
}

void CheckMemoryAddress(uint32_t memoryAddress)
{
    // The address travels as three bytes, so 0x1000000 would otherwise arrive as 0 and point at
    // the start of memory.
    if (memoryAddress > 0xFFFFFF)
        throw EBusError(QStringLiteral("Memory address %1 does not fit 24 bits").arg(memoryAddress, 0, 16));
}

// The low 32 bits of the value rounded halves to even (nearbyint, as Round does, but without
// Round's 64-bit limit: a user's value may be anything).
uint32_t RoundedLow32(double value)
{
    // Infinity and NaN have no remainder to send, and converting a NaN to an integer is undefined.
    if (!std::isfinite(value))
        throw Exception(Tr("Quorix.Packets", "Invalid counter value"));
    // The remainder keeps the sign of the value, so negatives are lifted by 2^32: -1 becomes
    // 4294967295, and 4294967301 becomes 5.
    double low = std::fmod(std::nearbyint(value), 4294967296.0);
    if (low < 0)
        low += 4294967296.0;
    return uint32_t(low);
}

std::unique_ptr<TPacket> CounterValue(uint8_t address, uint8_t channelNumber, uint32_t v)
{
    // Channels count from 1 for callers and from 0 on the bus, so channel 1 is sent as 0, and 0
    // would wrap to 255. The value follows high byte first.
    return Low(address, {Cmd::SetCounterValue, uint8_t(channelNumber - 1), 0x00, uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8),
                         uint8_t(v)});
}

} // namespace

std::unique_ptr<TPacket> BuildBootloaderRequestPacket(uint8_t address)
{
    return Firmware(address, {Cmd::EnterBootloaderRequest});
}

std::unique_ptr<TPacket> BuildBootloaderRequestForProcessorPacket(uint8_t address, uint8_t processorNumber)
{
    // The processor number is a second byte; the builder above sends the command alone.
    return Firmware(address, {Cmd::EnterBootloaderRequest, processorNumber});
}

std::unique_ptr<TPacket> BuildEnterBootloaderPacket(uint8_t address, TModuleType moduleType, uint16_t value,
                                                    uint16_t processorId)
{
    // The two words differ in byte order: value 0x1234 goes out as 12 34, but processorId 0x5678
    // as 78 56.
    return Firmware(address, {Cmd::EnterBootloader, Type(moduleType), uint8_t(value >> 8), uint8_t(value), uint8_t(processorId),
                              uint8_t(processorId >> 8)});
}

std::unique_ptr<TPacket> BuildExitBootloaderPacket(uint8_t address)
{
    return Firmware(address, {Cmd::ExitBootloader});
}

std::unique_ptr<TPacket> BuildExitBootloaderByTypePacket(TModuleType moduleType)
{
    // Packets by type go to address 0x00 and name the module type in their data instead.
    return Firmware(0x00, {Cmd::ExitBootloader, Type(moduleType)});
}

std::unique_ptr<TPacket> BuildWriteMemoryBlockPacket(uint8_t address, uint32_t memoryAddress, uint8_t b0, uint8_t b1,
                                                     uint8_t b2, uint8_t b3)
{
    CheckMemoryAddress(memoryAddress);
    // Address 0x012345 goes out as 01 23 45; with the command and four memory bytes the packet
    // holds eight.
    return Firmware(address, {Cmd::BootloaderWriteMemoryBlock, uint8_t(memoryAddress >> 16), uint8_t(memoryAddress >> 8), uint8_t(memoryAddress),
                              b0, b1, b2, b3});
}

std::unique_ptr<TPacket> BuildWriteMemoryBlockByTypePacket(uint32_t memoryAddress, uint8_t b0, uint8_t b1,
                                                           TModuleType moduleType, uint8_t processorNumber)
{
    CheckMemoryAddress(memoryAddress);
    // The module type and processor number take the last two places, so one packet carries two
    // memory bytes, not the four of BuildWriteMemoryBlockPacket.
    return Firmware(0x00, {Cmd::BootloaderWriteMemoryBlockByType, uint8_t(memoryAddress >> 16), uint8_t(memoryAddress >> 8), uint8_t(memoryAddress), b0,
                           b1, Type(moduleType), processorNumber});
}

std::unique_ptr<TPacket> BuildSetLcdBacklightPacket(uint8_t address, uint8_t value)
{
    return Low(address, {Cmd::SetLCDBacklight, value});
}

std::unique_ptr<TPacket> BuildSetButtonBacklightPacket(uint8_t address, uint8_t value)
{
    return Low(address, {Cmd::SetButtonBacklight, value});
}

std::unique_ptr<TPacket> BuildSetCalibrationOffsetPacket(uint8_t address, uint8_t value)
{
    // Several settings share Cmd::SetTemp and differ in the bytes after it.
    // BuildSetTemperaturePacket with pointer 0x11 gives this same packet.
    return Low(address, {Cmd::SetTemp, 0x11, value});
}

std::unique_ptr<TPacket> BuildSetCalibrationGainPacket(uint8_t address, uint8_t value)
{
    return Low(address, {Cmd::SetTemp, 0x28, value});
}

std::unique_ptr<TPacket> BuildSetDaliPowerSupplyPacket(uint8_t address, bool enabled)
{
    return Low(address, {Cmd::SetTemp, 0x51, 0x1B, uint8_t(enabled ? 1 : 0)});
}

std::unique_ptr<TPacket> BuildSetTemperaturePacket(uint8_t address, uint8_t pointer, uint8_t value)
{
    return Low(address, {Cmd::SetTemp, pointer, value});
}

std::unique_ptr<TPacket> BuildCoolingHeatingModePacket(uint8_t address, bool cooling)
{
    // The command byte itself selects the mode; the second byte is 0xFF either way.
    return Low(address, {uint8_t(cooling ? Cmd::CoolingMode : Cmd::HeatingMode), 0xFF});
}

std::unique_ptr<TPacket> BuildLockLocalControlPacket(uint8_t address, bool lock)
{
    return Low(address, {uint8_t(lock ? Cmd::LockLocalControl : Cmd::UnlockLocalControl), 0xFF});
}

std::unique_ptr<TPacket> BuildSetSensorZonePacket(uint8_t address, uint8_t zone)
{
    return Low(address, {Cmd::SetSensorZone, zone});
}

std::unique_ptr<TPacket> BuildTemperatureRequestPacket(uint8_t address)
{
    return Low(address, {Cmd::TemperatureRequest, 0x00});
}

std::unique_ptr<TPacket> BuildTemperatureAutoSendRequestPacket(uint8_t address, uint8_t interval)
{
    // An interval of 0 gives the same packet as BuildTemperatureRequestPacket.
    return Low(address, {Cmd::TemperatureRequest, interval});
}

std::unique_ptr<TPacket> BuildSettingsRequestPacket(uint8_t address, uint8_t value)
{
    return Low(address, {Cmd::RequestSettings, value});
}

std::unique_ptr<TPacket> BuildLightValueRequestPacket(uint8_t address)
{
    return Low(address, {Cmd::LightValueRequest, 0x00});
}

std::unique_ptr<TPacket> BuildEnergyCounterStatusRequestPacket(uint8_t address, uint8_t channelMask)
{
    return Low(address, {Cmd::EnergyCounterStatusRequest, channelMask, 0x00});
}

std::unique_ptr<TPacket> BuildSetBlindModePacket(uint8_t address, uint8_t channelId, uint8_t mode)
{
    return Low(address, {Cmd::SelectProgram, channelId, mode});
}

std::unique_ptr<TPacket> BuildSetAnalogSensorTypePacket(uint8_t address, uint8_t channel, uint8_t sensorType)
{
    // Here the channel comes straight after the command and 0x11 follows it, unlike in the
    // calibration packets.
    return Low(address, {Cmd::SetTemp, channel, 0x11, sensorType});
}

std::unique_ptr<TPacket> BuildSetAnalogSleepTimePacket(uint8_t address, uint8_t channel, uint16_t time)
{
    // The high byte goes first: 300 is sent as 01 2C.
    return Low(address, {Cmd::SetDefaultSleepTime, channel, uint8_t(time >> 8), uint8_t(time)});
}

std::unique_ptr<TPacket> BuildDaliResetAddressPacket(uint8_t address, uint8_t channel)
{
    return Low(address, {Cmd::SetTemp, channel, 0x1D});
}

std::unique_ptr<TPacket> BuildSetCounterValueShortPacket(uint8_t address, uint8_t channelNumber)
{
    // This form carries no counter value, only the channel counted from 0.
    return Low(address, {Cmd::SetCounterValue, uint8_t(channelNumber - 1)});
}

double CounterValueScale(TModuleType moduleType, IEnergyCounterSettings* channel)
{
    // For other types the channel is not looked at and may be null; a KMQ34 needs it for its
    // pulses per unit.
    if (moduleType != TModuleType::KMQ34)
        return 1;
    if (channel == nullptr)
        throw Exception(QStringLiteral("Interface not supported: IEnergyCounterSettings"));
    return channel->GetEnergyCounterSettings().GetPulsesPerUnit();
}

std::unique_ptr<TPacket> BuildSetCounterValueScaledPacket(IEnergyCounterSettings* channel, uint8_t address,
                                                          uint8_t channelNumber, double value)
{
    // Scaling comes before rounding, so fractions of a unit survive: 12.5 at 1000 pulses per unit
    // is 12500, sent as 00 00 30 D4. A null channel raises an exception.
    return CounterValue(address, channelNumber, RoundedLow32(CounterValueScale(TModuleType::KMQ34, channel) * value));
}

std::unique_ptr<TPacket> BuildSetCounterValueRawPacket(uint8_t address, uint8_t channelNumber, double value)
{
    return CounterValue(address, channelNumber, RoundedLow32(value));
}

std::unique_ptr<TPacket> BuildSetCounterValuePacket(TModuleType moduleType, uint16_t build,
                                                    IEnergyCounterSettings* channel, uint8_t address,
                                                    uint8_t channelNumber, double value)
{
    if (moduleType != TModuleType::KMQ34)
        return BuildSetCounterValueRawPacket(address, channelNumber, value);
    // For a KMQ34 below this build, value is dropped and channel is not examined, so neither can
    // raise an exception.
    if (build < 0x1426)
        return BuildSetCounterValueShortPacket(address, channelNumber);
    return BuildSetCounterValueScaledPacket(channel, address, channelNumber, value);
}

std::unique_ptr<TPacket> BuildModuleTypeRequestPacket(uint8_t address)
{
    // The packet has no data, not even a command byte; the Rtr flag, for which BuildPacket has no
    // parameter, marks it as a request.
    auto packet = Low(address, {});
    packet->SetRtr(true);
    return packet;
}

} // namespace Quorix
