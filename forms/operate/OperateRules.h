#pragma once

#include "Quorix/Core/Channel/Channel.h"

#include <QStringList>

#include <cstdint>
#include <vector>

// Which channels the Operate window may drive by hand, and which operation frames the checked
// channels call for. The main window asks the same rules to enable its Operate commands.
namespace Quorix {

class TModule;

// The operation interfaces, in the order in which a channel is asked for them.
enum class TOperationInterface : uint8_t {
    oiSimulatableInput,
    oiSimulatableRelay,
    oiLockable,
    oiDimable,
    oiBlindOperation,
    oiBlindMode,
    oiPrograms,
    oiInhibitable,
    oiChannelProgramSteps,
    oiAlarms,
    oiSolarCalendar,
    oiForceable,
    oiForceableBlind,
    oiInhibitableBlind,
    oiBlindPosition,
};

// The interfaces the channel offers, in candidate order: asked of the module for its hub channel,
// of the channel itself otherwise; channel program steps count only where the channel has them.
std::vector<TOperationInterface> GetSupportedInterfaces(const TChannel& channel);

// The operation keys of one interface ("IPrograms" brings three frames).
QStringList OperationKeysOf(TOperationInterface intf);
// The key of the channel's own class ("TGlassSensor", "TSensor", "TAnalogSensor", "TRGBDimmer",
// "TRGBWDimmer"), or empty.
QString ClassOperationKey(const TChannel& channel);

bool CanOperate(const TChannel& channel);
// No channels: no; an operable hub: yes; else any operable channel.
bool CanOperate(const TModule& module);

// The module's hub channel (the first of type chHub), or nullptr.
TChannel* HubChannel(const TModule& module);

// The keys of the frames that the checked channels need, in selection order, each once.
QStringList OperationKeysFor(const TChannelArray& channels);

// The reconciliation of the frames shown with the keys needed: which shown keys go (indexes into
// shown, from the last to the first) and which new keys are appended, in order.
struct TOperationChanges
{
    std::vector<int> Removed;
    QStringList Added;
};
TOperationChanges ReconcileOperations(const QStringList& shown, const QStringList& needed);

} // namespace Quorix
