#pragma once

class QWidget;

namespace Quorix {

// Escape closes the window, as it closes a dialog: for the windows that are no dialog (a help
// text, a module's time).
void CloseOnEscape(QWidget& window);

// Enter in the widget, which takes the key for its own (a calendar ends its date with it), then
// also presses the default button of the widget's dialog, as Enter does in the dialog's other fields.
void PassEnterToDialog(QWidget& widget);

} // namespace Quorix
