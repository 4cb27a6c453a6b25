#pragma once

#include <QDialog>

namespace Quorix {

// The notice shown once for a project file of the old format: its modules are flagged as
// unsynchronised and should be read again. "Continue" is enabled once the user ticks that the
// notice was understood; the window has no title-bar buttons.
class TUnverifiedSnapshotDialog : public QDialog
{
public:
    explicit TUnverifiedSnapshotDialog(QWidget* parent = nullptr);
};

} // namespace Quorix
