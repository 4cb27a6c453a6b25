#include "forms/common/FileDialogs.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxExceptions/ExceptionHandler.h"

#include "Quorix/Translate.h"

#include <QFileDialog>
#include <QFileInfo>

namespace Quorix {

namespace {
TFileDialogAnswerer& FileDialogAnswerer()
{
    static TFileDialogAnswerer answerer;
    return answerer;
}

// Qt's dialog takes a path that does not exist for a file name in the folder above it. A save dialog
// is given one on purpose (the folder and the name it proposes); any other starts in the nearest
// folder that exists, with no name.
QString StartPath(const TFileDialogRequest& request)
{
    if (request.Save || request.Folder.isEmpty())
        return request.Folder;
    QFileInfo path(request.Folder);
    while (!path.exists() && path.absolutePath() != path.absoluteFilePath())
        path.setFile(path.absolutePath());
    return path.filePath();
}

} // namespace

void SetFileDialogAnswerer(TFileDialogAnswerer answerer)
{
    FileDialogAnswerer() = std::move(answerer);
}

QString AskFileName(QWidget* parent, const TFileDialogRequest& asked)
{
    TFileDialogRequest request = asked;
    request.Folder = StartPath(asked);
    if (FileDialogAnswerer())
        return FileDialogAnswerer()(request);
    QFileDialog dialog(parent, request.Title, request.Folder, request.Filter);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setAcceptMode(request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.ChooseFolder ? QFileDialog::Directory
                       : request.Save       ? QFileDialog::AnyFile
                                            : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::ShowDirsOnly, request.ChooseFolder);
    dialog.setDefaultSuffix(request.DefaultSuffix);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.ConfirmOverwrite);
    if (ExecDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

bool MayOverwrite(const QString& fileName)
{
    return !QFileInfo::exists(fileName)
        || AskWarningYesNo(Tr("FileDialogs", "File already exists, overwrite?")) == TModalResult::mrYes;
}

} // namespace Quorix
