#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace Quorix {

// Every label made here shows its text as written: names, remarks, paths and what was typed are
// never read as markup.

// A label for one line of text.
QLabel* CreatePlainLabel(const QString& text, QWidget* parent = nullptr);
// A title line: the text in the parent's font, bold.
QLabel* CreateTitleLabel(const QString& text, QWidget* parent);
// A label for a text with "\r\n" line ends (the texts keep them as written): one break per line end.
QLabel* CreateTextLabel(const QString& text, QWidget* parent = nullptr);
// The same, wrapped at the label's width.
QLabel* CreateWrappedTextLabel(const QString& text, QWidget* parent = nullptr);

} // namespace Quorix
