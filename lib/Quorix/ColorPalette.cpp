/*
 * Holds the factory colours for lists of 32 and 16 palette entries and applies them under a
 * per-entry edit lock. Building a list sets the locks first and then loads the factory table that
 * matches the list's size. That load goes through SetInitial, which lifts the lock for the length
 * of the call, so fixed entries receive their colours too. Later changes go through the setters,
 * which do nothing on a locked entry.
 */
#include "Quorix/ColorPalette.h"

#include "Quorix/Exception.h"

#include <algorithm>
#include <span>

namespace Quorix {

namespace {

struct TFactoryColor
{
    const char* Name;
    uint8_t Saturation, Red, Green, Blue, White;
};

// The position in the table is the palette index, so reordering rows would change which colour an
// index selects. Rows 0 and 31 land on the entries that the constructor locks.
constexpr TFactoryColor Palette32[] = {
    {"Off", 0, 0, 0, 0, 0},
    {"Warm white 100%", 127, 255, 255, 255, 0},
    {"Warm white", 32, 255, 255, 255, 0},
    {"Warm white 10%", 13, 255, 255, 255, 0},
    {"Warm white 1%", 1, 255, 255, 255, 0},
    {"Green", 32, 0, 255, 0, 0},
    {"Green-blue 1", 32, 0, 255, 10, 0},
    {"Green-blue 2", 32, 0, 255, 20, 0},
    {"Green-blue 3", 32, 0, 255, 30, 0},
    {"Green-blue 4", 32, 0, 255, 40, 0},
    {"Green-blue 5", 32, 0, 255, 50, 0},
    {"Blue-green 1", 32, 0, 203, 75, 0},
    {"Blue-green 2", 32, 0, 153, 100, 0},
    {"Blue-green 3", 32, 0, 101, 150, 0},
    {"Blue-green 4", 32, 0, 51, 200, 0},
    {"Blue", 32, 0, 0, 255, 0},
    {"Violet 1", 32, 51, 0, 255, 0},
    {"Violet 2", 32, 102, 0, 255, 0},
    {"Violet 3", 32, 152, 0, 255, 0},
    {"Purple 1", 32, 203, 0, 255, 0},
    {"Purple 2", 32, 255, 0, 255, 0},
    {"Purple 3", 32, 255, 0, 203, 0},
    {"Pink 1", 32, 255, 0, 100, 0},
    {"Pink 2", 32, 255, 0, 25, 0},
    {"Pink 3", 32, 255, 0, 13, 0},
    {"Red", 32, 255, 0, 0, 0},
    {"Orange 1", 32, 255, 13, 0, 0},
    {"Orange 2", 32, 255, 25, 0, 0},
    {"Yellow 1", 32, 255, 50, 0, 0},
    {"Yellow 2", 32, 255, 76, 0, 0},
    {"Yellow 3", 32, 255, 109, 0, 0},
    {"Ambient", 0, 0, 0, 0, 0},
};

// Saturations of 128 and more are refused by the setter: those entries keep 0.
constexpr TFactoryColor Palette16[] = {
    {"Red", 63, 254, 0, 0, 0},
    {"Red-orange", 127, 254, 40, 0, 0},
    {"Orange-Red", 191, 254, 85, 0, 0},
    {"Orange", 255, 254, 170, 0, 0},
    {"Yellow", 191, 254, 254, 0, 0},
    {"Yellow-green", 127, 170, 254, 0, 0},
    {"Green", 63, 85, 254, 0, 0},
    {"Green-teal", 0, 0, 254, 85, 0},
    {"Teal", 0, 0, 254, 170, 0},
    {"Cyan", 0, 0, 170, 254, 0},
    {"Blue-cyan", 0, 0, 85, 254, 0},
    {"Blue", 0, 0, 0, 254, 0},
    {"Indigo", 0, 85, 0, 254, 85},
    {"Violet", 0, 170, 0, 254, 170},
    {"Warm white 100%", 0, 254, 254, 254, 254},
    {"Off", 0, 0, 0, 0, 0},
};

} // namespace

void TColorPalette::SetSaturation(uint8_t value)
{
    // A locked entry and an out-of-range value are both ignored silently; a caller that must know
    // reads the value back.
    if (FCanEdit && value < 128)
        FSaturation = value;
}

void TColorPalette::SetInitial(const QString& name, uint8_t saturation, uint8_t red, uint8_t green, uint8_t blue, uint8_t white)
{
    // The lock is remembered and put back at the end, because the setters below would otherwise
    // skip a fixed entry.
    const bool canEdit = FCanEdit;
    FCanEdit = true;
    SetName(name);
    SetRed(red);
    SetGreen(green);
    SetBlue(blue);
    SetWhite(white);
    // Lifting the lock does not lift the range check: 127 is stored, while 191 leaves the field as
    // it was.
    SetSaturation(saturation);
    FRemark.clear();
    FCanEdit = canEdit;
}

uint32_t TColorPalette::GetColor() const
{
    // Each byte is widened before its shift. Red 255, green 13 and blue 0 give 0x000DFF; white and
    // saturation are not part of the result.
    return uint32_t(FRed) | uint32_t(FGreen) << 8 | uint32_t(FBlue) << 16;
}

TColorPalettes::TColorPalettes(int number)
    : FItems(std::size_t(std::max(number, 0)))
{
    // With 16 entries all are editable; with any other size, indexes 0 and 31 are locked.
    for (int i = 0; i < Count(); ++i)
        FItems[std::size_t(i)].SetCanEdit(number == 16 || (i != 0 && i != 31));
    FactoryDefaults();
}

void TColorPalettes::FactoryDefaults()
{
    // The span stays empty for any other size, so the loop below does not run.
    std::span<const TFactoryColor> table;
    if (Count() == 32)
        table = Palette32;
    else if (Count() == 16)
        table = Palette16;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const TFactoryColor& c = table[i];
        FItems[i].SetInitial(QString::fromLatin1(c.Name), c.Saturation, c.Red, c.Green, c.Blue, c.White);
    }
}

TColorPalette& TColorPalettes::Item(int index)
{
    if (index < 0 || index >= Count())
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
    return FItems[std::size_t(index)];
}

const TColorPalette& TColorPalettes::Item(int index) const
{
    // The cast only reuses the bounds check; the other overload changes nothing, and the result is
    // const again for the caller.
    return const_cast<TColorPalettes*>(this)->Item(index);
}

} // namespace Quorix
