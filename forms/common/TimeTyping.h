#pragma once

#include <QString>
#include <QTime>

namespace Quorix {

enum class TTimePart { Hours, Minutes };

// What the user typed into a time box since the typing began, key by key, and what the box shows
// for it. One rule takes every key, whichever part the typing began in:
// - a digit goes into the part the typing is in; the typing moves on to the minutes by itself once
//   the hour can take no further digit ("3", "12");
// - ":", ".", "," move on to the minutes, and so do a blank, "h", "u" and "uur" after a digit of the
//   hours ("1h45", "1 h 45", "1u45", "1 45"); more of them before the minutes go with the first;
// - once the minutes have a digit, a blank, "h", "u", "u." or "uur" ends them ("07:45 ", "19.45 uur");
// - "am" or "pm" (or "a", "p", "a.m.", "p.m.") after an hour from 1 to 12 makes a 12-hour time
//   ("7:45 pm" is 19:45, "12:30 a.m." 00:30, "7pm" 19:00); only blanks follow;
// - a key that gives no time of day ("24", "12:60", a digit or another letter after the minutes,
//   a letter in the hours) refuses the typing: the box shows the time from before it, and the keys
//   after it only lengthen what was typed. A ":" or "." after the two digits of the minutes is
//   refused as seconds ("07:45:30").
// A typing that began in the minutes and that the minutes cannot take is read as a whole time when
// it has a mark between the hours and the minutes or three or four digits ("07:45", "7.45", "0745"
// typed from the minutes is 07:45; "45" stays the minutes; "75" is refused).
// A typing over a selection inside the text, which leaves out a digit of a part it holds a digit of,
// keeps the text around the selection, as any text field does: the text it makes is read as a
// whole time by the same rule, and shows its digits as typed.
// Taking back the last key gives what the keys before it give, so that an automatic move on to the
// minutes goes with the digit that made it. A part that a key was taken back from, or that was
// emptied, shows only the digits typed into it until it is whole; left so, an empty part keeps its
// time from before the typing.
class TTimeTyping
{
public:
    TTimeTyping(const QTime& before, TTimePart part);
    // Typed over a selection of the text, between the text before it and the text after it.
    TTimeTyping(const QTime& before, const QString& textBefore, const QString& textAfter);

    void Type(QChar key);
    void TakeBack();
    // Empties the parts; the typing goes on from the first of them. What was typed into the other
    // part stays, and the text around a selection goes. Not for a refused typing.
    void Empty(bool hours, bool minutes);

    const QTime& Before() const { return FBefore; }
    // What was typed, with the text kept around it, as the refusal quotes it.
    QString Typed() const { return FTextBefore + FTyped + FTextAfter; }
    bool Refused() const { return Reading().Refused; }
    // The typing was refused for the seconds it gave.
    bool RefusedForSeconds() const { return Reading().Refused && Reading().Seconds; }
    QTime Shown() const;
    // What the box shows: "HH:mm", where a part shown as typed may hold fewer digits.
    QString Text() const;
    TTimePart Part() const { return Reading().Part; }
    // A Tab or Right moves on to the minutes here: while the hours are typed, and just after the
    // typing moved on by itself ("7", Tab, "45"); never within the text.
    bool TakesMoveOn() const;
    bool WithinText() const { return FWithinText; }
    // Where the cursor stands in Text() for a typing within the text: after what was typed.
    int Cursor() const;

private:
    struct TState
    {
        int Hour = 0;
        int Minute = 0;
        TTimePart Part = TTimePart::Hours;
        // The digits typed into the hours and into the minutes.
        int Digits[2] = {0, 0};
        bool MovedOnByItself = false;
        // A mark stands between the digits of the hours and those of the minutes.
        bool Marked = false;
        bool MinutesDone = false;
        // The letters of the word being written ("u", "uu", "p.m"), lower case.
        QString Word;
        bool Meridiem = false;
        bool Refused = false;
        bool Seconds = false;
    };

    TState Start(TTimePart part) const;
    static void Step(TState& state, QChar key);
    void Replay();
    // Reads the text after the selection on from the keys.
    void Settle();
    // The reading in effect: from the part the typing began in, else as a whole time.
    const TState& Reading() const;

    QTime FBefore;
    // The time and the part the keys are read from: the time before, unless a part was emptied.
    QTime FStart;
    TTimePart FStartPart;
    // The text around the selection typed over, for a typing within the text.
    QString FTextBefore;
    QString FTextAfter;
    bool FWithinText = false;
    QString FTyped;
    // The text before the selection and the keys read, then with the text after the selection.
    TState FHead;
    TState FState;
    // The keys read from the hours, for a typing that began in the minutes.
    TState FWhole;
    // The parts shown as typed.
    bool FAsTyped[2] = {false, false};
};

} // namespace Quorix
