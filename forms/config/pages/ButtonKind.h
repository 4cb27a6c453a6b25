#pragma once

#include <QString>

namespace Quorix {

// What the buttons of a module are to its user: push buttons wired to the inputs of an interface
// module, or the keys of a panel. The button pages that both kinds share name them so; in English
// both read "Button".
enum class TButtonKind { bkPushButton, bkPanelKey };

// A button as a column caption.
QString ButtonCaption(TButtonKind kind);
// The label of button number n, with its colon.
QString ButtonLabel(TButtonKind kind, int number);

} // namespace Quorix
