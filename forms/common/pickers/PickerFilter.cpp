/*
 * Decides which nodes of the channel tree stay visible for a search text and words the counter of
 * checked channels, without touching any widget or model.
 */
#include "forms/common/pickers/PickerFilter.h"

#include "Quorix/Format.h"
#include "Quorix/Translate.h"

namespace Quorix {

TPickerVisibility FilterPickerNode(const QString& search, const QString& moduleCaption,
                                   std::span<const QString> channelCaptions, bool categoryAccepted)
{
    TPickerVisibility result;
    const bool moduleMatches = search.isEmpty() || moduleCaption.contains(search, Qt::CaseInsensitive);
    bool anyChannel = false;
    result.Channels.reserve(channelCaptions.size());
    for (const QString& caption : channelCaptions) {
        // Searching "lamp" in module "Hall" with channels "Lamp 1" and "Door" gives true and
        // false; searching "hall" gives true for both, because the module itself matches.
        const bool visible = moduleMatches || caption.contains(search, Qt::CaseInsensitive);
        anyChannel = anyChannel || visible;
        result.Channels.push_back(visible);
    }
    // A refused category hides the module alone; the channel flags keep the search result.
    result.Module = categoryAccepted && (moduleMatches || anyChannel);
    return result;
}

QString ChannelCountText(int count)
{
    if (count == 0)
        return Tr("QxChannelSelection", "no channels selected");
    if (count == 1)
        return Tr("QxChannelSelection", "1 channel selected");
    return Format(Tr("QxChannelSelection", "%d channels selected"), {count});
}

} // namespace Quorix
