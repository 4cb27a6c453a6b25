#pragma once

#include "Quorix/Firmware/History.h"

#include <QLocale>
#include <QStringList>

// The listings of the module models that the print buttons of the debug window's "Modules" and
// "Cool sheez" tabs put into its output box, one entry per line.
namespace Quorix {

class TModule;

// "sButton4": the names of all 98 type records.
QStringList PrintModuleTypeNames();
// "btnLedFeedbackCheck": per supported type its name, its channels with button feedback and
// whether each has it, and an empty line.
QStringList PrintLedFeedbackCheck();
// "Test Action Limit": per supported type and known build, the channels whose action limit is
// counted in the unknown way.
QStringList PrintActionLimitCheck(const TFirmwareHistoryTable& histories);
// "btnCheckPir": every parameter set of every motion output of a factory-default model of each
// supported type.
QStringList PrintPirParameterSets();
// "Print sunrise-sunset cycle 365d": one line per day of 2011 from the module's solar calendar,
// dates in the locale's short form. Raises Exception "Solar calendar not available" for a module
// without one.
QStringList PrintSunriseSunsetCycle(TModule& module, const QLocale& locale = QLocale());
// "Check channel ID/internal id's": per type record its second name and an empty line, and for a
// supported type a line per channel of its model.
QStringList PrintChannelIds();
// "Print module usages": the bus current of every supported type below 97.
QStringList PrintModuleUsages();

} // namespace Quorix
