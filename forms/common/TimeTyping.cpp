#include "forms/common/TimeTyping.h"

namespace Quorix {

TTimeTyping::TTimeTyping(const QTime& before, TTimePart part) : FBefore(before), FStartPart(part), FState(Start()) {}

TTimeTyping::TState TTimeTyping::Start() const
{
    TState state;
    state.Hour = FBefore.hour();
    state.Minute = FBefore.minute();
    state.Part = FStartPart;
    return state;
}

void TTimeTyping::Type(QChar key)
{
    FTyped += key;
    Step(FState, key);
}

void TTimeTyping::TakeBack()
{
    FTyped.chop(1);
    FState = Start();
    for (const QChar key : FTyped)
        Step(FState, key);
}

QTime TTimeTyping::Shown() const
{
    return FState.Refused ? FBefore : QTime(FState.Hour, FState.Minute, FBefore.second(), FBefore.msec());
}

bool TTimeTyping::TakesMoveOn() const
{
    return !FState.Refused && (FState.Part == TTimePart::Hours || FState.MovedOnByItself);
}

void TTimeTyping::Step(TState& s, QChar key)
{
    if (s.Refused)
        return;
    s.MovedOnByItself = false;
    const bool hours = s.Part == TTimePart::Hours;
    if (key.isDigit()) {
        const int largest = hours ? 23 : 59;
        const int value = s.Value * 10 + key.digitValue();
        s.Refused = s.MinutesDone || value > largest;
        if (s.Refused)
            return;
        s.Value = value;
        ++s.Digits;
        (hours ? s.Hour : s.Minute) = value;
        // The part is full when it holds two digits or a further one would make too much.
        if (s.Digits < 2 && value * 10 <= largest)
            return;
        s.MinutesDone = !hours;
        s.MovedOnByItself = hours;
    } else if (!hours && (s.Digits > 0 || s.MinutesDone)) {
        s.MinutesDone = true;
        return;
    } else {
        const bool blank = key.isSpace();
        const bool letter = key.toLower() == u'h' || key.toLower() == u'u';
        const bool separator = key == u':' || key == u'.' || key == u',';
        // A letter needs an hour before it.
        s.Refused = !(blank || letter || separator) || (letter && hours && s.Digits == 0);
        // Between the hours and the minutes the marks go with the first; before the hours a blank
        // is nothing yet.
        if (s.Refused || !hours || (blank && s.Digits == 0))
            return;
    }
    if (hours) {
        s.Part = TTimePart::Minutes;
        s.Digits = 0;
        s.Value = 0;
    }
}

} // namespace Quorix
