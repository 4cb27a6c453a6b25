/*
 * Rebuilds the links of an old dimmer on its successor. ConvertDimmer walks the old channels,
 * pairs each with the new channel at the same position and adds a matching link for each one it
 * can carry over. Links that act on the old dimmer get their number and parameters from the tables
 * and the two switch positions; links that it starts keep both. Refused links are logged and
 * skipped, and the changed modules are serialised at the end.
 */
#include "forms/tools/DimmerConversion.h"

#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Texts/ActionParameterTexts.h"
#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <set>
#include <vector>

namespace Quorix {

namespace {
constexpr std::array<uint8_t, 16> DelayCodes{0, 5, 10, 15, 30, 60, 120, 132, 142, 152, 182, 212, 216, 228, 252, 255};
// Old number 3 by MODE (the upper eight positions repeat the lower ones).
constexpr std::array<int, 8> ModeActions{16, 18, 29, 30, 33, 10, 5, 15};
// Indexed by the old number. The -1 at 3 is not reached, because that number is resolved through
// TIME and MODE instead.
constexpr std::array<int, 8> PlainActions{1, 6, 11, -1, 32, 23, 26, 31};

QString LinkText(const TChannelAction& link)
{
    // A link whose text cannot be formatted is logged by its number, so the conversion goes on.
    try {
        return FormatChannelAction(link);
    } catch (const Exception&) {
        return QString::number(link.Id());
    }
}
} // namespace

uint8_t RotaryDelayCode(int time)
{
    // The mask keeps the index inside the 16 entries: position 5 gives 60, and 17 would read
    // position 1.
    return DelayCodes[std::size_t(time & 0x0F)];
}

int ConvertedDimmerAction(int oldNumber, TRotarySwitches switches)
{
    if (oldNumber < 0 || oldNumber > 7)
        return -1;
    if (oldNumber != 3)
        return PlainActions[std::size_t(oldNumber)];
    // TIME 0 gives action 0 whatever MODE says. Otherwise the lower three bits of MODE choose: 12
    // & 7 is 4, which gives 33.
    return switches.Time == 0 ? 0 : ModeActions[std::size_t(switches.Mode & 7)];
}

std::array<uint8_t, 4> ConvertedDimmerParameters(int oldNumber, TRotarySwitches switches,
                                                 const std::array<uint8_t, 4>& oldParameters)
{
    std::array<uint8_t, 4> parameters{};
    const uint8_t delay = RotaryDelayCode(switches.Time);
    switch (oldNumber) {
    case 3:
        if (switches.Time == 0)
            break;
        // With TIME 5 and MODE 7 the action is 15 and the parameters are 60, 60, 0, 0.
        parameters[0] = delay;
        if ((switches.Mode & 7) == 4)
            parameters[1] = 0;
        else if ((switches.Mode & 7) == 7)
            parameters[1] = delay;
        break;
    case 5:
    case 6: parameters[0] = delay; break;
    case 7:
        parameters[0] = delay;
        parameters[1] = 0;
        // The old first parameter moves to third place: TIME 4 and an old value of 9 give 30, 0,
        // 9, 0.
        parameters[2] = oldParameters[0];
        break;
    default: break;
    }
    return parameters;
}

QStringList ConvertDimmer(TModule& oldModule, TModule& newModule, TRotarySwitches switches)
{
    QStringList log;
    // The modules whose images hold the new links.
    std::set<TModule*> changed{&newModule};
    const TTextContext tr("QxDimmerWizard");
    log << Format(tr("Starting conversion for module <%s>"), {oldModule.FullCaption()});
    log << Format(tr("Found %d channel(s)"), {oldModule.Channels().Count()});
    for (int i = 0; i < oldModule.Channels().Count(); ++i) {
        TChannel* channel = oldModule.Channels().Item(i);
        TChannel* target = i < newModule.Channels().Count() ? newModule.Channels().Item(i) : nullptr;
        // A copy, because adding a link below can change the very list being walked when a channel
        // acts on itself.
        const std::vector<TChannelAction*> links(channel->Actions().begin(), channel->Actions().end());
        log << Format(tr("Channel <%s> has %d action(s).."), {channel->GetFullCaption(), int(links.size())});
        for (TChannelAction* link : links) {
            // When the channel starts the link, only the initiator is replaced and the link stays
            // with its subject. Otherwise the channel is the subject, and the number has to be
            // translated.
            const bool started = link->Initiator() == channel;
            const int number = started ? link->Id() : ConvertedDimmerAction(link->Id(), switches);
            // Either the old number has no successor or the new module has fewer channels than the
            // old one.
            if (number < 0 || !target) {
                log << Format(tr("Skipped action <%s>"), {LinkText(*link)});
                continue;
            }
            TChannelAction* added = nullptr;
            try {
                if (started) {
                    added = link->Subject().Actions().Add(target, number);
                    if (added)
                        added->SetParameters(link->Parameters());
                } else {
                    added = target->Actions().Add(link->Initiator(), number);
                    if (added) {
                        std::array<uint8_t, 4> old{};
                        for (int p = 0; p < 4; ++p)
                            old[std::size_t(p)] = link->GetParameter(p);
                        const std::array<uint8_t, 4> parameters = ConvertedDimmerParameters(link->Id(), switches, old);
                        for (int p = 0; p < 4; ++p)
                            added->SetParameter(p, parameters[std::size_t(p)]);
                    }
                }
            } catch (const Exception& e) {
                // One refused link is logged and does not stop the others.
                log << e.Message();
            }
            if (!added) {
                log << Format(tr("Skipped action <%s>"), {LinkText(*link)});
                continue;
            }
            // The new link belongs to its subject's module, which for a started link may be a
            // third module.
            changed.insert(&added->Subject().Parent());
            log << Format(tr("Found action <%s> in <%s>"), {LinkText(*link), oldModule.FullCaption()});
            log << Format(tr("Added action to <%s> in <%s>"), {LinkText(*added), newModule.FullCaption()});
        }
    }
    newModule.SetCaption(oldModule.Caption());
    // Runs after all links are added, so a module that gained several is serialised once.
    for (TModule* module : changed)
        module->Serialize();
    log << tr("Process complete.");
    return log;
}

} // namespace Quorix
