#pragma once

#include "Quorix/Oled/OledPicture.h"

#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

class QPainter;

namespace Quorix {

// Size 10 at the panel's 92 pixels per inch, in the face of TPictureFace.
constexpr int OledTextPixelSize = 13;

// A canvas of the given size filled black, with a painter that draws white without any smoothing,
// clipped to the canvas; ThresholdToWhite then leaves only pure white and pure black pixels.
QImage CreatePictureCanvas(int width, int height);
void PreparePicturePainter(QPainter& painter, const QImage& canvas);
void ThresholdToWhite(QImage& canvas);

// The page picture as the editor draws it from its texts, icons and flags: a 128 x 32 RGB32 image
// of pure white on pure black.
QImage DrawOledPicture(const TOledPicture& picture);

// Has the glass panels draw their factory pages' labels as the editor does, which the library alone
// cannot. Called once at start by every program that makes glass panels; an explicit call, as a
// registration made by a static object is lost when the linker leaves its object file out.
void DrawFactoryPagesAsTheEditor();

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
