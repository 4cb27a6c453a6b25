#pragma once

class QAbstractButton;
class QAction;
class QString;
class QToolBar;
class QToolButton;

namespace Quorix {

// What a button shows of its command: the command's caption with its accelerator, without the dots of
// a menu item ("&Add Module..." shows "&Add Module"). Qt's own tool buttons drop the accelerator.
QString CommandButtonCaption(const QAction& command);

// Shows the caption on the button of the command: Alt and the underlined letter press the button,
// unless the command's own shortcut is that key: the command answers it then, for a key with two
// owners reaches neither.
void ShowButtonCaption(QAbstractButton& button, const QString& caption, const QAction& command);

// The tool button shows its command's caption with the accelerator, also after the command changes.
void ShowCommandCaption(QToolButton& button);

// The bar's buttons are in the Tab chain, which Qt leaves a tool bar's buttons out of.
void ReachByTab(QToolBar& bar);
// The bar's buttons are in the Tab chain and answer their commands' accelerators, so that its
// commands are in reach without the mouse. Again for the same bar changes nothing.
void ReachByKeyboard(QToolBar& bar);

} // namespace Quorix
