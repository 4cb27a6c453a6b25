#pragma once

#include "support/TestModel.h"

#include "Quorix/Core/Programs/ProgramCollection.h"

namespace QuorixTest {

// A module with program steps and a clock, for tests; its kinds of step are registered by the test.
class TTestProgramModel : public TTestModel, public Quorix::IPrograms, public Quorix::ITime
{
public:
    explicit TTestProgramModel(int numSteps = 21, Quorix::TModuleType typeId = Quorix::TModuleType::KMQ48)
        : TTestModel(typeId), Programs(numSteps)
    {
    }

    Quorix::TProgramCollection& GetProgramCollection() override { return Programs; }
    int GetProgramStatusPacketNum() override { return ProgramStatusPacketNum; }
    Quorix::TTimeCollection& GetTimeCollection() override { return Time; }

    Quorix::TProgramCollection Programs;
    Quorix::TTimeCollection Time{true};
    int ProgramStatusPacketNum = 8;
};

// A module with alarms and a solar calendar of its own, without program steps.
class TTestAlarmModel : public TTestModel, public Quorix::IAlarms, public Quorix::ISolarCalendar
{
public:
    Quorix::TAlarm& GetAlarm1() override { return Alarm1; }
    Quorix::TAlarm& GetAlarm2() override { return Alarm2; }
    Quorix::TSolarCalendar& GetSolarCalendar() override { return Calendar; }

    Quorix::TAlarm Alarm1;
    Quorix::TAlarm Alarm2;
    Quorix::TSolarCalendar Calendar;
};

} // namespace QuorixTest
