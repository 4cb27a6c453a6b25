#include "app/QxApp/MessageBoxes.h"
#include "app/QxProj/Project.h"
#include "app/QxProj/ProjectFile.h"

#include "Quorix/Actions/Loader.h"
#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Exception.h"
#include "Quorix/ProgramStepActions/Loader.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

// The program shows no windows: the project's message boxes are answered here.
Quorix::TModalResult Quorix::ShowInformation(const QString&)
{
    return TModalResult::mrOk;
}

Quorix::TModalResult Quorix::ShowError(const QString&)
{
    return TModalResult::mrOk;
}

Quorix::TModalResult Quorix::AskWarningYesNo(const QString&)
{
    return TModalResult::mrNo;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    Quorix::RegisterModelClasses();
    Quorix::CreateActionsLoader();
    Quorix::CreateProgramStepActionsLoader();
    return 0;
}

// Any bytes are a project that is read or refused with a message; what was read can be written
// again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Quorix::TProject project;
    try {
        Quorix::ReadProjectDocument(project, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), {});
    } catch (const Quorix::Exception&) {
        return 0;
    }
    (void)Quorix::WriteProjectDocument(project);
    return 0;
}
