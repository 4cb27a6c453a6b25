/*
 * Builds the program's shared objects in one constructor and takes them down in its destructor.
 * The program folder leads to both the translations and the firmware library. Settings and
 * firmware loader are joined by two callbacks, so the order of construction and teardown matters
 * to both.
 */
#include "app/QxInit.h"

#include "app/QxApp/Locale.h"
#include "app/VerInfo.h"

#include "Quorix/Actions/Loader.h"
#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Firmware/Loader.h"
#include "Quorix/ProgramStepActions/Loader.h"

#include <QCoreApplication>
#include <QDir>

namespace Quorix {

TApplicationCore::TApplicationCore(const QString& programFolder, const TSettingsLocation& settings)
{
    const QString folder = programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder;
    FVersionInfo = std::make_unique<TVersionInfo>(QCoreApplication::applicationFilePath());
    FSettings = std::make_unique<TApplicationSettings>(settings);
    FLocaleProblem = StartLocale(*FSettings, folder);
    FFirmwareLoader = std::make_unique<TFirmwareLoader>(QDir(folder).filePath(QStringLiteral("data/QuorixUpdate.rcc")));
    TFirmwareLoader* loader = FFirmwareLoader.get();
    FSettings->AttachFlashQ32ToQ42([loader] { return loader->FlashQ32_To_Q42(); },
                                   [loader](bool value) { loader->SetFlashQ32_To_Q42(value); });
    RegisterModelClasses();
    CreateActionsLoader();
    CreateProgramStepActionsLoader();
}

TApplicationCore::~TApplicationCore()
{
    FreeProgramStepActionsLoader();
    FreeActionsLoader();
    // Empty functions replace the callbacks before the loader goes, since the settings live on for
    // two more steps and the callbacks hold the loader's plain address.
    FSettings->AttachFlashQ32ToQ42({}, {});
    FFirmwareLoader.reset();
    ReleaseLocale();
    FSettings.reset();
    FVersionInfo.reset();
}

} // namespace Quorix
