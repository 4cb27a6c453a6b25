#pragma once

#include "Quorix/Firmware.h"
#include "Quorix/Memory/Range.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <memory>

class QIODevice;

namespace Quorix {

// The HEX text of an image enciphered with the library's container cipher, read from the source's
// position to its end. Raises when the deciphered bytes are no text, as under another password.
QByteArray DecipherFirmwareText(QIODevice& source);

// Reads the Intel HEX text of one image into program data, keeping the bytes whose addresses lie
// in the read ranges. Every record's checksum is verified; a line that is not a sound record
// raises, with the line in the message where it helps.
class TFirmwareParser
{
public:
    TFirmwareParser();

    // The addresses to keep; set them before parsing.
    TMemoryRanges& ReadRanges() { return FReadRanges; }

    // Deciphers the library resource of the name under the root a library was registered at
    // (":/root/name") and parses it. Raises when the resource is missing.
    void LoadFromEncryptedResourceName(const QString& resourceRoot, const QString& resName);
    // Parses the text line by line: CR LF, CR and LF each end a line; a break at the very end
    // starts no further line.
    void ParseText(QByteArrayView text);
    void ParseLine(QByteArrayView line);
    // The last record parsed was an end-of-file record: the text was read to its end.
    bool EndsWithEndOfFile() const { return FEndOfFile; }

    const TProgramData& ProgramData() const { return *FProgramData; }
    // Hands the program data over; the parser starts a new, empty one.
    std::unique_ptr<TProgramData> TakeProgramData();

private:
    std::unique_ptr<TProgramData> FProgramData;
    TMemoryRanges FReadRanges;
    int64_t FAddrHi = 0; // upper 16 bits of the address (type-04 records)
    int FAddrLo = 0;     // address field of the current record
    bool FEndOfFile = false;
};

} // namespace Quorix
