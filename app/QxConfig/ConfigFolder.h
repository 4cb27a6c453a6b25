#pragma once

#include <QString>

namespace Quorix {

// The user's config folder of the program, without a trailing separator: settings.ini and the
// file form of the credentials live there ("~/.config/Kestrova/QuorixLink").
QString UserConfigFolder();

} // namespace Quorix
