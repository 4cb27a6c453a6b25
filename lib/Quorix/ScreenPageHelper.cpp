/*
 * Maps screen pages to a panel's byte codes and back, and names the pages. GetScreenPageVariant
 * turns module type and build into a table index, and Table, behind both GetPages and GetBytes,
 * returns the table at that index. FindCode and FindPage report a miss as an empty optional; Code
 * and Page build on them and raise Exception instead. MakeTables and GetPageName both rely on the
 * numeric order of TScreenPage, so renumbering it changes codes and names.
 */
#include "Quorix/ScreenPageHelper.h"

#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QCoreApplication>

namespace Quorix {

namespace {

constexpr uint16_t FirstBuildWithAllPages = 0x2310;

TScreenPage PageAt(int ordinal)
{
    return TScreenPage(ordinal);
}

// Table 0 has no button pages and four counters; table 1 adds the button pages; table 2 has
// eight counters and its codes follow the page order.
std::array<TScreenPageTable, 3> MakeTables()
{
    std::array<TScreenPageTable, 3> tables;
    for (int variant = 0; variant < 2; ++variant) {
        TScreenPageTable& t = tables[std::size_t(variant)];
        if (variant == 1)
            for (int p = int(TScreenPage::spButtonPage1); p <= int(TScreenPage::spButtonPage8); ++p)
                t.Add(PageAt(p), uint8_t(p));
        for (int p = int(TScreenPage::spEnergy1); p <= int(TScreenPage::spEnergy4); ++p)
            t.Add(PageAt(p), uint8_t(p));
        // The codes close the gap of the four absent counters: spLocalTemp goes from 16 to 12 and
        // spAnalogSensor4 from 32 to 28, right below the clock's 29.
        for (int p = int(TScreenPage::spLocalTemp); p <= int(TScreenPage::spAnalogSensor4); ++p)
            t.Add(PageAt(p), uint8_t(p - 4));
        t.Add(TScreenPage::spClock, 29);
        t.Add(TScreenPage::spCurrentPage, 31);
    }
    for (int p = 0; p <= int(TScreenPage::spClock); ++p)
        tables[2].Add(PageAt(p), uint8_t(p));
    // Outside the loop because it breaks the pattern: its ordinal is 34, its code 0x7F.
    tables[2].Add(TScreenPage::spCurrentPage, 0x7F);
    return tables;
}

const TScreenPageTable& Table(TModuleType typeId, uint16_t build)
{
    static const std::array<TScreenPageTable, 3> tables = MakeTables();
    // An unsupported module type raises in GetScreenPageVariant, before there is an index to use.
    return tables[std::size_t(TScreenPageHelper::GetScreenPageVariant(typeId, build))];
}

} // namespace

std::optional<uint8_t> TScreenPageTable::FindCode(TScreenPage page) const
{
    const auto i = std::size_t(page);
    // The size test comes first: a TScreenPage cast from a byte can hold up to 255, while FCodes
    // has 35 entries.
    if (i >= FCodes.size() || FCodes[i] == None)
        return std::nullopt;
    return uint8_t(FCodes[i]);
}

std::optional<TScreenPage> TScreenPageTable::FindPage(uint8_t code) const
{
    // Needs no range test, since 256 entries cover every uint8_t.
    if (FPages[code] == None)
        return std::nullopt;
    return TScreenPage(FPages[code]);
}

uint8_t TScreenPageTable::Code(TScreenPage page) const
{
    if (const auto code = FindCode(page))
        return *code;
    throw Exception(Format(Tr("Quorix.ScreenPageHelper", "This module has no code for screen page %d."), {int(page)}));
}

TScreenPage TScreenPageTable::Page(uint8_t code) const
{
    if (const auto page = FindPage(code))
        return *page;
    throw Exception(Format(Tr("Quorix.ScreenPageHelper", "Screen page code %d is unknown to this module."), {int(code)}));
}

// Fills both directions together so that they agree. A page or code may be added only once per
// table: a repeat would leave a stale entry in the opposite array and still raise FCount.
void TScreenPageTable::Add(TScreenPage page, uint8_t code)
{
    FCodes[std::size_t(page)] = code;
    FPages[code] = int16_t(page);
    ++FCount;
}

int TScreenPageHelper::GetScreenPageVariant(TModuleType typeId, uint16_t build)
{
    switch (typeId) {
    case TModuleType::KMQ33:
    case TModuleType::KMQ37:
    case TModuleType::KMQ38:
    case TModuleType::KMQ38_2:
        return 0;
    case TModuleType::KMQ51:
        // The one type whose table depends on the build: 0x230F gives table 1, 0x2310 gives table
        // 2.
        return build < FirstBuildWithAllPages ? 1 : 2;
    case TModuleType::KMQ51_20:
    case TModuleType::KMQ33_20:
        return 2;
    default:
        throw Exception(Tr("Quorix.ScreenPageHelper", "Module does not support screen pages."));
    }
}

const TScreenPageTable& TScreenPageHelper::GetPages(TModuleType typeId, uint16_t build)
{
    return Table(typeId, build);
}

const TScreenPageTable& TScreenPageHelper::GetBytes(TModuleType typeId, uint16_t build)
{
    return Table(typeId, build);
}

QString TScreenPageHelper::GetPageName(TScreenPage page)
{
    const int p = int(page);
    const auto numbered = [](const char* text, int number) {
        return Format(Tr("Quorix.ScreenPageHelper", text), {number});
    };
    // The tests run in ascending order, so an upper bound is enough to mark a range: ordinal 17
    // fails the first three and becomes "Temp. sensor 1".
    if (p <= int(TScreenPage::spButtonPage8))
        return numbered(QT_TRANSLATE_NOOP("Quorix.ScreenPageHelper", "Button page %d"), p + 1);
    if (p <= int(TScreenPage::spEnergy8))
        return numbered(QT_TRANSLATE_NOOP("Quorix.ScreenPageHelper", "Pulse counter %d"), p - int(TScreenPage::spEnergy1) + 1);
    if (page == TScreenPage::spLocalTemp)
        return Tr("Quorix.ScreenPageHelper", "Local temperature sensor");
    if (p <= int(TScreenPage::spRemoteTemp12))
        return numbered(QT_TRANSLATE_NOOP("Quorix.ScreenPageHelper", "Temp. sensor %d"), p - int(TScreenPage::spRemoteTemp1) + 1);
    if (p <= int(TScreenPage::spAnalogSensor4))
        return numbered(QT_TRANSLATE_NOOP("Quorix.ScreenPageHelper", "Analog sensor %d"), p - int(TScreenPage::spAnalogSensor1) + 1);
    if (page == TScreenPage::spClock)
        return Tr("Quorix.ScreenPageHelper", "Clock");
    if (page == TScreenPage::spCurrentPage)
        return Tr("Quorix.ScreenPageHelper", "Current page");
    return QString();
}

} // namespace Quorix
