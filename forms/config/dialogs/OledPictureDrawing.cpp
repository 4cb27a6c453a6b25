#include "forms/config/dialogs/OledPictureDrawing.h"

#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QImageReader>
#include <QPainter>

namespace Quorix {

namespace {

// Size 10 at the panel's 92 pixels per inch.
constexpr int OledTextPixelSize = 13;
constexpr int OledIconOffset = 16;

QString OledFontFamily()
{
    static const QString family = [] {
        QString name;
        for (const char* file : {":/fonts/DejaVuSans.ttf", ":/fonts/DejaVuSans-Bold.ttf"}) {
            const QStringList families = QFontDatabase::applicationFontFamilies(
                QFontDatabase::addApplicationFont(QString::fromLatin1(file)));
            if (name.isEmpty() && !families.isEmpty())
                name = families.first();
        }
        return name.isEmpty() ? QStringLiteral("DejaVu Sans") : name;
    }();
    return family;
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

void DrawOledText(QPainter& painter, const TOledPicture& picture, TTextPosition textPos, TImagePosition iconPos)
{
    int d = 0;
    if (iconPos != TImagePosition::ipNone && !picture.GetLcdIcon(iconPos).isNull()) {
        d = OledIconOffset;
        painter.drawImage(OledIconCorner(iconPos), picture.GetLcdIcon(iconPos));
    }
    const QString& text = picture.GetText(textPos);
    if (text.isEmpty())
        return;
    const QFontMetrics metrics = painter.fontMetrics();
    const QPoint corner = OledTextCorner(textPos, metrics.horizontalAdvance(text), metrics.height(), d);
    painter.drawText(corner + QPoint(0, metrics.ascent()), text);
}

// Every pixel brighter than mid-grey becomes white, every other black.
void ThresholdToWhite(QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qGray(line[x]) >= 128 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    }
}

TPictureFile ReadBitmapFile(const QString& fileName, int maxWidth, int maxHeight, bool exact)
{
    const auto refuse = [&] {
        const char* text = exact ? "The file \"%s\" is not a bitmap of %d x %d pixels."
                                 : "The file \"%s\" is not a bitmap of at most %d x %d pixels.";
        return TPictureFile{QImage(), Format(Tr("OledPictureDrawing", text), {fileName, maxWidth, maxHeight})};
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
    return {image.convertToFormat(QImage::Format_RGB32), QString()};
}

} // namespace

QFont OledPictureFont(bool bold)
{
    QFont font(OledFontFamily());
    font.setPixelSize(OledTextPixelSize);
    font.setBold(bold);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoFontMerging));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

QImage DrawOledPicture(const TOledPicture& picture)
{
    QImage canvas(OledPageWidth, OledPageHeight, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    {
        QPainter painter(&canvas);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform,
                               false);
        painter.setClipRect(0, 0, OledPageWidth, OledPageHeight);
        painter.setPen(QPen(Qt::white, 1, Qt::SolidLine, Qt::FlatCap));
        if (picture.HorizontalDivider())
            painter.drawLine(0, 16, OledPageWidth, 16);
        if (picture.VerticalDivider())
            painter.drawLine(64, 0, 64, OledPageHeight);
        painter.setFont(OledPictureFont(picture.Bold()));
        using enum TTextPosition;
        using enum TImagePosition;
        DrawOledText(painter, picture, tpTopLeft, ipTopLeft);
        DrawOledText(painter, picture, tpTopCenter, ipNone);
        DrawOledText(painter, picture, tpTopRight, ipTopRight);
        DrawOledText(painter, picture, tpBottomLeft, ipBottomLeft);
        DrawOledText(painter, picture, tpBottomCenter, ipNone);
        DrawOledText(painter, picture, tpBottomRight, ipBottomRight);
        DrawOledText(painter, picture, tpCenterLeft, ipNone);
        DrawOledText(painter, picture, tpCenter, ipNone);
        DrawOledText(painter, picture, tpCenterRight, ipNone);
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
