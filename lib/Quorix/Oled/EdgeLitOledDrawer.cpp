/*
 * Places and paints the nine lines of an edge-lit page. The constructor sets up a black one-bit
 * bitmap and a painter, wraps the painter's font metrics in a TEdgeLitTextFace and passes each
 * line with that face to DrawEdgeLitLine. That function takes the positions from LayOutLine, then
 * paints the icons and lastly the texts, so a text lies over an icon it meets. Text height, widths
 * and drawing come only from the face, so another face follows the same placing rules.
 */
#include "Quorix/Oled/EdgeLitOledDrawer.h"

#include "Quorix/Oled/EdgeLitOledPicture.h"
#include "Quorix/Rounding.h"

#include <QFontMetrics>
#include <QPainter>

#include <array>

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

// The top-left corners of a line's left, middle and right icon and text.
struct TEdgeLitLineLayout
{
    std::array<QPoint, 3> Icons;
    std::array<QPoint, 3> Texts;
};

TEdgeLitLineLayout LayOutLine(const TEdgeLitOledLine& line, const TEdgeLitTextFace& face)
{
    const int n = line.LineNumber();
    const int anchor = GetLineY(n);
    const int textHeight = face.Height;
    const auto& textWidth = face.Width;
    TEdgeLitLineLayout layout;

    const auto iconTop = [&](const QImage& icon) {
        const int h = icon.height();
        return n < 4 ? anchor + 2 : n > 4 ? anchor - h - 2 : anchor - int(Round(h / 2.0));
    };
    const QImage& left = line.PictureLeft();
    const QImage& middle = line.PictureMiddle();
    const QImage& right = line.PictureRight();
    // A null image has width 0, so its point is still computed but not used for drawing.
    layout.Icons = {QPoint(2, iconTop(left)), QPoint(Half - middle.width() / 2, iconTop(middle)),
                    QPoint(126 - right.width(), iconTop(right))};

    const int top = anchor - (n == 4 ? int(Round(textHeight / 2.0)) : n > 4 ? textHeight : 0);
    int middleTop = top;
    if (!middle.isNull() && n < 4)
        middleTop += middle.height() + 5;
    else if (!middle.isNull() && n > 4)
        middleTop -= middle.height() + 5;
    const int rightWidth = textWidth(line.TextRight());
    // Side texts stay five columns from their icon: a right icon 20 wide starts at 106, and its
    // text ends at 101.
    layout.Texts = {QPoint(left.isNull() ? 2 : left.width() + 7, top),
                    QPoint(Half - textWidth(line.TextMiddle()) / 2, middleTop),
                    QPoint(right.isNull() ? 126 - rightWidth : 121 - rightWidth - right.width(), top)};
    return layout;
}

} // namespace

void DrawEdgeLitLine(QPainter& painter, const TEdgeLitOledLine& line, const TEdgeLitTextFace& face)
{
    const TEdgeLitLineLayout layout = LayOutLine(line, face);
    const QImage* icons[] = {&line.PictureLeft(), &line.PictureMiddle(), &line.PictureRight()};
    const QString* texts[] = {&line.TextLeft(), &line.TextMiddle(), &line.TextRight()};
    for (std::size_t i = 0; i < 3; ++i)
        if (!icons[i]->isNull())
            painter.drawImage(layout.Icons[i], *icons[i]);
    // The texts are gathered first so that the face draws a line in one call, and gets no call for
    // a line without text.
    std::vector<TEdgeLitText> drawn;
    for (std::size_t i = 0; i < 3; ++i)
        if (!texts[i]->isEmpty())
            drawn.push_back({layout.Texts[i], *texts[i]});
    if (!drawn.empty())
        face.Draw(painter, drawn);
}

TEdgeLitOledDrawer::TEdgeLitOledDrawer(const TEdgeLitOledPicture& picture)
    : FBitmap(OledPictureSize, OledPictureSize, QImage::Format_Mono)
{
    FBitmap.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // The resolution turns point sizes into pixels, so it must be set before the painter opens: 92
    // / 0.0254 gives 3622 dots per metre, and 11 points come to about 14 pixels.
    const int dotsPerMeter = int(Round(PixelsPerInch / 0.0254));
    FBitmap.setDotsPerMeterX(dotsPerMeter);
    FBitmap.setDotsPerMeterY(dotsPerMeter);

    QPainter painter(&FBitmap);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform,
                           false);
    // A new QImage holds uninitialised pixels, so the whole picture is filled before anything is
    // drawn.
    painter.fillRect(0, 0, OledPictureSize, OledPictureSize, Qt::black);
    painter.setClipRect(0, 0, OledPictureSize, OledPictureSize);

    QFont font(OledFontName);
    // QFont accepts only point sizes above 0; for others the font keeps its default size.
    if (picture.Size() > 0)
        font.setPointSize(picture.Size());
    font.setBold(picture.Bold());
    font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    painter.setPen(Qt::white);

    // Texts are drawn at their baseline; the painter clips them to the picture.
    const QFontMetrics metrics = painter.fontMetrics();
    // The lambdas hold the metrics by reference, so the face must not outlive this constructor.
    const TEdgeLitTextFace face{
        metrics.size(Qt::TextSingleLine, QStringLiteral(" ")).height(),
        [&](const QString& text) { return metrics.horizontalAdvance(text); },
        [&](QPainter& p, const std::vector<TEdgeLitText>& texts) {
            for (const TEdgeLitText& text : texts)
                p.drawText(text.TopLeft + QPoint(0, metrics.ascent()), text.Text);
        }};
    for (int i = 0; i < TEdgeLitOledPicture::LineCount; ++i)
        DrawEdgeLitLine(painter, picture.Lines(i), face);
}

} // namespace Quorix
