#pragma once

#include <QImage>
#include <QPoint>
#include <QString>

#include <functional>
#include <vector>

class QPainter;

namespace Quorix {

class TEdgeLitOledLine;
class TEdgeLitOledPicture;

// A text of a line and the top-left corner the line places it at.
struct TEdgeLitText
{
    QPoint TopLeft;
    QString Text;
};

// The face a page's texts are written in: the height of its line, the width of a text and how the
// texts of a line are drawn, each with its top-left corner at its point.
struct TEdgeLitTextFace
{
    int Height = 0;
    std::function<int(const QString&)> Width;
    std::function<void(QPainter&, const std::vector<TEdgeLitText>&)> Draw;
};

// Draws the icons and then the texts of one line at their places. Every drawer of a page places
// its items by it.
void DrawEdgeLitLine(QPainter& painter, const TEdgeLitOledLine& line, const TEdgeLitTextFace& face);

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
