/*
 * Converts between bytes and pairs of hexadecimal digits. Reading advances a position while
 * writing appends at the end, so the two do not disturb each other.
 */
#include "Quorix/EncodedStringStream.h"

#include "Quorix/Exception.h"
#include "Quorix/Utils.h"
#include "Quorix/Translate.h"

#include <QCoreApplication>

namespace Quorix {

uint8_t TEncodedStringStream::ReadByte()
{
    // The check precedes every change, so a failed read leaves the position where it was.
    if (Remaining() < 2)
        throw Exception(Tr("Quorix.EncodedStringStream", "The hexadecimal text ends in the middle of the data."));
    FNibbles = {FText[FPosition], FText[FPosition + 1]};
    FPosition += 2;
    // "3F" gives 3 * 16 + 15 = 63.
    return uint8_t(HexCharToNibble(FNibbles[0]) * 16 + HexCharToNibble(FNibbles[1]));
}

void TEncodedStringStream::WriteByte(uint8_t value)
{
    FNibbles = {NibbleToHexChar(value >> 4), NibbleToHexChar(value & 0x0F)};
    FText.append(FNibbles[0]);
    FText.append(FNibbles[1]);
}

} // namespace Quorix
