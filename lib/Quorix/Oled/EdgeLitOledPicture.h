#pragma once

#include "Quorix/ColorPalette.h"
#include "Quorix/RLEncoder.h"

#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Quorix {

// Face of the page texts. The main window changes it to "Arial" at start-up when no installed
// font is called "Ubuntu".
inline QString OledFontName = QStringLiteral("Ubuntu");
// Text size in points of a new page.
inline constexpr int OledFontSize = 11;

// One of the nine lines of an edge-lit page: a left, middle and right text and picture. A null
// image means no picture.
class TEdgeLitOledLine
{
public:
    explicit TEdgeLitOledLine(int32_t lineNumber) : FLineNumber(lineNumber) {}

    int32_t LineNumber() const { return FLineNumber; }

    const QString& TextLeft() const { return FTextLeft; }
    void SetTextLeft(const QString& value) { FTextLeft = value; }
    const QString& TextMiddle() const { return FTextMiddle; }
    void SetTextMiddle(const QString& value) { FTextMiddle = value; }
    const QString& TextRight() const { return FTextRight; }
    void SetTextRight(const QString& value) { FTextRight = value; }

    const QImage& PictureLeft() const { return FPictureLeft; }
    void SetPictureLeft(QImage value) { FPictureLeft = std::move(value); }
    const QImage& PictureMiddle() const { return FPictureMiddle; }
    void SetPictureMiddle(QImage value) { FPictureMiddle = std::move(value); }
    const QImage& PictureRight() const { return FPictureRight; }
    void SetPictureRight(QImage value) { FPictureRight = std::move(value); }

    bool HasIcon() const;
    bool HasText() const;
    bool IsEmpty() const { return !HasIcon() && !HasText(); }

    void FactoryDefaults();

private:
    QString FTextLeft;
    QString FTextMiddle;
    QString FTextRight;
    int32_t FLineNumber;
    QImage FPictureLeft;
    QImage FPictureMiddle;
    QImage FPictureRight;
};

// The picture of one edge-lit page: its nine lines, the bitmap as last drawn, loaded or decoded,
// and the stored bytes of that bitmap.
class TEdgeLitOledPicture
{
public:
    static constexpr int LineCount = 9;

    TEdgeLitOledPicture();

    const QImage& Bitmap() const { return FBitmap; }
    QImage& Bitmap() { return FBitmap; }

    // Lines 0 to 8, from the top. Raises Exception for another index.
    TEdgeLitOledLine& Lines(int index);
    const TEdgeLitOledLine& Lines(int index) const;

    int32_t Size() const { return FSize; }
    void SetSize(int32_t value) { FSize = value; }
    bool Bold() const { return FBold; }
    void SetBold(bool value) { FBold = value; }

    // Number of valid stored bytes, 0 to 2048; raises Exception for another value.
    int32_t EncodedLength() const { return FEncodedLength; }
    void SetEncodedLength(int32_t value);
    std::array<uint8_t, OledRawSize>& EncodedBytes() { return FEncodedBytes; }
    const std::array<uint8_t, OledRawSize>& EncodedBytes() const { return FEncodedBytes; }

    // The stored bytes came verified from the module.
    bool ModuleRead() const { return FModuleRead; }
    void SetModuleRead(bool value) { FModuleRead = value; }

    // Resets size, style, the module flag and the lines; the bitmap and stored bytes stay.
    void FactoryDefaults();

private:
    QImage FBitmap;
    std::vector<std::unique_ptr<TEdgeLitOledLine>> FLines;
    int32_t FSize = OledFontSize;
    bool FBold = false;
    int32_t FEncodedLength = 0;
    std::array<uint8_t, OledRawSize> FEncodedBytes{};
    bool FModuleRead = false;
};

// One display page of an edge-lit OLED panel: its picture, whether the panel shows it and its
// memo, and the edge colours of the feedback of its buttons.
class TEdgeLitOledPage
{
public:
    TEdgeLitOledPicture& Picture() { return FPicture; }
    const TEdgeLitOledPicture& Picture() const { return FPicture; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool value) { FVisible = value; }
    bool ShowMemo() const { return FShowMemo; }
    void SetShowMemo(bool value) { FShowMemo = value; }
    TColorEdgeOption& ContinuousFeedbackParams() { return FContinuousFeedbackParams; }
    TColorEdgeOption& SlowFeedbackParams() { return FSlowFeedbackParams; }
    TColorEdgeOption& FastFeedbackParams() { return FFastFeedbackParams; }

    // No memo, every edge of the three colours palette entry 31, the picture's factory defaults;
    // whether the page is shown stays.
    void FactoryDefaults();

private:
    TEdgeLitOledPicture FPicture;
    bool FVisible = false;
    bool FShowMemo = false;
    TColorEdgeOption FContinuousFeedbackParams;
    TColorEdgeOption FSlowFeedbackParams;
    TColorEdgeOption FFastFeedbackParams;
};

using TEdgeLitOledPages = std::vector<std::unique_ptr<TEdgeLitOledPage>>;

} // namespace Quorix
