/*
 * Turns a page's texts, icons and divider flags into a two-colour image, and reads bitmap files
 * under a size limit. DrawOledPicture runs the chain: a black canvas, a painter without smoothing,
 * the dividers, then the three text rows, and last the threshold. CanRedrawOledPicture repeats
 * that drawing to compare it with a stored bitmap, so any change to the layout here also changes
 * which stored pages count as redrawable. The same function is handed out as the drawer of factory
 * pages.
 */
#include "forms/config/dialogs/OledPictureDrawing.h"

#include "forms/config/dialogs/PictureFace.h"

#include "Quorix/Format.h"
#include "Quorix/Oled/OledFactoryPicture.h"
#include "Quorix/Translate.h"

#include <QImageReader>
#include <QPainter>
#include <QStringList>

#include <array>

namespace Quorix {

namespace {

constexpr int OledIconOffset = 16;
constexpr int OledDividerRow = 16;

// An icon up to 16 pixels wide covers columns 1 to 16 on the left or 112 to 127 on the right. The
// lower icons start at row 17, directly under the divider row.
QPoint OledIconCorner(TImagePosition position)
{
    switch (position) {
    case TImagePosition::ipTopLeft: return {1, 0};
    case TImagePosition::ipTopRight: return {112, 0};
    case TImagePosition::ipBottomLeft: return {1, 17};
    case TImagePosition::ipBottomRight: return {112, 17};
    case TImagePosition::ipNone: break;
    }
    // ipNone ends up at the origin, which is no real place for an icon; DrawOledRow filters it out
    // before asking.
    return {};
}

// The text's top-left corner for its position, w x h its size and d the icon offset.
QPoint OledTextCorner(TTextPosition position, int w, int h, int d)
{
    // With d = 16 the left text starts at column 17, just past an icon on columns 1 to 16. A right
    // text 30 wide then starts at 127 - 30 - 16 = 81 and ends at column 110, short of the icon at
    // 112; without an icon it starts at 97. Centred texts ignore d.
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

// The three texts of a row of the page with their icons, and the rows their marks stand within.
struct TOledRow
{
    // Texts and Icons are parallel: the icon at an index pushes the text at that index aside.
    // Bottom is exclusive, as the page height is passed for the last row.
    std::array<TTextPosition, 3> Texts;
    std::array<TImagePosition, 3> Icons;
    int Top;
    int Bottom;
};

// Each text of the row after its icon; the texts move together, keeping one baseline.
void DrawOledRow(QPainter& painter, const TPictureFace& face, const TOledPicture& picture, const TOledRow& row)
{
    QStringList texts;
    for (const TTextPosition position : row.Texts)
        texts << picture.GetText(position);
    // One shift is worked out from all three texts. Width and icon offset are passed as 0 because
    // only y is used, and y depends on the row and the text height alone.
    const int move = face.RowMove(texts, OledTextCorner(row.Texts[0], 0, face.Height(), 0).y(), row.Top, row.Bottom,
                                  OledPageHeight);
    for (std::size_t i = 0; i < row.Texts.size(); ++i) {
        const TImagePosition iconPos = row.Icons[i];
        // The offset stays 0 when the corner has no icon, so the text moves out to the page edge.
        // An icon is drawn even when its text is empty.
        int d = 0;
        if (iconPos != TImagePosition::ipNone && !picture.GetLcdIcon(iconPos).isNull()) {
            d = OledIconOffset;
            painter.drawImage(OledIconCorner(iconPos), picture.GetLcdIcon(iconPos));
        }
        const QString& text = texts[qsizetype(i)];
        if (!text.isEmpty())
            face.DrawText(painter, OledTextCorner(row.Texts[i], face.TextWidth(text), face.Height(), d) + QPoint(0, move),
                          text);
    }
}

TPictureFile ReadBitmapFile(const QString& fileName, int maxWidth, int maxHeight, bool exact)
{
    // Every failure gives the same message, naming the file and the required size, together with a
    // null image.
    const auto refuse = [&] {
        const QString text = exact ? Tr("OledPictureDrawing", "The file \"%s\" is not a bitmap of %d x %d pixels.")
                                   : Tr("OledPictureDrawing", "The file \"%s\" is not a bitmap of at most %d x %d pixels.");
        return TPictureFile{QImage(), Format(text, {fileName, maxWidth, maxHeight})};
    };
    QImageReader reader(fileName, "BMP");
    // The size is taken before the pixels are decoded, so a picture of the wrong size is refused
    // without loading it.
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid())
        return refuse();
    // For an icon the two sides are checked separately: 16 x 8 passes, 17 x 4 does not.
    if (exact ? size != QSize(maxWidth, maxHeight) : size.width() > maxWidth || size.height() > maxHeight)
        return refuse();
    QImage image;
    if (!reader.read(&image) || image.size() != size)
        return refuse();
    // The conversion gives the pixel format the canvas uses. It returns a null image when memory
    // runs out, hence the check after it.
    image = image.convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        return refuse();
    return {image, QString()};
}

} // namespace

void DrawFactoryPagesAsTheEditor()
{
    OledFactoryPictureDrawer() = &DrawOledPicture;
}

QImage CreatePictureCanvas(int width, int height)
{
    // A new QImage has undefined pixels, so it must be filled before anything is painted on it.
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
    // The lines are read as QRgb, so the canvas must have 32 bits per pixel. The test uses
    // weighted grey: pure green gives 127 and turns black, while yellow gives 215 and turns white.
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
        // The inner block ends the painter before ThresholdToWhite changes the pixels directly; an
        // image must not be altered under an active painter.
        QPainter painter(&canvas);
        PreparePicturePainter(painter, canvas);
        // The line's end at column 128 is one past the page and is cut by the clip. Dividers come
        // first, so texts and icons are painted over them.
        if (picture.HorizontalDivider())
            painter.drawLine(0, OledDividerRow, OledPageWidth, OledDividerRow);
        if (picture.VerticalDivider())
            painter.drawLine(64, 0, 64, OledPageHeight);
        const TPictureFace face(picture.Bold(), OledTextPixelSize);
        // Marks keep a blank row between them and the horizontal divider.
        const int aboveDivider = picture.HorizontalDivider() ? OledDividerRow - 1 : OledPageHeight;
        // With the divider on row 16, the upper limit 15 leaves row 15 blank and the lower start
        // 18 leaves row 17 blank.
        const int belowDivider = picture.HorizontalDivider() ? OledDividerRow + 2 : 0;
        using enum TTextPosition;
        using enum TImagePosition;
        // The centre row is drawn last and may use the full page height even with a divider. It
        // has no icons, so its side texts stay at the page edges.
        const TOledRow rows[] = {
            {{tpTopLeft, tpTopCenter, tpTopRight}, {ipTopLeft, ipNone, ipTopRight}, 0, aboveDivider},
            {{tpBottomLeft, tpBottomCenter, tpBottomRight}, {ipBottomLeft, ipNone, ipBottomRight}, belowDivider,
             OledPageHeight},
            {{tpCenterLeft, tpCenter, tpCenterRight}, {ipNone, ipNone, ipNone}, 0, OledPageHeight},
        };
        for (const TOledRow& row : rows)
            DrawOledRow(painter, face, picture, row);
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
    // QImage equality also compares the pixel format, so a bitmap stored in another format has to
    // be converted first or it would never match.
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
