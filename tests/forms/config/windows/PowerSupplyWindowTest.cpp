// The power-supply manager's window, its alarm list and alarm dialog, through their widgets.
#include "../ChannelWindowFixture.h"

#include "forms/config/dialogs/PSUAlarmDialog.h"
#include "forms/config/factory/WindowFactory.h"
#include "forms/config/framework/ChannelLists.h"
#include "forms/config/windows/PowerSupplyWindow.h"

#include "Quorix/Core/Channel/SubChannels.h"
#include "Quorix/Core/Models/PowerSupplyManager.h"
#include "Quorix/Memory.h"
#include "support/ClippedTexts.h"
#include "support/PacketHelpers.h"
#include "support/SimulatedPowerSupply.h"
#include "support/TestLanguage.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Drives a power-supply module's configuration window and its alarm dialog through named widgets,
// then checks the model behind them. Tests of the dialog alone bind one alarm with SetAlarmChannel
// before touching a widget; tests of the window open it on a module and compare the model after an
// edit or after closing. The online tests feed status frames straight into the module or watch
// what is written to a loop bus. The last test takes the whole path: read the module, edit in the
// nested dialog, write back, and decode the simulated module's bytes with a fresh model.
TPSUAlarm& Alarm(TKMQ04_20& module, int number)
{
    // Alarm numbers in the tests start at 1 and sub-indexes at 0, so alarm 3 is sub-index 2 and
    // also row 2 of the list. The number must name an existing alarm, as the pointer is
    // dereferenced at once.
    return *module.Alarms().GetChannelBySubIdx(number - 1);
}

QTreeWidget& List(QWidget& window)
{
    // The parent may be the window or the dialog an answerer is handed, as in the end-to-end test.
    // It must contain the list, since findChild gives null otherwise.
    return *window.findChild<QTreeWidget*>("lvAlarms");
}

class PowerSupplyWindow : public ChannelWindowFixture
{
protected:
    // A test calls this once and keeps the reference, so that the window and the checks work on
    // the same module.
    TKMQ04_20& Psu() { return Add<TKMQ04_20>(TModuleType::KMQ04_20, 0x2448); }
    static void Choose(QComboBox& combo, int index)
    {
        // Qt sends activated only for a user's choice, not for setCurrentIndex. The signal is
        // therefore emitted by hand, after the index is set, so that a handler already reads the
        // new entry.
        combo.setCurrentIndex(index);
        Q_EMIT combo.activated(index);
    }
    static bool OkEnabled(QDialog& dialog) { return Find<QPushButton>(dialog, "btnOk").isEnabled(); }
    static QStringList RowTexts(const QTreeWidgetItem& item)
    {
        QStringList texts;
        for (int c = 0; c < item.columnCount(); ++c)
            texts << item.text(c);
        return texts;
    }
    // At 0x20 in an installation on a loop bus.
    static TKMQ04_20& OnlinePsu(TOnlineInstallation& online)
    {
        std::unique_ptr<TModule> made = TModuleFactory::CreateModule(TModuleType::KMQ04_20);
        // The address is set before the module joins the installation, which then owns it. The
        // returned reference is valid only while the installation holds the module.
        made->Addresses().SetMainAddress(0x20);
        made->FactoryDefaults();
        made->Deserialize();
        return dynamic_cast<TKMQ04_20&>(*online.Installation.Modules().Add(std::move(made)));
    }
    // The module's reports of mode and loads and of the operation time, from its main address.
    static void ReportStatus(TKMQ04_20& module, uint8_t mode, uint32_t hours)
    {
        const uint8_t address = module.MainAddress();
        // After the command byte come the mode and three loads. The reporting test finds the
        // second load, 20, in the label of PSU 2.
        module.TranslatePacket(Frame(TPriority::yqLow, address, {0xA2, mode, 10, 20, 30}));
        // The operation time travels least significant byte first: 86421 is 0x00015195 and goes
        // out as 95, 51, 01, 00. Each cast keeps the low eight bits of the shifted value.
        module.TranslatePacket(Frame(TPriority::yqLow, address,
                                     {0xA1, uint8_t(hours), uint8_t(hours >> 8), uint8_t(hours >> 16), uint8_t(hours >> 24)}));
    }
};

TEST_F(PowerSupplyWindow, OkFollowsTheComparatorAndTheLevels)
{
    struct TCase
    {
        int Comparator;
        int Activation;
        int Deactivation;
        bool Ok;
    };
    // Comparators 0 and 1 each get levels on both sides of the limit and an equal pair, which
    // still allows OK. Comparator 2 gets both orders to show that the levels do not count there.
    const TCase cases[] = {
        {0, 12, 14, false}, {0, 12, 12, true}, {0, 14, 12, true},  // equal to: deactivation not above
        {1, 14, 12, false}, {1, 12, 12, true}, {1, 12, 14, true},  // less than: deactivation not below
        {2, 12, 14, true},  {2, 14, 12, true},                     // time passed: any levels
    };
    TKMQ04_20& module = Psu();
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Comparator << " " << c.Activation << " " << c.Deactivation);
        // Each case gets its own dialog, so no widget state carries over from the case before. OK
        // is never pressed here; only its enabled state is read.
        TPSUAlarmDialog dialog;
        // Alarm 3 keeps a unit when the comparator changes. Alarm 4, preset to "Time passed",
        // would lose its unit and hold OK back whatever the levels are.
        dialog.SetAlarmChannel(&Alarm(module, 3));
        Choose(Find<QComboBox>(dialog, "cbComparator"), c.Comparator);
        Find<QSpinBox>(dialog, "txtActivation").setValue(c.Activation);
        Find<QSpinBox>(dialog, "txtDeactivation").setValue(c.Deactivation);
        EXPECT_EQ(OkEnabled(dialog), c.Ok);
    }
}

TEST_F(PowerSupplyWindow, ThePresetWarrantyAlarmOpensAsTimePassedAndKeepsYears)
{
    TKMQ04_20& module = Psu();
    TPSUAlarm& alarm = Alarm(module, 4);
    // Everything below rests on alarm 4's factory preset, so the test stops here if that preset is
    // another type.
    ASSERT_EQ(alarm.Settings().AlarmType(), TPSUAlarmType::psuAlarmTypeWarrantyExpired);
    TPSUAlarmDialog dialog;
    dialog.SetAlarmChannel(&alarm);
    EXPECT_EQ(Find<QComboBox>(dialog, "cbComparator").currentText(), "Time passed");
    EXPECT_FALSE(Find<QSpinBox>(dialog, "txtDeactivation").isEnabled());
    // isHidden is asked rather than isVisible because the dialog is not shown: isVisible would be
    // false for every child, hidden on purpose or not.
    EXPECT_TRUE(Find<QComboBox>(dialog, "cbUnit").isHidden());
    EXPECT_TRUE(Find<QLabel>(dialog, "lblUnit").isHidden());
    EXPECT_FALSE(Find<QLabel>(dialog, "lblYears").isHidden());
    Find<QSpinBox>(dialog, "txtActivation").setValue(3);
    Find<QPushButton>(dialog, "btnOk").click();
    // The unit list is hidden for this type, so the user cannot pick years; OK must store that
    // unit all the same.
    EXPECT_EQ(alarm.Settings().AlarmUnit(), TPSUAlarmUnit::psuAlarmUnitYears);
    EXPECT_EQ(alarm.Settings().ActivationLevel(), 3);
}

// Leaving "Time passed" for a power comparator leaves the unit list empty: the alarm must not be
// stored without a unit.
TEST_F(PowerSupplyWindow, OkWaitsForAUnitAfterLeavingTimePassed)
{
    TKMQ04_20& module = Psu();
    TPSUAlarm& alarm = Alarm(module, 4);
    TPSUAlarmDialog dialog;
    dialog.SetAlarmChannel(&alarm);
    auto& unit = Find<QComboBox>(dialog, "cbUnit");
    // The levels come first: 20 and 10 already satisfy comparator 0, so the missing unit is the
    // only thing left that can hold OK back.
    Find<QSpinBox>(dialog, "txtActivation").setValue(20);
    Find<QSpinBox>(dialog, "txtDeactivation").setValue(10);
    Choose(Find<QComboBox>(dialog, "cbComparator"), 0);
    EXPECT_EQ(unit.currentIndex(), -1);
    EXPECT_FALSE(unit.isHidden());
    EXPECT_FALSE(OkEnabled(dialog));
    Choose(unit, 2);
    EXPECT_EQ(Find<QLabel>(dialog, "lblUnit").text(), "W");
    // A click on a disabled button does nothing, so the test stops here rather than fail later on
    // values that were never stored.
    ASSERT_TRUE(OkEnabled(dialog));
    Find<QPushButton>(dialog, "btnOk").click();
    EXPECT_EQ(alarm.Settings().AlarmType(), TPSUAlarmType::psuAlarmTypeLargerThan);
    EXPECT_EQ(alarm.Settings().AlarmUnit(), TPSUAlarmUnit::psuAlarmUnitWatt);
}

TEST_F(PowerSupplyWindow, OkKeepsWhatNoListHoldsAndCancelKeepsEverything)
{
    TKMQ04_20& module = Psu();
    TPSUAlarm& alarm = Alarm(module, 5);
    // Neither this channel nor the peak type has an entry in the dialog's lists, so both lists
    // open without a selection. The interval is a third value that OK must leave alone.
    alarm.SetChannel(TPSUChannel(7));
    alarm.Settings().SetAlarmType(TPSUAlarmType::psuAlarmTypePeakDetected);
    alarm.Settings().SetInterval(9);
    {
        // The block destroys the first dialog before the second one reads the alarm, so the second
        // starts from what Cancel left behind.
        TPSUAlarmDialog dialog;
        dialog.SetAlarmChannel(&alarm);
        EXPECT_EQ(Find<QComboBox>(dialog, "cbSupply").currentIndex(), -1);
        EXPECT_EQ(Find<QComboBox>(dialog, "cbComparator").currentIndex(), -1);
        Find<QLineEdit>(dialog, "txtName").setText("Peak");
        Find<QCheckBox>(dialog, "chkEnabled").setChecked(true);
        Find<QPushButton>(dialog, "btnCancel").click();
    }
    EXPECT_NE(alarm.GetCaption(), "Peak");
    // The alarm starts out disabled, so a ticked box that slipped through Cancel would show here.
    EXPECT_FALSE(alarm.Settings().Enabled());

    TPSUAlarmDialog dialog;
    dialog.SetAlarmChannel(&alarm);
    Find<QLineEdit>(dialog, "txtName").setText("Peak");
    Find<QCheckBox>(dialog, "chkEnabled").setChecked(true);
    // A list that is empty because of the alarm's own stored value does not block OK, unlike a
    // unit lost by changing the comparator.
    ASSERT_TRUE(OkEnabled(dialog));
    Find<QPushButton>(dialog, "btnOk").click();
    EXPECT_EQ(alarm.GetCaption(), "Peak");
    EXPECT_TRUE(alarm.Settings().Enabled());
    // An index of -1 means that nothing was chosen. Writing it, or a value derived from it, would
    // destroy the stored channel and type.
    EXPECT_EQ(alarm.Channel(), TPSUChannel(7));
    EXPECT_EQ(alarm.Settings().AlarmType(), TPSUAlarmType::psuAlarmTypePeakDetected);
    EXPECT_EQ(alarm.Settings().Interval(), 9);
}

TEST_F(PowerSupplyWindow, TheAlarmListShowsEachAlarmAndRenamesInPlace)
{
    TKMQ04_20& module = Psu();
    // Disabled before the window opens, so that the list is filled with one disabled row, whose
    // supply and status both read "-".
    Alarm(module, 3).Settings().SetEnabled(false);
    auto window = Open<TConfigFormQ77_20>(module);
    EXPECT_EQ(TabTexts(Find<QTabWidget>(*window, "pcMain")), QStringList({"Setup", "Reporting", "Alarms"}));
    QTreeWidget& list = List(*window);
    ASSERT_EQ(list.topLevelItemCount(), TKMQ04_20::AlarmCount);
    // mid(1) leaves out the name column, so the comparison covers the enabled state, the supply
    // and the status text.
    EXPECT_EQ(RowTexts(*list.topLevelItem(0)).mid(1),
              QStringList({"Enabled", "PSU 1", "Current power usage is less than the activation level"}));
    EXPECT_EQ(RowTexts(*list.topLevelItem(2)).mid(1), QStringList({"Disabled", "-", "-"}));
    EXPECT_EQ(RowTexts(*list.topLevelItem(3)).mid(1), QStringList({"Enabled", "PSU 1", "Time passed"}));

    auto& name = Find<QAction>(*window, "actEditName");
    auto& edit = Find<QAction>(*window, "actAlarmEdit");
    EXPECT_FALSE(name.isEnabled());
    EXPECT_FALSE(edit.isEnabled());
    QTreeWidgetItem* row = list.topLevelItem(1);
    row->setSelected(true);
    EXPECT_TRUE(name.isEnabled());
    EXPECT_TRUE(edit.isEnabled());

    name.trigger();
    // An item view makes its inline editor a child of the viewport, so the editor is looked for
    // there and not in the list itself.
    auto* editor = list.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("A much too long alarm name");
    // The delegate sends commitData when a user finishes editing; emitting it stores the text
    // without key events. The 26 typed characters are cut to 16, and the 16th is the space after
    // "long". The row must show the stored name, not the typed one.
    Q_EMIT list.itemDelegate()->commitData(editor);
    EXPECT_EQ(Alarm(module, 2).GetCaption(), "A much too long ");
    EXPECT_EQ(row->text(0), "A much too long ");
    QString shown;
    // The answerer has to be in place before the action is triggered, because the dialog opens and
    // is answered inside trigger().
    SetDialogAnswerer([&shown](QDialog& dialog) {
        shown = Find<QLineEdit>(dialog, "txtName").text();
        dialog.reject();
    });
    edit.trigger();
    EXPECT_EQ(shown, "A much too long ");
    // The row is looked up afresh rather than through the earlier pointer, so the check also holds
    // if the edit rebuilt the items.
    EXPECT_TRUE(List(*window).topLevelItem(1)->isSelected());
    List(*window).clearSelection();
    EXPECT_FALSE(edit.isEnabled());
    EXPECT_TRUE(Close(*window));
}

// Every alarm's status and supply shows whole, in each language of the interface.
TEST_F(PowerSupplyWindow, TheAlarmColumnsShowTheirTextsWholeInEveryLanguage)
{
    TKMQ04_20& module = Psu();
    Alarm(module, 3).Settings().SetEnabled(false);
    for (const char* language : {"en", "nl", "fr"}) {
        SCOPED_TRACE(language);
        // Declared before the window, so it is destroyed after it in each round, and the window is
        // built with the language already installed.
        const TInterfaceLanguage installed(QString::fromLatin1(language));
        ASSERT_EQ(installed.Error(), QString());
        auto window = Open<TConfigFormQ77_20>(module);
        QTreeWidget& list = List(*window);
        auto& pages = Find<QTabWidget>(*window, "pcMain");
        // Only the current page of a tab widget is visible. The page is found by its containing
        // the list, which depends neither on the page order nor on translated titles.
        for (int i = 0; i < pages.count(); ++i)
            if (pages.widget(i)->isAncestorOf(&list))
                pages.setCurrentIndex(i);
        // Lets pending layout events run, so that the columns have their final widths before the
        // texts are measured.
        QCoreApplication::processEvents();
        ASSERT_TRUE(list.isVisible());
        const QStringList clipped = ClippedTexts(*list.parentWidget());
        EXPECT_TRUE(clipped.isEmpty()) << clipped.join(u'\n').toStdString();
        EXPECT_TRUE(Close(*window));
    }
}

TEST_F(PowerSupplyWindow, SetupLoadsAndSavesTheRatings)
{
    TKMQ04_20& module = Psu();
    // One rating of each supply is set before opening, to test loading; the other two are edited
    // in the window, to test saving.
    module.SetPsu1Voltage(24);
    module.SetPsu2Wattage(150);
    auto window = Open<TConfigFormQ77_20>(module);
    // Each rating has its row label.
    QMap<QString, QString> labels;
    // A label's buddy is the field it belongs to. With the field's name as key, a field without a
    // label gives an empty string below and fails the comparison.
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (label->buddy())
            labels.insert(label->buddy()->objectName(), label->text());
    EXPECT_EQ(labels.value("txtPsu1Voltage"), "Voltage");
    EXPECT_EQ(labels.value("txtPsu1Wattage"), "Wattage");
    EXPECT_EQ(labels.value("txtPsu2Voltage"), "Voltage");
    EXPECT_EQ(labels.value("txtPsu2Wattage"), "Wattage");
    SaveScreenshot(*window, "TConfigFormQ77_20_setup");
    EXPECT_EQ(Find<QSpinBox>(*window, "txtPsu1Voltage").value(), 24);
    EXPECT_EQ(Find<QSpinBox>(*window, "txtPsu2Wattage").value(), 150);
    Find<QSpinBox>(*window, "txtPsu1Wattage").setValue(200);
    Find<QSpinBox>(*window, "txtPsu2Voltage").setValue(48);
    // The window is closed before the module is checked, as the edits count as saved only then.
    ASSERT_TRUE(Close(*window));
    EXPECT_EQ(module.Psu1Wattage(), 200);
    EXPECT_EQ(module.Psu2Voltage(), 48);
    EXPECT_EQ(module.Psu1Voltage(), 24);
}

TEST_F(PowerSupplyWindow, SetupKeepsTheRatingsTheUserDidNotEdit)
{
    TKMQ04_20& module = Psu();
    auto window = Open<TConfigFormQ77_20>(module);
    // The module's memory is read while the window is open.
    module.SetPsu2Wattage(99);
    Find<QSpinBox>(*window, "txtPsu1Voltage").setValue(12);
    ASSERT_TRUE(Close(*window));
    EXPECT_EQ(module.Psu1Voltage(), 12);
    // Closing may write only the edited box. The box for this rating still holds the value loaded
    // at opening, and writing it would undo the 99.
    EXPECT_EQ(module.Psu2Wattage(), 99);
}

TEST_F(PowerSupplyWindow, ReportingShowsTheStatusOnlineAndTheNoticeOffline)
{
    TOnlineInstallation online;
    TKMQ04_20& module = OnlinePsu(online);
    auto window = Open<TConfigFormQ77_20>(module);
    auto& mode = Find<QLabel>(*window, "lblMode");
    auto& hours = Find<QLabel>(*window, "lblOperationTime");
    auto& notice = Find<QLabel>(*window, "lblNotice");
    // Online, but before the module's first answer nothing is known: no zeros.
    for (const char* name : {"lblMode", "lblOperationTime", "lblPsu1Load", "lblPsu2Voltage", "lblPsuOutWattage"})
        EXPECT_EQ(Find<QLabel>(*window, name).text(), "-") << name;

    ReportStatus(module, 2, 86421);
    EXPECT_EQ(mode.text(), "Boost");
    EXPECT_EQ(hours.text(), "86421");
    EXPECT_EQ(Find<QLabel>(*window, "lblPsu2Load").text(), "20");
    EXPECT_TRUE(notice.isHidden());
    // Mode 9 has no text, so the bare number is shown instead of the previous "Boost".
    ReportStatus(module, 9, 1);
    EXPECT_EQ(mode.text(), "9");

    online.Installation.BusWrapper().Close();
    // TranslatePacket needs no bus, so the module still takes this report. The labels must keep
    // the last values shown online, mode 9 and 1 hour, and not turn to 1 and 5.
    ReportStatus(module, 1, 5);
    EXPECT_FALSE(notice.isHidden());
    EXPECT_EQ(notice.text(), "Connect to the bus to display the status");
    EXPECT_EQ(mode.text(), "9");
    EXPECT_EQ(hours.text(), "1");
    EXPECT_TRUE(Close(*window));
}

// The poll ends with the window's closing, not when it is freed later.
TEST_F(PowerSupplyWindow, PollsTheStatusEverySecondUntilClosed)
{
    TOnlineInstallation online;
    TKMQ04_20& module = OnlinePsu(online);
    auto window = Open<TConfigFormQ77_20>(module);
    auto& timer = Find<QTimer>(*window, "RequestStatusPacketTimer");
    // The real interval is checked before the test shortens it.
    EXPECT_EQ(timer.interval(), TConfigFormQ77_20::StatusInterval);
    EXPECT_EQ(TConfigFormQ77_20::StatusInterval, 1000);
    const std::size_t before = online.Bus->Written.size();
    timer.setInterval(1);
    // Two further writes show that the poll repeats. The ten seconds are only an upper limit, as
    // polls now fall due every millisecond.
    ASSERT_TRUE(WaitUntil([&] { return online.Bus->Written.size() >= before + 2; }, 10000));
    EXPECT_EQ(online.Bus->Written.back().Address(), 0x20);
    ASSERT_TRUE(Close(*window));
    // The window is closed but still exists, so the timer can be read, and only the closing can
    // have stopped it.
    EXPECT_FALSE(timer.isActive());
}

class PowerSupplyEndToEnd : public ChannelWindowFixture
{
protected:
    TSimulatedInstallation Bus{TSimulatedTransport::stLoop};
};

TEST_F(PowerSupplyEndToEnd, AnAlarmSetInItsDialogReachesTheModuleAfterAQuickWrite)
{
    std::unique_ptr<TModule> factory = TModuleFactory::CreateModule(TModuleType::KMQ04_20);
    factory->SetBuild(0x2448);
    factory->FactoryDefaults();
    factory->Serialize();
    // The simulated module starts from a serialised factory image, so the first transfer reads a
    // complete configuration.
    const TRawMemory image = factory->Memory().ReadArray(0, factory->Memory().Size());
    auto& twin = Bus.Simulated.Add(std::make_unique<TSimulatedPowerSupplyModule>(
        0x20, 0x0120, uint16_t(factory->Build()), std::vector<uint8_t>(image.begin(), image.end())));
    ASSERT_TRUE(Bus.Connect(0));
    ASSERT_TRUE(Bus.Detect(0x20, 0x20, 1, 10000));
    TModule& module = *Bus.Installation.Modules().GetByAddress(0x20);
    ASSERT_TRUE(RunTransfer(module, false));

    // One answerer serves both dialogs. The alarm dialog opens inside the trigger() call of the
    // outer branch, so the function is entered a second time and tells the two apart by object
    // name. The window's OK is clicked after the alarm dialog has closed.
    SetDialogAnswerer([](QDialog& dialog) {
        if (dialog.objectName() == "TPSUAlarmDialog") {
            Find<QLineEdit>(dialog, "txtName").setText("Output low");
            Find<QCheckBox>(dialog, "chkEnabled").setChecked(true);
            Find<QComboBox>(dialog, "cbSupply").setCurrentIndex(2);
            // The comparator is set before the unit, because changing it can empty the unit list.
            Find<QComboBox>(dialog, "cbComparator").setCurrentIndex(1);
            Find<QComboBox>(dialog, "cbUnit").setCurrentIndex(1);
            Find<QSpinBox>(dialog, "txtActivation").setValue(3);
            // Comparator 1 needs a deactivation level that is not below the activation level; 4
            // against 3 leaves OK enabled.
            Find<QSpinBox>(dialog, "txtDeactivation").setValue(4);
            Find<QPushButton>(dialog, "btnOk").click();
            return;
        }
        QTreeWidget& list = List(dialog);
        // Row 6 is alarm 7, the one decoded at the end.
        list.topLevelItem(6)->setSelected(true);
        Find<QAction>(dialog, "actAlarmEdit").trigger();
        dialog.findChild<QPushButton*>("btnOK")->click();
    });
    EXPECT_EQ(ShowConfigurationForm(nullptr, module, Settings), int(TModalResult::mrOk));
    SetDialogAnswerer({});
    ASSERT_TRUE(RunTransfer(module, true));

    std::unique_ptr<TModule> written = TModuleFactory::CreateModule(TModuleType::KMQ04_20);
    written->SetBuild(module.Build());
    // The bytes come from the simulated module, not from the model the window edited, so the
    // checks prove that the write arrived.
    for (int addr = 0; addr < written->Memory().Size(); ++addr)
        written->Memory().SetData(addr, twin.Byte(addr));
    written->Deserialize();
    TPSUAlarm& alarm = Alarm(dynamic_cast<TKMQ04_20&>(*written), 7);
    EXPECT_EQ(alarm.GetCaption(), "Output low");
    EXPECT_TRUE(alarm.Settings().Enabled());
    EXPECT_EQ(alarm.Channel(), TPSUChannel::psuChannelOut);
    EXPECT_EQ(alarm.Settings().AlarmType(), TPSUAlarmType::psuAlarmTypeSmallerThan);
    EXPECT_EQ(alarm.Settings().AlarmUnit(), TPSUAlarmUnit::psuAlarmUnitAmpere);
    EXPECT_EQ(alarm.Settings().ActivationLevel(), 3);
    EXPECT_EQ(alarm.Settings().DeactivationLevel(), 4);
}

} // namespace
