#include "app/QxInit.h"

#include "app/VerInfo.h"

#include "Quorix/Actions/Loader.h"
#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Firmware/Loader.h"
#include "Quorix/ProgramStepActions/Loader.h"

#include <QCoreApplication>
#include <QDir>

namespace Quorix {

TApplicationCore::TApplicationCore(const QString& firmwareLibrary, const TSettingsLocation& settings)
{
    FVersionInfo = std::make_unique<TVersionInfo>(QCoreApplication::applicationFilePath());
    FSettings = std::make_unique<TApplicationSettings>(settings);
    FFirmwareLoader = std::make_unique<TFirmwareLoader>(firmwareLibrary);
    TFirmwareLoader* loader = FFirmwareLoader.get();
    FSettings->AttachFlashQ32ToQ42([loader] { return loader->FlashQ32_To_Q42(); },
                                   [loader](bool value) { loader->SetFlashQ32_To_Q42(value); });
    RegisterModelClasses();
    if (!ActionsLoader)
        CreateActionsLoader();
    if (!ProgramStepActionsLoader)
        CreateProgramStepActionsLoader();
}

TApplicationCore::~TApplicationCore()
{
    FreeProgramStepActionsLoader();
    FreeActionsLoader();
    FSettings->AttachFlashQ32ToQ42({}, {});
    FFirmwareLoader.reset();
    FSettings.reset();
    FVersionInfo.reset();
}

QString TApplicationCore::DefaultFirmwareLibrary()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/QuorixUpdate.rcc"));
}

} // namespace Quorix
