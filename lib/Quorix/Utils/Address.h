#pragma once

#include <QString>

namespace Quorix {

// The process-wide address notation: true for decimal, false for hexadecimal. True from program
// start until the main window applies the stored setting. Read and written on the UI thread only.
extern bool UseDecimalAddresses;

// The address clamped to 0..255, as a decimal number without padding or as two upper-case
// hexadecimal digits, as the notation says.
QString FormatAddress(int address);

// Reads an address typed in the current notation (hexadecimal without prefix, either case).
// No range check: every caller checks 0..255 itself.
bool TryParseAddress(const QString& text, int& value);

// TryParseAddress, 0 when the text is not an address.
int ParseAddress(const QString& text);

} // namespace Quorix
