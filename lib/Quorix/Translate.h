#pragma once

#include <QString>

namespace Quorix {

// Every user text of the library goes through this one helper. The context is the dotted name of the
// unit that the text belongs to ("Quorix.Core", "Quorix.IO", ...), so that a translator finds it there;
// lupdate picks the calls up with -tr-function-alias translate+=Tr.
QString Tr(const char* unit, const char* text);

}
