/*
 * Builds the catalogue of program-step actions from constant tables. One pass creates the 281
 * maps, taking durations from DurationRanges and the remaining texts from FixedTexts, translated
 * as they are built. A second pass expands ActionRuns into one list per kind, whose actions point
 * at those maps, so the maps must be complete before the first action is made. A file-local owner
 * holds the finished object, and a plain global pointer publishes it.
 */
#include "Quorix/ProgramStepActions/Loader.h"

#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QCoreApplication>

#include <memory>

namespace Quorix {

namespace {

// Must equal the literal context in the tables: the translation tools read the literals, while
// MapText looks texts up through this constant.
constexpr const char* Context = "Quorix.ProgramStepActions.Loader";
// Ids run from 1 without gaps: 6 fixed texts, 246 durations (7 to 252) and 29 more fixed texts
// (253 to 281).
constexpr int32_t MapCount = 281;
constexpr int32_t AnyMinimumBuild = 0;
constexpr int32_t AnyMaximumBuild = 0x9999;

struct TFixedText
{
    int32_t Id;
    const char* Text;
};

// QT_TRANSLATE_NOOP only marks a text for extraction; MapText translates it. Equal texts, such as
// those of 262 and 266, keep separate ids because the action runs refer to ids.
constexpr TFixedText FixedTexts[] = {
    {1, QT_TRANSLATE_NOOP("Quorix.ProgramStepActions.Loader", "Press (0.25s)")},
    {2, QT_TRANSLATE_NOOP("Quorix.ProgramStepActions.Loader", "Short press without release")},
    {3, QT_TRANSLATE_NOOP("Quorix.ProgramStepActions.Loader", "Long press without release")},
    {4, QT_TRANSLATE_NOOP("Quorix.ProgramStepActions.Loader", "Release")},
    {5, QT_TRANSLATE_NOOP("Quorix.ProgramStepActions.Loader", "Lock")},
    {6, QT_TRANSLATE_NOOP("Quorix.ProgramStepActions.Loader", "Unlock")},
    {253, QT_TRANSLATE_NOOP("Quorix.ProgramStepActions.Loader", "Set to safe (or standby) mode")},
    {254, QT_TRANSLATE_NOOP("Quorix.ProgramStepActions.Loader", "Set to night (or I) mode")},
    {255, QT_TRANSLATE_NOOP("Quorix.ProgramStepActions.Loader", "Set to day (or II) mode")},
    {256, QT_TRANSLATE_NOOP("Quorix.ProgramStepActions.Loader", "Set to comfort (or III) mode")},
    {257, QT_TRANSLATE_NOOP("Quorix.ProgramStepActions.Loader", "Set to mode 1")},
    {258, QT_TRANSLATE_NOOP("Quorix.ProgramStepActions.Loader", "Set to mode 2")},
    {259, QT_TRANSLATE_NOOP("Quorix.ProgramStepActions.Loader", "Set to mode 3")},
    {260, QT_TRANSLATE_NOOP("Quorix.ProgramStepActions.Loader", "Set to mode 4")},
    {261, QT_TRANSLATE_NOOP("Quorix.ProgramStepActions.Loader", "Set color")},
    {262, QT_TRANSLATE_NOOP("Quorix.ProgramStepActions.Loader", "Forced off")},
    {263, QT_TRANSLATE_NOOP("Quorix.ProgramStepActions.Loader", "Cancel forced off")},
    {264, QT_TRANSLATE_NOOP("Quorix.ProgramStepActions.Loader", "On")},
    {265, QT_TRANSLATE_NOOP("Quorix.ProgramStepActions.Loader", "Off")},
    {266, QT_TRANSLATE_NOOP("Quorix.ProgramStepActions.Loader", "Forced off")},
    {267, QT_TRANSLATE_NOOP("Quorix.ProgramStepActions.Loader", "Cancel forced off")},
    {268, QT_TRANSLATE_NOOP("Quorix.ProgramStepActions.Loader", "Inhibit")},
    {269, QT_TRANSLATE_NOOP("Quorix.ProgramStepActions.Loader", "Cancel inhibit")},
    {270, QT_TRANSLATE_NOOP("Quorix.ProgramStepActions.Loader", "Up")},
    {271, QT_TRANSLATE_NOOP("Quorix.ProgramStepActions.Loader", "Down")},
    {272, QT_TRANSLATE_NOOP("Quorix.ProgramStepActions.Loader", "Forced up")},
    {273, QT_TRANSLATE_NOOP("Quorix.ProgramStepActions.Loader", "Forced down")},
    {274, QT_TRANSLATE_NOOP("Quorix.ProgramStepActions.Loader", "Cancel forced up")},
    {275, QT_TRANSLATE_NOOP("Quorix.ProgramStepActions.Loader", "Cancel forced down")},
    {276, QT_TRANSLATE_NOOP("Quorix.ProgramStepActions.Loader", "Inhibit preset up")},
    {277, QT_TRANSLATE_NOOP("Quorix.ProgramStepActions.Loader", "Inhibit preset down")},
    {278, QT_TRANSLATE_NOOP("Quorix.ProgramStepActions.Loader", "Deselect mode")},
    {279, QT_TRANSLATE_NOOP("Quorix.ProgramStepActions.Loader", "Select mode 1")},
    {280, QT_TRANSLATE_NOOP("Quorix.ProgramStepActions.Loader", "Select mode 2")},
    {281, QT_TRANSLATE_NOOP("Quorix.ProgramStepActions.Loader", "Select mode 3")},
};

// The maps 7 to 252 are durations: map FirstId is FirstSeconds long, each next map StepSeconds longer.
struct TDurationRange
{
    int32_t FirstId;
    int32_t LastId;
    int32_t FirstSeconds;
    int32_t StepSeconds;
};

// The ranges must join without a gap or overlap in ids. Id 139, for instance, is 120 + 13 x 15 =
// 315 seconds, and 140 goes on at 360.
constexpr TDurationRange DurationRanges[] = {
    {7, 65, 1, 1},                  // 1 sec. to 59 sec.
    {66, 125, 60, 1},               // 1 min. to 1 min. 59 sec.
    {126, 139, 2 * 60, 15},         // 2 min. to 5 min. 15 sec.
    {140, 187, 6 * 60, 30},         // 6 min. to 29 min. 30 sec.
    {188, 217, 30 * 60, 60},        // 30 min. to 59 min.
    {218, 233, 3600, 15 * 60},      // 1 hour to 4 hours 45 min.
    {234, 243, 5 * 3600, 30 * 60},  // 5 hours to 9 hours 30 min.
    {244, 252, 10 * 3600, 3600},    // 10 hours to 18 hours
};

// The duration patterns in the user-interface language.
struct TDurationPatterns
{
    // The patterns are translated when the object is constructed, so one object serves a whole
    // load without a new lookup for each duration.
    QString Seconds = Tr("Quorix.ProgramStepActions.Loader", "%d sec.");
    QString Minutes = Tr("Quorix.ProgramStepActions.Loader", "%d min.");
    QString MinutesSeconds = Tr("Quorix.ProgramStepActions.Loader", "%d min. %d sec.");
    QString Hours = Tr("Quorix.ProgramStepActions.Loader", "%d hour(s)");
    QString HoursMinutes = Tr("Quorix.ProgramStepActions.Loader", "%d hour(s) %d min.");

    // Chooses the pattern by size and leaves out a zero remainder: 75 gives 1 min. 15 sec., 120
    // gives 2 min.
    QString Text(int32_t seconds) const
    {
        if (seconds < 60)
            return Format(Seconds, {seconds});
        if (seconds < 3600)
            return seconds % 60 == 0 ? Format(Minutes, {seconds / 60})
                                     : Format(MinutesSeconds, {seconds / 60, seconds % 60});
        // Seconds are dropped here, which loses nothing because the ranges from one hour up step
        // in whole minutes: 4500 gives 1 hour and 15 minutes.
        const int32_t minutes = seconds % 3600 / 60;
        return minutes == 0 ? Format(Hours, {seconds / 3600}) : Format(HoursMinutes, {seconds / 3600, minutes});
    }
};

QString MapText(int32_t id, const TDurationPatterns& patterns)
{
    for (const TDurationRange& r : DurationRanges)
        if (id >= r.FirstId && id <= r.LastId)
            return patterns.Text(r.FirstSeconds + (id - r.FirstId) * r.StepSeconds);
    for (const TFixedText& f : FixedTexts)
        if (f.Id == id)
            return Tr(Context, f.Text);
    // Reached only by an id in neither table, so a new id needs an entry in one of them to get a
    // text.
    return {};
}

// Numbers FirstNumber to LastNumber of a kind's list, appended in this order, with the maps
// FirstMapId, FirstMapId + 1, and so on.
struct TActionRun
{
    TProgramStepActionType Kind;
    int32_t FirstNumber;
    int32_t LastNumber;
    // The map id advances with the number: in the input run from 1 to 246 with first map 7, number
    // 60 gets map 7 + 59 = 66, which is 1 min.
    int32_t FirstMapId;
};

using enum TProgramStepActionType;

// Row order is presentation order within a kind, so it need not follow the numbers. Rows of one
// kind must not overlap in numbers, because a lookup would find only the first.
constexpr TActionRun ActionRuns[] = {
    // Press, Lock and Unlock first, then 1 sec. to 18 hours, then the presses without release and Release.
    {psatInput, 0, 0, 1},
    {psatInput, 250, 251, 5},
    {psatInput, 1, 246, 7},
    {psatInput, 247, 249, 2},

    {psatUnlockLock, 0, 0, 6},
    {psatUnlockLock, 1, 1, 5},

    {psatThermostat, 252, 255, 253},

    {psatAnalogSensor, 0, 0, 6},
    {psatAnalogSensor, 1, 1, 5},
    {psatAnalogSensor, 2, 5, 257},

    {psatQ42_Sensor, 250, 251, 5},

    // As the input list without 247, 17 and 18 hours and Release.
    {psatQ42_PB, 0, 0, 1},
    {psatQ42_PB, 248, 249, 5},
    {psatQ42_PB, 1, 244, 7},
    {psatQ42_PB, 245, 246, 2},

    {psatOpenCollector, 250, 251, 262},

    {psatQ52_PIR, 250, 251, 5},

    {psatQ52_OpenCollector, 250, 251, 262},

    {psatExtendedThermostat, 250, 251, 5},
    {psatExtendedThermostat, 252, 255, 253},

    {psatRelays, 248, 249, 264},
    {psatRelays, 250, 251, 262},
    {psatRelays, 252, 255, 266},

    {psatBlinds, 0, 0, 271},
    {psatBlinds, 1, 1, 270},
    {psatBlinds, 2, 3, 5},
    {psatBlinds, 4, 4, 273},
    {psatBlinds, 5, 5, 275},
    {psatBlinds, 6, 6, 272},
    {psatBlinds, 7, 7, 274},
    {psatBlinds, 8, 8, 268},
    {psatBlinds, 9, 9, 277},
    {psatBlinds, 10, 10, 276},
    {psatBlinds, 11, 11, 269},
    {psatBlinds, 12, 15, 278},
};

std::unique_ptr<TProgramStepActionsLoader> TheProgramStepActionsLoader;

} // namespace

TProgramStepActionsLoader* ProgramStepActionsLoader = nullptr;

TProgramStepActionsLoader::TProgramStepActionsLoader()
{
    LoadProgramStepActions();
}

// Raises std::out_of_range for a kind outside the array, such as one cast from an unchecked
// number.
const TProgramStepActionList& TProgramStepActionsLoader::Actions(TProgramStepActionType kind) const
{
    return FProgramStepActionList.at(std::size_t(kind));
}

// Runs once, from the constructor; a second run would append the maps and actions again.
void TProgramStepActionsLoader::LoadProgramStepActions()
{
    const TDurationPatterns patterns;
    FProgramStepActionMaps.reserve(MapCount);
    for (int32_t id = 1; id <= MapCount; ++id) {
        QString text = MapText(id, patterns);
        FProgramStepActionMaps.emplace_back(id, text, text);
    }

    for (const TActionRun& run : ActionRuns) {
        TProgramStepActionList& list = FProgramStepActionList[std::size_t(run.Kind)];
        for (int32_t number = run.FirstNumber; number <= run.LastNumber; ++number) {
            // Ids start at 1 and the vector index at 0, hence the - 1: input action 250 gives 5 +
            // 250 - 250 - 1 = 4, the map with id 5.
            TProgramStepActionMap* map = &FProgramStepActionMaps[std::size_t(run.FirstMapId + number - run.FirstNumber - 1)];
            list.Add(TProgramStepAction(number, map, AnyMinimumBuild, AnyMaximumBuild));
        }
    }
}

// A repeated call replaces the catalogue, which invalidates pointers taken from the former one.
void CreateProgramStepActionsLoader()
{
    TheProgramStepActionsLoader = std::make_unique<TProgramStepActionsLoader>();
    ProgramStepActionsLoader = TheProgramStepActionsLoader.get();
}

void FreeProgramStepActionsLoader()
{
    // Cleared first, so that the global does not point at a catalogue being destroyed.
    ProgramStepActionsLoader = nullptr;
    TheProgramStepActionsLoader.reset();
}

} // namespace Quorix
