#pragma once

#include "Quorix/Oled/OledPicture.h"

#include <QRawFont>
#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace Quorix {

// The face of the picture texts: the font files shipped in the program (DejaVu Sans), never an
// installed font, at a fixed pixel size without hinting, so that a picture is redrawn pixel for
// pixel the same on every machine. Drawn without antialiasing and thresholded to white.
QRawFont OledPictureFont(bool bold);

// The page picture as the editor draws it from its texts, icons and flags: a 128 x 32 RGB32 image
// of pure white on pure black.
QImage DrawOledPicture(const TOledPicture& picture);

// The page's 512 module bytes of the picture's bitmap.
std::array<uint8_t, OledPageBytes> PackOledPicture(const TOledPicture& picture);

// The picture's bitmap is exactly what DrawOledPicture makes of it (size and every pixel).
bool CanRedrawOledPicture(const TOledPicture& picture);

// Icons stand in a corner of the page, beside a text moved 16 pixels away from it.
constexpr int LcdIconMaxSide = 16;

// A bitmap file read for a page picture (exactly 128 x 32) or for an LCD icon (at most 16 x 16),
// converted to RGB32; or the message that says why the file cannot be used.
struct TPictureFile
{
    QImage Image;
    QString Error;
};
TPictureFile ReadPagePictureFile(const QString& fileName);
TPictureFile ReadLcdIconFile(const QString& fileName);

} // namespace Quorix
