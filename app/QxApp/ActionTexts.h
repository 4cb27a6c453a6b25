#pragma once

#include "Quorix/Core/ActionLinks/ChannelActions.h"

#include <QString>

// Programmed actions described in words.
namespace Quorix {

class TChannel;
class TQuorixAction;
class TQuorixActionMap;

// Words joined by blanks, a new line where the next word would pass the width; a longer word
// stands alone.
QString WrapActionText(const QString& text, int width, const QString& lineBreak);
// "<id>. <name>", broken at blanks into lines of at most 100 characters joined by "\r\n".
QString GetActionMapTitle(const TQuorixActionMap& map);
// The map's name; for a configured analog input and the maps of its thresholds (ids 140 to 143)
// followed by " (<readout of the mode's threshold><unit>)".
QString GetActionMapCaption(const TQuorixActionMap& map, const TChannel* channel);
// The title, then (after an empty line) "<name>: <value>" for every elementary parameter that has
// a value; lines joined by "\r\n". parameters are the link's four parameter bytes in order.
QString GetActionDescription(const TQuorixAction& action, const TActionParameterBytes& parameters, TChannel* subject);
// The description of the link's action with its parameters, and the note on execution at release
// when the link has it. Raises as GetChannelActionById when the catalogue lacks the action.
QString GetChannelActionDescription(const TChannelAction& link);

} // namespace Quorix
