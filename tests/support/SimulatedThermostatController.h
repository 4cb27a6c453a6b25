#pragma once

#include "support/SimulatedModule.h"

#include <vector>

namespace QuorixTest {

// The thermostat controller (type 14). Its module-type answer has 7 data bytes: serial number, 0
// and build. It reports its two alarms as the button status (0x00) of its alarm buttons (ids 16
// wake-up and 32 bed time), also when asked for its status, and its clock (0xD8).
class TSimulatedThermostatController : public TSimulatedModule
{
public:
    static constexpr uint8_t WakeUpAlarm = 16;
    static constexpr uint8_t BedTimeAlarm = 32;

    TSimulatedThermostatController(uint8_t address, uint16_t serial, uint16_t build, std::vector<uint8_t> memory)
        : TSimulatedModule(Quorix::TModuleType::KMQ14, address, serial, build, 0, std::move(memory))
    {
    }

    // The alarms that sound, as button ids.
    uint8_t Alarms = 0;

    Quorix::TPacket ModuleTypeFrame() const override
    {
        return FrameFromModule({0xFF, uint8_t(Type), uint8_t(Serial >> 8), uint8_t(Serial), 0x00, uint8_t(Build >> 8),
                                uint8_t(Build)});
    }
    std::vector<Quorix::TPacket> StatusFrames() const override { return {AlarmFrame()}; }

    // The alarms after one starts or stops sounding.
    Quorix::TPacket Sound(uint8_t alarm, bool on)
    {
        Alarms = uint8_t(on ? Alarms | alarm : Alarms & ~alarm);
        return AlarmFrame();
    }
    Quorix::TPacket AlarmFrame() const
    {
        return FrameFromModule({Quorix::Cmd::ButtonStatus, Alarms, uint8_t(~Alarms & (WakeUpAlarm | BedTimeAlarm)), 0});
    }
    Quorix::TPacket ClockFrame(uint8_t weekday, uint8_t hour, uint8_t minute) const
    {
        return FrameFromModule({Quorix::Cmd::RealtimeClockStatus, weekday, hour, minute});
    }
};

} // namespace QuorixTest
