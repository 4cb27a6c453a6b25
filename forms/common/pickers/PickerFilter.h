#pragma once

#include <QString>

#include <span>
#include <vector>

// The decisions of the channel picker: which nodes the search and the categories leave visible,
// and the counter of checked channels.
namespace Quorix {

struct TPickerVisibility
{
    bool Module = false;
    std::vector<bool> Channels;
};

// A module node shows when the search is empty or its caption holds the text (case-insensitive),
// and then with all its channels; otherwise each channel node shows when its caption holds the
// text, and the module shows when one of them does. A module that the categories refuse never
// shows.
TPickerVisibility FilterPickerNode(const QString& search, const QString& moduleCaption,
                                   std::span<const QString> channelCaptions, bool categoryAccepted);

// "no channels selected", "1 channel selected", "%d channels selected".
QString ChannelCountText(int count);

} // namespace Quorix
