#pragma once

#include "support/SimulatedModule.h"

#include <vector>

namespace QuorixTest {

// The power-supply manager (type 4). Asked for its status it sends its module status
// [0xED, alarms 1-8, alarms 9-16, load 1, load 2, load out, program bits, interval], its operation
// time [0xA1, four bytes, least significant first] and the readings of its output
// [0xA3, 0x30 | watts >> 16 of the milliwatts, ..., millivolts (2), milliamperes (2)]. The
// auto-send interval command (0xBD, 0xFF, seconds) sets the interval and answers with the status.
class TSimulatedPowerSupplyModule : public TSimulatedModule
{
public:
    TSimulatedPowerSupplyModule(uint8_t address, uint16_t serial, uint16_t build, std::vector<uint8_t> memory, uint8_t flags = 0)
        : TSimulatedModule(Quorix::TModuleType::KMQ04_20, address, serial, build, flags, std::move(memory))
    {
    }

    uint8_t Alarms1to8 = 0;
    uint8_t Alarms9to16 = 0;
    uint8_t Interval = 60;
    uint32_t OperationTime = 0;
    uint32_t OutputMilliwatts = 0;
    uint16_t OutputMillivolts = 0;
    uint16_t OutputMilliamperes = 0;

    std::vector<Quorix::TPacket> StatusFrames() const override
    {
        namespace Cmd = Quorix::Cmd;
        return {FrameFromModule(
                    {Cmd::InputSwitchStatus, Alarms1to8, Alarms9to16, 40, 50, 60, ReportedProgramBits(), Interval}),
                FrameFromModule({Cmd::OperationTime, uint8_t(OperationTime), uint8_t(OperationTime >> 8),
                                 uint8_t(OperationTime >> 16), uint8_t(OperationTime >> 24)}),
                FrameFromModule({Cmd::StatusResponse, uint8_t(0x30 | (OutputMilliwatts >> 16 & 0x0F)), uint8_t(OutputMilliwatts >> 8),
                                 uint8_t(OutputMilliwatts), uint8_t(OutputMillivolts >> 8), uint8_t(OutputMillivolts),
                                 uint8_t(OutputMilliamperes >> 8), uint8_t(OutputMilliamperes)})};
    }

protected:
    void AnswerCommand(const Quorix::TPacket& request, std::vector<Quorix::TPacket>& answers) override
    {
        if (request.Command() != Quorix::Cmd::EnergyCounterStatusRequest || request.DataSize() < 3 || request.Data(1) != 0xFF)
            return;
        Interval = request.Data(2);
        answers.push_back(StatusFrames().front());
    }
};

} // namespace QuorixTest
