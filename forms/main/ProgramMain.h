#pragma once

#include "app/QxConfig/ApplicationSettings.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace Quorix {

class TApplicationCore;
class TAssigningAddressesForm;
class TBusDumpDialog;
class TBusErrorForm;
class TExceptionHandler;
class TLayerSelectorForm;
class TLoggingForm;
class TMainForm;
class TModResource;

// The application's name and style, set once the application object exists. Window titles stay
// as the windows give them.
void SetApplicationIdentity();

// What the program starts from: what main gives it, or what a test names.
struct TProgramStart
{
    QStringList Arguments;       // the command line, the program first
    TSettingsLocation Settings;  // empty members: the user's own settings
    QString ProgramFolder;       // the translations and data/QuorixUpdate.rcc; empty: the program's folder
    QString FatalSignalReport;   // what a fatal signal of the last run left, offered once the window shows
};

// The program once the application object exists. The constructor is the start-up: the start-up
// objects (version information, settings, the interface language, the catalogues), then the
// long-lived windows in their order (the image lists, then the main window, which opens a project
// named on the command line), the main window shown and one notice for whatever went wrong on the
// way (settings that cannot be read or written, a missing translation). Run is the event loop until
// the main window closes; the destructor frees everything in the reverse order.
class TRunningProgram
{
public:
    // Raises when the program has no version information.
    explicit TRunningProgram(const TProgramStart& start);
    ~TRunningProgram();
    TRunningProgram(const TRunningProgram&) = delete;
    TRunningProgram& operator=(const TRunningProgram&) = delete;

    // The process's exit code.
    int Run();

    TMainForm& MainForm() const { return *FMainForm; }

private:
    std::unique_ptr<TApplicationCore> FCore;
    std::unique_ptr<TExceptionHandler> FExceptionHandler;
    std::unique_ptr<TModResource> FResources;
    std::unique_ptr<TMainForm> FMainForm;
    std::unique_ptr<TBusDumpDialog> FBusDump;
    std::unique_ptr<TLoggingForm> FLogging;
    std::unique_ptr<TAssigningAddressesForm> FAssigningAddresses;
    std::unique_ptr<TBusErrorForm> FBusError;
    std::unique_ptr<TLayerSelectorForm> FLayerManager;
};

// The program's main: the application object, the program started from the command line and the
// user's own settings, its event loop. Returns the process's exit code.
int ProgramMain(int argc, char** argv);

} // namespace Quorix
