/*
 * Compares the packets made by the builder functions with their expected priority, address and
 * data bytes, one table row per packet. Builders fill in the packet but do not finalize it;
 * Finalize adds the framing, which one test checks on a complete frame. Further tests cover the
 * choice between the short, scaled and raw counter forms and the arguments that raise an
 * exception.
 */
#include "Quorix/EnergyCounter/Settings.h"
#include "Quorix/Exception.h"
#include "Quorix/Packets.h"
#include "support/PacketHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace Quorix;
using QuorixTest::Bytes;

namespace {

// The smallest channel that can supply counter settings to the scaled counter packet. It owns the
// settings and hands out a reference to them, so it must outlive the calls that use it.
class TCounterChannel : public IEnergyCounterSettings
{
public:
    explicit TCounterChannel(uint16_t pulses, TEnergyCounterFactor factor)
    {
        FSettings.SetPulses(pulses);
        FSettings.SetFactor(factor);
    }
    TEnergyCounterSettings& GetEnergyCounterSettings() override { return FSettings; }
    TEnergyCounterPulseType GetPulseType() override { return FSettings.PulseType(); }

private:
    TEnergyCounterSettings FSettings{TEnergyCounterPulseType::cptRegular};
};

// Copies just the data bytes, without header or checksum, so they can be compared with the parsed
// hexadecimal text of a table row.
std::vector<uint8_t> DataOf(const TPacket& p)
{
    std::vector<uint8_t> data;
    for (int i = 0; i < p.DataSize(); ++i)
        data.push_back(p.Data(i));
    return data;
}

struct Case
{
    const char* name;
    // A function and not a finished packet, so the packet is built inside the loop that checks it.
    std::function<std::unique_ptr<TPacket>()> build;
    uint8_t priority;
    uint8_t address;
    const char* data;
};

} // namespace

TEST(Packets, EveryBuilderFrameForFrame)
{
    TCounterChannel counter(1000, TEnergyCounterFactor::ef1_00); // 100,000 pulses per unit
    // Memory addresses go out as three bytes, high byte first: 0x012345 becomes 01 23 45. The
    // packets addressed by module type go to address 0 and carry the type in the data. In the
    // enter bootloader packet the first 16-bit value is sent high byte first and the second low
    // byte first, so 0x5678 becomes 78 56. Counter channels are counted from 1 but sent from 0.
    // The scaled value 1.5 is 1.5 * 100,000 = 150,000 pulses, or 0x000249F0. Raw values round
    // halves to the even number, 2.5 to 2 and 3.5 to 4, and keep the low 32 bits, so 2^32 + 5 is
    // sent as 5.
    const Case cases[] = {
        {"bootloader request", [] { return BuildBootloaderRequestPacket(0x21); }, 0xF9, 0x21, "60"},
        {"bootloader request for processor", [] { return BuildBootloaderRequestForProcessorPacket(0x21, 2); }, 0xF9, 0x21, "60 02"},
        {"enter bootloader", [] { return BuildEnterBootloaderPacket(0x21, TModuleType(0x22), 0x1234, 0x5678); }, 0xF9, 0x21,
         "62 22 12 34 78 56"},
        {"exit bootloader", [] { return BuildExitBootloaderPacket(0x21); }, 0xF9, 0x21, "64"},
        {"exit bootloader by type", [] { return BuildExitBootloaderByTypePacket(TModuleType(0x22)); }, 0xF9, 0x00, "64 22"},
        {"write memory block", [] { return BuildWriteMemoryBlockPacket(0x21, 0x012345, 1, 2, 3, 4); }, 0xF9, 0x21,
         "66 01 23 45 01 02 03 04"},
        {"write memory block by type", [] { return BuildWriteMemoryBlockByTypePacket(0xABCDEF, 9, 8, TModuleType(0x22), 1); },
         0xF9, 0x00, "6E AB CD EF 09 08 22 01"},
        {"lcd backlight", [] { return BuildSetLcdBacklightPacket(0x30, 7); }, 0xFB, 0x30, "F3 07"},
        {"button backlight", [] { return BuildSetButtonBacklightPacket(0x30, 7); }, 0xFB, 0x30, "D4 07"},
        {"calibration offset", [] { return BuildSetCalibrationOffsetPacket(0x30, 0xFE); }, 0xFB, 0x30, "E4 11 FE"},
        {"calibration gain", [] { return BuildSetCalibrationGainPacket(0x30, 5); }, 0xFB, 0x30, "E4 28 05"},
        {"dali power supply on", [] { return BuildSetDaliPowerSupplyPacket(0x30, true); }, 0xFB, 0x30, "E4 51 1B 01"},
        {"dali power supply off", [] { return BuildSetDaliPowerSupplyPacket(0x30, false); }, 0xFB, 0x30, "E4 51 1B 00"},
        {"temperature", [] { return BuildSetTemperaturePacket(0x30, 0x1A, 0x2C); }, 0xFB, 0x30, "E4 1A 2C"},
        {"cooling", [] { return BuildCoolingHeatingModePacket(0x30, true); }, 0xFB, 0x30, "DF FF"},
        {"heating", [] { return BuildCoolingHeatingModePacket(0x30, false); }, 0xFB, 0x30, "E0 FF"},
        {"lock local control", [] { return BuildLockLocalControlPacket(0x30, true); }, 0xFB, 0x30, "E1 FF"},
        {"unlock local control", [] { return BuildLockLocalControlPacket(0x30, false); }, 0xFB, 0x30, "E2 FF"},
        {"sensor zone", [] { return BuildSetSensorZonePacket(0x30, 3); }, 0xFB, 0x30, "C5 03"},
        {"temperature request", [] { return BuildTemperatureRequestPacket(0x30); }, 0xFB, 0x30, "E5 00"},
        {"temperature auto send", [] { return BuildTemperatureAutoSendRequestPacket(0x30, 10); }, 0xFB, 0x30, "E5 0A"},
        {"settings request", [] { return BuildSettingsRequestPacket(0x30, 2); }, 0xFB, 0x30, "E7 02"},
        {"light value request", [] { return BuildLightValueRequestPacket(0x30); }, 0xFB, 0x30, "AA 00"},
        {"energy counter status", [] { return BuildEnergyCounterStatusRequestPacket(0x30, 0xFF); }, 0xFB, 0x30, "BD FF 00"},
        {"blind mode", [] { return BuildSetBlindModePacket(0x30, 2, 1); }, 0xFB, 0x30, "B3 02 01"},
        {"analog sensor type", [] { return BuildSetAnalogSensorTypePacket(0x30, 1, 4); }, 0xFB, 0x30, "E4 01 11 04"},
        {"analog sleep time", [] { return BuildSetAnalogSleepTimePacket(0x30, 1, 0x0258); }, 0xFB, 0x30, "E3 01 02 58"},
        {"dali reset address", [] { return BuildDaliResetAddressPacket(0x30, 5); }, 0xFB, 0x30, "E4 05 1D"},
        {"counter short", [] { return BuildSetCounterValueShortPacket(0x30, 2); }, 0xFB, 0x30, "AD 01"},
        {"counter scaled", [&] { return BuildSetCounterValueScaledPacket(&counter, 0x30, 1, 1.5); }, 0xFB, 0x30,
         "AD 00 00 00 02 49 F0"},
        {"counter raw 2.5", [] { return BuildSetCounterValueRawPacket(0x30, 3, 2.5); }, 0xFB, 0x30, "AD 02 00 00 00 00 02"},
        {"counter raw 3.5", [] { return BuildSetCounterValueRawPacket(0x30, 3, 3.5); }, 0xFB, 0x30, "AD 02 00 00 00 00 04"},
        {"counter raw -1", [] { return BuildSetCounterValueRawPacket(0x30, 1, -1); }, 0xFB, 0x30, "AD 00 00 FF FF FF FF"},
        {"counter raw 2^32 + 5", [] { return BuildSetCounterValueRawPacket(0x30, 1, 4294967301.0); }, 0xFB, 0x30,
         "AD 00 00 00 00 00 05"},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<TPacket> p = c.build();
        // Byte 1 of the raw frame is the priority. Byte 0 is still zero because the start byte 0F
        // is written by Finalize.
        EXPECT_EQ(p->Raw()[1], c.priority) << c.name;
        EXPECT_EQ(p->Address(), c.address) << c.name;
        EXPECT_FALSE(p->Rtr()) << c.name;
        EXPECT_EQ(DataOf(*p), Bytes(c.data)) << c.name;
        EXPECT_EQ(p->Raw()[0], 0) << c.name << ": builders do not finalize";
    }
}

TEST(Packets, ModuleTypeRequestIsTheScanFrame)
{
    const std::unique_ptr<TPacket> p = BuildModuleTypeRequestPacket(0x21);
    p->Finalize();
    // The byte before the closing 04 is a checksum that brings the low byte of the sum to zero: 0F
    // + FB + 21 + 40 is 0x16B, and 0x6B + 0x95 is 0x100.
    EXPECT_EQ(p->ToString(), "0F FB 21 40 95 04");
}

TEST(Packets, CounterValueFormByModuleTypeAndBuild)
{
    TCounterChannel counter(1000, TEnergyCounterFactor::ef1_00);
    struct FormCase { TModuleType type; uint16_t build; const char* data; };
    // For KMQ34 the build decides: 0x1425 still gets the short form with just the channel, and
    // from 0x1426 the value is scaled to 150,000 pulses. KMQ35 gets the raw form, where 1.5 rounds
    // to 2. Channel 2 is sent as 01 in each form.
    for (const FormCase& c : {FormCase{TModuleType::KMQ34, 0x1425, "AD 01"},
                              FormCase{TModuleType::KMQ34, 0x1426, "AD 01 00 00 02 49 F0"},
                              FormCase{TModuleType::KMQ35, 0x1425, "AD 01 00 00 00 00 02"}}) {
        const auto p = BuildSetCounterValuePacket(c.type, c.build, &counter, 0x30, 2, 1.5);
        EXPECT_EQ(DataOf(*p), Bytes(c.data)) << int(c.type) << ' ' << c.build;
    }
    // Only the scaled form needs the counter's settings.
    EXPECT_EQ(DataOf(*BuildSetCounterValuePacket(TModuleType::KMQ35, 0x1426, nullptr, 0x30, 1, 7)),
              Bytes("AD 00 00 00 00 00 07"));
    // This type and build choose the scaled form, which cannot work out the pulses without
    // settings and raises on a null channel.
    EXPECT_THROW(BuildSetCounterValuePacket(TModuleType::KMQ34, 0x1426, nullptr, 0x30, 1, 7), Exception);
}

TEST(Packets, OutOfRangeArgumentsRaise)
{
    // 0x1000000 is the first address that no longer fits in three bytes; it raises and is not cut
    // down to zero.
    EXPECT_THROW(BuildWriteMemoryBlockPacket(0x21, 0x1000000, 0, 0, 0, 0), EBusError);
    EXPECT_THROW(BuildWriteMemoryBlockByTypePacket(0x1000000, 0, 0, TModuleType::KMQ34, 0), EBusError);
    // NaN and infinity have no integer value, and converting them would be undefined in C++, so
    // they raise. A finite value above 32 bits wraps instead, as the builder table shows.
    EXPECT_THROW(BuildSetCounterValueRawPacket(0x30, 1, std::nan("")), Exception);
    EXPECT_THROW(BuildSetCounterValueRawPacket(0x30, 1, std::numeric_limits<double>::infinity()), Exception);
}
