#pragma once

#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace Quorix {

// The rules of the text fields: what an edit leaves out or fixes of a typed, composed, pasted or
// dropped entry, and the line under the edit that says so until the edit loses the focus. Return
// and Enter are not typed characters: from a line edit they press the window's default button. The
// line of a masked edit names no character.

// Makes the edit an editor of a name that a module stores: a typed character the module cannot
// store is refused, pasted or dropped ones become "?", and a name longer than maxLength (none when
// 0) is cut; the line under the edit says what was refused or what a paste changed. A validator the
// edit has already keeps refusing what it refuses. On an edit that has the rules already, it sets
// the new size (cutting the text to it).
void AttachNameRules(QLineEdit& edit, int maxLength);

// The line that says which characters an edit left out.
using TRefusedNotice = QString (*)(const QString& refused);
// Makes the edit leave out every character that refuses() names, whether typed, pasted, dropped or
// set by the program, and say notice(refused) on the same line under the edit. The edit's other
// rules (a name's among them) keep applying.
void AttachRefusedChars(QLineEdit& edit, bool (*refuses)(char32_t), TRefusedNotice notice);
// The edit of a text that reaches a file, the settings or a peer through the single-byte code page:
// a character the code page cannot hold is left out, and the line under the edit says so. A
// multi-line edit keeps its line breaks, which the code page holds.
void AttachCodePageRules(QLineEdit& edit);
void AttachCodePageRules(QPlainTextEdit& edit);

// The notice line of the edit's last refusal or fix, while it shows; null otherwise (tests look at it).
const QWidget* EditNotice(const QWidget& edit);

} // namespace Quorix
