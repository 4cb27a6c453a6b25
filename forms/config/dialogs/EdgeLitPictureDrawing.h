#pragma once

#include "Quorix/Oled/EdgeLitOledPicture.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <span>

namespace Quorix {

// The font sizes the editor offers; at the largest a line of text still fits the picture.
constexpr int EdgeLitMinFontSize = 1;
constexpr int EdgeLitMaxFontSize = 72;

// The page picture as the editor draws it from its nine lines, font size and bold flag, in the face
// of TPictureFace at 92 pixels per inch: a 128 x 128 Format_Mono image, colour 0 black and 1 white.
QImage DrawEdgeLitPicture(const TEdgeLitOledPicture& picture);

// The picture's bitmap is 128 x 128 and lights exactly the pixels DrawEdgeLitPicture lights.
bool CanRedrawEdgeLitPicture(const TEdgeLitOledPicture& picture);

// Copies the font size, bold flag and nine lines (texts and icons).
void CopyEdgeLitLines(const TEdgeLitOledPicture& from, TEdgeLitOledPicture& to);

// Gives the target the source's size, bold flag, lines and bitmap and the bitmap's stored bytes.
// Bytes that do not fit the picture's 2048-byte place leave the target as it was; the result is
// then the message that says so, else empty.
QString StoreEdgeLitPicture(const TEdgeLitOledPicture& source, std::span<const uint8_t> encoded,
                            TEdgeLitOledPicture& target);

} // namespace Quorix
