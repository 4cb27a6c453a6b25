#pragma once

class QLabel;
class QWidget;

namespace Quorix {

class TModResource;

// The marks of the program's shared pictures that pages place beside their texts.
enum class TSharedMark { smWarning, smInformation };

// The label shows the mark, drawn from the shared pictures of its configuration window: at once
// when the window has them, else when the window is given them.
void ShowSharedMark(QLabel& label, TSharedMark mark);
// Every label of the window that shows a mark takes its picture from these pictures; none without.
void PaintSharedMarks(QWidget& window, const TModResource* resources);

} // namespace Quorix
