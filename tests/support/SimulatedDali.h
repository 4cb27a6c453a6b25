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
// Configuration commands (0xE4) run at once and are told by status frames: "addressing" (81, 24,
// full 0 / existing 1) enters configuration mode, takes AddressingFinds into DeviceTypes (a full
// addressing first forgets the others), reports the type of every device found and leaves
// configuration mode; "reset address" (number, 0x1D) enters and leaves configuration mode and
// forgets the device; "power supply" (81, 27) and "substitute last active level" (81, 28), on 1 /
// off 0, change the gateway's settings byte and report the status; every settings command is kept
// in Settings. "Test mode" (0xB5: number, 0 off) sets the test-mode bit. With Silent the gateway
// answers no configuration command.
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
    // Bit 0 power supply on, bit 1 power ok, bit 2 configuring, bit 3 test mode, bit 4 substitute.
    // A gateway with an image reports bits 0 and 4 from its settings byte (bit 0 power supply, bit 1
    // substitute), which a memory read shows too.
    uint8_t StatusBits = 0;
    static constexpr int SettingsAddress = 1296;
    // The devices an addressing run finds besides those it knows: number to type code.
    std::map<uint8_t, uint8_t> AddressingFinds;
    // The first value of every other settings command, by number and settings code.
    std::map<std::pair<uint8_t, uint8_t>, uint8_t> Settings;
    bool Silent = false;

    std::vector<Quorix::TPacket> StatusFrames() const override
    {
        return {FrameFromModule({Quorix::Cmd::DimmerStatus, 1, 0, 0, 0, 0, ReportedProgramBits(), ReportedStatusBits()})};
    }
    uint8_t ReportedStatusBits() const
    {
        if (!HoldsSettings())
            return StatusBits;
        const uint8_t settings = Byte(SettingsAddress);
        return uint8_t((StatusBits & ~(PowerSupplyBit | SubstituteBit)) | (settings & KeptPowerSupply ? PowerSupplyBit : 0) |
                       (settings & KeptSubstitute ? SubstituteBit : 0));
    }

protected:
    void AnswerCommand(const Quorix::TPacket& request, std::vector<Quorix::TPacket>& answers) override
    {
        namespace Cmd = Quorix::Cmd;
        if (request.DataSize() < 2)
            return;
        const uint8_t number = request.Data(1);
        if (request.Command() == Cmd::RFLearningMode) {
            if (!Silent) {
                StatusBits = uint8_t(number != 0 ? StatusBits | TestModeBit : StatusBits & ~TestModeBit);
                answers.push_back(StatusFrames().front());
            }
        } else if (request.DataSize() < 3) {
            return;
        } else if (request.Command() == Cmd::SetDimValue) {
            Levels[number] = request.Data(2);
            answers.push_back(FrameFromModule({Cmd::SetDimValueA5, number, request.Data(2)}));
        } else if (request.Command() == Cmd::RequestSettings) {
            const auto type = DeviceTypes.find(number);
            answers.push_back(FrameFromModule({Cmd::SensorSettings1, number, 25, uint8_t(type == DeviceTypes.end() ? 255 : type->second)}));
        } else if (request.Command() == Cmd::SetTemp && !Silent) {
            AnswerConfiguration(request, answers);
        }
    }

private:
    static constexpr uint8_t PowerSupplyBit = 0x01;
    static constexpr uint8_t ConfiguringBit = 0x04;
    static constexpr uint8_t TestModeBit = 0x08;
    static constexpr uint8_t SubstituteBit = 0x10;
    static constexpr uint8_t KeptPowerSupply = 0x01;
    static constexpr uint8_t KeptSubstitute = 0x02;
    static constexpr uint8_t BroadcastNumber = 81;
    static constexpr uint8_t PowerSupplyCode = 27;
    static constexpr uint8_t SubstituteCode = 28;
    static constexpr uint8_t AddressingCode = 24;
    static constexpr uint8_t ResetAddressCode = 0x1D;

    bool HoldsSettings() const { return int(Memory.size()) > SettingsAddress; }
    // A setting of the gateway's own, in its settings byte and its status.
    void Keep(uint8_t statusBit, uint8_t keptBit, bool on)
    {
        StatusBits = uint8_t(on ? StatusBits | statusBit : StatusBits & ~statusBit);
        if (HoldsSettings())
            SetByte(SettingsAddress, uint8_t(on ? Byte(SettingsAddress) | keptBit : Byte(SettingsAddress) & ~keptBit));
    }

    void AnswerConfiguration(const Quorix::TPacket& request, std::vector<Quorix::TPacket>& answers)
    {
        namespace Cmd = Quorix::Cmd;
        const uint8_t number = request.Data(1);
        const bool addressing = request.DataSize() >= 4 && number == BroadcastNumber && request.Data(2) == AddressingCode;
        const bool reset = request.DataSize() == 3 && request.Data(2) == ResetAddressCode;
        if (!addressing && !reset) {
            if (request.DataSize() < 4)
                return;
            Settings[{number, request.Data(2)}] = request.Data(3);
            // The gateway's own settings, which its status reports.
            if (number == BroadcastNumber && (request.Data(2) == PowerSupplyCode || request.Data(2) == SubstituteCode)) {
                const bool supply = request.Data(2) == PowerSupplyCode;
                Keep(supply ? PowerSupplyBit : SubstituteBit, supply ? KeptPowerSupply : KeptSubstitute, request.Data(3) != 0);
                answers.push_back(StatusFrames().front());
            }
            return;
        }
        StatusBits |= ConfiguringBit;
        answers.push_back(StatusFrames().front());
        if (reset) {
            DeviceTypes.erase(number);
        } else {
            if (request.Data(3) == 0)
                DeviceTypes.clear();
            DeviceTypes.merge(AddressingFinds);
            AddressingFinds.clear();
            for (const auto& [device, code] : DeviceTypes)
                answers.push_back(FrameFromModule({Cmd::SensorSettings1, device, 25, code}));
        }
        StatusBits &= uint8_t(~ConfiguringBit);
        answers.push_back(StatusFrames().front());
    }
};

} // namespace QuorixTest
