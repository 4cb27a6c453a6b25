#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace Quorix {

// One named colour of a module's palette list. Only the remark can be changed on an entry that
// may not be edited.
class TColorPalette
{
public:
    // The characters of a name that a module's palette record holds.
    static constexpr int NameSize = 16;

    const QString& Name() const { return FName; }
    void SetName(const QString& value) { Edit(FName, value); }
    uint8_t Red() const { return FRed; }
    void SetRed(uint8_t value) { Edit(FRed, value); }
    uint8_t Green() const { return FGreen; }
    void SetGreen(uint8_t value) { Edit(FGreen, value); }
    uint8_t Blue() const { return FBlue; }
    void SetBlue(uint8_t value) { Edit(FBlue, value); }
    uint8_t White() const { return FWhite; }
    void SetWhite(uint8_t value) { Edit(FWhite, value); }
    // 0 to 127; a value of 128 or more is ignored.
    uint8_t Saturation() const { return FSaturation; }
    void SetSaturation(uint8_t value);
    bool CanEdit() const { return FCanEdit; }
    void SetCanEdit(bool value) { FCanEdit = value; }
    const QString& Remark() const { return FRemark; }
    void SetRemark(const QString& value) { FRemark = value; }

    // Sets every value as if the entry could be edited and empties the remark.
    void SetInitial(const QString& name, uint8_t saturation, uint8_t red, uint8_t green, uint8_t blue, uint8_t white);
    // Red in bits 0-7, green in bits 8-15, blue in bits 16-23.
    uint32_t GetColor() const;

private:
    template <typename T>
    void Edit(T& field, const T& value)
    {
        if (FCanEdit)
            field = value;
    }

    QString FName;
    uint8_t FRed = 0;
    uint8_t FGreen = 0;
    uint8_t FBlue = 0;
    uint8_t FWhite = 0;
    uint8_t FSaturation = 0;
    bool FCanEdit = false;
    QString FRemark;
};

// A module's palette list: 32 entries (edge-lit and generation-20 glass panels, the first and
// last fixed) or 16 (LED controller, all editable).
class TColorPalettes
{
public:
    explicit TColorPalettes(int number);

    // The factory colours for a list of 32 or 16 entries; a list of another size is left as it is.
    void FactoryDefaults();

    int Count() const { return int(FItems.size()); }
    // Raises Exception for an index out of range.
    TColorPalette& Item(int index);
    const TColorPalette& Item(int index) const;

private:
    std::vector<TColorPalette> FItems;
};

// The palette entry (0 to 31) that lights each edge of a panel.
struct TColorEdgeOption
{
    uint8_t TopEdgePaletteIndex = 0;
    uint8_t RightEdgePaletteIndex = 0;
    uint8_t BottomEdgePaletteIndex = 0;
    uint8_t LeftEdgePaletteIndex = 0;

    void Reset() { *this = TColorEdgeOption(); }
};

// Modules with a list of named colours.
class IColorPalettes
{
public:
    virtual ~IColorPalettes() = default;
    // The module's own list.
    virtual TColorPalettes& GetColorPalettes() = 0;
};

} // namespace Quorix
