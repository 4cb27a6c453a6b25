#pragma once

#include <QImage>

namespace Quorix {

class TEdgeLitOledLine;
class TEdgeLitOledPicture;

// Renders the nine lines of an edge-lit page into a 128 x 128 one-bit bitmap: white text and
// pictures on black, at fixed positions, in the face OledFontName at 92 pixels per inch.
class TEdgeLitOledDrawer
{
public:
    explicit TEdgeLitOledDrawer(const TEdgeLitOledPicture& picture);

    // A Format_Mono image, colour 0 black and 1 white.
    const QImage& Bitmap() const { return FBitmap; }

private:
    QImage FBitmap;
};

} // namespace Quorix
