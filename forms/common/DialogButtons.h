#pragma once

class QDialog;
class QDialogButtonBox;
class QHBoxLayout;
class QString;

namespace Quorix {

// The button row of a dialog: a stretch, "&OK" (default, accepts; object name "btnOk") and
// "&Cancel" (rejects; "btnCancel"), or the captions given. Buttons of the dialog's own go in front
// of the stretch.
QHBoxLayout* CreateOkCancelRow(QDialog& dialog, const QString& okCaption, const QString& cancelCaption);
QHBoxLayout* CreateOkCancelRow(QDialog& dialog);
// The button row of a dialog with one button, the default, that accepts it.
QDialogButtonBox* CreateAcceptRow(QDialog& dialog, const QString& caption, const QString& objectName);

} // namespace Quorix
