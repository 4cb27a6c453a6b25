#pragma once

#include <QByteArray>

#include <optional>

namespace Quorix {

// What the headers of a BMP file image say about its pixels.
struct TBmpLayout
{
    int Width = 0;
    int Height = 0; // rows, whichever way they run
    // Run-length coded: the runs need not cover every pixel.
    bool RunLength = false;
};

// The layout of a BMP file image whose headers agree with its bytes: a length field no larger
// than the bytes, a width, height and bit count of a picture, and, unless run-length coded, the
// whole pixel array (from the pixel offset, or from the end of the colour table where the offset
// points before it: row stride times height) within the bytes. Nothing for anything else: the
// image reader would fill what the bytes lack with whatever the memory held.
std::optional<TBmpLayout> CheckBmpLayout(const QByteArray& bytes);

} // namespace Quorix
