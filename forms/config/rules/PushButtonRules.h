#pragma once

#include <QString>

namespace Quorix {

class TChannel;
class TModule;

// A counting input of the 7-input module or of the 8-input counter module (not one set to work as
// a push button): it takes no button mode and no NO/NC setting.
bool IsCounterInput(const TModule& module, TChannel& channel);
// The channel's bus address is assigned (not 255).
bool HasAssignedAddress(const TChannel& channel);
// Modules whose buttons can never be switched off: their response times offer no "Disabled".
bool ButtonsAlwaysReact(const TModule& module);
// Single mode over the channel itself, without auto reset.
void ResetButtonMode(TChannel& channel);
// The multi mode of a second-generation input restarts after five idle seconds.
bool ButtonAutoReset(TChannel& channel);
void SetButtonAutoReset(TChannel& channel, bool value);
// Why the button modes of the module hold a button's response time: a button that another
// channel's dual or multi mode covers may not be disabled; one in dual or multi mode keeps its time
// (its list locked). The picture of the options list tells which (-1: nothing holds it).
struct TResponseTimeLock
{
    int Picture = -1;
    QString Hint;
    bool Locked = false;
};
TResponseTimeLock ResponseTimeLockOf(const TModule& module, TChannel& button);
// The response-time code and its setter through IResponseTime; -1 without it.
int ResponseTimeCode(TChannel& channel);
void SetResponseTimeCode(TChannel& channel, int code);

} // namespace Quorix
