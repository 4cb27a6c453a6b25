/*
 * Converts OLED page pictures between pixels and page bytes, and icons between images and the
 * hexadecimal text of project files. Load and Save share one band layout and the fore colour,
 * which decides whether a pixel is lit. Icon texts pass through HexTextToBitmap, which limits
 * their length, decodes the digits and checks the BMP headers before the image reader sees the
 * bytes. Wrong page buffers raise an exception, while a bad icon text is reported by the return
 * value.
 */
#include "Quorix/Oled/OledPicture.h"

#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/Oled/BmpLayout.h"
#include "Quorix/Translate.h"

#include <QBuffer>
#include <QImageReader>

namespace Quorix {

namespace {

void CheckOledPageBuffer(std::size_t size)
{
    // A longer buffer is accepted; Load and Save touch only its first 512 bytes.
    if (size < std::size_t(OledPageBytes))
        throw Exception(Format(Tr("Quorix.Oled", "A page picture needs %d bytes, the buffer holds %d"),
                               {OledPageBytes, int(size)}));
}

int OledHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    // HexTextToBitmap turns this into the byte 2 instead of stopping.
    return -1;
}

} // namespace

TOledPicture::TOledPicture() = default;

void TOledPicture::Load(std::span<const uint8_t> buffer)
{
    CheckOledPageBuffer(buffer.size());
    FBitmap = QImage(OledPageWidth, OledPageHeight, QImage::Format_RGB32);
    const QRgb fore = FForeColor.rgb();
    const QRgb back = FBackColor.rgb();
    for (int y = 0; y < OledPageHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(FBitmap.scanLine(y));
        // Row 13 lies in band 1, which starts at byte 128, and has bit 5; its pixel in column 3 is
        // therefore bit 5 of byte 131.
        const uint8_t* band = buffer.data() + OledPageWidth * (y / 8);
        const int bit = 1 << (y % 8);
        for (int x = 0; x < OledPageWidth; ++x)
            line[x] = band[x] & bit ? fore : back;
    }
}

void TOledPicture::Save(std::span<uint8_t> buffer) const
{
    CheckOledPageBuffer(buffer.size());
    // The loop below only sets bits, so the bytes are cleared first. Pixels beyond a smaller
    // bitmap stay dark, and a null bitmap gives 512 zero bytes.
    std::fill_n(buffer.begin(), OledPageBytes, uint8_t(0));
    const QImage image = FBitmap.format() == QImage::Format_RGB32 ? FBitmap
                                                                   : FBitmap.convertToFormat(QImage::Format_RGB32);
    // The top byte of an RGB32 pixel is no colour, so it is masked off on both sides. If both
    // colours are equal, a loaded picture is saved with each pixel lit.
    const QRgb fore = FForeColor.rgb() & RGB_MASK;
    const int width = std::min(image.width(), OledPageWidth);
    const int height = std::min(image.height(), OledPageHeight);
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uint8_t* band = buffer.data() + OledPageWidth * (y / 8);
        const uint8_t bit = uint8_t(1 << (y % 8));
        for (int x = 0; x < width; ++x)
            if ((line[x] & RGB_MASK) == fore)
                band[x] |= bit;
    }
}

QString BitmapToHexText(const QImage& image)
{
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer stream(&bytes);
    stream.open(QIODevice::WriteOnly);
    image.save(&stream, "BMP");
    return QString::fromLatin1(bytes.toHex().toUpper());
}

std::optional<QImage> HexTextToBitmap(const QString& hexText)
{
    // A null image is a success here and differs from std::nullopt, which means the text was
    // refused.
    if (hexText.isEmpty())
        return QImage();
    // Two characters make a byte, so the limit is 2097152 characters, checked before any memory is
    // reserved.
    if (hexText.size() > 2 * qsizetype(OledIconMaxBytes))
        return std::nullopt;

    QByteArray bytes;
    bytes.reserve((hexText.size() + 1) / 2);
    // "4D" gives 77, "1G" gives 2, and a lone last "A" gives 10.
    for (qsizetype i = 0; i < hexText.size(); i += 2) {
        const int high = OledHexDigit(hexText[i]);
        if (i + 1 == hexText.size()) {
            bytes.append(char(high < 0 ? 2 : high));
            break;
        }
        const int low = OledHexDigit(hexText[i + 1]);
        bytes.append(char(high < 0 || low < 0 ? 2 : high * 16 + low));
    }

    // The sides are read from the headers, so an image over the limit is refused without decoding
    // its pixels.
    const std::optional<TBmpLayout> layout = CheckBmpLayout(bytes);
    if (!layout || layout->Width > OledIconMaxSide || layout->Height > OledIconMaxSide)
        return std::nullopt;
    QImage loaded;
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    QImageReader reader(&stream, "BMP");
    if (!reader.read(&loaded))
        return std::nullopt;
    return loaded;
}

QString TOledPicture::LcdIconToString(TImagePosition imagePos) const
{
    return BitmapToHexText(GetLcdIcon(imagePos));
}

bool TOledPicture::StringToLcdIcon(const QString& hexString, TImagePosition imagePos)
{
    // Without this return the null image that HexTextToBitmap makes of an empty text would wipe
    // the present icon.
    if (hexString.isEmpty())
        return true;
    std::optional<QImage> icon = HexTextToBitmap(hexString);
    FLcdIcons[std::size_t(imagePos)] = icon ? std::move(*icon) : QImage();
    return icon.has_value();
}

void TOledPicture::FactoryDefaults()
{
    for (QString& text : FTexts)
        text.clear();
    for (QImage& icon : FLcdIcons)
        icon = QImage();
    FBold = false;
    FHorizontalDivider = false;
    FVerticalDivider = false;
    FModuleRead = false;
}

void TOledPage::FactoryDefaults()
{
    FPicture.FactoryDefaults();
    FShowMemo = false;
}

} // namespace Quorix
