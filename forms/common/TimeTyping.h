#pragma once

#include <QString>
#include <QTime>

namespace Quorix {

enum class TTimePart { Hours, Minutes };

// What the user typed into a time box since the typing began, key by key, and what the box shows
// for it. One rule takes every key, whichever part the typing began in:
// - a digit goes into the part the typing is in; the typing moves on to the minutes by itself once
//   the hour can take no further digit ("3", "12");
// - ":", ".", "," move on to the minutes, and so do a blank, "h" and "u" after a digit of the hours
//   ("1h45", "1 h 45", "1u45", "1 45"); more of them before the minutes go with the first;
// - once the minutes have a digit, any other character ends them ("07:45 ", "7.45u");
// - a key that gives no time of day ("24", "12:60", a digit after the minutes, a letter in the
//   hours) refuses the typing: the box shows the time from before it, and the keys after it only
//   lengthen what was typed.
// Taking back the last key gives what the keys before it give, so that an automatic move on to the
// minutes goes with the digit that made it.
class TTimeTyping
{
public:
    TTimeTyping(const QTime& before, TTimePart part);

    void Type(QChar key);
    void TakeBack();

    const QTime& Before() const { return FBefore; }
    // What was typed, as the refusal quotes it.
    const QString& Typed() const { return FTyped; }
    bool Refused() const { return FState.Refused; }
    QTime Shown() const;
    TTimePart Part() const { return FState.Part; }
    // A Tab or Right moves on to the minutes here: while the hours are typed, and just after the
    // typing moved on by itself ("7", Tab, "45").
    bool TakesMoveOn() const;

private:
    struct TState
    {
        int Hour = 0;
        int Minute = 0;
        TTimePart Part = TTimePart::Hours;
        // The digits typed into the part the typing is in, and their value.
        int Digits = 0;
        int Value = 0;
        bool MovedOnByItself = false;
        bool MinutesDone = false;
        bool Refused = false;
    };

    TState Start() const;
    static void Step(TState& state, QChar key);

    QTime FBefore;
    TTimePart FStartPart;
    QString FTyped;
    TState FState;
};

} // namespace Quorix
