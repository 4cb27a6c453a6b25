#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

#include <memory>

class QPainter;

namespace Quorix {

// The face of the panel pictures' texts at one pixel size: the font files shipped in the program
// (Liberation Sans, with Arial's widths), rasterised one bit deep by a FreeType library of the
// face's own, with the font's TrueType hinting and every setting fixed here. No installed font,
// font configuration or environment setting is read, so that a text is the same pixels on every
// machine, in every run and at every screen scale.
class TPictureFace
{
public:
    TPictureFace(bool bold, int pixelSize);
    ~TPictureFace();
    TPictureFace(const TPictureFace&) = delete;
    TPictureFace& operator=(const TPictureFace&) = delete;

    // The height of a line of the face: its ascent and descent in whole pixels.
    int Height() const;

    // The width of the text: the advances of its glyphs as drawn, each glyph moved on as far as
    // needed so as not to touch its neighbour where the font keeps the two apart.
    int TextWidth(const QString& text) const;

    // Draws the text in pure white, one bit deep, with the top-left corner of its line at the
    // point. A text whose marks (accents, descenders, overhangs) would reach past an edge of the
    // painter's device is moved in by as many rows or columns, when its marks fit the device.
    void DrawText(QPainter& painter, QPoint topLeft, const QString& text) const;

    // The rows by which the texts of one row, the tops of their lines at y, move together, so that
    // they keep one baseline and their marks stand within rows top to bottom - 1 (the page's rows,
    // or fewer beside a divider), or else within the page's rows. When their marks together do not
    // fit the page, 0: DrawText then keeps each on the page alone.
    int RowMove(const QStringList& texts, int y, int top, int bottom, int pageHeight) const;

private:
    struct TData;
    std::unique_ptr<TData> FData;
};

} // namespace Quorix
