/*
 * Pins down the contents of the built-in action catalogue: its parameters, categories, maps and
 * module flags, and the texts they carry. Most tests read one catalogue that is built once per
 * suite, and compare it with tables of expected rows or with rules that hold between ids. The
 * translation tests build catalogues of their own, because the texts are fixed at construction and
 * depend on the language installed at that moment. The last test goes through the global instance
 * instead, creating and freeing it together with the program step catalogue.
 */
#include "CatalogueTest.h"
#include "Quorix/Actions/Loader.h"
#include "Quorix/Exception.h"
#include "Quorix/ProgramStepActions/Loader.h"
#include "support/TestLanguage.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

#include <map>
#include <set>
#include <vector>

using namespace Quorix;
using enum TQuorixActionParameterType;

namespace {

// The loader is a static of the base class shared by the whole suite, so a test here must not
// change it or depend on the order in which tests run.
class QuorixActionsLoaderTest : public CatalogueTest
{
protected:
    // An unknown id makes Items throw, so a wrong id in a test ends as a reported exception rather
    // than a null dereference.
    static const TQuorixActionMap& Map(int id) { return *Loader->ActionMaps().Items(id); }
    // Unwraps the parameter with the given id and returns the ids of its parts in the order
    // received, so that one comparison covers both contents and order.
    static std::vector<int> PartIds(int parameterId)
    {
        std::vector<int> ids;
        for (const TQuorixActionParameter* p : Loader->UnwrapParameter(Loader->Parameters().Items(parameterId)))
            ids.push_back(p->Id());
        return ids;
    }
};

TEST_F(QuorixActionsLoaderTest, ContainerSizes)
{
    // Parameter ids run from 1 to 45 with 25 left out, which makes 44. Category ids run to 23 with
    // 21 left out, which makes 22.
    EXPECT_EQ(Loader->Parameters().Count(), 44);
    EXPECT_FALSE(Loader->Parameters().ContainsKey(25));
    EXPECT_EQ(Loader->UnwrappedParameters().Count(), 18);
    EXPECT_EQ(Loader->Categories().Count(), 22);
    EXPECT_FALSE(Loader->Categories().ContainsKey(21));
    // The same number is the sum of the counts per category in MapsPerCategoryRunWithoutGaps, so a
    // map added to the catalogue changes both tests.
    EXPECT_EQ(Loader->ActionMaps().Count(), 404);
    EXPECT_EQ(Loader->Modules().Count(), 98);
    EXPECT_EQ(Loader->HubActions().Count(), 98);
    EXPECT_EQ(Loader->DualSupport().Count(), 98);
    EXPECT_EQ(Loader->MostUsed().size(), 39u);
    // A matching count alone would not show which keys are present. The loop checks that each
    // module type has an entry, even one without actions.
    for (int type = 0; type < ModuleTypeCount; ++type)
        EXPECT_TRUE(Loader->Modules().ContainsKey(TModuleType(type))) << type;
}

TEST_F(QuorixActionsLoaderTest, ActionParameters)
{
    // The id serves twice, as the key of the lookup and as the id the parameter must report. The
    // value is the one a fresh parameter starts with, and it can be all that separates two rows: 3
    // and 4 are both a delay time labelled Duration, but start at 5 and 255.
    struct Row { int id; TQuorixActionParameterType kind; const char* label; int value; };
    const Row rows[] = {
        {1, vtDelayTime, "Duration at short press", 5}, {2, vtDelayTime, "Duration at long press", 0},
        {3, vtDelayTime, "Duration", 5}, {4, vtDelayTime, "Duration", 255}, {5, vtDelayTime, "On delay", 5},
        {6, vtDelayTimeBlind, "On delay", 0}, {7, vtDelayTime, "Total duration", 10},
        {8, vtDelayTime, "Pulse duration", 1}, {9, vtDelayTime, "Pause duration", 1},
        {10, vtDelayTime, "Dim up/down duration", 0}, {11, vtPercentage, "Dim percentage", 50},
        {12, vtDelayTime, "Dim down duration", 5}, {13, vtDelayTime, "Dim up duration", 5},
        {14, vtDelayTime, "Duration", 10}, {15, vtAlarmSunriseSunset, "Activate program steps using", 0},
        {16, vtShutterPercentage, "Position", 0}, {17, vtShutterPercentage, "Position", 50},
        {18, vtSleepTime, "Duration at short press", 1}, {19, vtSleepTime, "Duration at long press", 0},
        {20, vtAtmosphericDimTime, "Dim up duration", 0}, {21, vtEdge, "Edge", 15},
        {22, vtColorNumberPriorityBlink, "", 0}, {23, vtColorNumberPriorityBlinkFeedback, "", 0},
        {24, vtPageEdge, "Page", 143}, {26, vtUnlockKeyPressPage, "Page", 0},
        {27, vtDelayTimeMS, "Pulse duration", 1}, {28, vtDelayTimeMS, "Pause duration", 1},
        {29, vtDelayTime, "Off delay", 5}, {30, vtTargetChannelId, "Target", 0}, {31, vtNone, "", 0},
        {32, vtChannelId, "", 0}, {33, vtDaliLevel, "Dim percentage", 229}, {34, vtPulseTimeBlind, "Pulse duration", 0},
        {35, vt_Channel_FadeModeOnPress, "", 0}, {36, vt_Channel_FadeModeOnTimeout, "", 0},
        {37, vt_Channel_FadeModeOnPress_FadeModeOnTimeout, "", 0},
        {38, vt_Channel_FadeModeOnPress_FadeModeOnTimeout_MinDimLevel, "", 0}, {39, vtChannelBits20, "", 0},
        {40, vtDimTargetLin, "Target level", 254}, {41, vt_Channel_FadeModeOnTimeout_FadeModeOnLongPress, "", 0},
        {42, vt_Channel_FadeModeOnPress_FadeModeOnTimeout_FadeModeOnLongPress, "", 0},
        {43, vt_Channel_FadeModeOnPress_FadeModeOnTimeout_FadeModeOnLongPress_MinDimLevel, "", 0},
        {44, vtDimTargetExp, "Target level", 254}, {45, vtPulseTimeBlindv2, "Pulse duration", 0},
    };
    for (const Row& row : rows) {
        // Adds the id to each failure message, as the checks in the loop look alike for all rows.
        SCOPED_TRACE(row.id);
        const TQuorixActionParameter* p = Loader->Parameters().Items(row.id);
        EXPECT_EQ(p->Id(), row.id);
        EXPECT_EQ(p->ParameterType(), row.kind);
        EXPECT_EQ(p->Name(), row.label);
        EXPECT_EQ(p->Value(), row.value);
        EXPECT_TRUE(p->Hint().isEmpty());
    }
}

TEST_F(QuorixActionsLoaderTest, ElementaryParametersAreLabelledAfterWhatTheyHold)
{
    // These parts are looked up by their parameter type, not by id as the action parameters are. A
    // type can therefore occur only once in this container, and its id is checked separately.
    struct Row { int id; TQuorixActionParameterType kind; const char* label; };
    const Row rows[] = {
        {1000, vtBPCBlink, "Blinking"}, {1001, vtBPCPriority, "Color priority"}, {1002, vtBPCColorNumber, "Color"},
        {1003, vtBPCColorNumberFeedback, "Color"}, {1004, vtLeftEdge, "Modify left edge"},
        {1005, vtTopEdge, "Modify top edge"}, {1006, vtRightEdge, "Modify right edge"},
        {1007, vtBottomEdge, "Modify bottom edge"}, {1008, vtPage, "Page"},
        {1009, vtUnlockKeyPressPage_KeyPress, "Unlock at key press"}, {1010, vtUnlockKeyPressPage_Page, "Page"},
        {1011, vtTargetLevel, "Target level"}, {1012, vtChannelId7, ""}, {1013, vtChannelBits20, ""},
        {1014, vtFadeModeOnShortPress, "Fade mode at short press"}, {1015, vtFadeModeOnTimeout, "Fade mode at timeout"},
        {1016, vtMinDimLevel, "Dim down to"}, {1017, vtFadeModeOnLongPress, "Fade mode at long press"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        const TQuorixActionParameter* p = Loader->UnwrappedParameters().Items(row.kind);
        EXPECT_EQ(p->Id(), row.id);
        EXPECT_EQ(p->Name(), row.label);
        // The hint repeats the label here, whereas the hints of the action parameters are empty.
        EXPECT_EQ(p->Hint(), row.label);
        EXPECT_EQ(p->Value(), 0);
    }
}

TEST_F(QuorixActionsLoaderTest, UnwrapParameterListsThePartsInTheirFixedOrder)
{
    // The four edges come as left, top, right and bottom. Parameter 24 has the same four followed
    // by the page.
    EXPECT_EQ(PartIds(21), (std::vector<int>{1004, 1005, 1006, 1007}));
    EXPECT_EQ(PartIds(24), (std::vector<int>{1004, 1005, 1006, 1007, 1008}));
    EXPECT_EQ(PartIds(30), (std::vector<int>{1011, 1012}));
    // The order of the parts is not that of the words in the type name. The name of type 43 puts
    // the channel first and the long press after the timeout, but the parts come as short press,
    // long press, timeout, minimum level and channel bits.
    EXPECT_EQ(PartIds(43), (std::vector<int>{1014, 1017, 1015, 1016, 1013}));
    EXPECT_EQ(PartIds(22), (std::vector<int>{1000, 1001, 1002}));
    EXPECT_EQ(PartIds(23), (std::vector<int>{1000, 1001, 1003}));
    EXPECT_EQ(PartIds(26), (std::vector<int>{1009, 1010}));
    EXPECT_EQ(PartIds(35), (std::vector<int>{1014, 1013}));
    EXPECT_EQ(PartIds(36), (std::vector<int>{1015, 1013}));
    EXPECT_EQ(PartIds(37), (std::vector<int>{1014, 1015, 1013}));
    EXPECT_EQ(PartIds(38), (std::vector<int>{1014, 1015, 1016, 1013}));
    EXPECT_EQ(PartIds(41), (std::vector<int>{1017, 1015, 1013}));
    EXPECT_EQ(PartIds(42), (std::vector<int>{1014, 1017, 1015, 1013}));
    // A parameter without parts unwraps to a list holding just itself, so callers can treat both
    // kinds alike and never get an empty list for these ids.
    for (int plain : {4, 31, 32, 39, 40, 45})
        EXPECT_EQ(PartIds(plain), std::vector<int>{plain});

    const TQuorixActionParameter* edge = Loader->Parameters().Items(21);
    TParameters first = Loader->UnwrapParameter(edge);
    const TParameters second = Loader->UnwrapParameter(Loader->Parameters().Items(30));
    // Results are independent of each other: emptying one must not touch another, nor what a later
    // call for the same parameter returns.
    first.clear();
    EXPECT_EQ(second.size(), 2u);
    EXPECT_EQ(Loader->UnwrapParameter(edge).size(), 4u);
}

TEST_F(QuorixActionsLoaderTest, Categories)
{
    const std::map<int, QString> names = {
        {1, "General"}, {2, "Dimming"}, {3, "Dim slowly on / dim slowly off"}, {4, "Timer"}, {5, "Delays"},
        {6, "Lock / unlock"}, {7, "Inhibit"}, {8, "Forced"}, {9, "Programs"}, {10, "Clock alarms"},
        {11, "Sunrise / Sunset"}, {12, "Disable timer"}, {13, "Mode selection"}, {14, "Actions in mode 1"},
        {15, "Actions in mode 2"}, {16, "Actions in mode 3"}, {17, "General lighting"}, {18, "Advanced lighting"},
        {19, "Logical functions"}, {20, "DALI"}, {22, "Scenes"}, {23, "Colors"}};
    // An id outside the table makes at() throw, which fails the test. A missing category would go
    // unnoticed in this loop; the count in ContainerSizes covers that.
    for (const auto& [id, category] : Loader->Categories()) {
        EXPECT_EQ(category->Id(), id);
        EXPECT_EQ(category->Name(), names.at(id));
    }
}

TEST_F(QuorixActionsLoaderTest, MapsPerCategoryRunWithoutGaps)
{
    // The key is the category id and the value its number of maps. Category 21 does not exist and
    // has no entry.
    const std::map<int, int> counts = {{1, 49}, {2, 16}, {3, 4},   {4, 26},  {5, 12},  {6, 5},   {7, 15}, {8, 25},
                                       {9, 19}, {10, 28}, {11, 28}, {12, 9},  {13, 11}, {14, 11}, {15, 11}, {16, 11},
                                       {17, 16}, {18, 20}, {19, 6},  {20, 32}, {22, 32}, {23, 18}};
    std::map<int, std::vector<int>> internalIds;
    // The dictionary is walked in ascending key order, so the internal ids of a category are
    // collected already sorted. The gap check below relies on that.
    for (const auto& [id, map] : Loader->ActionMaps()) {
        EXPECT_EQ(map->Id(), id);
        // Integer division gives the category back from the map id: 2317 / 100 is 23. The category
        // must be the same object as in the container, not an equal copy.
        EXPECT_EQ(map->Category(), Loader->Categories().Items(id / 100));
        // Only the maps of categories 17 and 18 may occur in duplicate.
        EXPECT_EQ(map->AllowDuplicate(), id / 100 == 17 || id / 100 == 18) << id;
        EXPECT_FALSE(map->Name().isEmpty());
        EXPECT_FALSE(map->ShortDescription().isEmpty());
        internalIds[id / 100].push_back(map->InternalId());
    }
    for (const auto& [category, ids] : internalIds) {
        SCOPED_TRACE(category);
        // A wrong count ends the test here, before the single ids are compared.
        ASSERT_EQ(int(ids.size()), counts.at(category));
        // Category 23 counts its maps from 0 and the others from 1. Its 18 maps are therefore 2300
        // to 2317, while the 32 maps of category 20 are 2001 to 2032.
        const int first = category == 23 ? 0 : 1;
        for (std::size_t i = 0; i < ids.size(); ++i)
            EXPECT_EQ(ids[i], first + int(i));
    }
}

TEST_F(QuorixActionsLoaderTest, MapTexts)
{
    struct Row { int id; const char* name; const char* description; };
    // A null description means that only the name is compared for that row.
    const Row rows[] = {
        {101, "On", "Turn the subject on"},
        {104, "Momentary (follow)",
         "Subject follows initiator. When initiator is on, subject is on; when initiator is off, subject is off."},
        {105, "Execute action set by hardware", "Execute action set by using the switches on the module"},
        {149, "Down while pressed", nullptr},
        {216, "Dim up only if subject was off", nullptr},
        {426, "Non-restartable timer with short pulse (0.5s)", nullptr},
        {825, "Toggle force to current position", nullptr},
        {906, "Select no program", "Deselect all programs on module (active program = 'no program')"},
        {1001, "Enable Clock Alarm 1 related program steps", "Enable clock alarm 1 related program steps on module"},
        {1015, "Enable Clock Alarm 1 related program steps", "Enable rolling up and down at clock alarm 1 on module"},
        {1115, "Enable sunrise related program steps", "Enable rolling up at sunrise on module"},
        {1122, "Enable sunset related program steps", "Enable rolling down at sunset on module"},
        {1611, "Down while pressed, only in mode 3", nullptr},
        {1820, "Reset fast blink feedback color", nullptr},
        {1906, "Logical XNOR", nullptr},
        {2032, "Dim to minimum/maximum at long press, toggle at short, with fade", nullptr},
        {2201, "Goto scene 0", "Goto scene 0"},
        {2232, "Goto scene 31", "Goto scene 31"},
        {2300, "Red value up", nullptr},
        {2317, "Saturation up/down", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(Map(row.id).Name(), row.name);
        // Guards the null rows; comparing a text with a null pointer would say nothing about the
        // description.
        if (row.description) {
            EXPECT_EQ(Map(row.id).ShortDescription(), row.description);
        }
    }
    EXPECT_EQ(Map(145).Name(), "Cancel \"go to page and lock scrolling\"");
    EXPECT_EQ(Map(146).Name(), "Cancel \"go to page and lock scrolling\" when initiator opens");
    // The internal id of 0 is a valid one and must not be taken for a missing value.
    EXPECT_EQ(Map(2300).InternalId(), 0);
    EXPECT_EQ(Map(2300).Category()->Id(), 23);
    EXPECT_EQ(Map(101).ToString(), "Category: 1 - General\r\nInternalId: 1 \r\nName: On\r\n");
}

TEST_F(QuorixActionsLoaderTest, RepeatedNamesAndDescriptions)
{
    // Pairs that differ only in their id.
    for (auto [a, b] : {std::pair{107, 109}, {111, 113}, {405, 408}, {407, 413}, {410, 412}, {509, 510}}) {
        // The first id of the pair is enough to find it in a failure message.
        SCOPED_TRACE(a);
        EXPECT_EQ(Map(a).Name(), Map(b).Name());
        EXPECT_EQ(Map(a).ShortDescription(), Map(b).ShortDescription());
    }
    // The blind variants of the clock-alarm and sun maps keep the names and say what they roll.
    for (int i = 1; i <= 14; ++i) {
        // With i from 1 to 14 this pairs 1001 to 1014 with 1015 to 1028, and in the same way 1101
        // to 1114 with 1115 to 1128.
        SCOPED_TRACE(i);
        EXPECT_EQ(Map(1014 + i).Name(), Map(1000 + i).Name());
        EXPECT_NE(Map(1014 + i).ShortDescription(), Map(1000 + i).ShortDescription());
        EXPECT_TRUE(Map(1014 + i).ShortDescription().contains("rolling up and down"));
        // In the sun maps the names of the two variants differ in the capital of Sunrise and
        // Sunset. Only those words are changed before comparing, so any other difference still
        // fails.
        QString lower = Map(1100 + i).Name();
        lower.replace("Sunrise", "sunrise").replace("Sunset", "sunset");
        // The first seven maps of the blind variant belong to sunrise and the rest to sunset: 1115
        // is i = 1 and rolls up, 1122 is i = 8 and rolls down.
        EXPECT_EQ(Map(1114 + i).Name(), lower);
        EXPECT_TRUE(Map(1114 + i).ShortDescription().contains(i <= 7 ? "rolling up at sunrise" : "rolling down at sunset"));
    }
}

TEST_F(QuorixActionsLoaderTest, MostUsedMapsInTheirOrder)
{
    const std::vector<int> expected = {101, 102, 103, 104, 114, 115, 117, 118, 119, 120, 121, 122, 135,
                                       136, 137, 138, 139, 202, 203, 209, 214, 215, 405, 407, 408, 410,
                                       412, 413, 506, 601, 604, 1701, 1702, 1704, 1705, 1707, 1708, 1710, 1711};
    std::vector<int> ids;
    for (const TQuorixActionMap* map : Loader->MostUsed()) {
        // The list must point at the map objects of the catalogue itself. Map lookups go by
        // address, so a copy with the same id would find no action.
        EXPECT_EQ(map, Loader->ActionMaps().Items(map->Id()));
        ids.push_back(map->Id());
    }
    // Comparing the sequences makes a changed order fail as well as a missing or an extra map.
    EXPECT_EQ(ids, expected);
}

TEST_F(QuorixActionsLoaderTest, ModuleTypeFlags)
{
    // The sets hold numeric module types. The loop below runs over all types, so a flag that is
    // set where it should not be fails just like one that is missing.
    const std::set<int> dual = {6, 69, 75, 77, 78, 89, 90};
    const std::set<int> hub = {19, 22, 26, 28, 29, 30, 34, 38, 40, 42, 44, 45, 49, 50,
                               51, 52, 55, 56, 66, 68, 76, 77, 78, 84, 87, 89, 95, 97};
    for (int type = 0; type < ModuleTypeCount; ++type) {
        SCOPED_TRACE(type);
        EXPECT_EQ(Loader->DualSupport().Items(TModuleType(type)), dual.count(type) == 1);
        EXPECT_EQ(Loader->HubActions().Items(TModuleType(type)), hub.count(type) == 1);
    }
    // These two types have an entry like the others, but its list is empty, so looking them up
    // does not throw.
    for (TModuleType type : {TModuleType::UNUSED, TModuleType::KMQ13_20})
        EXPECT_EQ(Loader->Modules().Items(type)->Count(), 0);
}

TEST_F(QuorixActionsLoaderTest, AbsentKeysAreErrors)
{
    // The message is compared here, which EXPECT_THROW cannot do; the lookups below only need the
    // exception type. Id 2233 is the first one past the last scene map, 2232.
    try {
        Loader->ActionMaps().Items(2233);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Item not found");
    }
    EXPECT_THROW(Loader->Parameters().Items(25), Exception);
    EXPECT_THROW(Loader->Categories().Items(21), Exception);
    EXPECT_THROW(Loader->UnwrappedParameters().Items(vtDelayTime), Exception);

    // Key 2 is added before 1 to show that iteration follows the keys and not the order of adding.
    // The refused second Add must leave the stored 20 in place.
    TDictionary<int, int> dictionary;
    dictionary.Add(2, 20);
    dictionary.Add(1, 10);
    EXPECT_THROW(dictionary.Add(2, 21), Exception);
    EXPECT_EQ(dictionary.Items(2), 20);
    EXPECT_EQ(dictionary.begin()->first, 1);
}

// Stands in for a loaded language file.
class TestTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        // Answers only for the context of this loader, so texts of other contexts stay
        // untranslated.
        if (QByteArray(context) != "Quorix.Actions.Loader")
            return {};
        static const std::map<QByteArray, QString> texts = {
            {"On", "Aan"}, {"General", "Algemeen"}, {"Goto scene %d", "Ga naar scène %d"}, {"Target", "Doel"},
            {"Target level", "Doelniveau"}, {"Turn the subject on", "Zet het subject aan"}};
        const auto it = texts.find(QByteArray(source));
        // Qt takes a null string to mean that this translator has no text, and falls back on the
        // source text in the end. Map 102 shows this: it keeps its English name.
        return it == texts.end() ? QString() : it->second;
    }
    // The base class has no file loaded and would report itself empty, although this translator
    // does supply texts.
    bool isEmpty() const override { return false; }
};

TEST(QuorixActionsLoaderTranslation, TextsAreTranslatedWhenTheCatalogueIsBuilt)
{
    TestTranslator translator;
    // The translator is installed just while the catalogue is constructed. The checks run after
    // its removal, so they pass only if the loader stored the translated texts.
    QCoreApplication::installTranslator(&translator);
    const TQuorixActionsLoader loader;
    QCoreApplication::removeTranslator(&translator);

    EXPECT_EQ(loader.ActionMaps().Items(101)->Name(), "Aan");
    EXPECT_EQ(loader.ActionMaps().Items(101)->ShortDescription(), "Zet het subject aan");
    EXPECT_EQ(loader.ActionMaps().Items(102)->Name(), "Off");
    // The text is translated with its placeholder and the number is filled in afterwards. Scenes
    // count from 0 and maps from 1, so 2205 is scene 4.
    EXPECT_EQ(loader.ActionMaps().Items(2205)->Name(), "Ga naar scène 4");
    EXPECT_EQ(loader.Categories().Items(1)->Name(), "Algemeen");
    EXPECT_EQ(loader.Parameters().Items(40)->Name(), "Doelniveau");
    // The label of parameter 30 is a fixed text.
    EXPECT_EQ(loader.Parameters().Items(30)->Name(), "Target");
}

// Category 7 and its map 701 share the English "Inhibit"; each has a translation of its own.
TEST(QuorixActionsLoaderTranslation, TheInhibitCategoryAndItsActionAreTranslatedApart)
{
    // The language has to be in place before the loader is constructed, since its texts are
    // fetched during construction.
    const QuorixTest::TInterfaceLanguage french(QStringLiteral("fr"));
    ASSERT_EQ(french.Error(), QString());
    const TQuorixActionsLoader loader;
    EXPECT_EQ(loader.Categories().Items(7)->Name(), "Inhibition");
    EXPECT_EQ(loader.ActionMaps().Items(701)->Name(), "Inhiber");
}

// Works on the global instance, separate from the one the suite above shares. The program step
// catalogue is created second and freed first.
TEST(QuorixActionsLoaderInstance, BuiltBeforeTheProgramStepCatalogueAndFreedAfterIt)
{
    CreateActionsLoader();
    CreateProgramStepActionsLoader();
    ASSERT_NE(ActionsLoader, nullptr);
    EXPECT_EQ(ActionsLoader->ActionMaps().Items(105)->Name(), "Execute action set by hardware");
    FreeProgramStepActionsLoader();
    FreeActionsLoader();
    // Freeing also resets the global pointer, so a null test tells whether the catalogue exists.
    EXPECT_EQ(ActionsLoader, nullptr);
}

} // namespace
