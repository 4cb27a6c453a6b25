#pragma once

#include "Quorix/Enums.h"
#include "Quorix/Firmware/History.h"

#include <QString>

class QComboBox;

// The checks the main window runs on modules and buttons, and the list of button response times.
namespace Quorix {

class TChannel;
class TModule;
class TQuorix;

// False when the module reports a build (not 0) above the last known build of its type; otherwise
// the "supported" flag of its type. A type without known builds goes by the flag alone.
bool IsModuleSupported(const TModule& module, const TFirmwareHistoryTable& histories);
bool HasUnsupportedModules(const TQuorix& installation, const TFirmwareHistoryTable& histories);
// An address of the module is used by another module too; or its main address is one its type
// must not use (unless it takes its address dynamically); or an address is 0; or the main address
// is 0xFF.
bool HasAddressProblem(const TQuorix& installation, const TModule& module);

// The channel has a button mode, and it is dual, multi, or either.
bool IsDualButton(TChannel& channel);
bool IsMultiButton(TChannel& channel);
bool IsDualOrMultiButton(TChannel& channel);
// Another button of the module takes the channel in: in multi mode over a range of channel
// numbers that holds it, or in dual mode as its partner.
bool IsCoveredByOtherButton(const TModule& module, const TChannel& channel);

// "Immediately", "0.5s", "1s", "2s", "3s" or "Disabled".
QString ResponseTimeText(TResponseTime value);
// "Immediately", "0.5s", "1s", "2s", "3s", and "Disabled" when asked for; a virtual channel only
// "Immediately" (and "Disabled"). Each item carries its TResponseTime as item data (FillChoices,
// SelectChoice); filled without a change signal.
void FillResponseTimeList(const TChannel& channel, QComboBox& list, bool withDisabled);

} // namespace Quorix
