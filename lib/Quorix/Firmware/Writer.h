#pragma once

#include "Quorix/Firmware/SepBootloader.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class QTimer;

namespace Quorix {

class FormatArg;
class TFirmware;
class TModule;
class TPacket;
struct TModuleLink;

enum class TFirmwareWriterState : uint8_t {
    fuwsInactive = 0,
    fuwsWaitBootloader = 1,
    fuwsActive = 2,
    fuwsWaitModuleBoot = 3,
    fuwsDone = 4,
};

enum class TAbortReason : uint8_t { arTypeMismatch = 0, arVerificationFailed = 1, arTimeout = 2 };

// The pacing and time limits of a write (ms). Tests shorten them.
struct TFirmwareWriterTimings
{
    // Multi mode: one broadcast step per interval, a longer one after a step that starts a page.
    int WriteInterval = 50;
    int PageWriteInterval = 150;
    // From the end of the image to the leave requests.
    int LeaveDelay = 2000;
    // After a leave request, the module is asked for its type unless it reported its start-up.
    int ExitBootloaderTimeout = TSingleBootloader::DefaultExitTimeout;
    // For every module to report its bootloader, for a write answer (single mode), and for every
    // module to report its new firmware; each request is repeated Resends times before the write
    // is aborted.
    int EnterTimeout = 5000;
    int AnswerTimeout = 2000;
    int LeaveTimeout = 20000;
    int Resends = 3;
    // How often a module may come back into its bootloader, and have the image written again from
    // where it was or from the start, before the write is aborted.
    int MaxReentries = 3;
};

// Writes one firmware image into one module, every 4-byte step acknowledged and verified, or into
// several modules of the image's type by 2-byte broadcasts paced by a timer. Runs on the UI
// thread, driven by timers and the frames the modules send.
class TFirmwareWriter
{
public:
    // The verification results of a write answer.
    enum TVerifyResult : int { vrOk = 0, vrAddressReused = 1, vrAddressMismatch = 2, vrDataMismatch = 3 };
    // Failed verifications in a row that abort the write.
    static constexpr int MaxFailedVerifications = 4;

    // The image stays the caller's and must outlive the writer. Raises for an image with a write
    // range whose end lies below its start.
    explicit TFirmwareWriter(const TFirmware& firmware, const TFirmwareWriterTimings& timings = {});
    ~TFirmwareWriter();
    TFirmwareWriter(const TFirmwareWriter&) = delete;
    TFirmwareWriter& operator=(const TFirmwareWriter&) = delete;

    // Raises "Module not suited for selected firmware!" for a module of another type.
    void AddModule(TModule* module);
    void Start();

    TFirmwareWriterState State() const { return FState; }
    bool MultiMode() const { return FModules.size() > 1; }
    int PageSize() const;
    bool HasErase() const;
    int WriteAddr() const { return FWriteAddr; }
    bool WriteIsOnNewPage() const { return FWriteAddr % PageSize() == 0; }
    bool NextWriteIsOnNewPage() const { return (FWriteAddr + FIncrement) % PageSize() == 0; }

    // After every write step; the current progress never exceeds the maximum.
    std::function<void(TFirmwareWriter* sender, int currentProgress, int maxProgress)> OnProgress;
    // Once every module has left its bootloader after the last write.
    std::function<void(TFirmwareWriter* sender)> OnFinish;
    // The write stopped for good; nothing more is sent.
    std::function<void(TFirmwareWriter* sender, TAbortReason reason)> OnAbort;

private:
    bool Stopped() const { return FAborted || FState == TFirmwareWriterState::fuwsDone; }
    void AllEntered();
    void AllExited();
    void NextRange();
    void WriteStep();
    void SendStep();
    void Receive(const TPacket& packet);
    TVerifyResult Verify(int32_t address, const TPacket& answer);
    void HandleWriteConfirmation(const TPacket& answer);
    void HandleMemoryBlockStatus(const TPacket& answer);
    void RewindToPageStart();
    void MultiModeWriteTick();
    void LeaveBootloaderTick();
    // Starts waiting for the modules; a wait that outlasts the time-out repeats the request.
    void Wait(int timeout);
    void TimedOut();
    void Abort(TAbortReason reason);
    void Log(const QString& text, std::initializer_list<FormatArg> args);

    const TFirmware& FTargetFirmware;
    TFirmwareWriterTimings FTimings;
    std::vector<TModule*> FModules;
    std::unique_ptr<TMasterBootloader> FBootloaders;
    std::unique_ptr<QTimer> FMultiModeWriteTimer;
    std::unique_ptr<QTimer> FLeaveBootloaderTimer;
    std::unique_ptr<QTimer> FTimeoutTimer;
    std::unique_ptr<TModuleLink> FModuleLink;
    TFirmwareWriterState FState = TFirmwareWriterState::fuwsInactive;
    int32_t FWriteAddr = 0;
    int FCurrentProgramRange = -1;
    int FFailedVerificationAmt = 0;
    int FHandledWriteRangeSize = 0;
    int FTotalWriteRangeSize = 0;
    int FIncrement = 4;
    int FTimeouts = 0;
    int FEntries = 0;
    bool FAborted = false;
};

} // namespace Quorix
