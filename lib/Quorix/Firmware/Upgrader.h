#pragma once

#include "Quorix/Firmware/RollingAverage.h"
#include "Quorix/Firmware/Writer.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTimer;

namespace Quorix {

class TFirmware;
class TFirmwareLoader;
class TModule;

// Upgrades a group of modules of one type: writes the images the catalogue gives for them, one
// writer per image, and reports the progress of the whole group and the transfer rate. The group
// ends with OnFinish in every case; ErrorMessage tells whether it failed. Runs on the UI thread.
class TFirmwareUpgrader
{
public:
    static constexpr int RateSlots = 10;
    static constexpr int RateInterval = 1000; // ms per slot

    explicit TFirmwareUpgrader(const TFirmwareLoader& catalogue, const TFirmwareWriterTimings& timings = {});
    ~TFirmwareUpgrader();
    TFirmwareUpgrader(const TFirmwareUpgrader&) = delete;
    TFirmwareUpgrader& operator=(const TFirmwareUpgrader&) = delete;

    // Raises "Module TypeID mismatch" for a module of another type than the group's, and "Module
    // cannot broadcast update" for a second module of a type that is not upgraded by broadcast.
    void AddModule(TModule* module);
    // Raises when a module does not suit the first image, or that image cannot be written (a write
    // range that ends below its start); a later image that cannot be written ends the group with
    // that ErrorMessage.
    void Start();

    // Bytes written per second over the last ten seconds.
    int TransferRate() const { return FRollingAverage.Average(); }
    // Empty, unless the upgrade failed: then why, for the user.
    const QString& ErrorMessage() const { return FErrorMessage; }
    // Why a writer stopped, when one did.
    std::optional<TAbortReason> AbortReason() const { return FAbortReason; }

    std::function<void(TFirmwareUpgrader* sender, int currentProgress, int maxProgress)> OnProgress;
    std::function<void(TFirmwareUpgrader* sender)> OnFinish;

private:
    void StartWriter();
    void WriterProgress(TFirmwareWriter* writer, int currentProgress);
    void WriterFinished();
    void WriterAborted(TAbortReason reason);
    // Runs after the writer's notification has returned: releases the writer, then starts the
    // next one or finishes.
    void NextStep();
    void Fail(const QString& message);

    const TFirmwareLoader& FCatalogue;
    TFirmwareWriterTimings FTimings;
    std::vector<TModule*> FModules;
    std::unique_ptr<TFirmwareWriter> FFirmwareUpgradeWriter;
    std::vector<const TFirmware*> FPendingFirmwares;
    int FMaxProgress = 0;
    int FCurrentProgress = 0;
    TTimedRollingAverage FRollingAverage{RateSlots};
    QString FErrorMessage;
    std::optional<TAbortReason> FAbortReason;
    std::unique_ptr<QTimer> FNextStep;
};

} // namespace Quorix
