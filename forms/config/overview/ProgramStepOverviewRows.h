#pragma once

#include "Quorix/Core/Programs/ProgramStep.h"
#include "Quorix/Enums.h"

#include <QDateTime>
#include <QString>
#include <QTime>

#include <array>
#include <cstdint>
#include <vector>

// The rows of the project-wide program-step overview and the rules over them: the sort keys and
// the sorting list, the filter, and the checks for reasons why steps would not run. Pure: nothing
// here touches a widget or the bus.
namespace Quorix {

class TChannel;
class TModule;
class TProgramStepActionMap;
class TProgramStepActionsLoader;
class TQuorix;

// The overview's columns in order; each is also a sort key.
enum TOverviewColumn : int { ocModule, ocChannel, ocProgram, ocRecurrence, ocTime, ocAction, OverviewColumnCount };

// One program step of the installation as the overview lists it. The step is a copy taken when the
// rows were made, so a row never points into a step list that changed meanwhile.
struct TOverviewRow
{
    TModule* Module = nullptr;
    TChannel* Channel = nullptr;
    TProgramStep_V2 Step;
    // Made from an older step of a thermostat controller.
    bool ControllerRow = false;
    // The kind of step; -1 where the catalogue knows no kind for its action number.
    int Kind = -1;
    const TProgramStepActionMap* ActionMap = nullptr;
    // The time of the step's time base on the day the rows were made.
    QTime BaseTime;
    std::array<int, OverviewColumnCount> Keys{};
};

// Every program step of the installation, module by module in installation order.
class TOverviewRows
{
public:
    // now: the day whose sunrise and sunset the rows show.
    void Fill(TQuorix& installation, const TProgramStepActionsLoader* catalogue, const QDateTime& now);
    void Clear();

    const std::vector<TOverviewRow>& Rows() const { return FRows; }
    // The modules that gave steps of the newer format, each once, in installation order.
    const std::vector<TModule*>& ModulesWithProgramSteps() const { return FModules; }
    // Some step of the installation was added, removed or changed since Fill.
    bool Outdated(TQuorix& installation) const;

private:
    std::vector<TOverviewRow> FRows;
    std::vector<TModule*> FModules;
    uint64_t FSignature = 0;
};

// The sorting list: column indexes, the last one the primary key.
inline std::vector<int> InitialSortingColumns()
{
    return {ocAction, ocTime, ocRecurrence, ocProgram, ocChannel, ocModule};
}
// After a click on the column's header: the column alone; with addKey (Shift or Ctrl held) the
// column leaves the list when it is in it, else it joins it as the new primary key.
std::vector<int> ClickedSortingColumns(std::vector<int> columns, int column, bool addKey);
// Orders row indexes by the keys of the sorting list, primary key first; all ascending, ties keep
// their order.
void SortOverviewRows(std::vector<int>& order, const std::vector<TOverviewRow>& rows,
                      const std::vector<int>& sortingColumns);

// The boxes of the filter panel, all ticked at start.
enum TOverviewTypeBox : int { tbInput, tbThermostat, tbSensor, tbOutput, tbAlarm, OverviewTypeBoxCount };
struct TOverviewFilter
{
    std::array<bool, OverviewTypeBoxCount> Types{true, true, true, true, true};
    // Monday first.
    std::array<bool, 7> Days{true, true, true, true, true, true, true};
};
// A kind that has no box (relay and blind steps, or one the catalogue does not know) is never
// hidden by the type filter; a monthly step is never hidden by the schedule filter.
bool PassesOverviewFilter(const TOverviewRow& row, const TOverviewFilter& filter);

// The reasons why steps would not run; 0 to 2 are errors, the others warnings.
enum class TOverviewCheck : uint8_t {
    ocNoActiveProgram = 0,
    ocInactiveProgram = 1,
    ocChannelStepsDisabled = 2,
    ocReactionTime = 3,
    ocSunriseDisabled = 4,
    ocSunsetDisabled = 5,
    ocAlarm1Disabled = 6,
    ocAlarm2Disabled = 7,
};
inline bool IsOverviewError(TOverviewCheck check) { return uint8_t(check) <= 2; }
QString OverviewCheckText(TOverviewCheck check);

struct TOverviewFinding
{
    TOverviewCheck Check;
    // The row it was found on.
    int Row;
};
// Walks the rows in the given order; each check is reported at most once per run of rows of one
// module (module checks) or one channel (channel checks).
std::vector<TOverviewFinding> CheckOverviewRows(const std::vector<TOverviewRow>& rows, const std::vector<int>& order);

// Clocks this far apart or more need synchronising.
constexpr int ClockSpreadLimitSeconds = 300;
// Two of the modules' clocks are ClockSpreadLimitSeconds or more apart, or one keeps its clock
// without daylight saving. A module that has not reported its clock is left out.
bool ClockSynchronisationRequired(const std::vector<TModule*>& modules);

} // namespace Quorix
