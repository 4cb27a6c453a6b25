#include "forms/common/TimeTyping.h"

#include <QStringView>

namespace Quorix {

namespace {

constexpr int HoursAt = 0;
constexpr int MinutesAt = 1;

int Index(TTimePart part)
{
    return part == TTimePart::Hours ? HoursAt : MinutesAt;
}

bool Begins(const QString& letters, std::initializer_list<QStringView> words)
{
    for (const QStringView word : words)
        if (word.startsWith(letters))
            return true;
    return false;
}

// The letters begin a word that may follow the digits of a part, as the hours' unit or as am/pm.
bool BeginsAWord(const QString& letters)
{
    return Begins(letters, {u"h", u"u.", u"uur", u"am", u"pm", u"a.m.", u"p.m."});
}

} // namespace

TTimeTyping::TTimeTyping(const QTime& before, TTimePart part) : FBefore(before), FStart(before), FStartPart(part)
{
    Replay();
}

TTimeTyping::TTimeTyping(const QTime& before, const QString& textBefore, const QString& textAfter)
    : FBefore(before), FStart(before), FStartPart(TTimePart::Hours), FTextBefore(textBefore), FTextAfter(textAfter),
      FWithinText(true), FAsTyped{true, true}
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
    FHead = Start(FStartPart);
    FWhole = Start(TTimePart::Hours);
    for (const QChar key : FTextBefore)
        Step(FHead, key);
    for (const QChar key : FTyped) {
        Step(FHead, key);
        Step(FWhole, key);
    }
    Settle();
}

void TTimeTyping::Settle()
{
    FState = FHead;
    for (const QChar key : FTextAfter)
        Step(FState, key);
}

const TTimeTyping::TState& TTimeTyping::Reading() const
{
    if (FStartPart == TTimePart::Hours || !FState.Refused)
        return FState;
    const bool wholeTime = FWhole.Marked || FWhole.Digits[HoursAt] + FWhole.Digits[MinutesAt] >= 3;
    return (FWhole.Refused ? FWhole.Seconds : wholeTime) ? FWhole : FState;
}

void TTimeTyping::Type(QChar key)
{
    FTyped += key;
    Step(FHead, key);
    Step(FWhole, key);
    Settle();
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
    FTextBefore.clear();
    FTextAfter.clear();
    FWithinText = false;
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
    return !FWithinText && !s.Refused && (s.Part == TTimePart::Hours || s.MovedOnByItself);
}

int TTimeTyping::Cursor() const
{
    // Counted from the end, as the hours before the cursor may show another number of digits than
    // were typed ("1" shows as "01" once the minutes follow).
    const QString text = Text();
    int digitsAfter = 0;
    for (const QChar key : FTextAfter)
        digitsAfter += key.isDigit() ? 1 : 0;
    int at = int(text.size());
    for (int passed = 0; at > 0 && passed < digitsAfter; --at)
        passed += text[at - 1].isDigit() ? 1 : 0;
    // Before the ":" when the text after the selection began with it.
    if (!FTextAfter.isEmpty() && !FTextAfter[0].isDigit())
        while (at > 0 && !text[at - 1].isDigit())
            --at;
    return at;
}

void TTimeTyping::Step(TState& s, QChar key)
{
    if (s.Refused)
        return;
    s.MovedOnByItself = false;
    const QChar lower = key.toLower();
    if (!s.Word.isEmpty()) {
        if (BeginsAWord(s.Word + lower)) {
            s.Word += lower;
            return;
        }
        s.Word.clear();
    }
    const bool hours = s.Part == TTimePart::Hours;
    const int at = Index(s.Part);
    const bool blank = key.isSpace();
    // The key stands between the digits of the hours and those of the minutes.
    const bool between = s.Digits[HoursAt] > 0 && s.Digits[MinutesAt] == 0 && !s.MinutesDone;
    if (s.Meridiem) {
        s.Refused = !blank;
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
        s.Marked = s.Marked || between;
        s.Part = TTimePart::Minutes;
        s.MinutesDone = true;
        s.Meridiem = true;
        s.Word = lower;
        return;
    } else {
        const bool unit = lower == u'h' || lower == u'u';
        const bool afterMinutes = !hours && (s.Digits[MinutesAt] > 0 || s.MinutesDone);
        if (afterMinutes) {
            s.Refused = !blank && !unit;
            // A ":" or "." after both digits of the minutes begins the seconds.
            s.Seconds = s.Refused && (key == u':' || key == u'.') && s.Marked && s.Digits[MinutesAt] == 2;
            s.MinutesDone = true;
        } else {
            const bool separator = key == u':' || key == u'.' || key == u',';
            // A letter needs an hour before it.
            s.Refused = !(blank || unit || separator) || (unit && hours && s.Digits[HoursAt] == 0);
            s.Marked = s.Marked || between;
        }
        if (s.Refused)
            return;
        if (unit)
            s.Word = lower;
        // Between the hours and the minutes the marks go with the first; before the hours a blank
        // is nothing yet.
        if (afterMinutes || !hours || (blank && s.Digits[HoursAt] == 0))
            return;
    }
    if (hours)
        s.Part = TTimePart::Minutes;
}

} // namespace Quorix
