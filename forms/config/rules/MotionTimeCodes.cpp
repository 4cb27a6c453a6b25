/*
 * Builds the choice lists for the times of motion outputs. A public list is no more than a range
 * of codes: TimeCodeChoices walks it and pairs each code with its text from PirTimeCodeText, so a
 * list and a single text cannot disagree.
 */
#include "forms/config/rules/MotionTimeCodes.h"

#include "Quorix/Core/Texts/ActionParameterTexts.h"
#include "Quorix/Translate.h"

#include <cstdint>

namespace Quorix {

namespace {

// Both ends are included; a first above last gives an empty list.
std::vector<TChoice> TimeCodeChoices(int first, int last, bool timeout)
{
    std::vector<TChoice> choices;
    for (int code = first; code <= last; ++code)
        choices.push_back({PirTimeCodeText(code, timeout), code});
    return choices;
}

} // namespace

QString PirTimeCodeText(int code, bool timeout)
{
    if (code == 0)
        return timeout ? Tr("PirTimeCodes", "Momentary") : Tr("PirTimeCodes", "0s");
    // The delay scale of the actions is this scale.
    return FormatDelayTime(uint8_t(code));
}

std::vector<TChoice> PirTimeoutChoices(int minTimeout)
{
    return TimeCodeChoices(minTimeout, PirLastTimeoutCode, true);
}

std::vector<TChoice> PirReactionTimeChoices()
{
    return TimeCodeChoices(0, PirLastReactionTimeCode, false);
}

std::vector<TChoice> PirAbsenceChoices()
{
    // The range starts at 60, so the timeout flag has no effect here: it changes only the text of
    // code 0.
    return TimeCodeChoices(PirFirstAbsenceCode, PirLastAbsenceCode, true);
}

} // namespace Quorix
