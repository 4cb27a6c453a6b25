#pragma once

#include "Quorix/Enums.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace Quorix {

// A page that a display panel can show.
enum class TScreenPage : uint8_t {
    spButtonPage1 = 0, spButtonPage2, spButtonPage3, spButtonPage4,
    spButtonPage5, spButtonPage6, spButtonPage7, spButtonPage8,
    spEnergy1 = 8, spEnergy2, spEnergy3, spEnergy4, spEnergy5, spEnergy6, spEnergy7, spEnergy8,
    spLocalTemp = 16,
    spRemoteTemp1 = 17, spRemoteTemp2, spRemoteTemp3, spRemoteTemp4, spRemoteTemp5, spRemoteTemp6,
    spRemoteTemp7, spRemoteTemp8, spRemoteTemp9, spRemoteTemp10, spRemoteTemp11, spRemoteTemp12,
    spAnalogSensor1 = 29, spAnalogSensor2, spAnalogSensor3, spAnalogSensor4,
    spClock = 33,
    spCurrentPage = 34,
};
constexpr int ScreenPageCount = 35;

// The byte codes of the screen pages in one panel's memory, in both directions; each code
// stands for one page.
class TScreenPageTable
{
public:
    int Count() const { return FCount; }
    std::optional<uint8_t> FindCode(TScreenPage page) const;
    std::optional<TScreenPage> FindPage(uint8_t code) const;
    // Raise Exception for a page or code the table does not hold.
    uint8_t Code(TScreenPage page) const;
    TScreenPage Page(uint8_t code) const;

    void Add(TScreenPage page, uint8_t code);

private:
    static constexpr int16_t None = -1;
    std::array<int16_t, ScreenPageCount> FCodes = Filled<ScreenPageCount>();
    std::array<int16_t, 256> FPages = Filled<256>();
    int FCount = 0;

    template <std::size_t N>
    static constexpr std::array<int16_t, N> Filled()
    {
        std::array<int16_t, N> a{};
        a.fill(None);
        return a;
    }
};

// Chooses the page-code table of a panel by module type and firmware build. The three tables are
// built once and shared.
class TScreenPageHelper
{
public:
    // 0, 1 or 2; raises Exception "Module does not support screen pages." for other module types.
    static int GetScreenPageVariant(TModuleType typeId, uint16_t build);
    // Page to code, and code to page: the same shared table.
    static const TScreenPageTable& GetPages(TModuleType typeId, uint16_t build);
    static const TScreenPageTable& GetBytes(TModuleType typeId, uint16_t build);
    // The display name of a page ("Button page 1"), empty for a value that is no page.
    static QString GetPageName(TScreenPage page);
};

} // namespace Quorix
