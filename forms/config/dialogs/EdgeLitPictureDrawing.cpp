/*
 * Renders an edge-lit page picture to pixels, tells whether a stored bitmap equals that rendering,
 * and copies pictures from one object to another. DrawEdgeLitPicture paints on a 32-bit canvas,
 * thresholds it and reduces it to one bit per pixel; CanRedrawEdgeLitPicture compares this with
 * the picture's own bitmap. StoreEdgeLitPicture takes bytes that the caller has already encoded
 * and does not compare them with the source's bitmap, so the two have to belong together.
 */
#include "forms/config/dialogs/EdgeLitPictureDrawing.h"

#include "forms/config/dialogs/OledPictureDrawing.h"
#include "forms/config/dialogs/PictureFace.h"

#include "Quorix/Format.h"
#include "Quorix/Oled/EdgeLitOledDrawer.h"
#include "Quorix/RLEncoder.h"
#include "Quorix/Rounding.h"
#include "Quorix/Translate.h"

#include <QPainter>
#include <QStringList>

#include <algorithm>

namespace Quorix {

namespace {

constexpr int EdgeLitPixelsPerInch = 92;

// The canvas must have 32 bits per pixel, since its lines are read as QRgb. Only full white
// becomes 1: 0xFFFFFF does, 0xFFFFFE stays 0, and the alpha byte is masked out.
QImage ToOneBit(const QImage& canvas)
{
    QImage bitmap(canvas.size(), QImage::Format_Mono);
    bitmap.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    bitmap.fill(0);
    for (int y = 0; y < canvas.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        for (int x = 0; x < canvas.width(); ++x)
            if ((line[x] & RGB_MASK) == RGB_MASK)
                bitmap.setPixel(x, y, 1);
    }
    return bitmap;
}

} // namespace

QImage DrawEdgeLitPicture(const TEdgeLitOledPicture& picture)
{
    QImage canvas = CreatePictureCanvas(OledPictureSize, OledPictureSize);
    {
        QPainter painter(&canvas);
        PreparePicturePainter(painter, canvas);
        // A size outside 1 to 72 is drawn at the nearest bound, so 0 draws as 1; the picture keeps
        // its own number.
        const int size = std::clamp(picture.Size(), EdgeLitMinFontSize, EdgeLitMaxFontSize);
        // A point is 1/72 inch: size 12 gives 12 * 92 / 72 = 15.33, so 15 pixels.
        const TPictureFace face(picture.Bold(), int(Round(size * EdgeLitPixelsPerInch / 72.0)));
        const TEdgeLitTextFace textFace{
            face.Height(), [&](const QString& text) { return face.TextWidth(text); },
            [&](QPainter& p, const std::vector<TEdgeLitText>& texts) {
                // Texts whose lines start on one row move together, keeping one baseline.
                for (const TEdgeLitText& text : texts) {
                    QStringList row;
                    for (const TEdgeLitText& other : texts)
                        if (other.TopLeft.y() == text.TopLeft.y())
                            row << other.Text;
                    const int move = face.RowMove(row, text.TopLeft.y(), 0, OledPictureSize, OledPictureSize);
                    face.DrawText(p, text.TopLeft + QPoint(0, move), text.Text);
                }
            }};
        for (int i = 0; i < TEdgeLitOledPicture::LineCount; ++i)
            DrawEdgeLitLine(painter, picture.Lines(i), textFace);
    }
    // The block above has ended the painter, so the drawing is complete before the canvas is
    // changed directly.
    ThresholdToWhite(canvas);
    return ToOneBit(canvas);
}

bool CanRedrawEdgeLitPicture(const TEdgeLitOledPicture& picture)
{
    // A null bitmap has width 0 and ends here, before anything is drawn or encoded.
    const QImage& bitmap = picture.Bitmap();
    if (bitmap.width() != OledPictureSize || bitmap.height() != OledPictureSize)
        return false;
    return TRLEncoder(bitmap).PictureData() == TRLEncoder(DrawEdgeLitPicture(picture)).PictureData();
}

// The bitmap is not copied: the target keeps its old one until it is redrawn or replaced.
void CopyEdgeLitLines(const TEdgeLitOledPicture& from, TEdgeLitOledPicture& to)
{
    to.SetSize(from.Size());
    to.SetBold(from.Bold());
    for (int i = 0; i < TEdgeLitOledPicture::LineCount; ++i)
        to.Lines(i) = from.Lines(i);
}

QString StoreEdgeLitPicture(const TEdgeLitOledPicture& source, std::span<const uint8_t> encoded,
                            TEdgeLitOledPicture& target)
{
    // Tested before the first write, so that a refusal leaves the target whole. Bytes that fill
    // the place exactly still fit.
    if (encoded.size() > target.EncodedBytes().size())
        return Format(Tr("EdgeLitPictureDrawing",
                         "The picture needs %d bytes, more than the %d bytes the module keeps for it. "
                         "Use fewer or simpler texts and images."),
                      {encoded.size(), target.EncodedBytes().size()});
    CopyEdgeLitLines(source, target);
    target.Bitmap() = source.Bitmap().copy();
    // Bytes beyond the new data are not cleared here; the length set next marks where the data
    // ends.
    std::copy(encoded.begin(), encoded.end(), target.EncodedBytes().begin());
    target.SetEncodedLength(int32_t(encoded.size()));
    return {};
}

} // namespace Quorix
