/*
 * Checks the three tables that translate between screen pages and the code bytes of different
 * modules. The module type, and for one type also its firmware build, selects a table; the table
 * then maps a page to its code and back. The same code can mean different pages in different
 * tables, so a code must be read with the table of the module it belongs to.
 */
#include "Quorix/ScreenPageHelper.h"

#include "Quorix/Exception.h"

#include <gtest/gtest.h>

using namespace Quorix;

TEST(ScreenPageHelper, TableChoiceByTypeAndBuild)
{
    const struct
    {
        TModuleType type;
        uint16_t build;
        int variant;
    } cases[] = {
        {TModuleType::KMQ33, 0, 0}, {TModuleType::KMQ37, 0xFFFF, 0}, {TModuleType::KMQ38, 1, 0},
        {TModuleType::KMQ38_2, 1, 0}, {TModuleType::KMQ51, 8975, 1}, {TModuleType::KMQ51, 8976, 2},
        {TModuleType::KMQ51_20, 0, 2}, {TModuleType::KMQ33_20, 0, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TScreenPageHelper::GetScreenPageVariant(c.type, c.build), c.variant) << int(c.type) << " " << c.build;
    try {
        TScreenPageHelper::GetPages(TModuleType::KMQ19, 0);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Module does not support screen pages.");
    }
    // GetBytes refuses an unsupported type just as GetPages does, so callers of either need to
    // handle the exception.
    EXPECT_THROW(TScreenPageHelper::GetBytes(TModuleType::UNUSED, 0), Exception);
}

TEST(ScreenPageHelper, CodesOfTheThreeTables)
{
    const TScreenPageTable& t0 = TScreenPageHelper::GetPages(TModuleType::KMQ33, 0);
    const TScreenPageTable& t1 = TScreenPageHelper::GetPages(TModuleType::KMQ51, 8975);
    const TScreenPageTable& t2 = TScreenPageHelper::GetPages(TModuleType::KMQ51, 8976);
    EXPECT_EQ(t0.Count(), 23);
    EXPECT_EQ(t1.Count(), 31);
    EXPECT_EQ(t2.Count(), 35);
    // The addresses are compared: both functions must hand out the same table object, not equal
    // copies.
    EXPECT_EQ(&TScreenPageHelper::GetBytes(TModuleType::KMQ33_20, 0), &t2);

    // Table 0 has no button pages. FindCode reports this with an empty result, whereas Code
    // raises, so use FindCode when a page may be absent.
    for (int p = 0; p < 8; ++p)
        EXPECT_FALSE(t0.FindCode(TScreenPage(p)));
    EXPECT_THROW(t0.Code(TScreenPage::spButtonPage1), Exception);
    EXPECT_EQ(t1.Code(TScreenPage::spButtonPage8), 7);
    EXPECT_FALSE(t1.FindCode(TScreenPage::spEnergy5));
    EXPECT_EQ(t1.Code(TScreenPage::spClock), 29);
    EXPECT_EQ(t2.Code(TScreenPage::spClock), 33);
    EXPECT_EQ(t2.Code(TScreenPage::spCurrentPage), 0x7F);
    EXPECT_EQ(t0.Code(TScreenPage::spCurrentPage), 31);
    EXPECT_EQ(t0.Code(TScreenPage::spRemoteTemp12), 24);
    EXPECT_EQ(t2.Code(TScreenPage::spRemoteTemp12), 28);
    EXPECT_EQ(t0.Code(TScreenPage::spAnalogSensor4), 28);

    // Code 12 is the local temperature in tables 0 and 1 but a pulse counter page in table 2,
    // where the later codes are four higher: the clock moves from 29 to 33.
    EXPECT_EQ(t0.Page(12), TScreenPage::spLocalTemp);
    EXPECT_EQ(t1.Page(12), TScreenPage::spLocalTemp);
    EXPECT_EQ(t2.Page(12), TScreenPage::spEnergy5);
    EXPECT_EQ(t2.Page(30), TScreenPage::spAnalogSensor2);
    for (const TScreenPageTable* t : {&t0, &t1, &t2}) {
        // 30 and 34 lie just behind the clock's code in tables 1 and 2 and belong to no page, so
        // they must raise.
        EXPECT_THROW(t->Page(t == &t2 ? 34 : 30), Exception);
        for (int p = 0; p < ScreenPageCount; ++p) {
            // Pages a table lacks are skipped. For the others the way back must give the same
            // page, which also rules out two pages sharing one code.
            if (const auto code = t->FindCode(TScreenPage(p))) {
                EXPECT_EQ(t->Page(*code), TScreenPage(p));
            }
        }
    }
}

TEST(ScreenPageHelper, PageNames)
{
    // The energy pages are shown to the user as pulse counters. A value past the last page gives
    // an empty name instead of an exception.
    const std::pair<TScreenPage, const char*> cases[] = {
        {TScreenPage::spButtonPage1, "Button page 1"}, {TScreenPage::spButtonPage8, "Button page 8"},
        {TScreenPage::spEnergy1, "Pulse counter 1"}, {TScreenPage::spEnergy8, "Pulse counter 8"},
        {TScreenPage::spLocalTemp, "Local temperature sensor"}, {TScreenPage::spRemoteTemp1, "Temp. sensor 1"},
        {TScreenPage::spRemoteTemp12, "Temp. sensor 12"}, {TScreenPage::spAnalogSensor4, "Analog sensor 4"},
        {TScreenPage::spClock, "Clock"}, {TScreenPage::spCurrentPage, "Current page"}, {TScreenPage(35), ""},
    };
    for (const auto& [page, name] : cases)
        EXPECT_EQ(TScreenPageHelper::GetPageName(page), name);
}
