#pragma once

class QComboBox;
class QLabel;

namespace Quorix {

class TChannel;
class TModResource;
struct TResponseTimeLock;

// The response-time lists of buttons. Items carry their response-time codes; every set is silent.

// The response-time list of the channel.
void FillResponseTimes(const TChannel& channel, QComboBox& combo, bool withDisabled);
// Selects the channel's stored code; a virtual channel shows any code but 0 as "Disabled".
void SelectResponseTime(const TChannel& channel, QComboBox& combo, int code);
// The lock's picture (none without the shared pictures) and hint on the label; the list is enabled
// unless locked.
void ShowResponseTimeLock(const TResponseTimeLock& lock, QComboBox& combo, QLabel& label,
                          const TModResource* resources);
// Fills and selects the response-time list of a button; a code the list lacks is shown and kept.
void ShowButtonResponseTime(TChannel& button, QComboBox& combo, bool withDisabled);

} // namespace Quorix
