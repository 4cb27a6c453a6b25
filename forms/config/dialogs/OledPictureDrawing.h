#pragma once

#include "Quorix/Oled/OledPicture.h"

#include <QImage>
#include <QPoint>
#include <QRawFont>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

class QPainter;

namespace Quorix {

// Size 10 at the panel's 92 pixels per inch.
constexpr int OledTextPixelSize = 13;

// The face of the picture texts: the font files shipped in the program (Liberation Sans, with
// Arial's widths), never an installed font, so that a picture is redrawn pixel for pixel the same
// on every machine. At a fixed pixel size with the font's own hinting, which DrawPictureText uses
// to draw whole strokes one bit deep.
QRawFont OledPictureFont(bool bold, int pixelSize = OledTextPixelSize);

// The width of the text as DrawPictureText lays it out (whole pixels between letters), and the
// height of a line of the font.
int PictureTextWidth(const QRawFont& font, const QString& text);
int PictureTextHeight(const QRawFont& font);
// Draws the text in pure white with its top-left corner at the point, one bit deep (each pixel lit
// or left as it was), clipped as the painter clips.
void DrawPictureText(QPainter& painter, const QRawFont& font, QPoint topLeft, const QString& text);
// A canvas of the given size filled black, with a painter that draws white without any smoothing,
// clipped to the canvas; ThresholdToWhite then leaves only pure white and pure black pixels.
QImage CreatePictureCanvas(int width, int height);
void PreparePicturePainter(QPainter& painter, const QImage& canvas);
void ThresholdToWhite(QImage& canvas);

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
