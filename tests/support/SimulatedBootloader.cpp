/*
 * Plays the bootloader side of a firmware update for simulated modules, so that a writer can be
 * tested over the simulated bus. The bus first gathers the modules' ordinary answers, then hands
 * request and answers to each bootloader, which removes, replaces or adds frames for its own
 * module. Entry takes two steps: a request chooses the processor, and an acknowledgement that
 * repeats the identification opens the bootloader. Writes then fill a sparse map per processor,
 * and leaving reads the build number back from that map into the module.
 */
#include "support/SimulatedBootloader.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/Module/FirmwarePacketData.h"
#include "Quorix/Exception.h"
#include "Quorix/Firmware.h"

#include <algorithm>

namespace QuorixTest {

using namespace Quorix;

namespace {

int32_t RequestAddress(const TPacket& request)
{
    // The address comes most significant byte first: 0x01, 0x02, 0x03 gives 0x010203.
    return request.Data(1) << 16 | request.Data(2) << 8 | request.Data(3);
}

TPacket Decoded(const TPacket& packet)
{
    // Decoding changes the packet in place, and the bus's other bootloaders still get the same
    // request, so a copy is decoded.
    TPacket copy;
    copy.CopyFrom(packet);
    DecodeFirmwarePacketData(copy);
    return copy;
}

} // namespace

TSimulatedBootloader::TSimulatedBootloader(TSimulatedModule& module) : FModule(module) {}

TMicroControllerModel TSimulatedBootloader::ProcessorModel(int processorNumber) const
{
    return ModuleTypeInfo(FModule.Type).Processors[std::size_t(processorNumber)];
}

int TSimulatedBootloader::ProcessorCount() const
{
    return ModuleTypeInfo(FModule.Type).MultiProcessor ? 2 : 1;
}

TPacket TSimulatedBootloader::Reply(std::vector<uint8_t> data, TPriority priority) const
{
    return Frame(priority, FModule.Address, std::move(data));
}

TPacket TSimulatedBootloader::WriteAnswer(uint8_t command, int32_t address) const
{
    const TSimulatedFlash& flash = FFlash[std::size_t(FProcessor)];
    // A byte that was never written reads as 0xFF, like erased flash.
    const auto held = [&](int offset) {
        const auto it = flash.find(address + offset);
        return it == flash.end() ? uint8_t(0xFF) : it->second;
    };
    TPacket answer = Reply({command, uint8_t(address >> 16), uint8_t(address >> 8), uint8_t(address), held(0), held(1),
                            held(2), held(3)});
    // Encoding alters the data bytes, so the frame is finalized again afterwards.
    EncodeFirmwarePacketData(answer);
    answer.Finalize();
    return answer;
}

void TSimulatedBootloader::RemoveOwnAnswers(std::vector<TPacket>& answers) const
{
    answers.erase(std::remove_if(answers.begin(), answers.end(),
                                 [this](const TPacket& p) { return p.Address() == FModule.Address; }),
                  answers.end());
}

void TSimulatedBootloader::Answer(const TPacket& request, std::vector<TPacket>& answers)
{
    const bool toModule = request.Address() == FModule.Address;
    // Checked before anything else: a silent module also ignores writes and leave requests, so its
    // state stays as it was.
    if (Silent) {
        RemoveOwnAnswers(answers);
        return;
    }
    // Outside the bootloader the module's ordinary type answer stands; inside, it is replaced by
    // one at firmware priority.
    if (toModule && request.Rtr() && request.DataSize() == 0) {
        if (FInBootloader) {
            RemoveOwnAnswers(answers);
            TPacket type = FModule.ModuleTypeFrame();
            type.SetPriority(TPriority::yqFirmware);
            type.Finalize();
            answers.push_back(type);
        }
        return;
    }
    if (!request.HasCommand() || (!toModule && request.Address() != 0))
        return;
    const int size = request.DataSize();
    switch (request.Command()) {
    case Cmd::EnterBootloaderRequest: {
        if (!toModule)
            break;
        FEnteringProcessor = size >= 2 ? request.Data(1) : 0;
        if (FEnteringProcessor >= ProcessorCount())
            break;
        // The overrides change only what is reported. The acknowledgement is still compared with
        // the real type and model, so repeating a false identification does not open the
        // bootloader.
        const TMicroControllerModel model = AnswerProcessor != 0 ? AnswerProcessor : ProcessorModel(FEnteringProcessor);
        const TModuleType type = AnswerType != TModuleType::UNUSED ? AnswerType : FModule.Type;
        std::vector<uint8_t> data{Cmd::BootloaderInfo, uint8_t(type), uint8_t(AnswerValue >> 8), uint8_t(AnswerValue),
                                  uint8_t(model), uint8_t((model >> 8) | RevisionBits)};
        if (ProcessorCount() > 1)
            data.push_back(uint8_t(FEnteringProcessor));
        answers.push_back(Reply(data));
        break;
    }
    case Cmd::EnterBootloader:
        // The value returns high byte first (0x5A, 0x3C), the model low byte first and without the
        // revision bits that the answer carried.
        if (toModule && size >= 6 && request.Data(1) == uint8_t(FModule.Type)
            && (request.Data(2) << 8 | request.Data(3)) == AnswerValue
            && (request.Data(4) | request.Data(5) << 8) == ProcessorModel(FEnteringProcessor)) {
            FInBootloader = true;
            FProcessor = FEnteringProcessor;
            ++FEntries;
            answers.push_back(Reply({Cmd::BootloaderStarted}));
        }
        break;
    case Cmd::BootloaderWriteMemoryBlock:
        if (toModule && FInBootloader && size >= 8)
            Write(Decoded(request), answers);
        break;
    case Cmd::BootloaderWriteMemoryBlockByType:
        if (!toModule && FInBootloader && size >= 8)
            WriteBroadcast(Decoded(request));
        break;
    case Cmd::ExitBootloader:
        if (FInBootloader && (toModule || (size >= 2 && request.Data(1) == uint8_t(FModule.Type))))
            Leave(answers);
        break;
    default:
        break;
    }
}

void TSimulatedBootloader::Write(const TPacket& request, std::vector<TPacket>& answers)
{
    // A lost write is neither counted, stored nor answered; the writer can notice it only by its
    // time-out.
    if (LoseWrites > 0) {
        --LoseWrites;
        return;
    }
    ++FWrites;
    const int32_t address = RequestAddress(request);
    // Erasing the address as it is looked up makes the fault strike once, so a repeated write
    // succeeds.
    const bool mismatch = MismatchAt.erase(address) > 0;
    TSimulatedFlash& flash = FFlash[std::size_t(FProcessor)];
    for (int i = 0; i < 4; ++i)
        flash[address + i] = request.Data(4 + i);
    // Only the first byte is inverted (0x12 becomes 0xED). The answer is read from the flash and
    // so shows the difference.
    if (mismatch)
        flash[address] = uint8_t(~request.Data(4));
    answers.push_back(WriteAnswer(Cmd::WriteConfirmation, address));
    // A processor that erases its pages reports when the next page is ready: after the last write
    // of a page, or, after a failed write, when the page is erased again for a new start.
    const TProcessorModelInfo info = ProcessorModelInfo(ProcessorModel(FProcessor));
    if (!info.HasErase)
        return;
    // With 64-byte pages, a failed write at 72 reports 72 - 8 - 4 = 60, the same address that
    // completing the page before it reports. In the first page this gives -4, sent as 0xFFFFFC.
    if (mismatch)
        answers.push_back(WriteAnswer(Cmd::MemoryBlockStatus, address - address % info.PageSize - 4));
    else if ((address + 4) % info.PageSize == 0)
        answers.push_back(WriteAnswer(Cmd::MemoryBlockStatus, address));
}

void TSimulatedBootloader::WriteBroadcast(const TPacket& request)
{
    // A broadcast carries two flash bytes, then the type and processor it is meant for; others
    // ignore it.
    if (request.Data(6) != uint8_t(FModule.Type) || request.Data(7) != FProcessor)
        return;
    ++FWrites;
    const int32_t address = RequestAddress(request);
    FFlash[std::size_t(FProcessor)][address] = request.Data(4);
    FFlash[std::size_t(FProcessor)][address + 1] = request.Data(5);
}

void TSimulatedBootloader::Leave(std::vector<TPacket>& answers)
{
    if (FailedStarts > 0)
        --FailedStarts; // restarts into its bootloader
    else
        FInBootloader = false;
    // The build changes only on a real start, and stays as it was when the flash yields none. The
    // start-up frame goes out either way.
    if (!FInBootloader)
        FModule.Build = FlashBuild().value_or(FModule.Build);
    answers.push_back(Reply({Cmd::PowerUp}, TPriority::yqLow));
}

std::optional<uint16_t> TSimulatedBootloader::FlashBuild() const
{
    TProgramData flash;
    for (const auto& [address, value] : FFlash[0])
        flash.Add(address, value);
    try {
        // An exception here counts as no build, as with a flash that is empty or partly written.
        return ReadFirmwareBuild(ProcessorModel(0), FModule.Type, flash);
    } catch (const Exception&) {
        return std::nullopt;
    }
}

TSimulatedBootloaders::TSimulatedBootloaders(TSimulatedBus& bus) : FBus(bus)
{
    // The bus has one such hook, so this replaces an earlier one. It captures this object, which
    // is why the destructor clears it and the bus must outlive it.
    FBus.AdjustAnswers = [this](const TPacket& request, std::vector<TPacket>& answers) {
        for (const auto& item : FItems)
            item->Answer(request, answers);
    };
}

TSimulatedBootloaders::~TSimulatedBootloaders()
{
    FBus.AdjustAnswers = nullptr;
}

TSimulatedBootloader& TSimulatedBootloaders::Add(TSimulatedModule& module)
{
    // Held by pointer, so returned references stay valid as more are added.
    FItems.push_back(std::make_unique<TSimulatedBootloader>(module));
    return *FItems.back();
}

} // namespace QuorixTest
