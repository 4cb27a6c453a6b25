#include "Quorix/Oled/EdgeLitOledDrawer.h"

#include "Quorix/Oled/EdgeLitOledPicture.h"
#include "Quorix/Rounding.h"

#include <QFontMetrics>
#include <QPainter>

namespace Quorix {

namespace {

constexpr int PixelsPerInch = 92;
constexpr int Half = OledPictureSize / 2;

// Lines 0 to 3 hang from their anchor row, line 4 is centred on it, lines 5 to 8 stand on it.
int GetLineY(int line)
{
    if (line < 4)
        return 2 + 16 * line;
    if (line == 4)
        return Half;
    return OledPictureSize - 16 * (8 - line);
}

void DrawLineIcons(QPainter& painter, const TEdgeLitOledLine& line)
{
    const int n = line.LineNumber();
    const int anchor = GetLineY(n);
    const auto draw = [&](const QImage& icon, int x) {
        if (icon.isNull())
            return;
        const int h = icon.height();
        const int y = n < 4 ? anchor + 2 : n > 4 ? anchor - h - 2 : anchor - int(Round(h / 2.0));
        painter.drawImage(x, y, icon);
    };
    draw(line.PictureLeft(), 2);
    draw(line.PictureMiddle(), Half - line.PictureMiddle().width() / 2);
    draw(line.PictureRight(), 126 - line.PictureRight().width());
}

void DrawLineTexts(QPainter& painter, const TEdgeLitOledLine& line)
{
    const QFontMetrics metrics = painter.fontMetrics();
    const int n = line.LineNumber();
    const int anchor = GetLineY(n);
    const int th = metrics.size(Qt::TextSingleLine, QStringLiteral(" ")).height();
    const int c = n == 4 ? int(Round(th / 2.0)) : n > 4 ? th : 0;
    // The text's top-left corner at (x, y); the painter clips to the picture.
    const auto drawText = [&](int x, int y, const QString& text) {
        if (!text.isEmpty())
            painter.drawText(QPoint(x, y + metrics.ascent()), text);
    };

    const QImage& left = line.PictureLeft();
    drawText(left.isNull() ? 2 : left.width() + 7, anchor - c, line.TextLeft());

    const QImage& middle = line.PictureMiddle();
    int middleY = anchor;
    if (!middle.isNull() && n < 4)
        middleY += middle.height() + 5;
    else if (!middle.isNull() && n > 4)
        middleY -= middle.height() + 5;
    drawText(Half - metrics.horizontalAdvance(line.TextMiddle()) / 2, middleY - c, line.TextMiddle());

    const QImage& right = line.PictureRight();
    const int rightWidth = metrics.horizontalAdvance(line.TextRight());
    drawText(right.isNull() ? 126 - rightWidth : 121 - rightWidth - right.width(), anchor - c, line.TextRight());
}

} // namespace

TEdgeLitOledDrawer::TEdgeLitOledDrawer(const TEdgeLitOledPicture& picture)
    : FBitmap(OledPictureSize, OledPictureSize, QImage::Format_Mono)
{
    FBitmap.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    const int dotsPerMeter = int(Round(PixelsPerInch / 0.0254));
    FBitmap.setDotsPerMeterX(dotsPerMeter);
    FBitmap.setDotsPerMeterY(dotsPerMeter);

    QPainter painter(&FBitmap);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform,
                           false);
    painter.fillRect(0, 0, OledPictureSize, OledPictureSize, Qt::black);
    painter.setClipRect(0, 0, OledPictureSize, OledPictureSize);

    QFont font(OledFontName);
    if (picture.Size() > 0)
        font.setPointSize(picture.Size());
    font.setBold(picture.Bold());
    font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    painter.setPen(Qt::white);

    for (int i = 0; i < TEdgeLitOledPicture::LineCount; ++i) {
        const TEdgeLitOledLine& line = picture.Lines(i);
        if (line.HasIcon())
            DrawLineIcons(painter, line);
        if (line.HasText())
            DrawLineTexts(painter, line);
    }
}

} // namespace Quorix
