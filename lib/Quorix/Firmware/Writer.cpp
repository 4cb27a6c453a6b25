/*
 * Takes one image through entering, writing and leaving as a state machine: Start asks for the
 * bootloaders, AllEntered begins or resumes the writing, LeaveBootloaderTick asks the modules to
 * leave, and AllExited finishes or waits for them to come back. With one module, the answers that
 * Receive passes on trigger the next step, and FTimeoutTimer repeats a step left unanswered. With
 * several, FMultiModeWriteTimer sets the pace and no write answers are read. FWriteAddr and
 * FCurrentProgramRange hold the position in both modes. The module count picks the mode, so
 * modules are added before Start.
 */
#include "Quorix/Firmware/Writer.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/Module/FirmwarePacketData.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/Exception.h"
#include "Quorix/Firmware.h"
#include "Quorix/Format.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Packets.h"
#include "Quorix/Translate.h"

#include <QTimer>

#include <algorithm>
#include <array>

namespace Quorix {

namespace {

// Data bytes of a write answer: command, flash address (3), the four bytes the module holds.
constexpr int WriteAnswerSize = 8;

// Indexed by TVerifyResult, so the order must follow the enumerators. The macro only marks the
// texts for translation; Tr translates them where they are logged.
const std::array<const char*, 4> VerifyResultTexts = {
    QT_TRANSLATE_NOOP("Quorix.Firmware.Writer", "Verification ok"),
    QT_TRANSLATE_NOOP("Quorix.Firmware.Writer", "Address reused"),
    QT_TRANSLATE_NOOP("Quorix.Firmware.Writer", "Address mismatch"),
    QT_TRANSLATE_NOOP("Quorix.Firmware.Writer", "Data mismatch"),
};

// The address is sent high byte first: 0x01, 0x20, 0x04 give 0x012004. Receive has checked the
// length before this reads the bytes.
int32_t AnswerAddress(const TPacket& answer)
{
    return answer.Data(1) << 16 | answer.Data(2) << 8 | answer.Data(3);
}

// Runs a timer's work; an error ends the write rather than leaving the event loop.
template <typename Work, typename Failed>
void RunGuarded(Work work, Failed failed)
{
    try {
        work();
    } catch (const std::exception& e) {
        failed(e);
    }
}

} // namespace

TFirmwareWriter::TFirmwareWriter(const TFirmware& firmware, const TFirmwareWriterTimings& timings)
    : FTargetFirmware(firmware), FTimings(timings), FBootloaders(std::make_unique<TMasterBootloader>()),
      FMultiModeWriteTimer(std::make_unique<QTimer>()), FLeaveBootloaderTimer(std::make_unique<QTimer>()),
      FTimeoutTimer(std::make_unique<QTimer>()), FModuleLink(std::make_unique<TModuleLink>()),
      FTotalWriteRangeSize(firmware.WriteRangesSize())
{
    // Such a range would be skipped as if written.
    for (const TMemoryRange& range : firmware.WriteRanges())
        if (range.AddrTo() < range.AddrFrom())
            throw Exception(Format(Tr("Quorix.Firmware.Writer",
                                      "The firmware %s cannot be written: its write range %x - %x ends below its start"),
                                   {firmware.Name(), range.AddrFrom(), range.AddrTo()}));
    FBootloaders->OnAllEntered = [this](TMasterBootloader*) { AllEntered(); };
    FBootloaders->OnAllExited = [this](TMasterBootloader*) { AllExited(); };
    FModuleLink->OnReceive = [this](const TPacket& packet) { Receive(packet); };

    // Shared by the three timers: an error in their work is logged and ends the write as a failed
    // verification. The message is passed as an argument, so a percent sign in it is not taken for
    // a format.
    const auto failed = [this](const std::exception& e) {
        Log(QStringLiteral("%s"), {QString::fromUtf8(e.what())});
        Abort(TAbortReason::arVerificationFailed);
    };
    FMultiModeWriteTimer->setInterval(FTimings.WriteInterval);
    QObject::connect(FMultiModeWriteTimer.get(), &QTimer::timeout, FMultiModeWriteTimer.get(),
                     [this, failed] { RunGuarded([this] { MultiModeWriteTick(); }, failed); });
    FLeaveBootloaderTimer->setInterval(FTimings.LeaveDelay);
    QObject::connect(FLeaveBootloaderTimer.get(), &QTimer::timeout, FLeaveBootloaderTimer.get(),
                     [this, failed] { RunGuarded([this] { LeaveBootloaderTick(); }, failed); });
    // One expiry per Wait; TimedOut calls Wait again when it repeats a request.
    FTimeoutTimer->setSingleShot(true);
    QObject::connect(FTimeoutTimer.get(), &QTimer::timeout, FTimeoutTimer.get(),
                     [this, failed] { RunGuarded([this] { TimedOut(); }, failed); });
}

// Start registers the link in single mode only, so it is taken back only there. The writer owns
// the link and the module refers to it, so the module must still exist at this point.
TFirmwareWriter::~TFirmwareWriter()
{
    if (!MultiMode() && !FModules.empty())
        FModules.front()->ModuleLinks().Remove(FModuleLink.get());
}

int TFirmwareWriter::PageSize() const
{
    return ProcessorModelInfo(FTargetFirmware.Processor()).PageSize;
}

bool TFirmwareWriter::HasErase() const
{
    return ProcessorModelInfo(FTargetFirmware.Processor()).HasErase;
}

void TFirmwareWriter::AddModule(TModule* module)
{
    if (module->TypeId() != FTargetFirmware.TypeId())
        throw Exception(Tr("Quorix.Firmware.Writer", "Module not suited for selected firmware!"));
    // The module stays the caller's. The exit timer belongs to the bootloader just added, which is
    // the last item.
    FModules.push_back(module);
    FBootloaders->Add(module, FTargetFirmware.Processor(), FTargetFirmware.ProcessorNumber());
    FBootloaders->Item(FBootloaders->Count() - 1).ExitBootloaderTimer().setInterval(FTimings.ExitBootloaderTimeout);
}

void TFirmwareWriter::Start()
{
    if (FModules.empty() || FState != TFirmwareWriterState::fuwsInactive)
        return;
    if (!MultiMode())
        FModules.front()->ModuleLinks().Add(FModuleLink.get());
    // A broadcast step carries 2 bytes, an acknowledged one 4. Step size, state and wait are set
    // before EnterAll, because that raises OnAllEntered at once when every module is already
    // active, and AllEntered ignores the inactive state and stops the wait.
    FIncrement = MultiMode() ? 2 : 4;
    FState = TFirmwareWriterState::fuwsWaitBootloader;
    Wait(FTimings.EnterTimeout);
    FBootloaders->EnterAll();
}

void TFirmwareWriter::AllEntered()
{
    if (Stopped() || FState == TFirmwareWriterState::fuwsInactive)
        return;
    // A module that comes back into its bootloader costs a rewrite; a module that keeps coming
    // back does not take the image.
    if (++FEntries > 1 + FTimings.MaxReentries) {
        Abort(TAbortReason::arVerificationFailed);
        return;
    }
    // Modules that come back in the middle of writing resume at the start of the current page.
    // From any other state the image is written from its first range, and the progress starts
    // again at zero.
    if (FState == TFirmwareWriterState::fuwsActive) {
        RewindToPageStart();
    } else {
        FHandledWriteRangeSize = 0;
        FCurrentProgramRange = -1;
        NextRange();
    }
    FState = TFirmwareWriterState::fuwsActive;
    FTimeoutTimer->stop();
    FTimeouts = 0;
    if (MultiMode()) {
        FMultiModeWriteTimer->stop();
        FMultiModeWriteTimer->start();
    } else {
        WriteStep();
    }
}

void TFirmwareWriter::AllExited()
{
    if (Stopped())
        return;
    FTimeoutTimer->stop();
    FTimeouts = 0;
    // Leaving counts as success only after LeaveBootloaderTick has asked for it. OnFinish is the
    // last thing done here.
    if (FState == TFirmwareWriterState::fuwsWaitModuleBoot) {
        FState = TFirmwareWriterState::fuwsDone;
        if (OnFinish)
            OnFinish(this);
        return;
    }
    // The modules left before the image was complete: it is written again once they are back.
    FMultiModeWriteTimer->stop();
    FLeaveBootloaderTimer->stop();
    FState = TFirmwareWriterState::fuwsWaitBootloader;
    // No enter request is sent now. If the modules are not back when this wait expires, TimedOut
    // sends one.
    Wait(FTimings.EnterTimeout);
}

// Index -1 stands for no range yet, so the first call adds no size and moves to range 0. Later
// calls first add the range being left, which keeps the progress growing across ranges.
void TFirmwareWriter::NextRange()
{
    if (FCurrentProgramRange >= 0)
        FHandledWriteRangeSize += FTargetFirmware.WriteRanges()[std::size_t(FCurrentProgramRange)].Size();
    ++FCurrentProgramRange;
    FWriteAddr = FTargetFirmware.WriteRanges()[std::size_t(FCurrentProgramRange)].AddrFrom();
}

void TFirmwareWriter::WriteStep()
{
    const TMemoryRanges& ranges = FTargetFirmware.WriteRanges();
    if (FCurrentProgramRange < 0 || FCurrentProgramRange >= int(ranges.size()))
        return;
    Log(Tr("Quorix.Firmware.Writer", "Write addr %d -> %d"), {FWriteAddr, FWriteAddr + FIncrement});
    const TMemoryRange& range = ranges[std::size_t(FCurrentProgramRange)];
    // Reported before the step is sent, so the first call gives 0. The clamp is needed because the
    // address can run past the last range, as it does in multi mode while the leave delay passes.
    if (OnProgress)
        OnProgress(this, std::clamp(FWriteAddr - range.AddrFrom() + FHandledWriteRangeSize, 0, FTotalWriteRangeSize),
                   FTotalWriteRangeSize);
    // The end is a range's last byte: a step that starts on it is written too.
    if (FWriteAddr > range.AddrTo()) {
        if (FCurrentProgramRange == int(ranges.size()) - 1) {
            // A running timer started again would be put off for ever by the multi-mode steps.
            if (!FLeaveBootloaderTimer->isActive())
                FLeaveBootloaderTimer->start();
            // No answer is due during the leave delay; a wait left over from the last step would
            // otherwise expire and send that step again.
            FTimeoutTimer->stop();
            return;
        }
        NextRange();
    }
    SendStep();
}

void TFirmwareWriter::SendStep()
{
    // A step may run past its range; where the image has no byte, the flash keeps its erased value.
    const TProgramData& data = FTargetFirmware.ProgramData();
    const auto byte = [&](int offset) { return data.GetValueOrErased(FWriteAddr + offset); };
    std::unique_ptr<TPacket> packet;
    // The broadcast is addressed by module type and processor number and goes out through the
    // first module. It has no answer to wait for, so only the single-module step starts a wait.
    if (MultiMode()) {
        packet = BuildWriteMemoryBlockByTypePacket(uint32_t(FWriteAddr), byte(0), byte(1), FTargetFirmware.TypeId(),
                                                   uint8_t(FTargetFirmware.ProcessorNumber()));
    } else {
        packet = BuildWriteMemoryBlockPacket(FModules.front()->MainAddress(), uint32_t(FWriteAddr), byte(0), byte(1),
                                             byte(2), byte(3));
        Wait(FTimings.AnswerTimeout);
    }
    // The data is encoded in place after the packet is built; Receive does the reverse on a copy
    // of each answer.
    EncodeFirmwarePacketData(*packet);
    FModules.front()->Send(*packet);
}

void TFirmwareWriter::Receive(const TPacket& packet)
{
    if (FState != TFirmwareWriterState::fuwsActive || FAborted || packet.Priority() != TPriority::yqFirmware
        || !packet.HasCommand())
        return;
    const uint8_t command = packet.Command();
    if (command != Cmd::WriteConfirmation && command != Cmd::MemoryBlockStatus)
        return;
    // AnswerAddress and Verify read data bytes 1 to 7, so a shorter answer is refused before it is
    // decoded.
    if (packet.DataSize() < WriteAnswerSize)
        throw Exception(Tr("Quorix.Firmware.Writer", "Invalid write answer"));
    TPacket answer;
    answer.CopyFrom(packet);
    DecodeFirmwarePacketData(answer);
    if (command == Cmd::WriteConfirmation)
        HandleWriteConfirmation(answer);
    else
        HandleMemoryBlockStatus(answer);
}

// Compares an answer with the current step. An address below FWriteAddr belongs to an earlier step
// and leaves the failure count alone; a higher address or a differing byte adds one, and only a
// full match resets it. Bytes the image lacks are compared with the erased value, which is also
// what SendStep sent for them.
TFirmwareWriter::TVerifyResult TFirmwareWriter::Verify(int32_t address, const TPacket& answer)
{
    Log(Tr("Quorix.Firmware.Writer", "Verification addr %d -> %d"), {address, address + 4});
    if (address < FWriteAddr)
        return vrAddressReused;
    if (address > FWriteAddr) {
        ++FFailedVerificationAmt;
        return vrAddressMismatch;
    }
    const TProgramData& data = FTargetFirmware.ProgramData();
    for (int i = 0; i < 4; ++i)
        if (answer.Data(4 + i) != data.GetValueOrErased(address + i)) {
            ++FFailedVerificationAmt;
            return vrDataMismatch;
        }
    FFailedVerificationAmt = 0;
    return vrOk;
}

void TFirmwareWriter::HandleWriteConfirmation(const TPacket& answer)
{
    const TVerifyResult result = Verify(AnswerAddress(answer), answer);
    // The count reaches 4 only when no matching answer came in between, so single errors are cured
    // by rewriting the page.
    if (FFailedVerificationAmt == MaxFailedVerifications) {
        Abort(TAbortReason::arVerificationFailed);
        return;
    }
    // A repeated answer to an earlier step must not advance the address, or the current step would
    // be passed over before it is confirmed.
    if (result == vrAddressReused)
        return;
    FTimeouts = 0;
    if (result != vrOk) {
        Log(Tr("Quorix.Firmware.Writer", "Received VerifyResult %s"),
            {Tr("Quorix.Firmware.Writer", VerifyResultTexts[std::size_t(result)])});
        // Goes one step below the page start, because the common path adds the step again. With
        // 256-byte pages and 4-byte steps, 0x1234 becomes 0x1200, then 0x11FC, and the addition
        // below gives 0x1200.
        RewindToPageStart();
        FWriteAddr -= FIncrement;
    }
    // A model that erases a page before writing it reports when the new page is ready.
    if (HasErase() && NextWriteIsOnNewPage()) {
        Wait(FTimings.AnswerTimeout);
        return;
    }
    FWriteAddr += FIncrement;
    WriteStep();
}

void TFirmwareWriter::HandleMemoryBlockStatus(const TPacket& answer)
{
    const int32_t address = AnswerAddress(answer);
    const int32_t writeAddr = FWriteAddr;
    // Verify measures against FWriteAddr, so it is set to the reported address for the call. That
    // leaves only the data to compare, and the real position is put back afterwards.
    FWriteAddr = address;
    const TVerifyResult result = Verify(address, answer);
    if (FFailedVerificationAmt == MaxFailedVerifications) {
        Abort(TAbortReason::arVerificationFailed);
        return;
    }
    FWriteAddr = writeAddr;
    if (result != vrOk) {
        Log(Tr("Quorix.Firmware.Writer", "Received VerifyResult %s"),
            {Tr("Quorix.Firmware.Writer", VerifyResultTexts[std::size_t(result)])});
        RewindToPageStart();
    }
    // A status for any other address does not move the write on, and the running wait continues.
    if (address == FWriteAddr) {
        FTimeouts = 0;
        FWriteAddr += FIncrement;
        WriteStep();
    }
}

// Rounds down to a page boundary, but not below the range, which may start inside a page. With
// 256-byte pages and a range from 0x1210, 0x1234 gives 0x1200, which is raised to 0x1210.
void TFirmwareWriter::RewindToPageStart()
{
    const int32_t rangeStart = FTargetFirmware.WriteRanges()[std::size_t(FCurrentProgramRange)].AddrFrom();
    FWriteAddr = std::max(FWriteAddr - FWriteAddr % PageSize(), rangeStart);
}

void TFirmwareWriter::MultiModeWriteTick()
{
    FMultiModeWriteTimer->stop();
    WriteStep();
    // The interval follows the step just sent, so it is chosen before the address moves on. With
    // 256-byte pages and the default timings, the step at 0x1200 is followed by 150 ms and the one
    // at 0x1202 by 50 ms.
    FMultiModeWriteTimer->setInterval(WriteIsOnNewPage() ? FTimings.PageWriteInterval : FTimings.WriteInterval);
    FWriteAddr += FIncrement;
    if (FState == TFirmwareWriterState::fuwsActive && !FAborted)
        FMultiModeWriteTimer->start();
}

void TFirmwareWriter::LeaveBootloaderTick()
{
    // The timer repeats by itself, so it is stopped first. The modules may have left or the write
    // may have ended during the delay; then no leave request is sent.
    FLeaveBootloaderTimer->stop();
    if (FState != TFirmwareWriterState::fuwsActive || FAborted)
        return;
    // State and wait are set before the requests go out, so that AllExited takes the exits for the
    // expected end and not for an early one.
    FState = TFirmwareWriterState::fuwsWaitModuleBoot;
    Wait(FTimings.LeaveTimeout);
    FBootloaders->ExitAll();
}

void TFirmwareWriter::Wait(int timeout)
{
    FTimeoutTimer->start(timeout);
}

void TFirmwareWriter::TimedOut()
{
    if (Stopped())
        return;
    // FTimeouts returns to zero when the modules respond, so the limit applies to one silence.
    // With 3 resends and an enter time-out of 5000 ms, the fourth expiry aborts, after 20 seconds.
    if (FTimeouts >= FTimings.Resends) {
        Abort(FState == TFirmwareWriterState::fuwsWaitBootloader && FBootloaders->AnswerRefused()
                  ? TAbortReason::arTypeMismatch
                  : TAbortReason::arTimeout);
        return;
    }
    ++FTimeouts;
    switch (FState) {
    case TFirmwareWriterState::fuwsWaitBootloader:
        // The wait is restarted before EnterAll, which may report all modules as active at once
        // and so stop it again.
        Wait(FTimings.EnterTimeout);
        FBootloaders->EnterAll();
        break;
    case TFirmwareWriterState::fuwsActive: {
        if (MultiMode())
            break;
        // The step the module has not answered, or the start of a page that is to be written again.
        const int32_t rangeStart = FTargetFirmware.WriteRanges()[std::size_t(FCurrentProgramRange)].AddrFrom();
        // On a model with erase, a rewind to a range start of 0x1200 leaves the address at 0x11FC,
        // one step below the range; this brings it back to 0x1200.
        FWriteAddr = std::max(FWriteAddr, rangeStart);
        Log(Tr("Quorix.Firmware.Writer", "Write addr %d -> %d"), {FWriteAddr, FWriteAddr + FIncrement});
        SendStep();
        break;
    }
    case TFirmwareWriterState::fuwsWaitModuleBoot:
        Wait(FTimings.LeaveTimeout);
        FBootloaders->RequestModuleTypes();
        break;
    default:
        break;
    }
}

void TFirmwareWriter::Abort(TAbortReason reason)
{
    // Set before the handler runs, so later frames and timer work find the write stopped. FState
    // keeps the phase in which it failed.
    FAborted = true;
    FMultiModeWriteTimer->stop();
    FLeaveBootloaderTimer->stop();
    FTimeoutTimer->stop();
    if (OnAbort)
        OnAbort(this, reason);
}

void TFirmwareWriter::Log(const QString& text, std::initializer_list<FormatArg> args)
{
    // Everything is logged through the first module; without modules the text is dropped.
    if (!FModules.empty())
        FModules.front()->LogWrite(QStringLiteral("FirmwareWriter"), text, args);
}

} // namespace Quorix
