#include "forms/common/TimeTyping.h"

namespace Quorix {

namespace {

constexpr int HoursAt = 0;
constexpr int MinutesAt = 1;

int Index(TTimePart part)
{
    return part == TTimePart::Hours ? HoursAt : MinutesAt;
}

} // namespace

TTimeTyping::TTimeTyping(const QTime& before, TTimePart part) : FBefore(before), FStart(before), FStartPart(part)
{
    Replay();
}

TTimeTyping::TState TTimeTyping::Start(TTimePart part) const
{
    TState state;
    state.Hour = FStart.hour();
    state.Minute = FStart.minute();
    state.Part = part;
    return state;
}

void TTimeTyping::Replay()
{
    FState = Start(FStartPart);
    FWhole = Start(TTimePart::Hours);
    for (const QChar key : FTyped) {
        Step(FState, key);
        Step(FWhole, key);
    }
}

const TTimeTyping::TState& TTimeTyping::Reading() const
{
    return FStartPart == TTimePart::Minutes && FState.Refused && !FWhole.Refused ? FWhole : FState;
}

void TTimeTyping::Type(QChar key)
{
    FTyped += key;
    Step(FState, key);
    Step(FWhole, key);
}

void TTimeTyping::TakeBack()
{
    if (FTyped.isEmpty())
        return;
    FTyped.chop(1);
    Replay();
    if (!Refused())
        FAsTyped[Index(Part())] = true;
}

void TTimeTyping::Empty(bool hours, bool minutes)
{
    const TState& now = Reading();
    const QTime shown = Shown();
    const bool emptied[] = {hours, minutes};
    for (const int part : {HoursAt, MinutesAt})
        FAsTyped[part] = emptied[part] || (FAsTyped[part] && now.Digits[part] == 0);
    FStart = QTime(hours ? FBefore.hour() : shown.hour(), minutes ? FBefore.minute() : shown.minute());
    FStartPart = hours ? TTimePart::Hours : TTimePart::Minutes;
    FTyped.clear();
    Replay();
}

QTime TTimeTyping::Shown() const
{
    const TState& s = Reading();
    return s.Refused ? FBefore : QTime(s.Hour, s.Minute, FBefore.second(), FBefore.msec());
}

QString TTimeTyping::Text() const
{
    const TState& s = Reading();
    if (s.Refused)
        return FBefore.toString(QStringLiteral("HH:mm"));
    const auto part = [&](int at, int value, bool whole) {
        const int digits = s.Digits[at];
        const bool asTyped = FAsTyped[at] && !(whole && digits > 0);
        return asTyped && digits == 0 ? QString() : QString::number(value).rightJustified(asTyped ? digits : 2, u'0');
    };
    return part(HoursAt, s.Hour, s.Part == TTimePart::Minutes) + u':' + part(MinutesAt, s.Minute, s.MinutesDone);
}

bool TTimeTyping::TakesMoveOn() const
{
    const TState& s = Reading();
    return !s.Refused && (s.Part == TTimePart::Hours || s.MovedOnByItself);
}

void TTimeTyping::Step(TState& s, QChar key)
{
    if (s.Refused)
        return;
    s.MovedOnByItself = false;
    const bool hours = s.Part == TTimePart::Hours;
    const int at = Index(s.Part);
    const QChar lower = key.toLower();
    const bool blank = key.isSpace();
    if (s.Meridiem > 0) {
        // An "m" may follow the "a" or "p" once; then only blanks.
        s.Refused = !blank && !(lower == u'm' && s.Meridiem == 1);
        s.Meridiem = 2;
        return;
    }
    if (key.isDigit()) {
        const int largest = hours ? 23 : 59;
        const int value = (s.Digits[at] > 0 ? (hours ? s.Hour : s.Minute) : 0) * 10 + key.digitValue();
        s.Refused = s.MinutesDone || value > largest;
        if (s.Refused)
            return;
        ++s.Digits[at];
        (hours ? s.Hour : s.Minute) = value;
        // The part is full when it holds two digits or a further one would make too much.
        if (s.Digits[at] < 2 && value * 10 <= largest)
            return;
        s.MinutesDone = !hours;
        s.MovedOnByItself = hours;
    } else if (lower == u'a' || lower == u'p') {
        // A 12-hour time needs its hour typed; minutes not typed are none.
        s.Refused = s.Digits[HoursAt] == 0 || s.Hour < 1 || s.Hour > 12;
        if (s.Refused)
            return;
        s.Hour = s.Hour % 12 + (lower == u'p' ? 12 : 0);
        if (s.Digits[MinutesAt] == 0)
            s.Minute = 0;
        s.Part = TTimePart::Minutes;
        s.MinutesDone = true;
        s.Meridiem = 1;
        return;
    } else if (!hours && (s.Digits[MinutesAt] > 0 || s.MinutesDone)) {
        s.Refused = !blank && lower != u'h' && lower != u'u';
        s.MinutesDone = true;
        return;
    } else {
        const bool letter = lower == u'h' || lower == u'u';
        const bool separator = key == u':' || key == u'.' || key == u',';
        // A letter needs an hour before it.
        s.Refused = !(blank || letter || separator) || (letter && hours && s.Digits[HoursAt] == 0);
        // Between the hours and the minutes the marks go with the first; before the hours a blank
        // is nothing yet.
        if (s.Refused || !hours || (blank && s.Digits[HoursAt] == 0))
            return;
    }
    if (hours)
        s.Part = TTimePart::Minutes;
}

} // namespace Quorix
