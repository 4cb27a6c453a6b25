// The counter settings, initial-value and alarm dialogs and the counters page of the 7-input and
// 8-input counter modules, through their widgets.
#include "../ChannelWindowFixture.h"

#include "forms/config/dialogs/CounterAlarmDialogs.h"
#include "forms/config/dialogs/CounterSettingsDialogs.h"
#include "forms/config/framework/ChannelLists.h"
#include "forms/config/rules/CounterRules.h"
#include "forms/config/windows/CounterInputWindows.h"
#include "app/QxMod/WindowPictures.h"

#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Channel/SubChannels.h"
#include "Quorix/Core/Models/CounterChannels.h"
#include "Quorix/Core/Models/Generation20Inputs.h"
#include "Quorix/Core/Models/PushButtonsV2.h"
#include "Quorix/EnergyCounter/Table.h"
#include "Quorix/EnergyMonitoring/Counter.h"
#include "Quorix/Exception.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPalette>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <cstdlib>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Builds modules in memory, opens a dialog or window on them, finds widgets by object name,
// changes them and then checks both the shown texts and the values stored in the channel. The
// helpers hide where those values live: counter settings sit on the input, while an alarm sits on
// the input itself in the 7-input module and on a separate output coupled to a counter in the
// 8-input one. Tests prepare the channels before SetChannel or Open loads them. Tests that expect
// message boxes install the collector before the click that raises them.
class CounterWindows : public ChannelWindowFixture
{
protected:
    // The default build is one whose counter rows show names. The test of the 7-input counters
    // page passes 0x1323, one lower, to get rows that show "N/A" instead.
    TKMQ34& Q34(int build = 0x1324) { return Add<TKMQ34>(TModuleType::KMQ34, build); }
    // With the alarm pages' addresses assigned, as a scan finds them.
    TKMQ60_20& Q60(int build = 0x2603)
    {
        auto& module = Add<TKMQ60_20>(TModuleType::KMQ60_20, build);
        // Starts at 1, so address 0 stays as Add left it. Index 1 gets 0x61, index 2 gets 0x62,
        // and so on, which keeps the addresses distinct.
        for (int a = 1; a < module.Addresses().Count(); ++a)
            module.Addresses().SetAddress(a, uint8_t(0x60 + a));
        return module;
    }
    // The index counts from 0, so Input(module, 1) is the input that the windows call number 2.
    // The result is dereferenced unchecked: the index must exist.
    static TChannel& Input(TKMQ34& module, int i) { return *module.CounterChannels().GetChannelBySubIdx(i); }
    static TChannel& Input(TKMQ60_20& module, int i) { return *module.CounterChannels().GetChannelBySubIdx(i); }
    static TChannel& AlarmOutput(TKMQ60_20& module, int i) { return *module.AlarmChannels().GetChannelBySubIdx(i); }
    // The cast is to a reference, so a channel without counter settings throws std::bad_cast at
    // once instead of handing back a null pointer.
    static TEnergyCounterSettings& Settings(TChannel& channel)
    {
        return dynamic_cast<IEnergyCounterSettings&>(channel).GetEnergyCounterSettings();
    }
    // Takes an input of the 7-input module, which holds its own alarm, or an alarm output of the
    // 8-input module.
    static TEnergyCounterAlarm& Alarm(TChannel& channel)
    {
        return dynamic_cast<IEnergyCounterAlarm&>(channel).GetEnergyCounterAlarm();
    }
    // Puts a counter into a known state. Nonzero pulses are what make it count as enabled, and 0
    // means switched off. The unit is reset to kilowatt here, so a test that wants another unit
    // has to set it after this call.
    static void Count(TChannel& channel, uint16_t pulses, TEnergyCounterFactor factor = TEnergyCounterFactor::ef1_00)
    {
        Settings(channel).SetUnitType(TEnergyCounterUnit::cuKilowatt);
        Settings(channel).SetFactor(factor);
        Settings(channel).SetPulses(pulses);
    }
    // Keeps the coupling and the enabled flag in step: a counter couples and enables the alarm,
    // null frees the output and disables it.
    static void Couple(TChannel& alarm, TChannel* counter)
    {
        dynamic_cast<IEnergyCounterAlarmChannel&>(alarm).SetCoupledChannel(counter);
        Alarm(alarm).SetEnabled(counter != nullptr);
    }
    // Goes through the frame first because "VT" is not unique: the button mode and inverted frames
    // of the same window have a tree of that name too, and a search from the window could return
    // one of those.
    static QTreeWidget& Tree(QWidget& window) { return *window.findChild<QWidget*>("TPowerSettingsFrame")->findChild<QTreeWidget*>("VT"); }
    static QAction& Action(QWidget& window, const char* name)
    {
        return *window.findChild<QWidget*>("TPowerSettingsFrame")->findChild<QAction*>(name);
    }
    // Selects the first row (depth first) that carries the channel at the row kind's depth.
    static void SelectRow(QTreeWidget& tree, TChannel& channel, bool alarmRow)
    {
        for (int i = 0; i < tree.topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = tree.topLevelItem(i);
            // Child index -1 stands for the top-level row itself, so a counter row is looked at
            // before its alarm rows.
            for (int c = -1; c < row->childCount(); ++c) {
                QTreeWidgetItem* item = c < 0 ? row : row->child(c);
                // The channel alone is not enough to identify a row. In the 7-input module a
                // counter row and the alarm row below it carry the same channel, and the depth
                // tells them apart.
                if ((c >= 0) == alarmRow && ChannelOfRow(*item) == &channel) {
                    // Clearing first leaves one selected row, so the page's actions are judged for
                    // that row alone.
                    tree.clearSelection();
                    tree.setCurrentItem(item);
                    item->setSelected(true);
                    return;
                }
            }
        }
        // Records a failure but does not stop the test. The earlier selection stays, so checks
        // that follow may fail as well.
        ADD_FAILURE() << "no row for " << channel.GetCaption().toStdString();
    }
    // The texts of the warnings and errors shown, each answered with OK.
    QStringList& CollectMessages()
    {
        // The answerer appends to the member and the caller gets a reference to it, so messages
        // shown later appear in a list fetched earlier. Earlier entries are not cleared here.
        SetMessageBoxAnswerer([this](QMessageBox& box) {
            Messages << box.text();
            return QMessageBox::Ok;
        });
        return Messages;
    }
    QStringList Messages;
};

// The regular dialog picks pulses and factor as one entry of a fixed table, so a stored or preset
// pair without an entry cannot be shown as it is. The two cases differ: loading falls back to
// entry 0, a preset leaves the current choice alone.
TEST_F(CounterWindows, RegularSettingsFallBackToTheFirstEntryKeepTheEntryForAPresetTheTableLacksAndDisable)
{
    TChannel& input = Input(Q34(), 0);
    Count(input, 65535, TEnergyCounterFactor::ef2_50);
    // Guards the setup: if the table ever gained this pair, the fallback to entry 0 would no
    // longer be what is tested.
    ASSERT_EQ(FindPowerSettingIndex(TEnergyCounterFactor::ef2_50, 65535), -1);
    TPowerSettingsDialog dialog;
    dialog.SetChannel(&input);
    auto* pulses = dialog.findChild<QComboBox*>("cbPulses");
    EXPECT_EQ(pulses->currentIndex(), 0);
    EXPECT_EQ(pulses->count(), EnergyCounterTableSize);

    // The wind-speed preset's pulses are not in the table: the entry chosen before stays.
    pulses->setCurrentIndex(5);
    const auto presets = EnergyCounterPresets();
    const auto wind = std::find_if(presets.begin(), presets.end(),
                                   [](const auto& p) { return p.UnitType == TEnergyCounterUnit::cuWindSpeed; });
    ASSERT_EQ(FindPowerSettingIndex(wind->Factor, int(wind->Pulses)), -1);
    // The menu lists its actions in the order of the presets, which lets the position in the one
    // serve as the index in the other.
    dialog.findChild<QToolButton*>("btnPresets")->menu()->actions()[int(wind - presets.begin())]->trigger();
    EXPECT_EQ(pulses->currentIndex(), 5);
    EXPECT_EQ(dialog.findChild<QComboBox*>("cbUnitType")->currentText(), "m/s");
    EXPECT_FALSE(dialog.findChild<QLabel*>("lblWindSpeedNote")->isHidden());
    dialog.findChild<QPushButton*>("btnOk")->click();
    // The result is a mixture: the pulses come from table entry 5, the unit from the preset.
    EXPECT_EQ(Settings(input).Pulses(), EnergyCounterTable()[5].Pulses);
    EXPECT_EQ(Settings(input).UnitType(), TEnergyCounterUnit::cuWindSpeed);

    // A fresh dialog loads what the first one stored. Its box starts ticked because the stored
    // pulses are not 0, so one click unticks it.
    TPowerSettingsDialog off;
    off.SetChannel(&input);
    off.findChild<QCheckBox*>("chkEnabled")->click();
    EXPECT_FALSE(off.findChild<QComboBox*>("cbPulses")->isEnabled());
    off.findChild<QPushButton*>("btnOk")->click();
    // Being switched off has no flag of its own here: it is stored as 0 pulses together with the
    // smallest factor, 0.01.
    EXPECT_EQ(Settings(input).Pulses(), 0);
    EXPECT_EQ(Settings(input).Factor(), TEnergyCounterFactor::ef0_01);
    SaveScreenshot(dialog, "TPowerSettingsDialog");
}

TEST_F(CounterWindows, ExtendedSettingsOfferWindSpeedFromItsBuildAndReadCommaOrPoint)
{
    // The two builds lie on either side of the limit: 0x2602 lacks the wind-speed unit, 0x2603
    // offers it.
    for (const int build : {0x2602, 0x2603}) {
        TChannel& input = Input(Q60(build), 0);
        TPowerSettingsExtendedDialog dialog;
        dialog.SetChannel(&input);
        auto* units = dialog.findChild<QComboBox*>("cbUnitType");
        // findText returns -1 for a missing entry, so the comparison with 0 tells whether the unit
        // is listed.
        EXPECT_EQ(units->findText("m/s") >= 0, build == 0x2603) << std::hex << build;
        const auto presets = EnergyCounterPresets();
        const QList<QAction*> items = dialog.findChild<QToolButton*>("btnPresets")->menu()->actions();
        // Presets stay in the menu on both builds. The wind-speed one is merely disabled on the
        // older build, so the indexes match in either case.
        for (std::size_t i = 0; i < presets.size(); ++i)
            EXPECT_EQ(items[int(i)]->isEnabled(), build == 0x2603 || presets[i].UnitType != TEnergyCounterUnit::cuWindSpeed);
    }
    // A wind-speed unit that an older module's image holds is kept, though the list lacks it.
    TChannel& older = Input(Q60(0x2602), 0);
    Settings(older).SetUnitType(TEnergyCounterUnit::cuWindSpeed);
    Settings(older).SetPulses(250);
    TPowerSettingsExtendedDialog kept;
    kept.SetChannel(&older);
    // The field shows the stored pulses divided by 100: 250 becomes 2.50. The expected text is
    // built with the default locale, so the test holds where the decimal sign is a comma.
    EXPECT_EQ(kept.findChild<QLineEdit*>("txtWindSpeedPulses")->text(), QLocale().toString(2.5, 'f', 2));
    // OK without any edit must write back what was loaded. The shown 2.50 is read again as 250
    // pulses, and the unit survives too.
    kept.findChild<QPushButton*>("btnOk")->click();
    EXPECT_EQ(Settings(older).UnitType(), TEnergyCounterUnit::cuWindSpeed);
    EXPECT_EQ(Settings(older).Pulses(), 250);

    TChannel& input = Input(Q60(), 1);
    const QStringList& messages = CollectMessages();
    for (const char* text : {"2,5", "2.5"}) {
        // Restores 10 pulses and kilowatts on both passes. Without it the second pass would start
        // from the 250 pulses stored by the first, and the check after the refusal would fail.
        Count(input, 10);
        TPowerSettingsExtendedDialog dialog;
        dialog.SetChannel(&input);
        dialog.findChild<QCheckBox*>("chkEnabled")->setChecked(true);
        auto* units = dialog.findChild<QComboBox*>("cbUnitType");
        units->setCurrentIndex(units->findText("m/s"));
        auto* wind = dialog.findChild<QLineEdit*>("txtWindSpeedPulses");
        EXPECT_TRUE(dialog.findChild<QSpinBox*>("txtPulses")->isHidden());
        // An empty field has no rate to show, so the label falls back to a dash.
        wind->setText("");
        EXPECT_EQ(dialog.findChild<QLabel*>("lblPulsesPerUnit")->text(), "-");
        // Above 655.35 the pulses would not fit: refused, nothing stored.
        wind->setText("700");
        // 700 x 100 is 70000, more than the 65535 that 16 bits hold. The dialog reports it once
        // and can still be corrected, as the next lines do with the same instance.
        dialog.findChild<QPushButton*>("btnOk")->click();
        EXPECT_EQ(messages.size(), 1);
        EXPECT_EQ(Settings(input).Pulses(), 10);
        wind->setText(QString::fromLatin1(text));
        dialog.findChild<QPushButton*>("btnOk")->click();
        // Both spellings give 2.5 x 100 = 250 pulses, stored with the factor 0.01.
        EXPECT_EQ(Settings(input).Pulses(), 250) << text;
        EXPECT_EQ(Settings(input).Factor(), TEnergyCounterFactor::ef0_01);
        EXPECT_EQ(Settings(input).UnitType(), TEnergyCounterUnit::cuWindSpeed);
        // Emptied for the next pass, which again expects exactly one message after its refused
        // value.
        Messages.clear();
        if (QString::fromLatin1(text) == "2.5")
            SaveScreenshot(dialog, "TPowerSettingsExtendedDialog");
    }
}

TEST_F(CounterWindows, AnEnabledCounterRefusesAWindSpeedItCannotTakeEachWithItsReason)
{
    TChannel& input = Input(Q60(), 0);
    const QStringList& messages = CollectMessages();
    // Pairs a typed text with the full message it must raise. "1,000.5" holds both separators and
    // is refused rather than guessed at. "0.005" would come out as 0 pulses, the value that means
    // switched off, so the message points to the box for that.
    const struct
    {
        const char* Text;
        const char* Message;
    } refused[] = {
        {"-2.5", "The wind speed cannot be negative."},
        {"1,000.5", "\"1,000.5\" is not a wind speed: type a number such as 2.5 or 2,5."},
        {"0.005", "A wind speed of 0.005 gives 0 pulses: type at least 0.01. Untick \"Enabled\" to switch the counter off."},
        {"700", "The wind speed cannot be more than 655.35."},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.Text);
        // The previous pass ended with the counter switched off, so it is enabled again here. A
        // disabled counter would accept the text without complaint.
        Count(input, 10);
        Messages.clear();
        TPowerSettingsExtendedDialog dialog;
        dialog.SetChannel(&input);
        auto* units = dialog.findChild<QComboBox*>("cbUnitType");
        units->setCurrentIndex(units->findText("m/s"));
        dialog.findChild<QLineEdit*>("txtWindSpeedPulses")->setText(QString::fromUtf8(r.Text));
        EXPECT_EQ(dialog.findChild<QLabel*>("lblPulsesPerUnit")->text(), "-");
        dialog.findChild<QPushButton*>("btnOk")->click();
        EXPECT_EQ(messages, QStringList{QString::fromUtf8(r.Message)});
        // A refused OK leaves the dialog open for correction, and neither the pulses nor the newly
        // chosen unit reach the channel.
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(Settings(input).Pulses(), 10);
        EXPECT_EQ(Settings(input).UnitType(), TEnergyCounterUnit::cuKilowatt);
        // Switched off on purpose, the text does not matter.
        dialog.findChild<QCheckBox*>("chkEnabled")->click();
        dialog.findChild<QPushButton*>("btnOk")->click();
        EXPECT_EQ(Settings(input).Pulses(), 0);
        // Still the one message from the first OK: the second raised none.
        EXPECT_EQ(messages.size(), 1);
    }
}

TEST_F(CounterWindows, TheTypedPulsesSayTheyAreHundredths)
{
    TChannel& input = Input(Q60(), 0);
    Count(input, 1000, TEnergyCounterFactor::ef0_01);
    TPowerSettingsExtendedDialog dialog;
    dialog.SetChannel(&input);
    // isVisible is true only once the parent window is shown, so the dialog has to be on screen
    // for these checks. Tests that ask isHidden can do without.
    dialog.show();
    auto* hundredths = dialog.findChild<QLabel*>("lblPulsesHundredths");
    EXPECT_EQ(dialog.findChild<QSpinBox*>("txtPulses")->value(), 1000);
    EXPECT_TRUE(hundredths->isVisible());
    EXPECT_EQ(hundredths->text(), "in hundredths (100 = 1 pulse)");
    // With the factor 0.01 the stored 1000 stands for 1000 x 0.01 = 10 pulses per kWh, which the
    // label spells out beside the typed number.
    EXPECT_TRUE(dialog.findChild<QLabel*>("lblPulsesPerUnit")->text().endsWith("(= 10 puls(es)/kWh)"));
    SaveScreenshot(dialog, "TPowerSettingsExtendedDialog_hundredths");
    // The wind speed is typed in its own unit.
    auto* units = dialog.findChild<QComboBox*>("cbUnitType");
    units->setCurrentIndex(units->findText("m/s"));
    EXPECT_FALSE(hundredths->isVisible());
}

// The limit depends on the scale between the entered unit and the transmitted count, so it has to
// be worked out per counter: a larger scale leaves a smaller maximum.
TEST_F(CounterWindows, TheInitialValueStopsAtWhatTheFrameCarries)
{
    // The frame carries round(value x scale) in 32 bits: 4294967295 counts.
    const struct
    {
        TChannel* Counter;
        TEnergyCounterUnit Unit;
        TEnergyCounterFactor Factor;
        uint16_t Pulses;
        // For kilowatt-hours 4294967295 / 1000 gives 4294967.295. In the last case the scale is
        // 1000 x 100 = 100000, and 42949.67295 is cut to 42949.672: rounding up to 42949.673 would
        // give 4294967300 counts and overflow the 32 bits.
        double Maximum;
    } cases[] = {
        // Kilowatt-hours sent as watt-hours.
        {&Input(Q60(), 0), TEnergyCounterUnit::cuKilowatt, TEnergyCounterFactor::ef0_01, 1000, 4294967.295},
        {&Input(Q60(), 0), TEnergyCounterUnit::cuLiter, TEnergyCounterFactor::ef0_01, 1000, 4294967295.0},
        // Sent in hundredths of pulses: 1.00 x 1000 pulses per unit.
        {&Input(Q34(0x1426), 0), TEnergyCounterUnit::cuKilowatt, TEnergyCounterFactor::ef1_00, 1000, 42949.672},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Maximum);
        Count(*c.Counter, c.Pulses, c.Factor);
        // Comes after Count, which sets the unit to kilowatt and would overwrite the litres of the
        // second case.
        Settings(*c.Counter).SetUnitType(c.Unit);
        TSetConsumptionDialog dialog;
        dialog.SetChannel(c.Counter);
        auto* value = dialog.findChild<QDoubleSpinBox*>("txtCounter");
        EXPECT_DOUBLE_EQ(value->maximum(), c.Maximum);
        // The spin box clamps to its maximum, so a far too large value ends exactly on the limit.
        value->setValue(1e12);
        EXPECT_DOUBLE_EQ(value->value(), c.Maximum);
    }
}

TEST_F(CounterWindows, InitialValueDialogOfflineWarnsAndKeepsItsValueDisabled)
{
    TChannel& input = Input(Q60(), 0);
    TSetConsumptionDialog dialog;
    dialog.SetChannel(&input);
    EXPECT_FALSE(dialog.findChild<QWidget*>("pnlWarning")->isHidden());
    EXPECT_EQ(dialog.findChild<QLabel*>("lblWarning")->text(), "Connect to the bus to display the status");
    // QPixmap has no equality operator, so the two pictures are compared as images.
    EXPECT_EQ(dialog.findChild<QLabel*>("imgWarning")->pixmap().toImage(), WindowPixmap(WindowPicture::Warning).toImage());
    EXPECT_FALSE(dialog.findChild<QPushButton*>("btnApply")->isEnabled());
    dialog.show();
    SaveScreenshot(dialog, "TSetConsumptionDialog");

    TSetConsumptionDialog refused;
    // An alarm output counts nothing itself, so the dialog refuses it with an exception when the
    // channel is set, before anything is shown.
    EXPECT_THROW(refused.SetChannel(&AlarmOutput(Q60(), 0)), Exception);
}

// The automatic box has to be derived from the stored levels: for an activation at 1000 automatic
// would give 980, so the stored 900 counts as set by hand and must not be overwritten on loading.
TEST_F(CounterWindows, RegularAlarmKeepsAStoredDeactivationAndAutoFollowsTheActivationLevel)
{
    TChannel& input = Input(Q34(), 0);
    Count(input, 1000);
    TEnergyCounterAlarm& alarm = Alarm(input);
    alarm.SetEnabled(true);
    alarm.SetOnValue(1000);
    alarm.SetOffValue(900);
    TCounterAlarmDialog dialog;
    dialog.SetAlarmChannel(&input);
    auto* automatic = dialog.findChild<QCheckBox*>("chkAuto");
    auto* activation = dialog.findChild<QDoubleSpinBox*>("txtAlarmActivation");
    auto* deactivation = dialog.findChild<QDoubleSpinBox*>("txtAlarmDeactivation");
    EXPECT_EQ(dialog.findChild<QComboBox*>("cbComperator")->count(), 3);
    EXPECT_EQ(dialog.findChild<QLabel*>("lblCounterChannelName")->text(), "(same as alarm name)");
    // The levels are in watt-hours although the counter's unit is the kilowatt.
    EXPECT_EQ(dialog.findChild<QLabel*>("lblActivationLevelUnit")->text(), "Wh");
    EXPECT_FALSE(automatic->isChecked());
    EXPECT_TRUE(deactivation->isEnabled());
    EXPECT_EQ(deactivation->value(), 900);

    automatic->click();
    // Ticking the box recalculates at once. The gap is 20 at level 1000 and 2 at level 50, and it
    // lies below the activation level for the first condition.
    EXPECT_EQ(deactivation->value(), 980);
    activation->setValue(50);
    EXPECT_EQ(deactivation->value(), 48);
    auto* comperator = dialog.findChild<QComboBox*>("cbComperator");
    comperator->setCurrentIndex(1);
    // The second condition turns the gap round: deactivation now lies above activation, 50 + 2 =
    // 52.
    EXPECT_EQ(deactivation->value(), 52);
    EXPECT_TRUE(dialog.findChild<QPushButton*>("btnOk")->isEnabled());
    dialog.show();
    SaveScreenshot(dialog, "TCounterAlarmDialog");
    dialog.findChild<QPushButton*>("btnOk")->click();
    EXPECT_EQ(alarm.ConditionFlag(), 1);
    EXPECT_EQ(alarm.OnValue(), 50u);
    EXPECT_EQ(alarm.OffValue(), 52u);
    // The name was not touched, so OK leaves the input's caption alone.
    EXPECT_EQ(input.GetCaption(), "Push button 1");

    // The alarm's name is the input's: a typed one is kept.
    TCounterAlarmDialog renamed;
    renamed.SetAlarmChannel(&input);
    auto* name = renamed.findChild<QLineEdit*>("txtAlarmName");
    name->selectAll();
    // Typed key by key, as a user would, which raises the textEdited signal that setText does not.
    // Selecting the old name first makes the typing replace it.
    QTest::keyClicks(name, "Boiler");
    renamed.findChild<QPushButton*>("btnOk")->click();
    EXPECT_EQ(input.GetCaption(), "Boiler");
}

TEST_F(CounterWindows, ExtendedAlarmConditionsFollowTheBuild)
{
    for (const int build : {0x2602, 0x2603}) {
        TKMQ60_20& module = Q60(build);
        TCounterAlarmExtendedDialog dialog;
        dialog.SetCounterChannel(&Input(module, 2));
        // Null asks for a new alarm: the dialog then looks for a free output itself. The counter
        // is set first here, as in the other tests of this dialog.
        dialog.SetAlarmChannel(nullptr);
        auto* comperator = dialog.findChild<QComboBox*>("cbComperator");
        ASSERT_EQ(comperator->count(), build == 0x2603 ? 5 : 4);
        // Conditions on the total need no deactivation and a level above 0.
        comperator->setCurrentIndex(0);
        EXPECT_TRUE(dialog.findChild<QWidget*>("pnlDeactivation")->isHidden());
        // The activation level starts at 0, which is not allowed for a condition on the total, so
        // OK stays disabled until a level is entered.
        EXPECT_FALSE(dialog.findChild<QPushButton*>("btnOk")->isEnabled());
        dialog.findChild<QDoubleSpinBox*>("txtAlarmActivation")->setValue(1);
        EXPECT_TRUE(dialog.findChild<QPushButton*>("btnOk")->isEnabled());
        if (build == 0x2603) {
            // The fifth condition, "between", exists from 0x2603 on. It needs both levels, so the
            // deactivation panel comes back and the captions change to lower and upper level.
            comperator->setCurrentIndex(4);
            EXPECT_FALSE(dialog.findChild<QWidget*>("pnlDeactivation")->isHidden());
            QStringList captions;
            for (QLabel* label : dialog.findChildren<QLabel*>())
                captions << label->text();
            EXPECT_TRUE(captions.contains("Lower level:"));
            EXPECT_TRUE(captions.contains("Upper level:"));
            dialog.show();
            SaveScreenshot(dialog, "TCounterAlarmExtendedDialog");
        }
    }
}

TEST_F(CounterWindows, ExtendedAlarmTakesAnOutputFirstMovesWhenAnotherIsChosenAndKeepsAnUnknownCondition)
{
    TKMQ60_20& module = Q60(0x2602);
    TChannel& counter = Input(module, 2);
    Count(counter, 1000);
    {
        TCounterAlarmExtendedDialog dialog;
        dialog.SetCounterChannel(&counter);
        dialog.SetAlarmChannel(nullptr);
        // No output is coupled yet, so the first one is offered.
        EXPECT_EQ(dialog.findChild<QComboBox*>("cbAlarm")->currentText(),
                  dynamic_cast<IEnergyCounterAlarmChannelCaption&>(AlarmOutput(module, 0)).GetAlarmCaption());
        dialog.findChild<QDoubleSpinBox*>("txtAlarmActivation")->setValue(5);
        dialog.findChild<QPushButton*>("btnOk")->click();
    }
    TChannel& first = AlarmOutput(module, 0);
    ASSERT_EQ(CounterOfAlarm(first), &counter);
    EXPECT_EQ(Alarm(first).OnValue(), 5u);

    // A stored "between" that this build's list lacks is shown and kept.
    Alarm(first).SetConditionFlag(4);
    Alarm(first).SetOnValue(100);
    Alarm(first).SetOffValue(200);
    TCounterAlarmExtendedDialog dialog;
    dialog.SetCounterChannel(&counter);
    dialog.SetAlarmChannel(&first);
    auto* comperator = dialog.findChild<QComboBox*>("cbComperator");
    // This build offers four conditions by itself. The fifth entry is there just because the
    // stored flag is 4, and without it OK would replace the condition by a listed one.
    EXPECT_EQ(comperator->count(), 5);
    // The item data holds the condition flag, which is what gets stored, rather than the position
    // in the list.
    EXPECT_EQ(comperator->currentData().toInt(), 4);
    auto* alarms = dialog.findChild<QComboBox*>("cbAlarm");
    alarms->setCurrentIndex(alarms->findText(
        dynamic_cast<IEnergyCounterAlarmChannelCaption&>(AlarmOutput(module, 1)).GetAlarmCaption()));
    dialog.findChild<QLineEdit*>("txtAlarmName")->setText("Peak");
    dialog.findChild<QPushButton*>("btnOk")->click();
    TChannel& second = AlarmOutput(module, 1);
    // Choosing another output moves the alarm instead of copying it: the old output is freed and
    // disabled, and the new one takes over the counter, condition, levels and name.
    EXPECT_EQ(CounterOfAlarm(first), nullptr);
    EXPECT_FALSE(Alarm(first).Enabled());
    EXPECT_EQ(CounterOfAlarm(second), &counter);
    EXPECT_EQ(Alarm(second).ConditionFlag(), 4);
    EXPECT_EQ(Alarm(second).OnValue(), 100u);
    EXPECT_EQ(Alarm(second).OffValue(), 200u);
    EXPECT_EQ(dynamic_cast<IEnergyCounterAlarmChannelCaption&>(second).GetAlarmCaption(), "Peak");
}

TEST_F(CounterWindows, NoFreeAlarmChannelRefusesTheExtendedDialog)
{
    TKMQ60_20& module = Q60();
    TChannel& counter = Input(module, 0);
    // Occupies the alarm outputs by coupling them all to one counter, so the search for a free one
    // must come up empty.
    for (TChannel* channel : module.Channels())
        if (dynamic_cast<IEnergyCounterAlarmChannel*>(channel))
            Couple(*channel, &counter);
    TCounterAlarmExtendedDialog dialog;
    dialog.SetCounterChannel(&counter);
    // Written as try and catch because the text of the exception matters, which EXPECT_THROW would
    // not check. SetCounterChannel stays outside, so an exception from it is not mistaken for the
    // expected one.
    try {
        dialog.SetAlarmChannel(nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "No more alarms can be added.");
    }
}

TEST_F(CounterWindows, SevenInputCountersShowNamesFromTheirBuildAndKeepTheirOneAlarm)
{
    TKMQ34& old = Q34(0x1323);
    auto oldWindow = Open<TConfigFormIN_V2>(old);
    QTreeWidget& oldTree = Tree(*oldWindow);
    // Stops the test on an empty tree, where topLevelItem(0) would be null.
    ASSERT_GT(oldTree.topLevelItemCount(), 0);
    EXPECT_EQ(oldTree.topLevelItem(0)->text(0), "N/A");
    EXPECT_EQ(oldTree.topLevelItem(0)->text(1), "N/A");
    EXPECT_TRUE(Close(*oldWindow));

    TKMQ34& module = Q34();
    Count(Input(module, 1), 1000);
    Input(module, 1).SetCaption("Meter");
    auto window = Open<TConfigFormIN_V2>(module);
    EXPECT_EQ(TabTexts(*window->findChild<QTabWidget*>("PageControl")).mid(0, 4),
              QStringList({"&General", "Button &mode", "Counters", "NO/NC"}));
    QTreeWidget& tree = Tree(*window);
    ASSERT_EQ(tree.topLevelItemCount(), module.CounterChannels().Count());
    // The alarm row is there for disabled counters too, as the alarm is a fixed part of the input.
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        EXPECT_EQ(tree.topLevelItem(i)->childCount(), 1);
    EXPECT_EQ(tree.topLevelItem(0)->text(1), "Disabled");
    EXPECT_EQ(tree.topLevelItem(1)->text(0), "Meter");
    SelectRow(tree, Input(module, 0), false);
    // Input 0 has no pulses, so there is nothing to preset or to watch. Editing stays possible,
    // since that is how the counter gets switched on.
    EXPECT_FALSE(Action(*window, "actSetConsumption").isEnabled());
    EXPECT_FALSE(Action(*window, "actAlarmAdd").isEnabled());
    EXPECT_TRUE(Action(*window, "actCounterEdit").isEnabled());

    const QStringList& messages = CollectMessages();
    SelectRow(tree, Input(module, 1), false);
    // The action is offered although the one alarm is already there: triggering it explains this
    // in a message instead of adding a row.
    ASSERT_TRUE(Action(*window, "actAlarmAdd").isEnabled());
    Action(*window, "actAlarmAdd").trigger();
    SelectRow(tree, Input(module, 1), true);
    // Enabled beforehand so that the deletion has a visible effect: it can clear the flag but not
    // remove the row.
    Alarm(Input(module, 1)).SetEnabled(true);
    Action(*window, "actAlarmDelete").trigger();
    EXPECT_EQ(messages, QStringList({"No more alarms can be added.",
                                     "The alarm cannot be removed, instead it has been disabled."}));
    EXPECT_FALSE(Alarm(Input(module, 1)).Enabled());
    EXPECT_EQ(tree.topLevelItem(1)->childCount(), 1);
    window->findChild<QTabWidget*>("PageControl")->setCurrentIndex(2);
    SaveScreenshot(*window, "TConfigFormIN_V2_counters");
    EXPECT_TRUE(Close(*window));
}

TEST_F(CounterWindows, CountersPageActsOnTheSelectedRowsOwnCounter)
{
    TKMQ60_20& module = Q60();
    Count(Input(module, 0), 1000);
    Count(Input(module, 2), 1000);
    Couple(AlarmOutput(module, 0), &Input(module, 0));
    Couple(AlarmOutput(module, 1), &Input(module, 0));
    auto window = Open<TConfigFormQ60_20>(module);
    QTreeWidget& tree = Tree(*window);
    // Alarm outputs appear as children of the counter they are coupled to, so input 0 has two rows
    // below it.
    ASSERT_EQ(tree.topLevelItem(0)->childCount(), 2);
    // Input 2 counts nothing, though alarm rows put input 1's counter at its old row position.
    SelectRow(tree, Input(module, 1), false);
    EXPECT_EQ(tree.topLevelItem(1)->text(1), "Disabled");
    EXPECT_FALSE(Action(*window, "actSetConsumption").isEnabled());
    EXPECT_FALSE(Action(*window, "actAlarmAdd").isEnabled());
    SelectRow(tree, Input(module, 2), false);
    EXPECT_TRUE(Action(*window, "actSetConsumption").isEnabled());
    EXPECT_TRUE(Action(*window, "actAlarmAdd").isEnabled());

    // Deleting an alarm removes its row, frees its channel and selects the counter.
    SelectRow(tree, AlarmOutput(module, 1), true);
    const QStringList& messages = CollectMessages();
    Action(*window, "actAlarmDelete").trigger();
    // Unlike in the 7-input module the alarm can really go, so no message is due.
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(tree.topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(CounterOfAlarm(AlarmOutput(module, 1)), nullptr);
    ASSERT_EQ(tree.selectedItems().size(), 1);
    EXPECT_EQ(ChannelOfRow(*tree.selectedItems().front()), &Input(module, 0));
    // Sized once, for its largest tab.
    QCoreApplication::processEvents();
    SaveScreenshot(*window, "TConfigFormQ60_20_inputs");
    const QSize size = window->size();
    window->findChild<QTabWidget*>("PageControl")->setCurrentIndex(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->size(), size);
    SaveScreenshot(*window, "TConfigFormQ60_20_counters");
    EXPECT_TRUE(Close(*window));
}

// The list draws its grid lines and, on the selected row, the selection with the row's texts, in
// the window's active and inactive state.
TEST_F(CounterWindows, TheCountersListDrawsTheSelectedRowWithItsTexts)
{
    TKMQ60_20& module = Q60();
    auto window = Open<TConfigFormQ60_20>(module);
    window->findChild<QTabWidget*>("PageControl")->setCurrentIndex(2);
    QTreeWidget& tree = Tree(*window);
    SelectRow(tree, Input(module, 0), false);
    QTreeWidgetItem& row = *tree.selectedItems().front();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        SCOPED_TRACE(group == QPalette::Active ? "active" : "inactive");
        if (group == QPalette::Active) {
            window->activateWindow();
            // Activation is up to the window system and takes time. Grabbing earlier could catch
            // the list in its inactive colours.
            ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
            tree.setFocus();
        } else {
            QWidget other;
            other.show();
            other.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        }
        // The viewport is grabbed rather than the tree, since visualRect gives its positions in
        // viewport coordinates.
        const QImage shown = tree.viewport()->grab().toImage();
        // The style may shade its selection a little.
        const QColor selection = tree.palette().color(group, QPalette::Highlight);
        // Adds up the differences in red, green and blue. A shade off by 4 in each still passes at
        // 12, one more in a single channel does not.
        const auto nearSelection = [&selection](const QColor& colour) {
            return std::abs(colour.red() - selection.red()) + std::abs(colour.green() - selection.green())
                       + std::abs(colour.blue() - selection.blue())
                   <= 12;
        };
        for (int column = 0; column < tree.columnCount(); ++column) {
            SCOPED_TRACE(column);
            // The 2 pixels taken off on each side keep grid lines and cell borders from being
            // counted as text.
            const QRect cell = tree.visualRect(tree.indexFromItem(&row, column)).adjusted(2, 2, -2, -2);
            int selected = 0;
            int text = 0;
            // Sorts the pixels into two counts: those near the selection colour, and the rest,
            // which are taken for text. Most of the cell must be selection, yet more than 20
            // pixels must differ, so both a missing highlight and a highlight painted over the
            // text fail.
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                for (int x = cell.left(); x <= cell.right(); ++x)
                    ++(nearSelection(shown.pixelColor(x, y)) ? selected : text);
            EXPECT_GT(selected, cell.width() * cell.height() / 2) << "the selection is not drawn";
            EXPECT_GT(text, 20) << "the row's text is not drawn";
        }
    }
    SaveScreenshot(*window, "TConfigFormQ60_20_counters_selected");
    EXPECT_TRUE(Close(*window));
}

TEST_F(CounterWindows, OnlyTheNameColumnIsEditedInPlace)
{
    TKMQ60_20& module = Q60();
    Count(Input(module, 0), 1000);
    auto window = Open<TConfigFormQ60_20>(module);
    window->findChild<QTabWidget*>("PageControl")->setCurrentIndex(2);
    QTreeWidget& tree = Tree(*window);
    const QString pulses = tree.topLevelItem(0)->text(1);
    // Looks for a visible line edit, so one left hidden from an earlier edit is not taken for an
    // open editor. Null means that no edit is in progress.
    const auto openEditor = [&tree]() -> QLineEdit* {
        for (QLineEdit* editor : tree.viewport()->findChildren<QLineEdit*>())
            if (editor->isVisible())
                return editor;
        return nullptr;
    };
    // F2 edits the current cell, as a click on the selected one does.
    for (const int column : {1, 0}) {
        SCOPED_TRACE(column);
        tree.setCurrentItem(tree.topLevelItem(0), column);
        QTest::keyClick(&tree, Qt::Key_F2);
        QLineEdit* editor = openEditor();
        EXPECT_EQ(editor != nullptr, column == 0);
        if (!editor)
            continue;
        editor->selectAll();
        QTest::keyClicks(editor, "Solar");
        QTest::keyClick(editor, Qt::Key_Return);
        // The view commits once back in the event loop.
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(tree.topLevelItem(0)->text(1), pulses);
    EXPECT_EQ(tree.topLevelItem(0)->text(0), "Solar");
    EXPECT_EQ(dynamic_cast<IEnergyCounterChannelCaption&>(Input(module, 0)).GetCounterCaption(), "Solar");
    EXPECT_TRUE(Close(*window));
}

TEST_F(CounterWindows, ANameEditedInTheTreeRenamesTheCounterOrTheAlarmAndTheInputsPage)
{
    TKMQ60_20& module = Q60();
    Count(Input(module, 0), 1000);
    Couple(AlarmOutput(module, 0), &Input(module, 0));
    auto window = Open<TConfigFormQ60_20>(module);
    QTreeWidget& tree = Tree(*window);
    // Changing an item's text raises the same itemChanged signal as a finished edit, so the page's
    // renaming runs without an editor. Row 1 is the second counter, and the child of row 0 is the
    // alarm coupled above.
    tree.topLevelItem(1)->setText(0, "Solar");
    tree.topLevelItem(0)->child(0)->setText(0, "Peak");
    EXPECT_EQ(dynamic_cast<IEnergyCounterChannelCaption&>(Input(module, 1)).GetCounterCaption(), "Solar");
    EXPECT_EQ(dynamic_cast<IEnergyCounterAlarmChannelCaption&>(AlarmOutput(module, 0)).GetAlarmCaption(), "Peak");
    // The inputs page counts from 1, so the counter at index 1 belongs to txtButton2. The new name
    // must show there without reopening the window.
    EXPECT_EQ(window->findChild<QLineEdit*>("txtButton2")->text(), "Solar");
    EXPECT_TRUE(Close(*window));
}

TEST_F(CounterWindows, TheEightInputModuleNamesItsRowsInputs)
{
    auto window = Open<TConfigFormQ60_20>(Q60());
    for (int i = 1; i <= 8; ++i) {
        const auto* label = window->findChild<QLabel*>(QStringLiteral("lblButton%1").arg(i));
        // Stops here if the label is missing, since the next line dereferences it.
        ASSERT_NE(label, nullptr) << i;
        EXPECT_EQ(label->text(), QStringLiteral("Input %1:").arg(i));
    }
    EXPECT_TRUE(Close(*window));
}

TEST_F(CounterWindows, SwitchingAnInputToACounterUpdatesTheModeAndNormallyClosedLists)
{
    TKMQ34& module = Q34();
    auto window = Open<TConfigFormIN_V2>(module);
    auto* modes = window->findChild<QWidget*>("TButtonModeFrame")->findChild<QTreeWidget*>("VT");
    auto* inverted = window->findChild<QWidget*>("TInvertedFrame")->findChild<QTreeWidget*>("VT");
    // Joins both column texts and the item flags of a row into one string, so a changed text as
    // well as an entry that becomes enabled or disabled shows up as a difference.
    const auto rows = [](QTreeWidget* list) {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            texts << list->topLevelItem(i)->text(0) + list->topLevelItem(i)->text(1) +
                         QString::number(int(list->topLevelItem(i)->flags()));
        return texts;
    };
    const QStringList modesBefore = rows(modes);
    const QStringList invertedBefore = rows(inverted);
    // Must be in place before the edit action is triggered, because the dialog it opens is
    // answered by this callback: it ticks the box and accepts the entry the dialog suggests.
    SetDialogAnswerer([](QDialog& dialog) {
        dialog.findChild<QCheckBox*>("chkEnabled")->setChecked(true);
        dialog.findChild<QPushButton*>("btnOk")->click();
    });
    SelectRow(Tree(*window), Input(module, 2), false);
    Action(*window, "actCounterEdit").trigger();
    // Makes sure that the input really became a counter. Without that the two comparisons below
    // would say nothing about the refresh.
    ASSERT_NE(Settings(Input(module, 2)).Pulses(), 0);
    EXPECT_NE(rows(modes), modesBefore);
    EXPECT_NE(rows(inverted), invertedBefore);
    EXPECT_TRUE(Close(*window));
}

} // namespace
