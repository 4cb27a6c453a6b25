#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace Quorix {

// A title line: the text in the parent's font, bold.
QLabel* CreateTitleLabel(const QString& text, QWidget* parent);

} // namespace Quorix
