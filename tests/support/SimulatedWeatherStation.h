#pragma once

#include "support/SimulatedModule.h"

#include <vector>

namespace QuorixTest {

// A weather station (type 49). Asked for its temperature (0xE5 [0x00]) it answers 0xE6 with the
// current, lowest and highest temperature (signed 1/512 degree, most significant byte first);
// asked for its other sensors (0xE5 [0x04, 0x00]) it answers the sensor raw data 0xA9 with rain
// and wind in tenths and the illuminance in lux; 0xE5 [n] with n above 0 sets its auto-send
// interval, and 0xE4 [0x0C, 0x01] / [0x0C, 0x02] reset the lowest and highest temperature. Asked
// for its status it sends its module status (0xED).
class TSimulatedWeatherStation : public TSimulatedModule
{
public:
    TSimulatedWeatherStation(uint8_t address, uint16_t serial, uint16_t build, std::vector<uint8_t> memory)
        : TSimulatedModule(Quorix::TModuleType::kmMETEO, address, serial, build, 0, std::move(memory))
    {
    }

    int16_t Temperature = 0;
    int16_t MinTemperature = 0;
    int16_t MaxTemperature = 0;
    uint16_t Rain = 0;
    uint16_t Illuminance = 0;
    uint16_t Wind = 0;
    uint8_t Interval = 1;
    // Data 1 of the module status (data 4 holds the program bits).
    uint8_t OutputsOn = 0;

    Quorix::TPacket SensorTemperature() const
    {
        return FrameFromModule({Quorix::Cmd::SensorTemperature, High(Temperature), Low(Temperature), High(MinTemperature),
                                Low(MinTemperature), High(MaxTemperature), Low(MaxTemperature)});
    }
    Quorix::TPacket SensorRawData() const
    {
        return FrameFromModule({Quorix::Cmd::SensorRawData, High(Rain), Low(Rain), High(Illuminance), Low(Illuminance),
                                High(Wind), Low(Wind)});
    }

    std::vector<Quorix::TPacket> StatusFrames() const override
    {
        return {FrameFromModule({Quorix::Cmd::InputSwitchStatus, OutputsOn, 0, 0, ReportedProgramBits(), Interval, 0})};
    }

protected:
    void AnswerCommand(const Quorix::TPacket& request, std::vector<Quorix::TPacket>& answers) override
    {
        namespace Cmd = Quorix::Cmd;
        const int size = request.DataSize();
        if (request.Command() == Cmd::TemperatureRequest && size == 2) {
            if (request.Data(1) == 0)
                answers.push_back(SensorTemperature());
            else
                Interval = request.Data(1);
        } else if (request.Command() == Cmd::TemperatureRequest && size == 3 && request.Data(1) == 0x04) {
            answers.push_back(SensorRawData());
        } else if (request.Command() == Cmd::SetTemp && size == 3 && request.Data(1) == 0x0C) {
            (request.Data(2) == 0x01 ? MinTemperature : MaxTemperature) = Temperature;
        }
    }

private:
    static uint8_t High(uint16_t word) { return uint8_t(word >> 8); }
    static uint8_t Low(uint16_t word) { return uint8_t(word); }
};

} // namespace QuorixTest
