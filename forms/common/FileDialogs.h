#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace Quorix {

// A file-open or file-save dialog as the windows ask for it.
struct TFileDialogRequest
{
    bool Save = false; // a save dialog asks before overwriting
    QString Title;
    QString Filter; // Qt form: "Name (*.ext);;All Files (*.*)"
    QString DefaultSuffix;
    // Where the dialog starts; a save dialog's may end in the file name it proposes. Any other, given
    // a path that does not exist, starts in the nearest folder above it that does, with no name.
    QString Folder;
    // False for a caller that asks before overwriting itself.
    bool ConfirmOverwrite = true;
    // An existing folder, not a file.
    bool ChooseFolder = false;
};

// The chosen file; empty when the user cancels.
QString AskFileName(QWidget* parent, const TFileDialogRequest& request);

// The file may be written: it does not exist yet, or the user answered Yes to "File already exists,
// overwrite?". For save dialogs made without ConfirmOverwrite.
bool MayOverwrite(const QString& fileName);

// Answers the file dialogs in place of the user (tests), given the request as the dialog would
// start; an empty answerer shows them again.
using TFileDialogAnswerer = std::function<QString(const TFileDialogRequest& request)>;
void SetFileDialogAnswerer(TFileDialogAnswerer answerer);

} // namespace Quorix
