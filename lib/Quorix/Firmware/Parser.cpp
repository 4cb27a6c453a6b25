/*
 * Deciphers a firmware image in memory and turns its Intel HEX lines into program data, byte by
 * byte with full addresses. The text is split into lines, each line is checked for size and
 * checksum, and only then do its bytes pass the read ranges into the data. The upper address half
 * carries over from line to line, so the lines must be parsed in their order. TakeProgramData ends
 * the run by handing the collected bytes over.
 */
#include "Quorix/Firmware/Parser.h"

#include "Quorix/Encryption.h"
#include "Quorix/Exception.h"
#include "Quorix/Firmware.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QBuffer>
#include <QFile>

#include <algorithm>
#include <array>
#include <utility>

namespace Quorix {

namespace {

constexpr int HexRecordOverhead = 11; // ':', count, address, type and checksum
constexpr int DataRecord = 0x00;
constexpr int EndOfFileRecord = 0x01;
constexpr int ExtendedLinearAddressRecord = 0x04;

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The hexadecimal value of the characters from (counted from 1) for count characters, as far as
// the line has them; raises the number reader's error when they are not a number.
int HexField(QByteArrayView line, int from, int count)
{
    // Both the start and the length are limited to the line, so a short line gives a shorter or
    // empty field instead of a read past its end. An empty field counts as invalid.
    const QByteArrayView field = line.sliced(std::min<qsizetype>(from - 1, line.size())).first(
        std::min<qsizetype>(count, std::max<qsizetype>(0, line.size() - (from - 1))));
    int value = 0;
    bool valid = !field.isEmpty();
    for (char c : field) {
        const int digit = HexDigitValue(c);
        valid = valid && digit >= 0;
        // A bad digit also enters the value as -1, which does no harm because valid is then false
        // and the value is dropped.
        value = value * 16 + digit;
    }
    if (!valid)
        throw Exception(Format(Tr("Quorix.Firmware.Parser", "'%s' is not a valid integer value"),
                               {QString(QLatin1Char('$') + QString::fromLatin1(field))}));
    return value;
}

// A byte that a HEX text holds: printable ASCII, a tab or a line break.
bool IsTextByte(char c)
{
    return (c >= 0x20 && c <= 0x7E) || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

QByteArray DecipherFirmwareText(QIODevice& source)
{
    QByteArray text;
    QBuffer plain(&text);
    plain.open(QIODevice::WriteOnly);
    TCrypt32::EncryptStream(source, plain, TEncryptionMode::emDecrypt, FirmwareLibraryPassword());
    // An empty result passes this test and later parses to no data.
    if (!std::all_of(text.cbegin(), text.cend(), IsTextByte))
        throw Exception(
            Tr("Quorix.Firmware.Parser", "The image does not decipher into HEX text under the firmware password."));
    return text;
}

TFirmwareParser::TFirmwareParser() : FProgramData(std::make_unique<TProgramData>()) {}

void TFirmwareParser::LoadFromEncryptedResourceName(const QString& resourceRoot, const QString& resName)
{
    QFile resource(QLatin1Char(':') + resourceRoot + QLatin1Char('/') + resName);
    if (!resource.open(QIODevice::ReadOnly))
        throw Exception(Format(Tr("Quorix.Firmware.Parser", "Resource %s not found"), {resName}));
    ParseText(DecipherFirmwareText(resource));
}

void TFirmwareParser::ParseText(QByteArrayView text)
{
    qsizetype start = 0;
    const qsizetype size = text.size();
    while (start < size) {
        qsizetype end = start;
        while (end < size && text[end] != '\r' && text[end] != '\n')
            ++end;
        ParseLine(text.sliced(start, end - start));
        // For CR LF this moves end onto the LF, so the step below skips both characters. Two
        // breaks in a row otherwise enclose an empty line, which ParseLine refuses.
        if (end < size && text[end] == '\r' && end + 1 < size && text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
}

void TFirmwareParser::ParseLine(QByteArrayView line)
{
    if (line.isEmpty() || line[0] != ':')
        throw Exception(Format(Tr("Quorix.Firmware.Parser", "Invalid start code encountered in line %s"),
                               {QString::fromLatin1(line)}));
    const int count = HexField(line, 2, 2);
    // A count of 0x10 calls for 2 * 16 + 11 = 43 characters. The exact match guarantees that the
    // fields read below all lie within the line.
    if (line.size() != 2 * count + HexRecordOverhead)
        throw Exception(Tr("Quorix.Firmware.Parser", "Invalid record size encountered"));
    // The record's bytes: count, address (high, low), type, the data bytes, checksum; the checksum
    // makes their sum 0.
    std::array<uint8_t, 0xFF + 5> record{};
    int sum = 0;
    // The count is at most 0xFF, so count + 5 bytes fit the array. Byte i starts at character 2 +
    // 2 * i: the type, byte 3, at character 8.
    for (int i = 0; i < count + 5; ++i) {
        record[std::size_t(i)] = uint8_t(HexField(line, 2 + 2 * i, 2));
        sum += record[std::size_t(i)];
    }
    // For ":00000001FF" the sum is 0x01 + 0xFF = 0x100, whose low byte is 0.
    if ((sum & 0xFF) != 0)
        throw Exception(Format(Tr("Quorix.Firmware.Parser", "Invalid checksum encountered in line %s"),
                               {QString::fromLatin1(line)}));
    FAddrLo = record[1] << 8 | record[2];
    // Set anew by each record, so a record after the end-of-file record clears it again; parsing
    // does not stop there.
    FEndOfFile = record[3] == EndOfFileRecord;
    const uint8_t* data = record.data() + 4;

    // Records of other types have their size and checksum verified and then add nothing.
    if (record[3] == DataRecord) {
        // An upper half of 0x0800 and a field of 0x1000 give 0x08001000. The sum is 64 bits wide
        // because upper halves from 0x8000 on exceed int32_t; such bytes are dropped before the
        // cast.
        const int64_t base = FAddrHi * 65536 + FAddrLo;
        for (int i = 0; i < count; ++i) {
            const int64_t address = base + i;
            if (address <= INT32_MAX && FReadRanges.Contains(int32_t(address)))
                FProgramData->Add(int32_t(address), data[i]);
        }
    } else if (record[3] == ExtendedLinearAddressRecord) {
        // The upper address is the record's first two data bytes.
        if (count < 2)
            throw Exception(Tr("Quorix.Firmware.Parser", "Invalid record size encountered"));
        // Stays in force for the data records that follow, until the next record of this type.
        FAddrHi = data[0] << 8 | data[1];
    }
}

std::unique_ptr<TProgramData> TFirmwareParser::TakeProgramData()
{
    // Leaves a fresh object behind, as ProgramData and ParseLine dereference the pointer
    // unchecked. The read ranges and the upper address stay.
    return std::exchange(FProgramData, std::make_unique<TProgramData>());
}

} // namespace Quorix
