#pragma once

#include <QString>

#include <cstdint>

namespace Quorix {

// Text ciphers over TCrypt32 for the user's short secrets kept as printable text. Texts are handled
// as single-byte characters (Latin-1); a character above 255 raises. Deciphering a damaged text
// gives a shorter or meaningless result, not an error.

// The text reversed, enciphered as single-byte text, and reversed again.
QString RC4EncryptString(const QString& text, const QString& password);
QString RC4DecryptString(const QString& text, const QString& password);

// Base64 (MIME form, CR LF after every 76 characters), the RC4 string cipher under the stored
// password of the role, and Base64 again; the network interface's authorization key.
QString EncryptStoredString(const QString& text, uint8_t index);
QString DecryptStoredString(const QString& text, uint8_t index);

// The same with the radix-64 text form; the gateway server's credentials, host and port.
QString EncryptStoredStringRadix64(const QString& text, uint8_t index);
QString DecryptStoredStringRadix64(const QString& text, uint8_t index);

// The program's own keyless 6-bit text form (digits, upper case, lower case, "+", "/"), without
// padding: "a" gives "OG". Decoding stops at the first character outside the alphabet.
QString Radix64Encode(const QString& text);
QString Radix64Decode(const QString& text);

} // namespace Quorix
