#pragma once

#include <QByteArray>

#include <optional>

namespace Quorix {

// What the headers of a BMP file image say about its pixels.
struct TBmpLayout
{
    int Width = 0;
    int Height = 0; // rows, whichever way they run
};

// The layout of an uncompressed BMP file image whose headers agree with its bytes: a length field
// no larger than the bytes, a width, height and bit count of a picture, and the whole pixel array
// (from the pixel offset, or from the end of the colour table where the offset points before it:
// row stride times height) within the bytes. Nothing for anything else, run-length coded images
// included (their runs need not reach every pixel): the image reader would leave what the bytes
// lack as the memory held it.
std::optional<TBmpLayout> CheckBmpLayout(const QByteArray& bytes);

} // namespace Quorix
