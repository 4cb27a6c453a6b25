#pragma once

#include "support/SimulatedModule.h"

#include <vector>

namespace QuorixTest {

// The temperature sensor module (type 12). Its module-type answer has 8 data bytes: the zone, the
// serial number, 0 and the build. It answers a status request with its thermostat status (0xEA),
// a temperature request (0xE5 with 0) with its temperature (0xE6), a settings request (0xE7) with
// its settings (0xE9, the auto-send interval in data 7) and a mode command (0xDB comfort to 0xDE
// safe) with its new status; 0xE5 with another value sets the auto-send interval. The target it
// runs with and its auto-send interval are those its memory holds (bytes 226 and 239, which a read
// brings back): it starts from them and keeps them there; a mode command takes the mode's
// temperature of its heating or cooling set (bytes 227 to 230, 233 to 236: comfort, day, night,
// safe) as the new target.
class TSimulatedTemperatureSensor : public TSimulatedModule
{
public:
    static constexpr int TargetAddress = 226;
    static constexpr int HeatingSetAddress = 227;
    static constexpr int CoolingSetAddress = 233;
    static constexpr int AutoSendIntervalAddress = 239;

    TSimulatedTemperatureSensor(uint8_t address, uint16_t serial, uint16_t build, std::vector<uint8_t> memory)
        : TSimulatedModule(Quorix::TModuleType::KMQ12, address, serial, build, 0, std::move(memory))
    {
        if (HoldsSettings()) {
            Target = Byte(TargetAddress);
            AutoSendInterval = Byte(AutoSendIntervalAddress);
        }
    }

    uint8_t Zone = 0;
    // Bit 0 locked, bits 1-2 operation mode, bits 4-6 the mode (one bit each), bit 7 cooling.
    uint8_t Status = 0;
    uint8_t ProgramMode = 0;
    // Bit 0 heater, bit 1 boost, bit 3 cooler.
    uint8_t Outputs = 0;
    // Half degrees, signed; a sensor without an image aims at 20 degrees.
    uint8_t Temperature = 0x2C;
    uint8_t Target = 0x28;
    uint8_t AutoSendInterval = 4;

    Quorix::TPacket ModuleTypeFrame() const override
    {
        return FrameFromModule({0xFF, uint8_t(Type), Zone, uint8_t(Serial >> 8), uint8_t(Serial), 0x00,
                                uint8_t(Build >> 8), uint8_t(Build)});
    }
    std::vector<Quorix::TPacket> StatusFrames() const override { return {StatusFrame()}; }

    Quorix::TPacket StatusFrame() const
    {
        return FrameFromModule({Quorix::Cmd::TempSensorStatus, Status, ProgramMode, Outputs, Temperature, Target});
    }
    Quorix::TPacket TemperatureFrame() const { return FrameFromModule({Quorix::Cmd::SensorTemperature, Temperature}); }

protected:
    void AnswerCommand(const Quorix::TPacket& request, std::vector<Quorix::TPacket>& answers) override
    {
        namespace Cmd = Quorix::Cmd;
        const uint8_t command = request.Command();
        if (command == Cmd::TemperatureRequest && request.DataSize() >= 2) {
            if (request.Data(1) == 0)
                answers.push_back(TemperatureFrame());
            else
                Keep(AutoSendInterval, AutoSendIntervalAddress, request.Data(1));
        } else if (command == Cmd::RequestSettings) {
            answers.push_back(FrameFromModule({Cmd::SensorSettings2, 0, 0, 0, 0, 0, 0, AutoSendInterval}));
        } else if (command >= Cmd::ComfortMode && command <= Cmd::SafeMode) {
            const int mode = command - Cmd::ComfortMode;
            const uint8_t modeBits[] = {0x40, 0x20, 0x10, 0x00};
            Status = uint8_t((Status & ~0x70) | modeBits[mode]);
            if (HoldsSettings())
                Keep(Target, TargetAddress, Byte((Status & CoolingBit ? CoolingSetAddress : HeatingSetAddress) + mode));
            answers.push_back(StatusFrame());
        }
    }

private:
    static constexpr uint8_t CoolingBit = 0x80;

    bool HoldsSettings() const { return int(Memory.size()) > AutoSendIntervalAddress; }
    void Keep(uint8_t& value, int address, uint8_t kept)
    {
        value = kept;
        if (HoldsSettings())
            SetByte(address, kept);
    }
};

} // namespace QuorixTest
