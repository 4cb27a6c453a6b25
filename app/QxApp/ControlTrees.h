#pragma once

class QWidget;

namespace Quorix {

// Enables or disables every child control, in order and down the whole tree; the parent keeps its
// own state. Child windows (dialogs) are left alone.
void SetControlsEnabled(QWidget& parent, bool enabled);
// The same, then the control itself.
void SetControlTreeEnabled(QWidget& control, bool enabled);
// Shows or hides the direct child controls.
void SetChildControlsVisible(QWidget& control, bool visible);

} // namespace Quorix
