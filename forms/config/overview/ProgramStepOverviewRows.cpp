/*
 * Turns the installation's program steps into flat rows with integer sort keys, and sorts, filters
 * and checks these rows. VisitListedSteps decides which steps are listed and feeds both MakeRow
 * and StepsSignature, so the rows and the signature that Outdated compares cover the same steps.
 * Steps from a TKMQ14's sensor programs are first converted by ControllerStep and marked as
 * controller rows, which the later functions treat apart. Sorting and checking work on a vector of
 * row indices and leave the rows in place. Rows keep plain pointers to modules and channels, so
 * they must be cleared before these are deleted.
 */
#include "forms/config/overview/ProgramStepOverviewRows.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/TemperatureSensors.h"
#include "Quorix/Core/Models/ThermostatController.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Programs/Capabilities.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/Core/Programs/ProgramStepQueries.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Interfaces/Time.h"
#include "Quorix/ProgramStepActions/Action.h"
#include "Quorix/Translate.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace Quorix {

namespace {

const char* const OverviewRowsContext = "ProgramStepOverviewForm";

// Controller rows sort among the thermostat actions.
constexpr int ControllerActionType = int(TProgramStepActionType::psatThermostat);
// Stands in for the action type of a step whose kind is not found, so that it sorts behind the
// types with smaller numbers.
constexpr int UnknownActionType = 0xFF;
// The older steps keep their offset in minutes, the module in whole quarter hours.
constexpr int MinutesPerQuarter = 15;

// A step of the newer format for an older step of a thermostat controller's sensor program.
TProgramStep_V2 ControllerStep(const TProgramStep& older, TChannel* sensorChannel)
{
    // The action index set at the end relies on TSensorMode counting down by one from comfort to
    // safe; ControllerActionText turns the index into words.
    TProgramStep_V2 step;
    step.SetRecurrence(TRecurrence::rcWeekly);
    step.SetWeeklyRecurrence(older.Recurrence());
    switch (older.TimeMode()) {
    case TProgramStepTimeMode::tmAbsolute: step.SetTimeBase(TTimeBase::tbFixedTime); break;
    case TProgramStepTimeMode::tmWakeUpTime: step.SetTimeBase(TTimeBase::tbWakeUpTime1); break;
    case TProgramStepTimeMode::tmBedTime: step.SetTimeBase(TTimeBase::tbBedTime1); break;
    }
    // A fixed time carries no offset. The division drops the remainder towards zero: 50 minutes
    // become 3 quarter hours, -20 become -1.
    if (step.TimeBase() != TTimeBase::tbFixedTime)
        step.SetRelativeTime(older.RelativeTime() / MinutesPerQuarter);
    // All controller rows thus share one key in the Program column.
    step.SetProgrm(TProgram::prgNone);
    step.SetTime(older.Time());
    step.SetChannel(sensorChannel);
    // Comfort 0, day 1, night 2, safe 3.
    step.SetActionIndex(int(TSensorMode::smComfort) - int(older.TargetMode()));
    return step;
}

// Tells whether a module's own steps can be listed: it must offer programs, and its group of step
// kinds must not be empty. Otherwise VisitListedSteps tries it as a controller.
bool HasStepKinds(TModule& module)
{
    auto* programs = dynamic_cast<IPrograms*>(&module);
    return programs && programs->GetProgramCollection().ProgramStepGroup().Count() > 0;
}

// Every step the overview lists, in its order: visit(module, step, controllerRow).
void VisitListedSteps(TQuorix& installation,
                      const std::function<void(TModule&, const TProgramStep_V2&, bool)>& visit)
{
    // All steps of one module come before those of the next; Fill and TBaseTimes build on that. A
    // controller's step is a temporary that ends with the visit call, so a visitor must copy what
    // it keeps.
    for (TModule* module : installation.Modules()) {
        if (HasStepKinds(*module)) {
            for (const auto& step : dynamic_cast<IPrograms&>(*module).GetProgramCollection().ProgramSteps())
                visit(*module, *step, false);
        } else if (auto* controller = dynamic_cast<TKMQ14*>(module)) {
            // A program whose sensor module left the installation has no channel to show.
            for (const auto& program : controller->SensorPrograms())
                if (program->Sensor())
                    for (const auto& older : program->ProgramSteps())
                        visit(*module, ControllerStep(*older, &program->Sensor()->Sensor()), true);
        }
    }
}

// The result depends on what was mixed in before, so the order of the values counts as well as the
// values themselves.
void Mix(uint64_t& hash, uint64_t value)
{
    hash ^= value + 0x9E3779B97F4A7C15ULL + (hash << 6) + (hash >> 2);
}

// A step field that the overview starts to show must be mixed in here too, or Outdated will not
// notice its change. An empty list gives 0, the value Clear sets.
uint64_t StepsSignature(TQuorix& installation)
{
    uint64_t hash = 0;
    VisitListedSteps(installation, [&hash](TModule& module, const TProgramStep_V2& step, bool) {
        Mix(hash, uint64_t(reinterpret_cast<uintptr_t>(&module)));
        Mix(hash, uint64_t(reinterpret_cast<uintptr_t>(step.Channel())));
        // Each field starts at its own multiple of eight bits, from the recurrence at bit 0 to the
        // enabled flag at bit 48. The uint8_t cast keeps a negative day from spreading its sign
        // into the fields above.
        Mix(hash, uint64_t(step.Recurrence()) | uint64_t(step.WeeklyRecurrence()) << 8 |
                      uint64_t(step.MonthlyRecurrence()) << 16 | uint64_t(uint8_t(step.DayOfMonth())) << 24 |
                      uint64_t(step.TimeBase()) << 32 | uint64_t(step.Progrm()) << 40 |
                      uint64_t(step.Enabled()) << 48);
        Mix(hash, uint64_t(uint32_t(step.Time().msecsSinceStartOfDay())) | uint64_t(uint32_t(step.ActionIndex())) << 32);
        Mix(hash, uint64_t(uint32_t(step.RelativeTime())));
    });
    return hash;
}

// The times of the time bases of one module on one day, sunrise and sunset looked up once.
class TBaseTimes
{
public:
    explicit TBaseTimes(const QDateTime& now) : FNow(now) {}

    // Gives the clock time that the step's offset counts from; MakeRow adds the offset itself.
    QTime Of(TModule& module, const TProgramStep_V2& step, bool controllerRow)
    {
        if (step.TimeBase() == TTimeBase::tbFixedTime)
            return step.Time();
        // ControllerStep sets no time base but the fixed time, tbWakeUpTime1 and tbBedTime1, so
        // what is not bed time here is wake-up time. The static cast holds because
        // VisitListedSteps sets the flag for TKMQ14 modules alone.
        if (controllerRow) {
            auto& controller = static_cast<TKMQ14&>(module);
            return step.TimeBase() == TTimeBase::tbBedTime1 ? controller.BedTime() : controller.WakeupTime();
        }
        switch (step.TimeBase()) {
        case TTimeBase::tbWakeUpTime1: return GetAlarm1FromInterface(&module).WakeUpTime().Time();
        case TTimeBase::tbBedTime1: return GetAlarm1FromInterface(&module).BedTime().Time();
        case TTimeBase::tbWakeUpTime2: return GetAlarm2FromInterface(&module).WakeUpTime().Time();
        case TTimeBase::tbBedTime2: return GetAlarm2FromInterface(&module).BedTime().Time();
        default: break;
        }
        // One cached module is enough because the steps arrive module by module, and FNow does not
        // change during a fill, so the module alone identifies the cached times.
        if (FSunModule != &module) {
            FSunModule = &module;
            FSun = GetSolarCalendarFromInterface(&module).GetSunriseSunsetTimeAtDate(true, FNow);
        }
        return step.TimeBase() == TTimeBase::tbSunrise ? FSun->Sunrise() : FSun->Sunset();
    }

private:
    QDateTime FNow;
    const TModule* FSunModule = nullptr;
    std::unique_ptr<TSolarCalendarCycle> FSun;
};

// With Monday as 0, the weekly keys run from 0 for every day over 1 for Monday to 7 for Sunday and
// on to the groups of days. Monthly keys start at 100, which keeps the two ranges apart.
int RecurrenceKey(const TProgramStep_V2& step)
{
    // Weekly before monthly; "Every day" and "Every month" first among theirs.
    if (step.Recurrence() == TRecurrence::rcMonthly) {
        const int month = int(step.MonthlyRecurrence());
        return 100 + (month == int(TMonthlyRecurrence::mrEveryMonth) ? 0 : month + 1);
    }
    const int weekly = int(step.WeeklyRecurrence());
    return weekly == int(TWeeklyRecurrence::wrEveryDay) ? 0 : weekly + 1;
}

TOverviewRow MakeRow(TModule& module, const TProgramStep_V2& step, bool controllerRow,
                     const TProgramStepActionsLoader* catalogue, TBaseTimes& baseTimes)
{
    TOverviewRow row;
    row.Module = &module;
    row.Channel = step.Channel();
    row.Step = step;
    row.ControllerRow = controllerRow;
    row.BaseTime = baseTimes.Of(module, step, controllerRow);
    // Controller rows are not looked up in the catalogue, because their action index is a mode
    // number from ControllerStep. A step that matches no kind gets Kind -1, which the type filter
    // lets through.
    int actionType = ControllerActionType;
    if (!controllerRow) {
        const TProgramStepKindMatch match = FindProgramStepKind(catalogue, step);
        actionType = match.Type ? int(match.Type->ProgramStepActionType()) : UnknownActionType;
        row.Kind = match.Type ? int(match.Type->ProgramStepTypeName()) : -1;
        row.ActionMap = match.Action ? match.Action->ActionMap() : nullptr;
    }
    // One integer key per column. For the time, a base of 23:30 with an offset of 4 quarter hours
    // gives 00:30, so the key is 1800000 ms and the row sorts near the start of the day.
    row.Keys[ocModule] = module.MainAddress();
    row.Keys[ocChannel] = row.Channel ? row.Channel->InternalId() : -1;
    row.Keys[ocProgram] = int(step.Progrm());
    row.Keys[ocRecurrence] = RecurrenceKey(step);
    // The clock time wraps at midnight, as the module runs it.
    row.Keys[ocTime] = row.BaseTime.addSecs(step.RelativeTime() * MinutesPerQuarter * 60).msecsSinceStartOfDay();
    // The type takes the bits from 16 up and the index the low 16, so actions group by type first:
    // type 2 with index 3 gives 131075. The mask keeps a negative index out of the type's bits.
    row.Keys[ocAction] = actionType << 16 | (step.ActionIndex() & 0xFFFF);
    return row;
}

} // namespace

void TOverviewRows::Fill(TQuorix& installation, const TProgramStepActionsLoader* catalogue, const QDateTime& now)
{
    Clear();
    TBaseTimes baseTimes(now);
    VisitListedSteps(installation, [&](TModule& module, const TProgramStep_V2& step, bool controllerRow) {
        FRows.push_back(MakeRow(module, step, controllerRow, catalogue, baseTimes));
        // Comparing with the last entry is enough to list a module once, as its steps come in one
        // run. Controller modules stay out of FModules, so GatherStatuses sends them no requests
        // and the clock check does not see them.
        if (!controllerRow && (FModules.empty() || FModules.back() != &module))
            FModules.push_back(&module);
    });
    FSignature = StepsSignature(installation);
}

void TOverviewRows::Clear()
{
    FRows.clear();
    FModules.clear();
    FSignature = 0;
}

// Costs a full walk over the listed steps. It compares with the stored number and does not follow
// the pointers in the rows.
bool TOverviewRows::Outdated(TQuorix& installation) const
{
    return StepsSignature(installation) != FSignature;
}

// The last column in the list is the main key. With a key held, a listed column is taken out and
// another is appended as the new main key: {Module, Time} and a click on Action give {Module,
// Time, Action}; Time again gives {Module, Action}. The list may become empty, and
// SortOverviewRows then leaves the order as it is.
std::vector<int> ClickedSortingColumns(std::vector<int> columns, int column, bool addKey)
{
    if (!addKey)
        return {column};
    const auto found = std::find(columns.begin(), columns.end(), column);
    if (found != columns.end())
        columns.erase(found);
    else
        columns.push_back(column);
    return columns;
}

// Reads the key list from its end: with {Module, Time} the rows go by time and, where times are
// equal, by module. Rows equal in all keys keep their given order. Each entry of order must be a
// valid index into rows.
void SortOverviewRows(std::vector<int>& order, const std::vector<TOverviewRow>& rows,
                      const std::vector<int>& sortingColumns)
{
    std::stable_sort(order.begin(), order.end(), [&](int left, int right) {
        const auto& a = rows[std::size_t(left)].Keys;
        const auto& b = rows[std::size_t(right)].Keys;
        for (auto key = sortingColumns.rbegin(); key != sortingColumns.rend(); ++key)
            if (a[std::size_t(*key)] != b[std::size_t(*key)])
                return a[std::size_t(*key)] < b[std::size_t(*key)];
        return false;
    });
}

// A row must pass both the type and the day filter. Monthly rows pass the day filter whatever days
// are ticked, since their weekday differs from month to month.
bool PassesOverviewFilter(const TOverviewRow& row, const TOverviewFilter& filter)
{
    const auto& types = filter.Types;
    bool typeShown = true;
    if (row.ControllerRow) {
        typeShown = types[tbThermostat];
    } else {
        switch (TProgramStepTypeName(row.Kind)) {
        case TProgramStepTypeName::pstnInput: typeShown = types[tbInput]; break;
        case TProgramStepTypeName::pstnSensor: typeShown = types[tbSensor]; break;
        case TProgramStepTypeName::pstnThermostat: typeShown = types[tbThermostat]; break;
        case TProgramStepTypeName::pstnOutput: typeShown = types[tbOutput]; break;
        case TProgramStepTypeName::pstnAlarms: typeShown = types[tbAlarm]; break;
        default: break; // relay and blind steps have no box
        }
    }
    if (!typeShown)
        return false;
    if (row.Step.Recurrence() == TRecurrence::rcMonthly)
        return true;
    const auto& days = filter.Days;
    // last belongs to the range, hence the + 1: any_of stops before its second iterator.
    const auto anyOf = [&days](int first, int last) {
        return std::any_of(days.begin() + first, days.begin() + last + 1, [](bool day) { return day; });
    };
    // The single days come first in the enumeration, from Monday as 0, so the value doubles as the
    // index of its box.
    const int weekly = int(row.Step.WeeklyRecurrence());
    if (weekly <= int(TWeeklyRecurrence::wrSunday))
        return days[std::size_t(weekly)];
    // A group shows if at least one of its days is ticked: a weekend step stays with just Sunday
    // ticked, and a step for every day goes when no day is ticked.
    switch (row.Step.WeeklyRecurrence()) {
    case TWeeklyRecurrence::wrWeekend: return anyOf(5, 6);
    case TWeeklyRecurrence::wrWorkingDay: return anyOf(0, 4);
    case TWeeklyRecurrence::wrEveryDayExceptSunday: return anyOf(0, 5);
    default: return anyOf(0, 6);
    }
}

QString OverviewCheckText(TOverviewCheck check)
{
    switch (check) {
    case TOverviewCheck::ocNoActiveProgram: return Tr(OverviewRowsContext, "No program active on the module");
    case TOverviewCheck::ocInactiveProgram: return Tr(OverviewRowsContext, "Program step in currently inactive program");
    case TOverviewCheck::ocChannelStepsDisabled: return Tr(OverviewRowsContext, "Channel program steps disabled");
    case TOverviewCheck::ocReactionTime:
        return Tr(OverviewRowsContext, "Channel reaction time is not set to 'Immediately'");
    case TOverviewCheck::ocSunriseDisabled: return Tr(OverviewRowsContext, "Sunrise disabled on module");
    case TOverviewCheck::ocSunsetDisabled: return Tr(OverviewRowsContext, "Sunset disabled on module");
    case TOverviewCheck::ocAlarm1Disabled: return Tr(OverviewRowsContext, "Alarm 1 disabled on module");
    case TOverviewCheck::ocAlarm2Disabled: return Tr(OverviewRowsContext, "Alarm 2 disabled on module");
    }
    return {};
}

// Walks the rows in the given order and reports a check once per run of neighbouring rows of the
// same module, or of the same channel for the channel checks. The order thus decides which row
// stands for a finding and, where a module's rows are scattered, how often it is listed.
std::vector<TOverviewFinding> CheckOverviewRows(const std::vector<TOverviewRow>& rows, const std::vector<int>& order)
{
    std::vector<TOverviewFinding> findings;
    const TModule* currentModule = nullptr;
    const TChannel* currentChannel = nullptr;
    unsigned moduleFlags = 0;
    unsigned channelFlags = 0;
    for (const int index : order) {
        const TOverviewRow& row = rows[std::size_t(index)];
        if (row.Module != currentModule) {
            currentModule = row.Module;
            moduleFlags = 0;
        }
        if (row.Channel != currentChannel) {
            currentChannel = row.Channel;
            channelFlags = 0;
        }
        // Each check owns the bit of its number in flags; the first hit sets it and later hits in
        // the same run are dropped. Check numbers must therefore stay below the bit width of
        // unsigned.
        const auto report = [&](bool found, TOverviewCheck check, unsigned& flags) {
            const unsigned flag = 1u << unsigned(check);
            if (found && !(flags & flag)) {
                flags |= flag;
                findings.push_back({check, index});
            }
        };
        if (row.Channel) {
            auto* channelSteps = dynamic_cast<IChannelProgramSteps*>(row.Channel);
            report(channelSteps && channelSteps->HasChannelProgramSteps() && !channelSteps->GetProgramStepsStatus(),
                   TOverviewCheck::ocChannelStepsDisabled, channelFlags);
            auto* responseTime = dynamic_cast<IResponseTime*>(row.Channel);
            report(responseTime && responseTime->GetResponseTime() != TResponseTime::rt65ms,
                   TOverviewCheck::ocReactionTime, channelFlags);
        }
        // Controller rows take part in the channel checks alone, since the checks below need a
        // program collection.
        auto* programs = row.ControllerRow ? nullptr : dynamic_cast<IPrograms*>(row.Module);
        if (!programs)
            continue;
        const TProgramCollection& collection = programs->GetProgramCollection();
        const TTimeBase base = row.Step.TimeBase();
        // With no program active, a step that belongs to a program raises both this finding and
        // the next one.
        report(collection.ActiveProgram() == TProgram::prgNone, TOverviewCheck::ocNoActiveProgram, moduleFlags);
        report(collection.ActiveProgram() != row.Step.Progrm(), TOverviewCheck::ocInactiveProgram, moduleFlags);
        report(base == TTimeBase::tbSunrise && !collection.SolarCalendar().Sunrise(),
               TOverviewCheck::ocSunriseDisabled, moduleFlags);
        report(base == TTimeBase::tbSunset && !collection.SolarCalendar().Sunset(), TOverviewCheck::ocSunsetDisabled,
               moduleFlags);
        // GetAlarm counts from 0, while the time bases and the texts count from 1.
        report((base == TTimeBase::tbWakeUpTime1 || base == TTimeBase::tbBedTime1) && !collection.GetAlarm(0).Enabled(),
               TOverviewCheck::ocAlarm1Disabled, moduleFlags);
        report((base == TTimeBase::tbWakeUpTime2 || base == TTimeBase::tbBedTime2) && !collection.GetAlarm(1).Enabled(),
               TOverviewCheck::ocAlarm2Disabled, moduleFlags);
    }
    return findings;
}

// Modules without a clock, or whose clock is still the unreported one, are left out. A clock whose
// DaylightSavigns() is false settles the answer at once; otherwise the spread between the earliest
// and the latest clock decides.
bool ClockSynchronisationRequired(const std::vector<TModule*>& modules)
{
    // The clock a module keeps until it reports one.
    const QDateTime unreported = TTimeCollection(false).DateTime();
    std::optional<QDateTime> earliest;
    std::optional<QDateTime> latest;
    for (TModule* module : modules) {
        auto* time = dynamic_cast<ITime*>(module);
        if (!time || time->GetTimeCollection().DateTime() == unreported)
            continue;
        const TTimeCollection& clock = time->GetTimeCollection();
        if (!clock.DaylightSavigns())
            return true;
        if (!earliest || clock.DateTime() < *earliest)
            earliest = clock.DateTime();
        if (!latest || clock.DateTime() > *latest)
            latest = clock.DateTime();
    }
    // The first clock sets both ends, so testing one is enough. Without any clock the result is
    // false, a single clock has a spread of 0, and a spread exactly at the limit already counts.
    return earliest && earliest->secsTo(*latest) >= ClockSpreadLimitSeconds;
}

} // namespace Quorix
