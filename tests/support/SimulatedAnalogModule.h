#pragma once

#include "support/SimulatedModule.h"

#include <array>
#include <vector>

namespace QuorixTest {

// An analog module (type 50) with four inputs, internal ids 9 to 12. Asked for a readout
// (0xE5 [id, 0]) an input answers its sensor raw data (0xA9 [id, type, raw, most significant byte
// first]); asked for a calibration value (0xBA [id, index]) it answers it (0xBB [id, index, low,
// high]) and takes a new one (0xE4 [id, index, low, high]); it takes its sensor type
// (0xE4 [id, 0x11, type]) and a sensor mode (0xDE to 0xDB [id, 0, 0]), and answers the mode with
// its sensor status (0xEA). Asked for its status the module sends its module status (0xED).
class TSimulatedAnalogModule : public TSimulatedModule
{
public:
    static constexpr uint8_t FirstInputId = 9;

    struct TInput
    {
        uint8_t SensorType = 0;
        uint32_t Raw = 0;
        uint8_t Mode = 0;
        std::array<uint16_t, 11> Calibration{};
    };

    TSimulatedAnalogModule(uint8_t address, uint16_t serial, uint16_t build, std::vector<uint8_t> memory)
        : TSimulatedModule(Quorix::TModuleType::KMQ46, address, serial, build, 0, std::move(memory))
    {
    }

    std::array<TInput, 4> Inputs;
    // Data 1 of the module status (data 4 holds the program bits).
    uint8_t OutputsOn = 0;

    Quorix::TPacket SensorRawData(int input) const
    {
        const TInput& in = Inputs[std::size_t(input)];
        return FrameFromModule({Quorix::Cmd::SensorRawData, uint8_t(FirstInputId + input), in.SensorType,
                                uint8_t(in.Raw >> 16), uint8_t(in.Raw >> 8), uint8_t(in.Raw)});
    }
    Quorix::TPacket SensorStatus(int input) const
    {
        const TInput& in = Inputs[std::size_t(input)];
        return FrameFromModule({Quorix::Cmd::TempSensorStatus, uint8_t(FirstInputId + input),
                                uint8_t((in.SensorType & 0x03) | (in.Mode & 0x03) << 4), 0, 0, 4});
    }

    std::vector<Quorix::TPacket> StatusFrames() const override
    {
        return {FrameFromModule({Quorix::Cmd::InputSwitchStatus, OutputsOn, 0, 0, ReportedProgramBits(), 0})};
    }

protected:
    void AnswerCommand(const Quorix::TPacket& request, std::vector<Quorix::TPacket>& answers) override
    {
        namespace Cmd = Quorix::Cmd;
        const int size = request.DataSize();
        if (size < 2 || request.Data(1) < FirstInputId || std::size_t(request.Data(1)) >= FirstInputId + Inputs.size())
            return;
        const int input = request.Data(1) - FirstInputId;
        TInput& in = Inputs[std::size_t(input)];
        switch (const uint8_t command = request.Command()) {
        case Cmd::TemperatureRequest:
            answers.push_back(SensorRawData(input));
            break;
        case Cmd::SensorConfigRequest:
            if (size >= 3 && request.Data(2) < in.Calibration.size()) {
                const uint16_t value = in.Calibration[request.Data(2)];
                answers.push_back(FrameFromModule({Cmd::SensorConfigStatus, request.Data(1), request.Data(2),
                                                   uint8_t(value), uint8_t(value >> 8)}));
            }
            break;
        case Cmd::SetTemp:
            if (size == 4 && request.Data(2) == 0x11)
                in.SensorType = request.Data(3);
            else if (size >= 5 && request.Data(2) < in.Calibration.size())
                in.Calibration[request.Data(2)] = uint16_t(request.Data(3) | request.Data(4) << 8);
            break;
        case Cmd::SafeMode:
        case Cmd::NightMode:
        case Cmd::DayMode:
        case Cmd::ComfortMode:
            in.Mode = uint8_t(Cmd::SafeMode - command);
            answers.push_back(SensorStatus(input));
            break;
        default:
            break;
        }
    }
};

} // namespace QuorixTest
