/*
 * Checks the catalogue of program step actions: a table of 281 maps in id order, and for each kind
 * of action a list that pairs step numbers with maps from that table. The expected lists and texts
 * are built here by separate helpers and compared with what the loader holds. Other tests look up
 * single numbers, build a loader while a translator is installed, and create and free the global
 * instance.
 */
#include "Quorix/Exception.h"
#include "Quorix/ProgramStepActions/Loader.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

#include <map>
#include <set>
#include <utility>
#include <vector>

using namespace Quorix;
using enum TProgramStepActionType;

namespace {

using TEntries = std::vector<std::pair<int, int>>; // number, map id

// Both ends are included and the map id is the number plus the offset, so Run(1, 246, 6) goes from
// (1, 7) to (246, 252).
TEntries Run(int first, int last, int mapIdOffset)
{
    TEntries entries;
    for (int n = first; n <= last; ++n)
        entries.emplace_back(n, n + mapIdOffset);
    return entries;
}

// Keeps the order of the parts, which matters because the lists are compared entry by entry.
TEntries JoinEntries(std::initializer_list<TEntries> parts)
{
    TEntries all;
    for (const TEntries& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The lists as the catalogue defines them, number and map id in list order.
const std::map<TProgramStepActionType, TEntries>& ExpectedLists()
{
    // The order is part of the expectation and is not sorted by number: the input list starts with
    // 0, 250 and 251 before the durations from 1 on.
    static const std::map<TProgramStepActionType, TEntries> lists = {
        {psatInput, JoinEntries({{{0, 1}, {250, 5}, {251, 6}}, Run(1, 246, 6), {{247, 2}, {248, 3}, {249, 4}}})},
        {psatUnlockLock, {{0, 6}, {1, 5}}},
        {psatThermostat, {{252, 253}, {253, 254}, {254, 255}, {255, 256}}},
        {psatAnalogSensor, {{0, 6}, {1, 5}, {2, 257}, {3, 258}, {4, 259}, {5, 260}}},
        {psatQ42_Sensor, {{250, 5}, {251, 6}}},
        {psatQ42_PB, JoinEntries({{{0, 1}, {248, 5}, {249, 6}}, Run(1, 244, 6), {{245, 2}, {246, 3}}})},
        {psatOpenCollector, {{250, 262}, {251, 263}}},
        {psatQ52_PIR, {{250, 5}, {251, 6}}},
        {psatQ52_OpenCollector, {{250, 262}, {251, 263}}},
        {psatExtendedThermostat, {{250, 5}, {251, 6}, {252, 253}, {253, 254}, {254, 255}, {255, 256}}},
        {psatRelays, {{248, 264}, {249, 265}, {250, 262}, {251, 263}, {252, 266}, {253, 267}, {254, 268}, {255, 269}}},
        {psatBlinds, {{0, 271}, {1, 270}, {2, 5}, {3, 6}, {4, 273}, {5, 275}, {6, 272}, {7, 274}, {8, 268},
                      {9, 277}, {10, 276}, {11, 269}, {12, 278}, {13, 279}, {14, 280}, {15, 281}}},
    };
    return lists;
}

// Seconds, and minutes in the next helper, are left out when they are zero, as in "2 min.".
QString Min(int m, int s) { return s ? QString("%1 min. %2 sec.").arg(m).arg(s) : QString("%1 min.").arg(m); }
QString Hours(int h, int m) { return m ? QString("%1 hour(s) %2 min.").arg(h).arg(m) : QString("%1 hour(s)").arg(h); }

// The text of a map, from the id ranges of the map table.
QString ExpectedText(int id)
{
    static const std::map<int, QString> fixed = {
        {1, "Press (0.25s)"}, {2, "Short press without release"}, {3, "Long press without release"},
        {4, "Release"}, {5, "Lock"}, {6, "Unlock"}, {253, "Set to safe (or standby) mode"},
        {254, "Set to night (or I) mode"}, {255, "Set to day (or II) mode"}, {256, "Set to comfort (or III) mode"},
        {257, "Set to mode 1"}, {258, "Set to mode 2"}, {259, "Set to mode 3"}, {260, "Set to mode 4"},
        {261, "Set color"}, {262, "Forced off"}, {263, "Cancel forced off"}, {264, "On"}, {265, "Off"},
        {266, "Forced off"}, {267, "Cancel forced off"}, {268, "Inhibit"}, {269, "Cancel inhibit"},
        {270, "Up"}, {271, "Down"}, {272, "Forced up"}, {273, "Forced down"}, {274, "Cancel forced up"},
        {275, "Cancel forced down"}, {276, "Inhibit preset up"}, {277, "Inhibit preset down"},
        {278, "Deselect mode"}, {279, "Select mode 1"}, {280, "Select mode 2"}, {281, "Select mode 3"},
    };
    // One-second steps: id 7 is 1 second and id 65 is 59 seconds.
    if (id <= 65 && id >= 7)
        return QString("%1 sec.").arg(id - 6);
    if (id >= 66 && id <= 125)
        return Min(1, id - 66);
    // Steps of 15 seconds from 2 minutes on, four ids to a minute. Id 136 is 10 steps in: 2 + 10 /
    // 4 = 4 minutes and 10 % 4 * 15 = 30 seconds.
    if (id >= 126 && id <= 139)
        return Min(2 + (id - 126) / 4, (id - 126) % 4 * 15);
    // Half-minute steps: even ids are whole minutes, odd ids add 30 seconds. Id 140 gives 6
    // minutes and id 187 gives (187 - 129) / 2 = 29 minutes and 30 seconds.
    if (id >= 140 && id <= 187)
        return id % 2 == 0 ? Min((id - 128) / 2, 0) : Min((id - 129) / 2, 30);
    if (id >= 188 && id <= 217)
        return Min(id - 158, 0);
    // Quarter-hour steps from 1 hour on: id 233 is 15 steps in, so 15 / 4 + 1 = 4 hours and 3 * 15
    // = 45 minutes.
    if (id >= 218 && id <= 233)
        return Hours((id - 218) / 4 + 1, (id - 218) % 4 * 15);
    // Half-hour steps from 5 hours on: id 243 is 9 steps in, so 9 / 2 + 5 = 9 hours and 30
    // minutes.
    if (id >= 234 && id <= 243)
        return Hours((id - 234) / 2 + 5, (id - 234) % 2 * 30);
    if (id >= 244 && id <= 252)
        return Hours(id - 234, 0);
    // An id outside both the ranges and the table, such as 0 or 282, makes at() throw.
    return fixed.at(id);
}

class ProgramStepActionsLoaderTest : public ::testing::Test
{
protected:
    TProgramStepActionsLoader Loader;

    QString NameOf(TProgramStepActionType kind, int number) const
    {
        return Loader.Actions(kind).GetActionMapByNumber(number)->Name();
    }
};

TEST_F(ProgramStepActionsLoaderTest, HoldsEveryMapInIdOrderWithItsText)
{
    const auto& maps = Loader.ProgramStepActionMaps();
    // Must hold before the loop, which indexes the table by id - 1.
    ASSERT_EQ(maps.size(), 281u);
    for (int id = 1; id <= 281; ++id) {
        const TProgramStepActionMap& map = maps[std::size_t(id - 1)];
        EXPECT_EQ(map.Id(), id);
        EXPECT_EQ(map.Name(), ExpectedText(id)) << "map " << id;
        EXPECT_EQ(map.ShortDescription(), map.Name()) << "map " << id;
    }
    // Boundaries of the duration steps.
    const std::pair<int, const char*> samples[] = {
        {7, "1 sec."}, {65, "59 sec."}, {66, "1 min."}, {125, "1 min. 59 sec."}, {126, "2 min."},
        {136, "4 min. 30 sec."}, {139, "5 min. 15 sec."}, {140, "6 min."}, {187, "29 min. 30 sec."},
        {188, "30 min."}, {217, "59 min."}, {218, "1 hour(s)"}, {233, "4 hour(s) 45 min."},
        {234, "5 hour(s)"}, {243, "9 hour(s) 30 min."}, {244, "10 hour(s)"}, {252, "18 hour(s)"},
    };
    for (const auto& [id, text] : samples)
        EXPECT_EQ(maps[std::size_t(id - 1)].Name(), text) << "map " << id;
}

TEST_F(ProgramStepActionsLoaderTest, EveryKindHasItsListInOrder)
{
    // Collects the distinct maps over the lists, compared by address.
    std::set<const TProgramStepActionMap*> used;
    int total = 0;
    for (const auto& [kind, expected] : ExpectedLists()) {
        const TProgramStepActionList& list = Loader.Actions(kind);
        TEntries actual;
        std::set<int> numbers;
        for (const TProgramStepAction& action : list) {
            actual.emplace_back(action.Number(), action.ActionMap()->Id());
            // A lookup returns the first match, so a repeated number would hide the later action
            // without an error.
            EXPECT_TRUE(numbers.insert(action.Number()).second) << "number repeated: " << action.Number();
            // The action must point into the loader's own table and not at a copy, because maps
            // are compared by address.
            EXPECT_EQ(action.ActionMap(), &Loader.ProgramStepActionMaps()[std::size_t(action.ActionMap()->Id() - 1)]);
            EXPECT_EQ(action.MinimumBuild(), 0);
            EXPECT_EQ(action.MaximumBuild(), 0x9999);
            used.insert(action.ActionMap());
        }
        EXPECT_EQ(actual, expected) << "kind " << int(kind);
        total += list.Count();
    }
    EXPECT_EQ(ExpectedLists().size(), 12u);
    EXPECT_EQ(total, 551);
    EXPECT_EQ(Loader.Actions(psatInput).Count(), 252);
    EXPECT_EQ(Loader.Actions(psatQ42_PB).Count(), 249);
    // One map of the 281 is in no list: id 261, at index 260.
    EXPECT_EQ(used.size(), 280u);
    EXPECT_FALSE(used.count(&Loader.ProgramStepActionMaps()[260])) << "map 261 is used";
}

TEST_F(ProgramStepActionsLoaderTest, LooksUpStepNumbers)
{
    EXPECT_EQ(NameOf(psatInput, 0), "Press (0.25s)");
    EXPECT_EQ(NameOf(psatInput, 1), "1 sec.");
    EXPECT_EQ(NameOf(psatInput, 60), "1 min.");
    // Number 120 leads to map 126, the first of the 15-second steps.
    EXPECT_EQ(NameOf(psatInput, 120), "2 min.");
    EXPECT_EQ(NameOf(psatInput, 130), "4 min. 30 sec.");
    EXPECT_EQ(NameOf(psatInput, 246), "18 hour(s)");
    EXPECT_EQ(NameOf(psatInput, 249), "Release");
    EXPECT_EQ(NameOf(psatUnlockLock, 0), "Unlock");
    EXPECT_EQ(NameOf(psatAnalogSensor, 1), "Lock");
    // Relay numbers 250 and 252 show the same text but lead to different maps, 262 and 266, so a
    // text does not identify a map.
    EXPECT_EQ(NameOf(psatRelays, 250), NameOf(psatRelays, 252));
    EXPECT_NE(Loader.Actions(psatRelays).GetActionMapByNumber(250),
              Loader.Actions(psatRelays).GetActionMapByNumber(252));

    const TProgramStepActionList& input = Loader.Actions(psatInput);
    // Items takes the position in the list and not the step number: position 1 holds number 250.
    EXPECT_EQ(input.Items(0).ActionMap()->Name(), "Press (0.25s)");
    EXPECT_EQ(input.Items(1).ActionMap()->Name(), "Lock");
    EXPECT_EQ(input.Items(2).ActionMap()->Name(), "Unlock");

    // Lists share one map for the same action, even under another number: the blinds list reaches
    // it with number 2.
    const TProgramStepActionMap* lock = input.GetActionMapByNumber(250);
    for (auto kind : {psatQ42_Sensor, psatQ52_PIR, psatExtendedThermostat})
        EXPECT_EQ(Loader.Actions(kind).GetActionMapByNumber(250), lock);
    EXPECT_EQ(Loader.Actions(psatBlinds).GetActionMapByNumber(2), lock);
}

TEST_F(ProgramStepActionsLoaderTest, NumberMissingFromAListRaises)
{
    const TProgramStepActionList& pb = Loader.Actions(psatQ42_PB);
    // The list runs up to 246 and goes on at 248, so 247 is a gap between two valid numbers.
    EXPECT_FALSE(pb.ContainsActionNumber(247));
    EXPECT_TRUE(pb.ContainsActionNumber(246));
    EXPECT_TRUE(pb.ContainsActionNumber(248));
    try {
        pb.GetActionMapByNumber(247);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "TProgramStepActionList does not contain Action with Id 247");
    }
    EXPECT_FALSE(Loader.Actions(psatThermostat).ContainsActionNumber(0));
    EXPECT_FALSE(Loader.Actions(psatBlinds).ContainsActionNumber(16));
}

// Stands in for a loaded language file.
class TStepTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        // A null string tells Qt that this translator has no text, and with no other translator
        // the source text is used.
        if (QByteArray(context) != "Quorix.ProgramStepActions.Loader")
            return {};
        // The texts are looked up with their %d placeholders, so the numbers must be filled in
        // after translation.
        static const std::map<QByteArray, QString> texts = {
            {"Lock", "Vergrendelen"}, {"%d sec.", "%d s"}, {"%d hour(s) %d min.", "%d u %d m"}};
        const auto it = texts.find(QByteArray(source));
        return it == texts.end() ? QString() : it->second;
    }
    // A translator without a loaded file would count as empty; this one has texts in code.
    bool isEmpty() const override { return false; }
};

TEST(ProgramStepActionsLoaderTranslation, TextsAreTranslatedWhenTheCatalogueIsBuilt)
{
    TStepTranslator translator;
    QCoreApplication::installTranslator(&translator);
    // Built while the translator is installed and read after it has been removed, so the checks
    // see stored texts and not fresh translations.
    const TProgramStepActionsLoader loader;
    QCoreApplication::removeTranslator(&translator);
    // The texts keep the language they were built in.

    const TProgramStepActionList& input = loader.Actions(psatInput);
    EXPECT_EQ(input.GetActionMapByNumber(250)->Name(), "Vergrendelen");
    EXPECT_EQ(input.GetActionMapByNumber(250)->ShortDescription(), "Vergrendelen");
    EXPECT_EQ(input.GetActionMapByNumber(5)->Name(), "5 s");
    // Number 213 is map 219, one quarter-hour step past 1 hour; both numbers go into the
    // translated pattern.
    EXPECT_EQ(input.GetActionMapByNumber(213)->Name(), "1 u 15 m");
    // The translator has no entry for this text, so it stays in the source language.
    EXPECT_EQ(input.GetActionMapByNumber(251)->Name(), "Unlock");
}

TEST(ProgramStepActionsLoaderInstance, IsCreatedAndFreedByTheStartUpRoutines)
{
    CreateProgramStepActionsLoader();
    // Stops the test here if there is no instance, since the next lines dereference the pointer.
    ASSERT_NE(ProgramStepActionsLoader, nullptr);
    EXPECT_EQ(ProgramStepActionsLoader->ProgramStepActionMaps().size(), 281u);
    EXPECT_TRUE(ProgramStepActionsLoader->Actions(psatBlinds).ContainsActionNumber(15));
    FreeProgramStepActionsLoader();
    // Freeing also resets the global pointer to null, so it does not keep pointing at the deleted
    // loader.
    EXPECT_EQ(ProgramStepActionsLoader, nullptr);
}

} // namespace
