/*
 * Starts the program, runs its event loop and takes it down again. ProgramMain creates the
 * application object, gathers the start data and builds a TRunningProgram, whose constructor
 * creates the core services and then the windows that borrow them. Messages about the start are
 * queued there and appear once Run processes events. The destructor releases the objects in
 * reverse, because the later ones hold references to the earlier ones.
 */
#include "forms/main/ProgramMain.h"

#include "forms/config/dialogs/OledPictureDrawing.h"
#include "forms/info/BusErrorForm.h"
#include "forms/main/BusDumpDialog.h"
#include "forms/main/Commands.h"
#include "forms/main/MainForm.h"
#include "forms/packetlog/LoggingForm.h"
#include "forms/project/AssigningAddressesForm.h"
#include "forms/project/LayerSelectorForm.h"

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

namespace Quorix {

void SetApplicationIdentity()
{
    QApplication::setApplicationName(QStringLiteral("QuorixLink"));
    // No display name: the window systems would add it to every window's title.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

TRunningProgram::TRunningProgram(const TProgramStart& start)
{
    FCore = std::make_unique<TApplicationCore>(start.ProgramFolder, start.Settings);
    DrawFactoryPagesAsTheEditor();
    // The handler exists before the main window, so its callback must cope with a null FMainForm,
    // which lasts until the TMainForm constructor has returned.
    FExceptionHandler = std::make_unique<TExceptionHandler>(
        FCore->Settings(), [this] { return FMainForm ? &FMainForm->Project() : nullptr; });
    // The long-lived windows, in their order; later windows join this list.
    FResources = std::make_unique<TModResource>();
    LoadCommandPictures(FResources->ilProjectToolbar, TCommandList::aclProjectToolbar);
    FMainForm = std::make_unique<TMainForm>(TMainFormContext{FCore->Settings(), FCore->VersionInfo(),
                                                             &FCore->FirmwareLoader(), FResources.get(),
                                                             start.Arguments});
    // Ends the loop in Run, which then returns 0.
    FMainForm->OnClosed = [] { QCoreApplication::exit(0); };
    FBusDump = std::make_unique<TBusDumpDialog>(FMainForm.get(), FMainForm->Project());
    FLogging = std::make_unique<TLoggingForm>(FMainForm->Project(), FCore->Settings());
    // The main form gets a plain pointer; ownership stays with this object.
    FMainForm->SetLoggingForm(FLogging.get());
    FAssigningAddresses = std::make_unique<TAssigningAddressesForm>(FMainForm.get());
    FBusError = std::make_unique<TBusErrorForm>(FMainForm.get(), FMainForm->Project(), FCore->Settings());
    FLayerManager = std::make_unique<TLayerSelectorForm>(FMainForm.get(), FMainForm->Project());
    FMainForm->SetLayerManager(FLayerManager.get());
    FMainForm->show();

    // One notice over the shown window for whatever went wrong so far; later settings failures
    // are told as they happen.
    QStringList problems = FCore->Settings().TakeProblems();
    if (!FCore->LocaleProblem().isEmpty())
        problems.prepend(FCore->LocaleProblem());
    // A zero timer fires only once events are processed, so the message box does not hold up the
    // constructor. The list is captured by value because the local is gone by then.
    if (!problems.isEmpty())
        QTimer::singleShot(0, FMainForm.get(), [problems] { ShowWarning(problems.join(QStringLiteral("\n\n"))); });
    FCore->Settings().SetProblemReporter([](const QString& text) { ShowWarning(text); });
    // The report is copied into the callback, since start is only borrowed for the duration of the
    // constructor.
    if (!start.FatalSignalReport.isEmpty())
        QTimer::singleShot(0, FExceptionHandler.get(), [this, report = start.FatalSignalReport] {
            FExceptionHandler->OfferFatalSignalReport(report);
        });
}

TRunningProgram::~TRunningProgram()
{
    // No window is left to tell a failure in: the log has it.
    FCore->Settings().SetProblemReporter({});
    // These windows were built on the main form or its project, so they go before it; the core,
    // whose settings they share, goes last.
    FLayerManager.reset();
    FBusError.reset();
    FAssigningAddresses.reset();
    FLogging.reset();
    FBusDump.reset();
    FMainForm.reset();
    FResources.reset();
    FExceptionHandler.reset();
    FCore.reset();
}

int TRunningProgram::Run()
{
    return QApplication::exec();
}

int ProgramMain(int argc, char** argv)
{
    // Declared first so that it is destroyed last, after the windows that program owns.
    TCrashReportingApplication application(argc, argv);
    SetApplicationIdentity();
    TProgramStart start;
    start.Arguments = QApplication::arguments();
    // Taken before the handlers are installed on the same file, so the report can only stem from
    // an earlier run.
    start.FatalSignalReport = TakeFatalSignalReport(FatalSignalReportFile());
    InstallFatalSignalHandlers(FatalSignalReportFile());
    std::unique_ptr<TRunningProgram> program;
    // If the constructor throws, ~TRunningProgram does not run, but the members already built are
    // still freed in reverse order of declaration.
    try {
        program = std::make_unique<TRunningProgram>(start);
    } catch (const Exception& e) {
        ShowError(e.Message());
        return 1;
    }
    return program->Run();
}

} // namespace Quorix
