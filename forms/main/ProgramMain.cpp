#include "forms/main/ProgramMain.h"

#include "forms/info/BusErrorForm.h"
#include "forms/main/BusDumpDialog.h"
#include "forms/main/Commands.h"
#include "forms/main/MainForm.h"
#include "forms/packetlog/LoggingForm.h"
#include "forms/project/AssigningAddressesForm.h"
#include "forms/project/LayerSelectorForm.h"

#include "app/QxApp/Locale.h"
#include "app/QxApp/MessageBoxes.h"
#include "app/QxExceptions/CrashReportingApplication.h"
#include "app/QxExceptions/ExceptionHandler.h"
#include "app/QxExceptions/FatalSignals.h"
#include "app/QxInit.h"
#include "app/QxMod/ModResource.h"
#include "app/QxProj/Project.h"

#include "Quorix/Exception.h"

#include <QApplication>
#include <QStyleFactory>
#include <QTimer>

#include <memory>

namespace Quorix {

void SetApplicationIdentity()
{
    QApplication::setApplicationName(QStringLiteral("QuorixLink"));
    // No display name: the window systems would add it to every window's title.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

int ProgramMain(int argc, char** argv)
{
    TCrashReportingApplication application(argc, argv);
    SetApplicationIdentity();
    const QString fatalSignalReport = TakeFatalSignalReport(FatalSignalReportFile());
    InstallFatalSignalHandlers(FatalSignalReportFile());
    std::unique_ptr<TApplicationCore> core;
    try {
        core = std::make_unique<TApplicationCore>(TApplicationCore::DefaultFirmwareLibrary());
    } catch (const Exception& e) {
        ShowError(e.Message());
        return 1;
    }
    InitLocale(core->Settings());
    std::unique_ptr<TMainForm> mainForm;
    auto exceptionHandler = std::make_unique<TExceptionHandler>(
        core->Settings(), [&mainForm] { return mainForm ? &mainForm->Project() : nullptr; });
    // The long-lived windows, in their order; later windows join this list.
    auto resources = std::make_unique<TModResource>();
    LoadCommandPictures(resources->ilProjectToolbar, TCommandList::aclProjectToolbar);
    mainForm = std::make_unique<TMainForm>(TMainFormContext{core->Settings(), core->VersionInfo(),
                                                            &core->FirmwareLoader(), resources.get(),
                                                            QApplication::arguments()});
    auto busDump = std::make_unique<TBusDumpDialog>(mainForm.get(), mainForm->Project());
    auto logging = std::make_unique<TLoggingForm>(mainForm->Project(), core->Settings());
    mainForm->SetLoggingForm(logging.get());
    auto assigningAddresses = std::make_unique<TAssigningAddressesForm>(mainForm.get());
    auto busError = std::make_unique<TBusErrorForm>(mainForm.get(), mainForm->Project(), core->Settings());
    auto layerManager = std::make_unique<TLayerSelectorForm>(mainForm.get(), mainForm->Project());
    mainForm->SetLayerManager(layerManager.get());
    mainForm->show();
    if (!fatalSignalReport.isEmpty())
        QTimer::singleShot(0, exceptionHandler.get(),
                           [&] { exceptionHandler->OfferFatalSignalReport(fatalSignalReport); });
    const int result = QApplication::exec();
    layerManager.reset();
    busError.reset();
    assigningAddresses.reset();
    logging.reset();
    busDump.reset();
    mainForm.reset();
    resources.reset();
    exceptionHandler.reset();
    core.reset();
    return result;
}

} // namespace Quorix
