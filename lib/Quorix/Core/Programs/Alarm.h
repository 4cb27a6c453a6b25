#pragma once

#include <QTime>

#include <memory>

namespace Quorix {

// A time of day of an alarm clock, with the byte offset the blind modules store beside it.
class TAlarmTime
{
public:
    TAlarmTime() = default;
    TAlarmTime(int hour, int minute) { SetTo(hour, minute); }

    const QTime& Time() const { return FTime; }
    void SetTime(const QTime& value) { FTime = value; }
    unsigned Offset() const { return FOffset; }
    void SetOffset(unsigned value) { FOffset = value; }
    // hour:minute:00; the offset stays.
    void SetTo(int hour, int minute) { FTime = QTime(hour, minute, 0); }
    // Time and offset.
    void CopyFrom(const TAlarmTime& time) { *this = time; }

private:
    QTime FTime{0, 0};
    unsigned FOffset = 0;
};

// One of the two alarm clocks of a module: a wake-up time and a bed time.
class TAlarm
{
public:
    TAlarm() { TAlarm::Reset(); }
    virtual ~TAlarm() = default;
    TAlarm(const TAlarm&) = delete;
    TAlarm& operator=(const TAlarm&) = delete;

    TAlarmTime& WakeUpTime() { return FWakeUpTime; }
    const TAlarmTime& WakeUpTime() const { return FWakeUpTime; }
    // Copies time and offset into the alarm's own time.
    void SetWakeUpTime(const TAlarmTime& value) { FWakeUpTime.CopyFrom(value); }
    TAlarmTime& BedTime() { return FBedTime; }
    const TAlarmTime& BedTime() const { return FBedTime; }
    void SetBedTime(const TAlarmTime& value) { FBedTime.CopyFrom(value); }
    // The steps related to the alarm run: the module's switch, which its status reports.
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value) { FEnabled = value; }
    // The alarm acts for the whole bus.
    bool Global() const { return FGlobal; }
    void SetGlobal(bool value) { FGlobal = value; }

    // Enabled, not global, wake-up 07:00 and bed time 22:00, both with offset 0.
    virtual void Reset();
    // Enabled, global, both times and their offsets.
    virtual void CopyFrom(const TAlarm& alarm);
    // A new alarm with the same settings.
    std::unique_ptr<TAlarm> Clone() const;

private:
    TAlarmTime FWakeUpTime;
    TAlarmTime FBedTime;
    bool FEnabled = true;
    bool FGlobal = false;
};

} // namespace Quorix
