/*
 * Works out which screen pages a panel module can show and what they are called on that module.
 * The page list starts from the page-code table for the module's type and build, then loses the
 * pages the module has nothing to put on, as told by the capability interfaces found with
 * dynamic_cast. A module lacking a counter or sensor interface keeps that group's pages, while one
 * lacking the button page interface loses them. Names take the path from page ordinal to list
 * index to caption. Both depend on the pages of a group having consecutive ordinals.
 */
#include "Quorix/Core/Models/ScreenPages.h"

#include "Quorix/Core/Blocks/EnergyCounters.h"
#include "Quorix/Core/Blocks/RemoteSensors.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Format.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Translate.h"

#include <algorithm>

namespace Quorix {

namespace {

constexpr int ScreenButtonPages = 8;
constexpr int ScreenEnergyPages = 8;
constexpr int ScreenRemotePages = 12;
constexpr int ScreenAnalogPages = 4;

// Holds only inside a run of consecutive enumerators: spButtonPage1 with offset 2 is the third
// button page.
TScreenPage ScreenPageAt(TScreenPage first, int offset)
{
    return TScreenPage(int(first) + offset);
}

// The caption of the sensor channel of entry index, or empty when the list lacks the entry.
QString RemoteSensorCaption(const TRemoteSensors& sensors, int index)
{
    if (index >= sensors.Count() || !sensors[index]->Sensor)
        return {};
    return sensors[index]->Sensor->GetCaption();
}

} // namespace

std::vector<TScreenPage> TScreenPageHelperModule::GetAvailablePages(TModule& module, bool allButtonPages)
{
    const TScreenPageTable& table = TScreenPageHelper::GetPages(module.TypeId(), uint16_t(module.Build()));
    std::vector<bool> shown(ScreenPageCount, false);
    for (int p = 0; p < ScreenPageCount; ++p)
        shown[p] = table.FindCode(TScreenPage(p)).has_value();

    // Clears a group's pages from index kept onwards: with 3 energy counters n runs from 3 to 7,
    // so the fourth to eighth pages go. A count of 8 or more hides none, and a negative one is
    // taken as 0.
    const auto hideFrom = [&shown](TScreenPage first, int count, int kept) {
        for (int n = std::max(kept, 0); n < count; ++n)
            shown[int(first) + n] = false;
    };
    if (shown[int(TScreenPage::spButtonPage1)] && !allButtonPages) {
        auto* pages = dynamic_cast<IButtonPageVisibility*>(&module);
        // The interface counts pages from 1 and the ordinals from offset 0, hence n - 1. Flags are
        // just cleared here, so a page that the table lacks can't come back.
        for (int n = 1; n <= ScreenButtonPages; ++n)
            if (!pages || !pages->IsButtonPageVisible(n))
                shown[int(ScreenPageAt(TScreenPage::spButtonPage1, n - 1))] = false;
    }
    if (auto* counters = dynamic_cast<IEnergyCounters*>(&module))
        hideFrom(TScreenPage::spEnergy1, ScreenEnergyPages, counters->GetEnergyCounters().Count());
    if (auto* remote = dynamic_cast<IRemoteSensors*>(&module)) {
        if (!remote->GetLocalSensorIsVisible())
            shown[int(TScreenPage::spLocalTemp)] = false;
        hideFrom(TScreenPage::spRemoteTemp1, ScreenRemotePages, remote->GetRemoteSensors().Count());
    }
    if (auto* analog = dynamic_cast<IRemoteAnalogSensors*>(&module))
        hideFrom(TScreenPage::spAnalogSensor1, ScreenAnalogPages, analog->GetRemoteAnalogSensors().Count());

    std::vector<TScreenPage> pages;
    for (int p = 0; p < ScreenPageCount; ++p)
        if (shown[p])
            pages.push_back(TScreenPage(p));
    return pages;
}

QString TScreenPageHelperModule::GetPageName(TModule* module, TScreenPage page)
{
    const int p = int(page);
    QString caption;
    const char* format = nullptr;
    if (!module) {
        // The generic name.
    } else if (p >= int(TScreenPage::spEnergy1) && p <= int(TScreenPage::spEnergy8)) {
        auto* counters = dynamic_cast<IEnergyCounters*>(module);
        // A module without the interface gives an empty name, unlike a missing list entry, which
        // falls through to the generic name.
        if (!counters)
            return {};
        const int index = p - int(TScreenPage::spEnergy1);
        if (index < counters->GetEnergyCounters().Count() && counters->GetEnergyCounters()[index])
            caption = counters->GetEnergyCounters()[index]->GetCaption();
        // The macro marks the text for translation and leaves it as it is; Tr translates it at the
        // end.
        format = QT_TRANSLATE_NOOP("Quorix.Core", "Pulse counter \"%s\"");
    } else if (p >= int(TScreenPage::spRemoteTemp1) && p <= int(TScreenPage::spRemoteTemp12)) {
        auto* remote = dynamic_cast<IRemoteSensors*>(module);
        if (!remote)
            return {};
        caption = RemoteSensorCaption(remote->GetRemoteSensors(), p - int(TScreenPage::spRemoteTemp1));
        format = QT_TRANSLATE_NOOP("Quorix.Core", "Temp. sensor \"%s\"");
    } else if (p >= int(TScreenPage::spAnalogSensor1) && p <= int(TScreenPage::spAnalogSensor4)) {
        auto* analog = dynamic_cast<IRemoteAnalogSensors*>(module);
        if (!analog)
            return {};
        caption = RemoteSensorCaption(analog->GetRemoteAnalogSensors(), p - int(TScreenPage::spAnalogSensor1));
        format = QT_TRANSLATE_NOOP("Quorix.Core", "Analog sensor \"%s\"");
    }
    // A null caption means that no list entry was found. One that is empty but not null still goes
    // into the format.
    if (!format || caption.isNull())
        return TScreenPageHelper::GetPageName(page);
    return Format(Tr("Quorix.Core", format), {caption});
}

} // namespace Quorix
