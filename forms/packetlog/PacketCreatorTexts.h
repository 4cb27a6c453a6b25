#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace Quorix {

class TPacket;

// The frames of the packet creator's templates, in the order of its list ("Scan", "Write memory",
// "Write memory block"), to the given address; an unknown index gives an empty frame.
TPacket CreatorTemplate(int index, uint8_t address);

// A byte box's text in the notation (decimal or two upper-case hexadecimal digits) and back:
// empty or not a number reads 0; a decimal value keeps its low eight bits when it is built into
// a frame, not here.
QString CreatorByteText(int value, bool decimal);
int CreatorByteValue(const QString& text, bool decimal);

// One line of the checksum calculator.
struct TChecksumLine
{
    QString Text;
    bool Bold = false;
    bool Underline = false;
};
// How the frame's checksum is formed, line by line; finalises the frame first.
std::vector<TChecksumLine> ChecksumCalculation(TPacket& packet);

} // namespace Quorix
