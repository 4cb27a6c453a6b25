/*
 * Turns texts into encrypted, printable strings and back. Encryption encodes the text, runs RC4
 * over the result and encodes again, so that the output is plain ASCII; decryption undoes the
 * three steps in reverse order. There are two such pairs, one on MIME Base64 and one on Radix64.
 * Their alphabets differ in order, so a string must be read by the pair that wrote it, with the
 * same password index.
 */
#include "Quorix/Utils/Ciphers.h"

#include "Quorix/Encryption.h"
#include "Quorix/Utils/StoredPasswords.h"
#include "Quorix/Utils/Text.h"

#include <QBuffer>

#include <algorithm>
#include <cstring>

namespace Quorix {

namespace {

constexpr char Radix64Alphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz+/";
constexpr char Base64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int MimeLineLength = 76;

int IndexIn(const char* alphabet, QChar c)
{
    // strchr would find the terminating zero and return 64 for it. Above 0x7F the cast to char
    // could turn a foreign character into a valid one, such as U+0141 into "A".
    if (c.unicode() == 0 || c.unicode() > 0x7F)
        return -1;
    const char* found = std::strchr(alphabet, char(c.unicode()));
    return found == nullptr ? -1 : int(found - alphabet);
}

// Collects 6-bit values and hands out every complete byte.
class TSixBitDecoder
{
public:
    void Add(int index)
    {
        // At most 6 bits are left over from before, so 12 are enough. Values 19 and 22 make 1238;
        // shifted right by the 4 bits still waiting, that is the byte 77.
        FBits = (FBits << 6 | uint32_t(index)) & 0xFFF;
        FCount += 6;
        if (FCount >= 8) {
            FCount -= 8;
            FBytes.append(char(FBits >> FCount));
        }
    }
    void DropSpareBits() { FBits = 0; FCount = 0; }
    QString Text() const { return FromAnsi(FBytes); }

private:
    uint32_t FBits = 0;
    int FCount = 0;
    QByteArray FBytes;
};

QString Rc4String(const QString& text, const QString& password, TEncryptionMode mode)
{
    // Reversing the single-byte text is reversing its characters: the code page maps one to one.
    QByteArray bytes = ToAnsi(text);
    std::reverse(bytes.begin(), bytes.end());
    QBuffer input(&bytes);
    input.open(QIODevice::ReadOnly);
    QByteArray result;
    QBuffer output(&result);
    output.open(QIODevice::WriteOnly);
    // Both directions reverse on the way in and on the way out, so the reversal that ends an
    // encryption is cancelled by the one that starts the decryption.
    TCrypt32::EncryptStream(input, output, mode, password);
    std::reverse(result.begin(), result.end());
    return FromAnsi(result);
}

QString MimeBase64Encode(const QString& text)
{
    const QByteArray plain = ToAnsi(text).toBase64();
    QString result;
    result.reserve(plain.size() + plain.size() / MimeLineLength * 2);
    for (qsizetype i = 0; i < plain.size(); i += MimeLineLength) {
        const QByteArray line = plain.mid(i, MimeLineLength);
        result += QLatin1StringView(line);
        // A full last line gets its break too: 57 bytes make 76 characters plus CR LF. The decoder
        // skips both characters.
        if (line.size() == MimeLineLength)
            result += QLatin1StringView("\r\n");
    }
    return result;
}

// Characters outside the alphabet are skipped; "=" ends a group and drops its spare bits.
QString MimeBase64Decode(const QString& text)
{
    TSixBitDecoder decoder;
    for (const QChar c : text) {
        if (c == u'=')
            decoder.DropSpareBits();
        else if (const int index = IndexIn(Base64Alphabet, c); index >= 0)
            decoder.Add(index);
    }
    return decoder.Text();
}

} // namespace

QString RC4EncryptString(const QString& text, const QString& password)
{
    return Rc4String(text, password, TEncryptionMode::emEncrypt);
}

QString RC4DecryptString(const QString& text, const QString& password)
{
    return Rc4String(text, password, TEncryptionMode::emDecrypt);
}

QString EncryptStoredString(const QString& text, uint8_t index)
{
    return MimeBase64Encode(RC4EncryptString(MimeBase64Encode(text), StoredPasswords::Get(index)));
}

QString DecryptStoredString(const QString& text, uint8_t index)
{
    return MimeBase64Decode(RC4DecryptString(MimeBase64Decode(text), StoredPasswords::Get(index)));
}

QString EncryptStoredStringRadix64(const QString& text, uint8_t index)
{
    return Radix64Encode(RC4EncryptString(Radix64Encode(text), StoredPasswords::Get(index)));
}

QString DecryptStoredStringRadix64(const QString& text, uint8_t index)
{
    return Radix64Decode(RC4DecryptString(Radix64Decode(text), StoredPasswords::Get(index)));
}

QString Radix64Encode(const QString& text)
{
    const QByteArray bytes = ToAnsi(text);
    QString result;
    result.reserve((bytes.size() * 8 + 5) / 6);
    uint32_t bits = 0;
    int count = 0;
    for (const char b : bytes) {
        // At most 4 bits wait here, so with the new byte 12 are in use, within the 14 kept.
        bits = (bits << 8 | uint8_t(b)) & 0x3FFF;
        count += 8;
        while (count >= 6) {
            count -= 6;
            result += QLatin1Char(Radix64Alphabet[(bits >> count) & 0x3F]);
        }
    }
    // Fills the last digit with zero bits on the right: the byte 77 gives 19 and then, from its
    // last two bits, 16, written "JG". No padding character follows; the decoder leaves the
    // incomplete byte unused.
    if (count > 0)
        result += QLatin1Char(Radix64Alphabet[(bits << (6 - count)) & 0x3F]);
    return result;
}

QString Radix64Decode(const QString& text)
{
    TSixBitDecoder decoder;
    for (const QChar c : text) {
        const int index = IndexIn(Radix64Alphabet, c);
        // Unlike the Base64 decoder, this one stops at the first foreign character and keeps the
        // bytes decoded so far.
        if (index < 0)
            break;
        decoder.Add(index);
    }
    return decoder.Text();
}

} // namespace Quorix
