#pragma once

class QDialog;
class QDialogButtonBox;
class QHBoxLayout;
class QString;
class QWizard;

namespace Quorix {

// The button row of a dialog: a stretch, "&OK" (default, accepts; object name "btnOk") and
// "&Cancel" (rejects; "btnCancel"), or the captions given. Buttons of the dialog's own go in front
// of the stretch.
QHBoxLayout* CreateOkCancelRow(QDialog& dialog, const QString& okCaption, const QString& cancelCaption);
QHBoxLayout* CreateOkCancelRow(QDialog& dialog);
// The button row of a dialog with one button, the default, that accepts it.
QDialogButtonBox* CreateAcceptRow(QDialog& dialog, const QString& caption, const QString& objectName);
// The wizard's buttons with the program's own texts "< &Back", "&Next >", "&Finish" and "Cancel", so
// that they are translated with the program's other texts and keep its accelerators.
void SetWizardButtonTexts(QWizard& wizard);

} // namespace Quorix
