/*
 * Decides which modules get a firmware offer, how the chosen ones are ordered and grouped, and how
 * their progress and outcome are worded. The functions keep no state between calls and work from
 * the facts, counts and lists handed to them. A module's circumstances first go through
 * InapplicableHint, whose non-empty text is the Inapplicable fact that ClassifyUpgrade reads. The
 * queue must be sorted with UpgradeQueueOrder before GroupUpgradeQueue splits it, because the
 * split compares neighbours only. While a group runs, byte counts become percentages and times; at
 * the end, the lists in TUpgradeProblems supply both the failure band and the last log line.
 */
#include "forms/firmware/FirmwareUpgradeRules.h"

#include "app/QxApp/Texts.h"

#include "Quorix/Core/Module/ModuleTypes.h"
#include "Quorix/Format.h"
#include "Quorix/Rounding.h"
#include "Quorix/Translate.h"

#include <QTime>

#include <algorithm>
#include <numeric>

namespace Quorix {

namespace {

// The build from which clock modules are updated only through their own port.
constexpr uint16_t ClockModulePortBuild = 0x1908;
// Edge-lit panels of this build are offered their image even at the same build.
constexpr uint16_t EdgeLitReofferedBuild = 0x2320;
// Both ends belong to the range, which is compared with the numeric type code, so it depends on
// the values of TModuleType.
constexpr int FirstEdgeLitType = 52;
constexpr int LastEdgeLitType = 56;
// Seconds the estimate adds per queued module and once for the running one.
constexpr int SecondsPerQueuedModule = 28;
constexpr int SecondsToFinish = 14;

// Answers for clock modules below ClockModulePortBuild; a method not listed here, including one
// added later, counts as not reaching them.
bool ThroughModuleInterface(TConnectionMethod method)
{
    using M = TConnectionMethod;
    return method == M::cnDirectCableSarnik || method == M::cnNetworkQuorix || method == M::cnDirectCableQ54 ||
           method == M::cnDirectCableQ55;
}

} // namespace

QString UpgradeGroupName(TUpgradeGroup group)
{
    switch (group) {
    case TUpgradeGroup::ugOptional: return Tr("QxFirmware", "Optional");
    case TUpgradeGroup::ugRecommended: return Tr("QxFirmware", "Recommended");
    case TUpgradeGroup::ugRequired: return Tr("QxFirmware", "Required");
    case TUpgradeGroup::ugUnsynced: return Tr("QxFirmware", "Unsynced");
    case TUpgradeGroup::ugUndetected: return Tr("QxFirmware", "Undetected");
    case TUpgradeGroup::ugInapplicable: return Tr("QxFirmware", "Inapplicable");
    }
    // Reached only with a value outside the enumeration. With no default label, compilers that
    // check enum switches can report a group added without a name.
    return {};
}

QString UpgradeGroupHint(TUpgradeGroup group)
{
    switch (group) {
    case TUpgradeGroup::ugOptional:
        return Tr("QxFirmware", "Optional updates fix minor bugs and/or add features.\r\nOnly perform optional updates in "
                                "case you experience problems.");
    case TUpgradeGroup::ugRecommended:
        return Tr("QxFirmware", "Recommended updates fix major bugs that affect most users and/or important functions of "
                                "the module.\r\nAll users are advised to perform the recommended updates.");
    case TUpgradeGroup::ugRequired:
        return Tr("QxFirmware", "Required updates are for modules that cannot function without an immediate firmware "
                                "update (eg. stuck in bootloader).\r\nSettings that have not been saved in the project "
                                "will be lost after the update.");
    case TUpgradeGroup::ugUnsynced:
        return Tr("QxFirmware",
                  "Unsynced modules cannot be firmware updated because they need to be synchronized first.");
    case TUpgradeGroup::ugUndetected:
        return Tr("QxFirmware", "Undetected modules cannot be firmware updated because they have not been detected "
                                "during a scan\r\nor are virtual modules.");
    case TUpgradeGroup::ugInapplicable:
        return Tr("QxFirmware", "Inapplicable firmware updates cannot be executed in the current circumstances, the "
                                "reason is specified in the hint text on the module itself.");
    }
    return {};
}

// The groups are named one by one, so a new group cannot be chosen until it is added here.
bool IsSelectableGroup(TUpgradeGroup group)
{
    return group == TUpgradeGroup::ugOptional || group == TUpgradeGroup::ugRecommended ||
           group == TUpgradeGroup::ugRequired;
}

QString UpgradeGroupText(TUpgradeGroup group, int modules, int checked)
{
    // Both counts are ignored for groups whose modules cannot be chosen.
    if (!IsSelectableGroup(group))
        return UpgradeGroupName(group);
    return Format(Tr("QxFirmware", "%s (%d) (%s: %d)"),
                  {UpgradeGroupName(group), modules, Tr("QxFirmware", "Selected"), checked});
}

QString InapplicableHint(const TInapplicableFacts& f)
{
    // Each later check overwrites the hint of an earlier one, so the order sets the priority: a
    // DALI gateway without power and without an address shows only the address text.
    QString hint;
    // The build decides which rule a clock module follows: 0x1907 over cnNetworkQuorix gives no
    // hint, while 0x1908 over the same connection does unless ConnectedThroughModulePort is set.
    // Interface modules need their own port at every build.
    const bool clockNeedsInterface = f.ClockModule && f.Build < ClockModulePortBuild && !ThroughModuleInterface(f.Connection);
    const bool needsModulePort =
        ((f.ClockModule && f.Build >= ClockModulePortBuild) || f.InterfaceModule) && !f.ConnectedThroughModulePort;
    if (clockNeedsInterface || needsModulePort)
        hint = Tr("QxFirmware", "To update this module (KMQ53-21/KMQ53-20/KMQ53/KMQ55/KMQ54), connect QuorixLink with it "
                                "through the USB connection on the module or through its LAN connection.");
    if (f.DaliGateway && !f.DaliPowerOk)
        hint = Tr("QxFirmware", "To update the (KMDALI/KMDALI-20) module, ensure that a DALI power supply is connected and "
                                "functioning.\r\nIf an external DALI power supply is not available, you can enable the "
                                "module's internal DALI power supply to proceed with the update.");
    // 0xFF stands for a module that has no address yet.
    if (f.MainAddress == 0xFF)
        hint = Tr("QxFirmware", "Assign a module address to do this firmware upgrade.");
    return hint;
}

TUpgradeOffer ClassifyUpgrade(const TUpgradeFacts& f)
{
    // Starts as not listed; the early returns hand it back like this, and its group then means
    // nothing.
    TUpgradeOffer offer;
    if (!f.Supported || !f.CanUpgrade)
        return offer;
    const int type = int(f.Type);
    const bool reofferedEdgeLit =
        f.Build == EdgeLitReofferedBuild && type >= FirstEdgeLitType && type <= LastEdgeLitType;
    // Equal or newer builds drop out here unless one of the exceptions holds. With build and
    // offered build both 0x2320, type code 54 stays listed and 57 does not.
    if (!f.InBootloader && !f.Critical && f.Build >= f.OfferedBuild && !reofferedEdgeLit && !f.AllowSameFirmwareUpdate)
        return offer;
    offer.Listed = true;
    using G = TUpgradeGroup;
    // The first match wins, so the order matters. An inapplicable module stays unselectable even
    // in its bootloader. AllowSameFirmwareUpdate puts all the remaining ones under Optional,
    // unchecked. A bootloader module is Required even with unwritten changes, but those changes
    // keep a critical module in Unsynced. Only Required and Recommended start checked.
    if (f.Inapplicable)
        offer.Group = G::ugInapplicable;
    else if (f.AllowSameFirmwareUpdate)
        offer.Group = G::ugOptional;
    else if (f.InBootloader && f.Detected)
        offer = {true, G::ugRequired, true};
    else if (f.Detected && f.HasChanges)
        offer.Group = G::ugUnsynced;
    else if (f.Detected && f.Critical)
        offer = {true, G::ugRecommended, true};
    else if (f.Detected)
        offer.Group = G::ugOptional;
    else
        offer.Group = G::ugUndetected;
    return offer;
}

std::vector<int> UpgradeQueueOrder(std::span<const TModuleType> rows)
{
    std::vector<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts indexes and leaves the rows untouched: type codes 7, 3, 7 give the order 1, 0, 2. The
    // stable sort is what keeps the two rows of type 7 in their listed order.
    std::stable_sort(order.begin(), order.end(), [rows](int a, int b) { return int(rows[a]) < int(rows[b]); });
    return order;
}

std::vector<std::vector<int>> GroupUpgradeQueue(std::span<const TModuleType> queue, bool broadcast)
{
    std::vector<std::vector<int>> groups;
    for (std::size_t i = 0; i < queue.size(); ++i) {
        // The test for i > 0 comes first because it guards both queue[i - 1] and groups.back().
        // Types A, A, B give {0, 1}, {2} when A can be broadcast, and three single groups when
        // broadcast is off; an unsorted A, B, A would never join its two A rows.
        const bool joins = i > 0 && broadcast && queue[i] == queue[i - 1] && ModuleTypeInfo(queue[i]).BroadcastUpdate;
        if (joins)
            groups.back().push_back(int(i));
        else
            groups.push_back({int(i)});
    }
    return groups;
}

double CompletedPercentage(const TUpgradeProgress& p)
{
    // Also keeps the division below from dividing by zero.
    if (p.TotalBytes <= 0)
        return 0;
    // What is left is the waiting rows plus the rest of the running group: of 1000 bytes with 600
    // queued and position 100 of 400, 900 remain, which gives 10 percent. The clamp holds the
    // result in range when the reported position and maximum do not add up with the total.
    const int64_t remaining = p.QueuedBytes + p.Max - p.Position;
    return std::clamp(double(p.TotalBytes - remaining) / double(p.TotalBytes) * 100.0, 0.0, 100.0);
}

QString UpgradeEstimateText(const TUpgradeProgress& p)
{
    const int64_t remaining = p.QueuedBytes + p.Max - p.Position;
    // A rate below 1 yields the dash and avoids a division by zero. 900 bytes at 90 bytes/s with
    // two queued rows take 10 + 2 * 28 + 14 = 80 seconds.
    const QString time = p.Rate >= 1 ? FormatDuration(int(Round(double(remaining) / p.Rate)) +
                                                      SecondsPerQueuedModule * p.QueuedRows + SecondsToFinish)
                                     : QStringLiteral("-");
    return Format(Tr("QxFirmware", "%f%s completed / %s remaining / %d bytes/s"),
                  {CompletedPercentage(p), QStringLiteral("%"), time, p.Rate});
}

QString UpgradeRowProgressText(int position, int max, int rate)
{
    // A maximum of zero, before the size is known, shows 0 percent instead of dividing by it.
    const int64_t percentage = max > 0 ? Round(double(position) / max * 100.0) : 0;
    QString text = PercentText(QString::number(percentage));
    // Covers transfer time only, without the fixed seconds of the whole estimate: position 45 of
    // 100 at 11 bytes/s leaves 5 seconds.
    if (rate > 0)
        text += QStringLiteral(" / ") + FormatDuration(int(Round(double(max - position) / rate)));
    return text;
}

QString UpgradeRowStateText(TUpgradeRowState state, TUpgradeResult result)
{
    switch (state) {
    case TUpgradeRowState::rsQueued: return Tr("QxFirmware", "Queued");
    case TUpgradeRowState::rsPreparing: return Tr("QxFirmware", "Preparing to update");
    case TUpgradeRowState::rsUpdating: return Tr("QxFirmware", "Updating");
    case TUpgradeRowState::rsFinalizing: return Tr("QxFirmware", "Finalizing");
    // Only a finished row goes on to its result; in the other states the result argument is
    // ignored.
    case TUpgradeRowState::rsDone: break;
    }
    switch (result) {
    case TUpgradeResult::urSuccess: return Tr("QxFirmware", "Successfully completed");
    case TUpgradeResult::urTimedOut: return Tr("QxFirmware", "Timed out");
    case TUpgradeResult::urFirmwareMismatch: return Tr("QxFirmware", "Firmware mismatch");
    case TUpgradeResult::urVerificationFailed: return Tr("QxFirmware", "Verification failed");
    case TUpgradeResult::urNotWrittenBack: return Tr("QxFirmware", "Updated; not written back");
    case TUpgradeResult::urConnectionLost: return Tr("QxFirmware", "Connection lost");
    case TUpgradeResult::urNotUpdated: return Tr("QxFirmware", "Not updated");
    }
    return {};
}

QString NotWrittenBackText()
{
    return Tr("QxFirmware", "Updated; the configuration was not written back: write it with Synchronize");
}

QString UpgradeProblemsText(const TUpgradeProblems& problems)
{
    // Each kind of problem adds its own lines, so several can appear together; with all three
    // lists empty the join returns an empty text.
    const QString separator = QStringLiteral(", ");
    QStringList lines;
    if (!problems.Failed.isEmpty()) {
        lines << Format(Tr("QxFirmware", "The firmware update failed for: %s."), {problems.Failed.join(separator)});
        // Added once after the failed modules, however many there are.
        lines << Tr("QxFirmware", "A module left in its bootloader does not work until it is updated: run its update "
                                  "again in Firmware updates.");
    }
    if (!problems.NotUpdated.isEmpty())
        lines << Format(Tr("QxFirmware", "The connection was lost before these modules were updated: %s."),
                        {problems.NotUpdated.join(separator)});
    if (!problems.NotWrittenBack.isEmpty())
        lines << Format(Tr("QxFirmware", "Updated, but the configuration was not written back to: %s. Write it with "
                                         "Synchronize."),
                        {problems.NotWrittenBack.join(separator)});
    return lines.join(QLatin1Char('\n'));
}

QString UpgradeFinishedText(const TUpgradeProblems& problems)
{
    // The rows' own lines say how the others ended.
    if (!problems.NotUpdated.isEmpty())
        return Format(Tr("QxFirmware", "Stopped: the connection was lost; updates not run: %d"),
                      {int(problems.NotUpdated.size())});
    // No row was left unrun from here on, so two counts pick one of four texts: 2 failed and 1 not
    // written back gives the last one with both numbers.
    const int failed = int(problems.Failed.size());
    const int notWrittenBack = int(problems.NotWrittenBack.size());
    if (failed == 0 && notWrittenBack == 0)
        return Tr("QxFirmware", "Finished all updates");
    if (notWrittenBack == 0)
        return Format(Tr("QxFirmware", "Finished; updates failed: %d"), {failed});
    if (failed == 0)
        return Format(Tr("QxFirmware", "Finished; configurations not written back: %d"), {notWrittenBack});
    return Format(Tr("QxFirmware", "Finished; updates failed: %d; configurations not written back: %d"),
                  {failed, notWrittenBack});
}

// The caller supplies the time, shown on the 24-hour clock; an invalid QTime leaves its brackets
// empty.
QString UpgradeRowLogLine(const QTime& time, const QString& caption, int attempt, const QString& message)
{
    return Format(Tr("QxFirmware", "[%s] [%s] [#%d] %s"),
                  {time.toString(QStringLiteral("HH:mm:ss")), caption, attempt, message});
}

// For messages that belong to no single row, hence without caption and attempt.
QString UpgradeLogLine(const QTime& time, const QString& message)
{
    return Format(Tr("QxFirmware", "[%s] %s"), {time.toString(QStringLiteral("HH:mm:ss")), message});
}

} // namespace Quorix
