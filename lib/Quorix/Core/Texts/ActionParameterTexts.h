#pragma once

#include "Quorix/Actions/Parameter.h"

#include <QString>

#include <cstdint>

// The texts in which the parameter bytes of action links are shown, and the one-line description
// of a link. A value outside a table gives an empty text.
namespace Quorix {

class TChannel;
class TChannelAction;
class TModule;

// A duration code: "1h30min", "45s", "0s (none)" for 0, "Continuous" for 255.
QString FormatDelayTime(uint8_t value);
// A blind delay code: "2min", "45s"; every code from 150 up is 14 minutes.
QString FormatDelayTimeBlind(uint8_t value);
QString FormatDelayTimeMS(uint8_t value);
QString FormatPulseTimeBlind(uint8_t value);
QString FormatPulseTimeBlindV2(uint8_t value);
QString FormatPercentage(uint8_t value);
QString FormatShutterPercentage(uint8_t value);
QString FormatAtmosphericDimTime(uint8_t value);
// The edges of bits 0 to 3, "Left/Top/Right/Bottom", or "Disabled".
QString FormatEdges(uint8_t value);
// The page in bits 4 to 7.
QString FormatPage(uint8_t value);
QString FormatEnabled(bool value);
QString FormatPriority(uint8_t value);
QString FormatColorNumber(uint8_t value);
// The name of the module's palette entry; a module without palettes, or an index outside its
// palette list, gives the colour number instead.
QString FormatPaletteColor(TModule& module, uint8_t index);
// With a module: the name of the screen page with that code in the module's page table (empty
// for a code the table does not hold); without: "Page %d".
QString FormatUnlockPage(TModule* module, uint8_t page);
QString FormatAlarmSunriseSunset(uint8_t value);
QString FormatTargetLevel(uint8_t value);
QString FormatMinDimLevel(uint8_t value);

// The text of a parameter byte of that kind; channel is the link's subject or null. An empty text
// for a kind that has no text.
QString FormatActionParameter(TChannel* channel, TQuorixActionParameterType type, uint8_t value);

// "<map id>. <map name>" filled with the captions of the link's subject and initiator and its
// four parameters. Raises as GetChannelActionById when the catalogue has no action of the link's
// number for its subject.
QString FormatChannelAction(const TChannelAction& link);

} // namespace Quorix
