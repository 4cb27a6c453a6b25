#pragma once

#include <QString>

namespace Quorix {

// Texts the program did not write (names, remarks, units, paths, what was typed) are shown as
// written. Labels and message boxes take the plain format for that; a tooltip has no format of its
// own and is read as markup when it looks like markup.

// The tooltip that shows the text as written, line ends included and nowhere else broken, as
// Qt shows a plain one. A hint that quotes a text of unbounded length quotes a piece of it
// (QuotedPiece).
QString PlainToolTip(const QString& text);

// The caption of a button, tab, group box, menu entry or label with a buddy that shows the text as
// written: Qt reads a single "&" there as a shortcut mark, which it hides and underlines the next
// character of.
QString PlainCaption(const QString& text);

// The window title that shows the text as written: Qt takes "[*]" in a title for the place of the
// modified mark and drops it.
QString PlainWindowTitle(const QString& text);

} // namespace Quorix
