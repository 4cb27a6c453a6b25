/*
 * Checks the sentences that explain when an energy counter alarm switches on and off. The fixture
 * creates a module with one counter channel, and Describe fills an alarm from plain numbers and
 * returns its text. The unit set on the channel decides how the levels are scaled and worded, so
 * each test sets it before describing. The alarm type and condition flag together choose the
 * sentence, and the same flag means different things for the regular and the extended type.
 */
#include "Quorix/Core/Texts/AlarmTexts.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/EnergyCounter/Alarm.h"
#include "support/TestModel.h"

#include <gtest/gtest.h>

#include <QLocale>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Uses the same codes as the delay times but in other words, and ends at 212. Code 133 is 5 min +
// 30 s. Codes outside 0 to 212 give an empty text.
TEST(AlarmTexts, AlarmTimes)
{
    const std::pair<int, const char*> cases[] = {
        {0, "0 sec."},       {59, "59 sec."},         {61, "1 min. 1 sec."}, {120, "2 min."},
        {131, "4 min. 45 sec."}, {133, "5 min. 30 sec."}, {181, "29 min. 30 sec."}, {182, "30 min."},
        {211, "59 min."},    {212, "1 hour"},          {213, ""},             {-1, ""},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(AlarmTimeText(code), text) << code;
}

// A counter channel named "Meter" on a test module.
class AlarmSentences : public ::testing::Test
{
protected:
    AlarmSentences()
    {
        QLocale::setDefault(QLocale::c());
        // The module's channel list owns the channel, so this pointer is valid only as long as
        // Module. The cast recovers the type that was just created.
        Channel = static_cast<TTestCounterChannel*>(
            Module->Channels().AddNew(std::make_unique<TTestCounterChannel>(Module->Channels(), 1)));
        Channel->SetCaption("Meter");
    }
    ~AlarmSentences() override { QLocale::setDefault(Saved); }

    // Times left at 0 drop the "for at least" part from the sentence. The levels are raw numbers,
    // whose scale depends on the unit and the condition.
    QString Describe(TAlarmConditionType type, uint8_t condition, uint32_t on, uint32_t off, uint8_t onTime = 0,
                     uint8_t offTime = 0)
    {
        TEnergyCounterAlarm alarm(type);
        alarm.SetConditionFlag(condition);
        alarm.SetOnValue(on);
        alarm.SetOffValue(off);
        alarm.SetActivationTime(onTime);
        alarm.SetDeactivationTime(offTime);
        return DescribeEnergyCounterAlarm(*Channel, alarm);
    }

    const QLocale Saved;
    std::unique_ptr<TTestModel> Module = TModule::CreateNew<TTestModel>(TModuleType::KMQ36_20);
    TTestCounterChannel* Channel = nullptr;
};

constexpr auto Regular = TAlarmConditionType::actRegular;
constexpr auto Extended = TAlarmConditionType::actExtended;

TEST_F(AlarmSentences, PowerSentencesScaleTheirLevelsAndNameTheTimes)
{
    Channel->Settings.SetUnitType(TEnergyCounterUnit::cuKilowatt);
    // Regular kilowatt levels are watts.
    EXPECT_EQ(Describe(Regular, 0, 2000, 1000, 61),
              "The alarm will activate when the current power of the counter \"Meter\" is greater than or equal to "
              "2.00 kW for at least 1 min. 1 sec.. When already active, it will deactivate when the current power of "
              "the counter \"Meter\" is less than 1.00 kW.");
    // Condition 3 turns the comparison round: the alarm activates below 500 W and deactivates from
    // 1500 W. Here it is the off time that is set, with 212 for one hour.
    EXPECT_EQ(Describe(Extended, 3, 500, 1500, 0, 212),
              "The alarm will activate when the current power of the counter \"Meter\" is less than 500.00 W. When "
              "already active, it will deactivate when the current power of the counter \"Meter\" is greater than or "
              "equal to 1.50 kW for at least 1 hour.");
    Channel->Settings.SetUnitType(TEnergyCounterUnit::cuLiter);
    // Litre levels are not divided by 1000 as the watts are: 3 stays 3 l/h. In a "between"
    // condition the on value is the lower limit and the off value the upper one.
    EXPECT_EQ(Describe(Regular, 2, 3, 30),
              "The alarm will activate when the current power of the counter \"Meter\" is between 3 l/h and 30 l/h. "
              "When already active, it will deactivate when the current power is equal to or less than 3 l/h or "
              "equal to or greater than 30 l/h.");
}

TEST_F(AlarmSentences, LevelsInTheWrongOrderGiveOnlyAWarning)
{
    // Activating above a level needs on > off. With 1000 and 2000 the warning replaces the whole
    // sentence instead of being added to it.
    EXPECT_EQ(Describe(Regular, 0, 1000, 2000),
              "Please make sure the activation level is higher than the deactivation level");
    EXPECT_EQ(Describe(Regular, 2, 5000, 1000),
              "Please make sure the deactivation level is higher than the activation level");
    Channel->Settings.SetUnitType(TEnergyCounterUnit::cuWindSpeed);
    // The same order rule holds for wind speed: activating below 9 while deactivating from 4
    // contradicts itself.
    EXPECT_EQ(Describe(Extended, 3, 9, 4),
              "Please make sure the deactivation level is higher than the activation level");
}

TEST_F(AlarmSentences, TotalAndWindSentences)
{
    Channel->Settings.SetUnitType(TEnergyCounterUnit::cuCubicMeter);
    // Conditions 0 and 1 of the extended type look at the total, so there is one level and no
    // deactivation sentence. An off value of 0 raises no warning here. 2500 is read as thousandths
    // of a cubic metre and gives 2.5 m³, while 500 stays below one and is shown in dm³.
    EXPECT_EQ(Describe(Extended, 0, 2500, 0),
              "The alarm will activate when the total counter value of the counter \"Meter\" is equal to 2.5 m³.");
    EXPECT_EQ(Describe(Extended, 1, 500, 0), "The alarm will activate when the total counter value of the counter "
                                             "\"Meter\" is equal to, or multiples of 500 dm³.");
    Channel->Settings.SetUnitType(TEnergyCounterUnit::cuWindSpeed);
    // Wind values are not scaled. A total is written with one decimal, a current speed with two.
    EXPECT_EQ(Describe(Extended, 0, 12, 0),
              "The alarm will activate when the total counter value of the counter \"Meter\" is equal to 12.0 m/s.");
    EXPECT_EQ(Describe(Extended, 4, 3, 8),
              "The alarm will activate when the current wind speed of the counter \"Meter\" is between 3.00 m/s and "
              "8.00 m/s. When already active, it will deactivate when the wind speed is equal to or less than 3.00 "
              "m/s or equal to or greater than 8.00 m/s.");
    EXPECT_EQ(Describe(Extended, 2, 8, 3),
              "The alarm will activate when the current wind speed of the counter \"Meter\" is equal to or higher "
              "than 8.00 m/s. When already active, it will deactivate when the current wind speed is less than 3.00 "
              "m/s.");
    // A flag without a sentence gives an empty text and does not raise. The limit depends on the
    // type: 3 is valid for the extended type above but not for the regular one.
    EXPECT_EQ(Describe(Extended, 5, 1, 1), "");
    EXPECT_EQ(Describe(Regular, 3, 1, 1), "");
}

TEST_F(AlarmSentences, AChannelWithoutCounterSettingsRaises)
{
    // A relay test channel offers no counter settings, so there is no unit to scale by and the
    // call must raise instead of assuming one.
    auto* plain = Module->Channels().AddNew(std::make_unique<TTestChannel>(Module->Channels(), 2, TChannelType::chRelay));
    EXPECT_THROW(DescribeEnergyCounterAlarm(*plain, TEnergyCounterAlarm(Regular)), EIntfCastError);
}

} // namespace
