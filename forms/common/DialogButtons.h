#pragma once

class QDialog;
class QHBoxLayout;

namespace Quorix {

// The button row of a dialog: a stretch, "&OK" (default, accepts; object name "btnOk") and
// "&Cancel" (rejects; "btnCancel"). Buttons of the dialog's own go in front of the stretch.
QHBoxLayout* CreateOkCancelRow(QDialog& dialog);

} // namespace Quorix
