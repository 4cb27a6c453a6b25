#pragma once

#include "Quorix/Enums.h"
#include "Quorix/IO/BusTypes.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <span>
#include <vector>

class QTime;

namespace Quorix {

// The groups of the firmware wizard's module list, by their stored kind.
enum class TUpgradeGroup : uint8_t {
    ugOptional = 0,
    ugRecommended = 1,
    ugRequired = 2,
    ugUnsynced = 3,
    ugUndetected = 4,
    ugInapplicable = 5,
};
// The order in which the list shows its groups.
inline constexpr TUpgradeGroup UpgradeGroupOrder[] = {TUpgradeGroup::ugRequired,   TUpgradeGroup::ugRecommended,
                                                      TUpgradeGroup::ugOptional,   TUpgradeGroup::ugUnsynced,
                                                      TUpgradeGroup::ugUndetected, TUpgradeGroup::ugInapplicable};

QString UpgradeGroupName(TUpgradeGroup group);
QString UpgradeGroupHint(TUpgradeGroup group);
// Only modules of the first three groups can be chosen.
bool IsSelectableGroup(TUpgradeGroup group);
// "Required (2) (Selected: 1)" for the selectable groups, the name alone for the others.
QString UpgradeGroupText(TUpgradeGroup group, int modules, int checked);

// Why a module cannot be updated in the present circumstances.
struct TInapplicableFacts
{
    bool ClockModule = false;     // of the clock/interface family with the master clock
    bool InterfaceModule = false; // one of the two later interface modules
    uint16_t Build = 0;
    TConnectionMethod Connection = TConnectionMethod::cnDirectCable;
    bool ConnectedThroughModulePort = false;
    bool DaliGateway = false;
    bool DaliPowerOk = true;
    uint8_t MainAddress = 0;
};
// The hint of the last reason that applies, or an empty text when none does.
QString InapplicableHint(const TInapplicableFacts& facts);

// What the wizard knows of one module of the installation.
struct TUpgradeFacts
{
    bool Supported = true;  // this program knows the module's build
    bool CanUpgrade = true; // the catalogue has an image and the build may be upgraded
    TModuleType Type = TModuleType::UNUSED;
    uint16_t Build = 0;
    uint16_t OfferedBuild = 0; // of the type's first image
    bool InBootloader = false;
    bool Critical = false; // a newer known build is marked critical
    bool AllowSameFirmwareUpdate = false;
    bool Detected = false;
    bool HasChanges = false;     // it has changes not written yet
    bool Inapplicable = false;   // InapplicableHint gave a text
};

struct TUpgradeOffer
{
    bool Listed = false;
    TUpgradeGroup Group = TUpgradeGroup::ugOptional;
    bool Checked = false;
};
// Whether and where the module is listed, and whether it starts checked.
TUpgradeOffer ClassifyUpgrade(const TUpgradeFacts& facts);

// The queue's groups, as indexes into the queue: each row joins the group of the row before it
// when broadcasting is on and both are of one type that is updated by broadcast; otherwise it
// opens a new group. The queue is sorted by type already.
std::vector<std::vector<int>> GroupUpgradeQueue(std::span<const TModuleType> queue, bool broadcast);
// The queue order: by type code, rows of one type keeping their order.
std::vector<int> UpgradeQueueOrder(std::span<const TModuleType> rows);

// What the estimate line is computed from at a progress report.
struct TUpgradeProgress
{
    int64_t TotalBytes = 0;  // of every row when the queue was built, less removed rows
    int64_t QueuedBytes = 0; // of the rows still waiting
    int QueuedRows = 0;
    int Position = 0; // of the running group
    int Max = 0;
    int Rate = 0; // bytes per second
};
// The share completed in percent, 0 to 100; 0 while nothing is known of the total.
double CompletedPercentage(const TUpgradeProgress& progress);
// "12.50% completed / 3m 20s remaining / 40 bytes/s", "-" for the time while the rate is 0.
QString UpgradeEstimateText(const TUpgradeProgress& progress);
// The progress column of an updating row: "45%", with " / 1m 5s" left while the rate is known.
QString UpgradeRowProgressText(int position, int max, int rate);

// The states and results of a queue row. A module whose firmware was updated but whose
// configuration could not be written back afterwards ends urNotWrittenBack; the update under way
// when the connection went ends urConnectionLost, and the rows still queued then urNotUpdated.
enum class TUpgradeRowState : uint8_t { rsQueued = 0, rsPreparing = 1, rsUpdating = 2, rsFinalizing = 3, rsDone = 4 };
enum class TUpgradeResult : uint8_t {
    urSuccess = 0,
    urTimedOut = 1,
    urFirmwareMismatch = 2,
    urVerificationFailed = 3,
    urNotWrittenBack = 4,
    urConnectionLost = 5,
    urNotUpdated = 6,
};
QString UpgradeRowStateText(TUpgradeRowState state, TUpgradeResult result);
// What a row that ended urNotWrittenBack logs and shows as its hint: the short row text in full.
QString NotWrittenBackText();

// The full captions of the modules that ended badly so far.
struct TUpgradeProblems
{
    QStringList Failed;         // the update itself failed
    QStringList NotWrittenBack; // updated, but the configuration was not written back
    QStringList NotUpdated;     // still queued when the connection went
};
// The failure band: what went wrong for which modules and what to do; empty without problems.
QString UpgradeProblemsText(const TUpgradeProblems& problems);
// The log's last line once every queued update has ended.
QString UpgradeFinishedText(const TUpgradeProblems& problems);

// "[hh:nn:ss] [caption] [#attempt] message" and "[hh:nn:ss] message".
QString UpgradeRowLogLine(const QTime& time, const QString& caption, int attempt, const QString& message);
QString UpgradeLogLine(const QTime& time, const QString& message);

} // namespace Quorix
