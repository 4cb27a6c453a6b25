#include "forms/config/dialogs/OledPictureDrawing.h"

#include "Quorix/Format.h"
#include "Quorix/Oled/OledFactoryPicture.h"
#include "Quorix/Translate.h"

#include <QFile>
#include <QGuiApplication>
#include <QGlyphRun>
#include <QImageReader>
#include <QPainter>

namespace Quorix {

namespace {

constexpr int OledIconOffset = 16;

QByteArray ReadOledFontFile(const char* name)
{
    QFile file(QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The glyphs and their pen positions from x = 0, whole pixels apart.
struct TOledTextRun
{
    QList<quint32> Glyphs;
    QList<QPointF> Positions;
    int Width = 0;
};

TOledTextRun LayOutOledText(const QRawFont& font, const QString& text)
{
    TOledTextRun run;
    run.Glyphs = font.glyphIndexesForString(text);
    const QList<QPointF> advances = font.advancesForGlyphIndexes(run.Glyphs);
    double x = 0;
    for (const QPointF& advance : advances) {
        run.Positions << QPointF(qRound(x), 0);
        x += advance.x();
    }
    run.Width = qRound(x);
    return run;
}

QPoint OledIconCorner(TImagePosition position)
{
    switch (position) {
    case TImagePosition::ipTopLeft: return {1, 0};
    case TImagePosition::ipTopRight: return {112, 0};
    case TImagePosition::ipBottomLeft: return {1, 17};
    case TImagePosition::ipBottomRight: return {112, 17};
    case TImagePosition::ipNone: break;
    }
    return {};
}

// The text's top-left corner for its position, w x h its size and d the icon offset.
QPoint OledTextCorner(TTextPosition position, int w, int h, int d)
{
    const int left = d + 1;
    const int centre = 64 - w / 2;
    const int right = 127 - w - d;
    const int middle = 16 - h / 2;
    const int bottom = 32 - h;
    switch (position) {
    case TTextPosition::tpTopLeft: return {left, 0};
    case TTextPosition::tpTopCenter: return {centre, 0};
    case TTextPosition::tpTopRight: return {right, 0};
    case TTextPosition::tpCenterLeft: return {left, middle};
    case TTextPosition::tpCenter: return {centre, middle};
    case TTextPosition::tpCenterRight: return {right, middle};
    case TTextPosition::tpBottomLeft: return {left, bottom};
    case TTextPosition::tpBottomCenter: return {centre, bottom};
    case TTextPosition::tpBottomRight: return {right, bottom};
    }
    return {};
}

void DrawOledText(QPainter& painter, const QRawFont& font, const TOledPicture& picture, TTextPosition textPos,
                  TImagePosition iconPos)
{
    int d = 0;
    if (iconPos != TImagePosition::ipNone && !picture.GetLcdIcon(iconPos).isNull()) {
        d = OledIconOffset;
        painter.drawImage(OledIconCorner(iconPos), picture.GetLcdIcon(iconPos));
    }
    const QString& text = picture.GetText(textPos);
    if (text.isEmpty())
        return;
    const QPoint corner = OledTextCorner(textPos, PictureTextWidth(font, text), PictureTextHeight(font), d);
    DrawPictureText(painter, font, corner, text);
}

TPictureFile ReadBitmapFile(const QString& fileName, int maxWidth, int maxHeight, bool exact)
{
    const auto refuse = [&] {
        const QString text = exact ? Tr("OledPictureDrawing", "The file \"%s\" is not a bitmap of %d x %d pixels.")
                                   : Tr("OledPictureDrawing", "The file \"%s\" is not a bitmap of at most %d x %d pixels.");
        return TPictureFile{QImage(), Format(text, {fileName, maxWidth, maxHeight})};
    };
    QImageReader reader(fileName, "BMP");
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid())
        return refuse();
    if (exact ? size != QSize(maxWidth, maxHeight) : size.width() > maxWidth || size.height() > maxHeight)
        return refuse();
    QImage image;
    if (!reader.read(&image) || image.size() != size)
        return refuse();
    image = image.convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        return refuse();
    return {image, QString()};
}

} // namespace

namespace {

// The panels' factory pages show their labels as the editor draws them. Fonts need a GUI
// application: without one a factory page keeps its label boxes.
QImage DrawFactoryPicture(const TOledPicture& picture)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QImage();
    return DrawOledPicture(picture);
}

[[maybe_unused]] const bool OledFactoryPagesDrawn = (OledFactoryPictureDrawer() = &DrawFactoryPicture, true);

} // namespace

QRawFont OledPictureFont(bool bold, int pixelSize)
{
    // The font files are read once; the font itself is made for each use, as it must not outlive
    // the application.
    static const QByteArray regular = ReadOledFontFile(":/fonts/LiberationSans-Regular.ttf");
    static const QByteArray boldFace = ReadOledFontFile(":/fonts/LiberationSans-Bold.ttf");
    return QRawFont(bold ? boldFace : regular, pixelSize, QFont::PreferFullHinting);
}

int PictureTextWidth(const QRawFont& font, const QString& text)
{
    return LayOutOledText(font, text).Width;
}

int PictureTextHeight(const QRawFont& font)
{
    return qRound(font.ascent()) + qRound(font.descent());
}

void DrawPictureText(QPainter& painter, const QRawFont& font, QPoint topLeft, const QString& text)
{
    if (text.isEmpty() || !font.isValid())
        return;
    const TOledTextRun run = LayOutOledText(font, text);
    QGlyphRun glyphs;
    glyphs.setRawFont(font);
    glyphs.setGlyphIndexes(run.Glyphs);
    glyphs.setPositions(run.Positions);
    // Glyphs drawn on a one-bit image take the font's hinting for black and white: whole strokes a
    // pixel or more wide. Smoothed glyphs cut to white would lose the strokes that fall between
    // two pixels.
    const QPaintDevice& device = *painter.device();
    QImage layer(device.width(), device.height(), QImage::Format_Mono);
    layer.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    layer.fill(0);
    {
        QPainter layerPainter(&layer);
        layerPainter.setPen(Qt::white);
        layerPainter.drawGlyphRun(topLeft + QPoint(0, qRound(font.ascent())), glyphs);
    }
    layer.setColorTable({qRgba(0, 0, 0, 0), qRgb(255, 255, 255)});
    painter.drawImage(0, 0, layer);
}

QImage CreatePictureCanvas(int width, int height)
{
    QImage canvas(width, height, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    return canvas;
}

void PreparePicturePainter(QPainter& painter, const QImage& canvas)
{
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform,
                           false);
    painter.setClipRect(canvas.rect());
    painter.setPen(QPen(Qt::white, 1, Qt::SolidLine, Qt::FlatCap));
}

// Every pixel brighter than mid-grey becomes white, every other black.
void ThresholdToWhite(QImage& canvas)
{
    for (int y = 0; y < canvas.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(canvas.scanLine(y));
        for (int x = 0; x < canvas.width(); ++x)
            line[x] = qGray(line[x]) >= 128 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    }
}

QImage DrawOledPicture(const TOledPicture& picture)
{
    QImage canvas = CreatePictureCanvas(OledPageWidth, OledPageHeight);
    {
        QPainter painter(&canvas);
        PreparePicturePainter(painter, canvas);
        if (picture.HorizontalDivider())
            painter.drawLine(0, 16, OledPageWidth, 16);
        if (picture.VerticalDivider())
            painter.drawLine(64, 0, 64, OledPageHeight);
        const QRawFont font = OledPictureFont(picture.Bold());
        using enum TTextPosition;
        using enum TImagePosition;
        DrawOledText(painter, font, picture, tpTopLeft, ipTopLeft);
        DrawOledText(painter, font, picture, tpTopCenter, ipNone);
        DrawOledText(painter, font, picture, tpTopRight, ipTopRight);
        DrawOledText(painter, font, picture, tpBottomLeft, ipBottomLeft);
        DrawOledText(painter, font, picture, tpBottomCenter, ipNone);
        DrawOledText(painter, font, picture, tpBottomRight, ipBottomRight);
        DrawOledText(painter, font, picture, tpCenterLeft, ipNone);
        DrawOledText(painter, font, picture, tpCenter, ipNone);
        DrawOledText(painter, font, picture, tpCenterRight, ipNone);
    }
    ThresholdToWhite(canvas);
    return canvas;
}

std::array<uint8_t, OledPageBytes> PackOledPicture(const TOledPicture& picture)
{
    std::array<uint8_t, OledPageBytes> bytes{};
    picture.Save(bytes);
    return bytes;
}

bool CanRedrawOledPicture(const TOledPicture& picture)
{
    const QImage& bitmap = picture.Bitmap();
    if (bitmap.size() != QSize(OledPageWidth, OledPageHeight))
        return false;
    return bitmap.convertToFormat(QImage::Format_RGB32) == DrawOledPicture(picture);
}

TPictureFile ReadPagePictureFile(const QString& fileName)
{
    return ReadBitmapFile(fileName, OledPageWidth, OledPageHeight, true);
}

TPictureFile ReadLcdIconFile(const QString& fileName)
{
    return ReadBitmapFile(fileName, LcdIconMaxSide, LcdIconMaxSide, false);
}

} // namespace Quorix
