#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace Quorix {

// A page picture of the OLED glass panels: 128 x 32 pixels, stored as 512 bytes in 4 bands of
// 8 rows, one byte per column, bit k = row 8 band + k.
constexpr int OledPageWidth = 128;
constexpr int OledPageHeight = 32;
constexpr int OledPageBytes = OledPageWidth * OledPageHeight / 8;

// Where the picture editor places its texts and icons.
enum class TTextPosition : uint8_t {
    tpCenterLeft, tpCenter, tpCenterRight, tpBottomLeft, tpBottomCenter, tpBottomRight, tpTopLeft, tpTopCenter,
    tpTopRight,
};
constexpr int TextPositionCount = 9;
enum class TImagePosition : uint8_t { ipNone, ipTopLeft, ipTopRight, ipBottomLeft, ipBottomRight };
constexpr int ImagePositionCount = 5;

// The icon text form of the project file is at most this many bytes, and an icon at most this
// many pixels wide and high.
constexpr int OledIconMaxBytes = 1 << 20;
constexpr int OledIconMaxSide = 1024;

// A picture as its BMP file image, two upper-case hexadecimal digits per byte; empty for a null
// image. Project files keep the panels' icons in this form.
QString BitmapToHexText(const QImage& image);
// The inverse: an empty text gives a null image; a pair that is no hexadecimal number gives the
// byte 2 and an odd last character is read alone. A text beyond OledIconMaxBytes, or one that
// holds no bitmap of at most OledIconMaxSide pixels a side, gives nothing.
std::optional<QImage> HexTextToBitmap(const QString& hexText);

class TOledPicture
{
public:
    TOledPicture();

    // An RGB32 image; null until something is loaded or drawn.
    const QImage& Bitmap() const { return FBitmap; }
    QImage& Bitmap() { return FBitmap; }

    QColor ForeColor() const { return FForeColor; }
    void SetForeColor(const QColor& value) { FForeColor = value; }
    QColor BackColor() const { return FBackColor; }
    void SetBackColor(const QColor& value) { FBackColor = value; }
    bool Bold() const { return FBold; }
    void SetBold(bool value) { FBold = value; }
    bool HorizontalDivider() const { return FHorizontalDivider; }
    void SetHorizontalDivider(bool value) { FHorizontalDivider = value; }
    bool VerticalDivider() const { return FVerticalDivider; }
    void SetVerticalDivider(bool value) { FVerticalDivider = value; }
    // The page's bytes were last confirmed by the module.
    bool ModuleRead() const { return FModuleRead; }
    void SetModuleRead(bool value) { FModuleRead = value; }

    const QImage& GetLcdIcon(TImagePosition idx) const { return FLcdIcons[std::size_t(idx)]; }
    void SetLcdIcon(TImagePosition idx, QImage bmp) { FLcdIcons[std::size_t(idx)] = std::move(bmp); }
    const QString& GetText(TTextPosition idx) const { return FTexts[std::size_t(idx)]; }
    void SetText(TTextPosition idx, const QString& text) { FTexts[std::size_t(idx)] = text; }

    // Paints the 128 x 32 bitmap from the 512 page bytes; raises Exception for a shorter buffer.
    void Load(std::span<const uint8_t> buffer);
    // Writes the 512 page bytes; a pixel is lit exactly when it has the colour ForeColor (a
    // bitmap of another size counts its missing pixels as dark). Raises Exception for a shorter buffer.
    void Save(std::span<uint8_t> buffer) const;

    // The icon as a BMP file, two upper-case hexadecimal digits per byte; empty for no icon.
    QString LcdIconToString(TImagePosition imagePos) const;
    // The inverse (HexTextToBitmap). An empty text changes nothing; a damaged text leaves the icon
    // empty and returns false.
    bool StringToLcdIcon(const QString& hexString, TImagePosition imagePos);

    // Empties the texts and icons and clears the four flags; pixels and colours stay.
    void FactoryDefaults();

private:
    QImage FBitmap;
    QColor FForeColor = QColor(255, 255, 255);
    QColor FBackColor = QColor(0, 0, 0);
    std::array<QString, TextPositionCount> FTexts;
    bool FBold = false;
    std::array<QImage, ImagePositionCount> FLcdIcons;
    bool FHorizontalDivider = false;
    bool FVerticalDivider = false;
    bool FModuleRead = false;
};

// One display page of an OLED glass panel.
class TOledPage
{
public:
    TOledPicture& Picture() { return FPicture; }
    const TOledPicture& Picture() const { return FPicture; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool value) { FVisible = value; }
    bool ShowMemo() const { return FShowMemo; }
    void SetShowMemo(bool value) { FShowMemo = value; }

    // The picture's defaults and no memo; Visible is the model's.
    void FactoryDefaults();

private:
    TOledPicture FPicture;
    bool FVisible = false;
    bool FShowMemo = false;
};

} // namespace Quorix
