/*
 * Judges the entry of the add-module dialog and turns its texts into bus addresses and a build
 * number, without touching a widget. CheckNewModule stops at the first refusal and names the field
 * to go to; PlaceNewModuleAddresses then fills the address list from an entry that passed. Both
 * read address texts through ValueOf, so the value checked is the value placed. The slot flags in
 * the entry tell both which optional texts count.
 */
#include "forms/tools/AddModuleRules.h"

#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"
#include "Quorix/Utils/Address.h"
#include "Quorix/Utils/Text.h"

#include <QRegularExpression>

#include <vector>

namespace Quorix {

namespace {
using F = TNewModuleEntry::TField;

// An address edit as checked: its field and value, 0 for a text that is no address.
struct TEntryAddress
{
    F Field;
    int Value;
};

// An empty text gives 0, which lies outside the address range. An optional edit that was emptied
// is therefore refused and not taken as unused.
int ValueOf(const QString& text)
{
    return text.isEmpty() ? 0 : ParseAddress(text);
}

// EmptyAddress (FF) lies inside this range, so an unused optional address passes here and is left
// out later by IsSet.
bool InAddressRange(int value)
{
    return value >= 1 && value <= 255;
}

bool IsSet(int value)
{
    return value != 0 && value != EmptyAddress;
}

// The shown edits beside the main address, in the order of the checks.
std::vector<TEntryAddress> ShownAddresses(const TNewModuleEntry& entry)
{
    std::vector<TEntryAddress> shown;
    // Counts on the page fields being consecutive: i = 2 gives nfPage78 and the third text.
    if (entry.HasPages)
        for (int i = 0; i < 3; ++i)
            shown.push_back({F(F::nfPage34 + i), ValueOf(entry.Pages[std::size_t(i)])});
    if (entry.HasSensor)
        shown.push_back({F::nfSensor, ValueOf(entry.Sensor)});
    if (entry.HasAlarm)
        shown.push_back({F::nfAlarm, ValueOf(entry.Alarm)});
    return shown;
}
} // namespace

// One slot of a kind is enough to set its flag; an empty list leaves the three flags false.
TSlotKinds SlotKindsOf(const TBusAddresses& addresses)
{
    TSlotKinds kinds;
    for (int i = 0; i < addresses.Count(); ++i) {
        kinds.HasPages = kinds.HasPages || addresses.AddressType(i) == TAddressType::atPage;
        kinds.HasSensor = kinds.HasSensor || addresses.AddressType(i) == TAddressType::atSensor;
        kinds.HasAlarm = kinds.HasAlarm || addresses.AddressType(i) == TAddressType::atAlarm;
    }
    return kinds;
}

// The order of the steps matters: the range is checked before the casts to uint8_t, where 256
// would turn into 0. The installation is asked after the comparisons within the module, so a clash
// among the module's own addresses is reported first.
TNewModuleCheck CheckNewModule(const TNewModuleEntry& entry, const TQuorix& installation,
                               const TFirmwareHistoryTable* histories, bool allowAnyBuild)
{
    const QString onlyAddresses = Tr("QxAddModule", "Only addresses 01-FF (hex) or 1-255 (dec) are allowed");
    if (!entry.TypeSelected)
        return {Tr("QxAddModule", "Please select the type of module you want to create"), F::nfType};
    if (entry.Main.isEmpty())
        return {Tr("QxAddModule", "Please enter a value"), F::nfMain};
    const int main = ValueOf(entry.Main);
    // Needs a test of its own, since the range would let EmptyAddress through. A new module must
    // have a main address, while its other addresses may stay empty.
    if (main == EmptyAddress)
        return {Tr("QxAddModule", "Please enter an address"), F::nfMain};
    if (!InAddressRange(main))
        return {onlyAddresses, F::nfMain};
    const std::vector<TEntryAddress> shown = ShownAddresses(entry);
    for (const TEntryAddress& address : shown)
        if (!InAddressRange(address.Value))
            return {onlyAddresses, address.Field};

    const QString duplicates = Tr("QxAddModule", "This module has duplicate addresses");
    // The main address is a real one by now, so an equal value is a clash in each kind of slot,
    // the alarm slot included.
    for (const TEntryAddress& address : shown)
        if (address.Value == main)
            return {duplicates, address.Field};
    // Page addresses against the later page and sensor addresses; the alarm slot stands apart.
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // Skips the sensor and alarm as the first of a pair, and unused pages. Pages 20, empty, 20
        // meet at i = 0 and j = 2, and the 7-8 field is named. A sensor and an alarm with the same
        // address pass.
        if (shown[i].Field > F::nfPage78 || !IsSet(shown[i].Value))
            continue;
        for (std::size_t j = i + 1; j < shown.size(); ++j)
            if (shown[j].Field <= F::nfSensor && shown[j].Value == shown[i].Value)
                return {duplicates, shown[j].Field};
    }

    const QString taken =
        Tr("QxAddModule", "This address has already been assigned to another module. Please choose another address");
    if (installation.IsAddressTaken(uint8_t(main)))
        return {taken, F::nfMain};
    for (const TEntryAddress& address : shown)
        if (IsSet(address.Value) && installation.IsAddressTaken(uint8_t(address.Value)))
            return {taken, address.Field};

    // A build that is no number would give the module build 0 and, for some types, no memory.
    static const QRegularExpression hexBuild(QStringLiteral("^[0-9A-Fa-f]{1,4}$"));
    if (!hexBuild.match(entry.Build).hasMatch())
        return {Tr("QxAddModule", "Please enter the build as a hexadecimal number, for example 1408"), F::nfBuild};
    if (!allowAnyBuild && histories) {
        const TFirmwareHistories& builds = (*histories)[std::size_t(entry.Type)];
        if (builds.Count() > 0) {
            // The history is read as oldest first, so its last entry is the limit. With 1408 as
            // the newest build, 1409 is refused and 1407 passes, whether or not 1407 is in the
            // history.
            const int newest = builds.Item(builds.Count() - 1).Build();
            if (NewModuleBuild(entry.Build) > newest)
                return {Format(Tr("QxAddModule", "Invalid build number, maximum build is %s"), {FormatHexWord(newest)}),
                        F::nfBuild};
        }
    }
    return {};
}

// Expects an entry that CheckNewModule accepted, since the casts to uint8_t do not test the range.
// Slot 0 takes the main address whatever its type says.
void PlaceNewModuleAddresses(TBusAddresses& addresses, const TNewModuleEntry& entry)
{
    if (addresses.Count() == 0)
        addresses.SetCount(1);
    addresses.SetAddress(0, uint8_t(ValueOf(entry.Main)));
    int page = 0;
    bool sensorPlaced = false;
    bool alarmPlaced = false;
    // The page counter moves on with each page slot filled, wherever the slot lies: in a list of
    // main, page, sensor, page the second page text goes to slot 3. A fourth page slot, or a
    // second sensor or alarm slot, keeps its default.
    for (int slot = 1; slot < addresses.Count(); ++slot) {
        switch (addresses.AddressType(slot)) {
        case TAddressType::atPage:
            if (entry.HasPages && page < 3)
                addresses.SetAddress(slot, uint8_t(ValueOf(entry.Pages[std::size_t(page++)])));
            break;
        case TAddressType::atSensor:
            if (entry.HasSensor && !sensorPlaced) {
                addresses.SetAddress(slot, uint8_t(ValueOf(entry.Sensor)));
                sensorPlaced = true;
            }
            break;
        case TAddressType::atAlarm:
            if (entry.HasAlarm && !alarmPlaced) {
                addresses.SetAddress(slot, uint8_t(ValueOf(entry.Alarm)));
                alarmPlaced = true;
            }
            break;
        case TAddressType::atDefault: break;
        }
    }
}

int NewModuleBuild(const QString& text)
{
    // The text 1408 gives 0x1408, which is 5128, so builds can be compared as numbers.
    return ParseHexDef(text, 0);
}

} // namespace Quorix
