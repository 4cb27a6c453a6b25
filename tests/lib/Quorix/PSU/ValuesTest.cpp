/*
 * Checks that a power supply's readings are kept apart per channel, that a reading is turned into
 * text for the unit asked for, and that alarm settings start out disabled with zero levels.
 * GetValue returns a reference into the values object, so writing through it changes the stored
 * reading.
 */
#include "Quorix/PSU/Values.h"

#include <gtest/gtest.h>

#include <QLocale>

using namespace Quorix;

TEST(PSUValues, ReadingsPerChannelAndTextsPerUnit)
{
    TPSUValues values;
    EXPECT_EQ(values.GetValue(TPSUChannel::psuChannelOut).Wattage, 0u);
    values.GetValue(TPSUChannel::psuChannel1).Voltage = 1;
    values.GetValue(TPSUChannel::psuChannel2).Voltage = 2;
    TPSUValue& out = values.GetValue(TPSUChannel::psuChannelOut);
    out.Voltage = 12000;
    out.Amperage = 2345;
    // Readings are divided by 1000 and shown with two decimals, so 2345 becomes 2.345 and then
    // 2.35. A unit without a reading gives an empty text.
    out.Wattage = 1500;
    EXPECT_EQ(values.GetValue(TPSUChannel::psuChannel1).Voltage, 1);
    EXPECT_EQ(values.GetValue(TPSUChannel::psuChannel2).Voltage, 2);

    // The default locale is shared by the whole process, so it is put back at the end; otherwise
    // later tests would format with a decimal comma.
    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(out.GetValueByAlarm(TPSUAlarmUnit::psuAlarmUnitVolt), "12.00");
    EXPECT_EQ(out.GetValueByAlarm(TPSUAlarmUnit::psuAlarmUnitAmpere), "2.35");
    EXPECT_EQ(out.GetValueByAlarm(TPSUAlarmUnit::psuAlarmUnitWatt), "1.50");
    EXPECT_EQ(out.GetValueByAlarm(TPSUAlarmUnit::psuAlarmUnitYears), "");
    QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
    EXPECT_EQ(out.GetValueByAlarm(TPSUAlarmUnit::psuAlarmUnitVolt), "12,00");
    QLocale::setDefault(saved);
}

TEST(PSUValues, AlarmSettingsStartDisabled)
{
    const TAlarmSettings alarm;
    EXPECT_FALSE(alarm.Enabled());
    EXPECT_EQ(alarm.ActivationLevel(), 0);
    EXPECT_EQ(alarm.DeactivationLevel(), 0);
    EXPECT_EQ(alarm.Interval(), 0);
    EXPECT_EQ(alarm.AlarmUnit(), TPSUAlarmUnit::psuAlarmUnitVolt);
    EXPECT_EQ(alarm.AlarmType(), TPSUAlarmType::psuAlarmTypeLargerThan);
}
