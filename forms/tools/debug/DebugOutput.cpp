/*
 * Writes lines of text into a box owned elsewhere and turns failures of dumps and exports into
 * error messages.
 */
#include "forms/tools/debug/DebugOutput.h"

#include "forms/common/FileDialogs.h"

#include "app/QxApp/MessageBoxes.h"

#include "Quorix/Exception.h"
#include "Quorix/Translate.h"

#include <QDir>
#include <QPlainTextEdit>

namespace Quorix {

void TDebugOutput::Print(const QStringList& lines)
{
    // Appending an empty text would still add a blank line.
    if (!lines.isEmpty())
        FBox.appendPlainText(lines.join(u'\n'));
}

void TDebugOutput::Clear()
{
    FBox.clear();
}

void TDebugOutput::Run(const std::function<QStringList()>& dump)
{
    try {
        // The dump finishes before anything is printed, so one that throws leaves the box
        // unchanged.
        Print(dump());
    } catch (const Exception& e) {
        ShowError(e.Message());
    }
}

void RunDebugExport(QWidget* owner, const std::function<QString(const QString& folder)>& exportTo)
{
    TFileDialogRequest request;
    request.ChooseFolder = true;
    request.Title = Tr("QxDebug", "Folder of the exported files");
    request.Folder = QDir::currentPath();
    const QString folder = AskFileName(owner, request);
    // No folder chosen means the export is dropped silently.
    if (folder.isEmpty())
        return;
    const QString error = exportTo(folder);
    if (!error.isEmpty())
        ShowError(error);
}

} // namespace Quorix
