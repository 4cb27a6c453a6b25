#pragma once

#include "app/QxApp/Choices.h"

#include <QString>

#include <vector>

// The one-byte time codes of the motion and light outputs: reaction times, timeouts and the
// absence delay share one scale (seconds up to 2 min, then ever coarser steps up to 23 h).
namespace Quorix {

constexpr int PirLastTimeoutCode = 238;
constexpr int PirLastReactionTimeCode = 212;
constexpr int PirFirstAbsenceCode = 60;
constexpr int PirLastAbsenceCode = 251;

// "1s", "1min15s", "23h"; code 0 reads "Momentary" in timeout lists and "0s" in reaction lists.
QString PirTimeCodeText(int code, bool timeout);
// Codes minTimeout to 238: an output with a minimum timeout lacks the codes below it.
std::vector<TChoice> PirTimeoutChoices(int minTimeout);
// Codes 0 to 212.
std::vector<TChoice> PirReactionTimeChoices();
// Codes 60 ("1min") to 251 ("23h").
std::vector<TChoice> PirAbsenceChoices();

} // namespace Quorix
