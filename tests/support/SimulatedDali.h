#pragma once

#include "support/SimulatedModule.h"

#include <map>
#include <vector>

namespace QuorixTest {

// A DALI gateway (types 69, 90). "Set dim value" (0x07: number, level) to a device (1 to 64),
// a group (65 to 80) or the broadcast (81) answers with the dim value [0xA5, number, level];
// "Request settings" (0xE7: number, 1) answers with the device type the gateway found there
// [0xE8, number, 25, code] (DeviceTypes, else 255: absent). Asked for its status it sends
// [0xEE, 1, 0, 0, 0, 0, program bits, status bits].
class TSimulatedDaliModule : public TSimulatedModule
{
public:
    TSimulatedDaliModule(Quorix::TModuleType type, uint8_t address, uint16_t serial, uint16_t build,
                         std::vector<uint8_t> memory, uint8_t flags = 0)
        : TSimulatedModule(type, address, serial, build, flags, std::move(memory))
    {
    }

    // Device number to its type code.
    std::map<uint8_t, uint8_t> DeviceTypes;
    // The last level set, by number.
    std::map<uint8_t, uint8_t> Levels;
    uint8_t ProgramBits = 0;
    // Bit 0 power supply on, bit 1 power ok, bit 2 configuring, bit 3 test mode, bit 4 substitute.
    uint8_t StatusBits = 0;

    std::vector<Quorix::TPacket> StatusFrames() const override
    {
        return {FrameFromModule({Quorix::Cmd::DimmerStatus, 1, 0, 0, 0, 0, ProgramBits, StatusBits})};
    }

protected:
    void AnswerCommand(const Quorix::TPacket& request, std::vector<Quorix::TPacket>& answers) override
    {
        namespace Cmd = Quorix::Cmd;
        if (request.DataSize() < 3)
            return;
        const uint8_t number = request.Data(1);
        if (request.Command() == Cmd::SetDimValue) {
            Levels[number] = request.Data(2);
            answers.push_back(FrameFromModule({Cmd::SetDimValueA5, number, request.Data(2)}));
        } else if (request.Command() == Cmd::RequestSettings) {
            const auto type = DeviceTypes.find(number);
            answers.push_back(FrameFromModule({Cmd::SensorSettings1, number, 25, uint8_t(type == DeviceTypes.end() ? 255 : type->second)}));
        }
    }
};

} // namespace QuorixTest
