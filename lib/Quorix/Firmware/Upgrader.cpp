/*
 * Works through the images the catalogue returns for the group's first module, giving each one its
 * own TFirmwareWriter that serves the whole group. The writer's finish and abort callbacks do not
 * destroy the writer they come from: they update the pending list and start the zero-interval
 * FNextStep timer, and NextStep frees the writer later from the event loop. While images are
 * pending, NextStep starts another writer; an empty list, whether worked off or cleared by Fail,
 * leads to OnFinish. Modules are added before Start, which picks the images from them.
 */
#include "Quorix/Firmware/Upgrader.h"

#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleTypes.h"
#include "Quorix/Exception.h"
#include "Quorix/Firmware.h"
#include "Quorix/Firmware/Loader.h"
#include "Quorix/Translate.h"

#include <QTimer>

#include <algorithm>

namespace Quorix {

namespace {

QString AbortText(TAbortReason reason)
{
    switch (reason) {
    case TAbortReason::arTypeMismatch:
        return Tr("Quorix.Firmware.Upgrader", "The module's bootloader does not accept this firmware.");
    case TAbortReason::arVerificationFailed:
        return Tr("Quorix.Firmware.Upgrader", "The firmware could not be written: the module did not confirm it.");
    case TAbortReason::arTimeout:
    default:
        return Tr("Quorix.Firmware.Upgrader", "The module did not answer in time.");
    }
}

} // namespace

// The catalogue is held by reference and must outlive the upgrader. The timer is also the context
// of its connection, so a step still pending when the upgrader is destroyed does not run.
TFirmwareUpgrader::TFirmwareUpgrader(const TFirmwareLoader& catalogue, const TFirmwareWriterTimings& timings)
    : FCatalogue(catalogue), FTimings(timings), FNextStep(std::make_unique<QTimer>())
{
    FNextStep->setSingleShot(true);
    FNextStep->setInterval(0);
    QObject::connect(FNextStep.get(), &QTimer::timeout, FNextStep.get(), [this] { NextStep(); });
}

TFirmwareUpgrader::~TFirmwareUpgrader() = default;

void TFirmwareUpgrader::AddModule(TModule* module)
{
    // The first module sets the group's type. A second one makes the writer use broadcasts, so the
    // type has to support them.
    if (!FModules.empty()) {
        if (module->TypeId() != FModules.front()->TypeId())
            throw Exception(Tr("Quorix.Firmware.Upgrader", "Module TypeID mismatch"));
        if (!ModuleTypeInfo(module->TypeId()).BroadcastUpdate)
            throw Exception(Tr("Quorix.Firmware.Upgrader", "Module cannot broadcast update"));
    }
    FModules.push_back(module);
}

void TFirmwareUpgrader::Start()
{
    // An empty group leaves the list empty too and ends through Fail, with OnFinish raised later
    // from the event loop, not inside Start.
    if (!FModules.empty())
        FPendingFirmwares = FCatalogue.FindUpgrade(*FModules.front());
    FMaxProgress = 0;
    for (const TFirmware* firmware : FPendingFirmwares)
        FMaxProgress += firmware->WriteRangesSize();
    if (FPendingFirmwares.empty()) {
        Fail(Tr("Quorix.Firmware.Upgrader", "No firmware is available for this module."));
        return;
    }
    StartWriter();
}

void TFirmwareUpgrader::StartWriter()
{
    FFirmwareUpgradeWriter = std::make_unique<TFirmwareWriter>(*FPendingFirmwares.front(), FTimings);
    TFirmwareWriter& writer = *FFirmwareUpgradeWriter;
    writer.OnProgress = [this](TFirmwareWriter* sender, int current, int) { WriterProgress(sender, current); };
    writer.OnFinish = [this](TFirmwareWriter*) { WriterFinished(); };
    writer.OnAbort = [this](TFirmwareWriter*, TAbortReason reason) { WriterAborted(reason); };
    for (TModule* module : FModules)
        writer.AddModule(module);
    FRollingAverage.Start(RateInterval);
    writer.Start();
}

void TFirmwareUpgrader::WriterProgress(TFirmwareWriter* writer, int currentProgress)
{
    // These are the writer's step sizes, 2 bytes by broadcast and 4 to a single module; they must
    // match its FIncrement or the rate is wrong.
    FRollingAverage.Add(writer->MultiMode() ? 2 : 4);
    if (OnProgress)
        OnProgress(this, std::min(currentProgress + FCurrentProgress, FMaxProgress), FMaxProgress);
}

void TFirmwareUpgrader::WriterFinished()
{
    FRollingAverage.Stop();
    // Counts the finished image before its entry goes. After an image of 1000 bytes, 200 bytes
    // into the next one are reported as 1200.
    FCurrentProgress += FPendingFirmwares.front()->WriteRangesSize();
    FPendingFirmwares.erase(FPendingFirmwares.begin());
    FNextStep->start();
}

void TFirmwareUpgrader::WriterAborted(TAbortReason reason)
{
    FAbortReason = reason;
    Fail(AbortText(reason));
}

void TFirmwareUpgrader::Fail(const QString& message)
{
    FRollingAverage.Stop();
    FErrorMessage = message;
    FPendingFirmwares.clear();
    FNextStep->start();
}

void TFirmwareUpgrader::NextStep()
{
    FFirmwareUpgradeWriter.reset();
    if (!FPendingFirmwares.empty()) {
        // No caller of Start is left to catch an error here, so it becomes the error message and
        // the group finishes below.
        try {
            StartWriter();
            return;
        } catch (const std::exception& e) {
            FFirmwareUpgradeWriter.reset();
            FErrorMessage = QString::fromUtf8(e.what());
        }
    }
    // A copy: the handler may free the upgrader.
    if (const auto onFinish = OnFinish)
        onFinish(this);
}

} // namespace Quorix
