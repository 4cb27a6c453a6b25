/*
 * Holds the state behind an edge-lit page: nine numbered lines, the text style and the length of
 * the stored bytes. Setters and accessors that take an index or a length throw before they change
 * anything. A reset runs from the page through its picture to each line.
 */
#include "Quorix/Oled/EdgeLitOledPicture.h"

#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QCoreApplication>

namespace Quorix {

bool TEdgeLitOledLine::HasIcon() const
{
    return !FPictureLeft.isNull() || !FPictureMiddle.isNull() || !FPictureRight.isNull();
}

bool TEdgeLitOledLine::HasText() const
{
    return !FTextLeft.isEmpty() || !FTextMiddle.isEmpty() || !FTextRight.isEmpty();
}

void TEdgeLitOledLine::FactoryDefaults()
{
    FTextLeft.clear();
    FTextMiddle.clear();
    FTextRight.clear();
    FPictureLeft = QImage();
    FPictureMiddle = QImage();
    FPictureRight = QImage();
}

TEdgeLitOledPicture::TEdgeLitOledPicture()
{
    FLines.reserve(LineCount);
    // Each line is given its index as its number, by which the drawer places it. The lines must
    // exist before FactoryDefaults walks them.
    for (int i = 0; i < LineCount; ++i)
        FLines.push_back(std::make_unique<TEdgeLitOledLine>(i));
    FactoryDefaults();
}

TEdgeLitOledLine& TEdgeLitOledPicture::Lines(int index)
{
    // The range check lives in the const overload alone; casting const away is allowed because
    // this object is not const here.
    return const_cast<TEdgeLitOledLine&>(std::as_const(*this).Lines(index));
}

const TEdgeLitOledLine& TEdgeLitOledPicture::Lines(int index) const
{
    if (index < 0 || index >= LineCount)
        throw Exception(Format(Tr("Quorix.Oled", "List index out of bounds (%d)"),
                               {index}));
    return *FLines[index];
}

void TEdgeLitOledPicture::SetEncodedLength(int32_t value)
{
    // Both ends are valid: 0 means no stored bytes, OledRawSize a full array.
    if (value < 0 || value > OledRawSize)
        throw Exception(Format(Tr("Quorix.Oled", "Invalid picture data length %d, must be 0 to %d"),
                               {value, OledRawSize}));
    FEncodedLength = value;
}

void TEdgeLitOledPicture::FactoryDefaults()
{
    FSize = OledFontSize;
    FBold = false;
    FModuleRead = false;
    for (const auto& line : FLines)
        line->FactoryDefaults();
}

void TEdgeLitOledPage::FactoryDefaults()
{
    FShowMemo = false;
    constexpr uint8_t last = 31;
    for (TColorEdgeOption* option : {&FContinuousFeedbackParams, &FSlowFeedbackParams, &FFastFeedbackParams})
        *option = {last, last, last, last};
    FPicture.FactoryDefaults();
}

} // namespace Quorix
