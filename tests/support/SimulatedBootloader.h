#pragma once

#include "Quorix/Core/Module/ModuleTypes.h"
#include "Quorix/Firmware/Writer.h"
#include "Quorix/IO/Packet.h"
#include "support/SimulatedBus.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace QuorixTest {

// The flash of one processor of a simulated module: address -> byte.
using TSimulatedFlash = std::map<int32_t, uint8_t>;

// The bootloader of a module on the simulated bus. A running module enters it on an enter request
// and its acknowledgement; in it the module answers module-type requests at firmware priority,
// writes single writes into its flash and answers them, takes broadcast writes for its type
// silently, and leaves it on a leave request (to it, or a broadcast to its type), announcing its
// start-up; from then on it reports the build that its main processor's flash holds, once an
// image's build was written there. Faults can be injected: wrong data written at chosen
// addresses, lost write requests, silence, and start-ups that end in the bootloader again.
class TSimulatedBootloader
{
public:
    // The 16-bit value of the module's bootloader answer, which the acknowledgement repeats.
    static constexpr uint16_t AnswerValue = 0x5A3C;

    explicit TSimulatedBootloader(TSimulatedModule& module);

    TSimulatedModule& Module() const { return FModule; }
    bool InBootloader() const { return FInBootloader; }
    const TSimulatedFlash& Flash(int processorNumber = 0) const { return FFlash[std::size_t(processorNumber)]; }
    // Write requests (single and broadcast) the module took.
    int Writes() const { return FWrites; }
    // Times the module entered its bootloader.
    int Entries() const { return FEntries; }

    // The first write to each of these addresses puts wrong data into the flash.
    std::set<int32_t> MismatchAt;
    // The next write requests are lost.
    int LoseWrites = 0;
    // Answers nothing at all, module-type requests included.
    bool Silent = false;
    // The next leave requests end in the bootloader again.
    int FailedStarts = 0;
    // Revision bits in the high byte of the processor identification.
    uint8_t RevisionBits = 0;
    // Another module type, or another processor model, in the bootloader answer.
    Quorix::TModuleType AnswerType = Quorix::TModuleType::UNUSED; // UNUSED: the module's own
    Quorix::TMicroControllerModel AnswerProcessor = 0;          // 0: the expected one

    // Adds the module's frames in answer to a request to the answers (and removes what it does not
    // answer while in its bootloader or silent).
    void Answer(const Quorix::TPacket& request, std::vector<Quorix::TPacket>& answers);

private:
    Quorix::TMicroControllerModel ProcessorModel(int processorNumber) const;
    int ProcessorCount() const;
    Quorix::TPacket Reply(std::vector<uint8_t> data, Quorix::TPriority priority = Quorix::TPriority::yqFirmware) const;
    // A write answer (0x67 or 0x68) with the four bytes the flash holds from the address.
    Quorix::TPacket WriteAnswer(uint8_t command, int32_t address) const;
    void Write(const Quorix::TPacket& request, std::vector<Quorix::TPacket>& answers);
    void WriteBroadcast(const Quorix::TPacket& request);
    void Leave(std::vector<Quorix::TPacket>& answers);
    // The build where the main processor's images carry it, read from its flash; none until written.
    std::optional<uint16_t> FlashBuild() const;
    void RemoveOwnAnswers(std::vector<Quorix::TPacket>& answers) const;

    TSimulatedModule& FModule;
    bool FInBootloader = false;
    int FEnteringProcessor = 0;
    int FProcessor = 0;
    std::array<TSimulatedFlash, 2> FFlash;
    int FWrites = 0;
    int FEntries = 0;
};

// Writer timings for updates of simulated modules from a window: no pauses worth waiting for,
// time-outs that still suit a loaded test machine.
inline Quorix::TFirmwareWriterTimings SimulatedWindowTimings()
{
    Quorix::TFirmwareWriterTimings timings;
    timings.LeaveDelay = 10;
    timings.WriteInterval = 1;
    timings.PageWriteInterval = 1;
    timings.AnswerTimeout = 300;
    timings.EnterTimeout = 1000;
    timings.LeaveTimeout = 3000;
    return timings;
}

// The bootloaders of modules on one simulated bus; answers through the bus's AdjustAnswers while
// it lives.
class TSimulatedBootloaders
{
public:
    explicit TSimulatedBootloaders(TSimulatedBus& bus);
    ~TSimulatedBootloaders();
    TSimulatedBootloaders(const TSimulatedBootloaders&) = delete;
    TSimulatedBootloaders& operator=(const TSimulatedBootloaders&) = delete;

    TSimulatedBootloader& Add(TSimulatedModule& module);
    TSimulatedBootloader& Item(int index) const { return *FItems[std::size_t(index)]; }

private:
    TSimulatedBus& FBus;
    std::vector<std::unique_ptr<TSimulatedBootloader>> FItems;
};

} // namespace QuorixTest
