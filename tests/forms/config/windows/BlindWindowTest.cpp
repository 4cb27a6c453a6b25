// The blind module window and its blind pages through their widgets: tabs by blinds and build, the
// programs tabs behind the user's confirmation, alarms and calendar, the timeout rule, slats mode,
// and a timeout and every delay offered that reach a simulated module and come back.
#include "../ChannelWindowFixture.h"

#include "forms/config/rules/ChannelPageRules.h"
#include "forms/config/windows/BlindModuleWindow.h"

#include "Quorix/Actions/Loader.h"
#include "Quorix/Core/ActionLinks/ActionQueries.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Models/Blinds.h"
#include "Quorix/Core/Models/PushButtons.h"
#include "support/SimulatedBlinds.h"
#include "support/TimeTyping.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QSpinBox>
#include <QTimeEdit>
#include <QTreeView>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Windows are opened on a module model, worked through their widgets and closed, and the close
// saves the blind pages into the model or refuses and stays open. Some controls, such as those of
// the alarms, write to the model earlier. Most tests stop at the model, while the ones that build
// a simulated installation also write the image, spoil or replace the model, and read the module
// again. The confirmation for the programs tabs is kept in the shared settings, so it carries over
// from one window to the next.
class BlindWindowTest : public ChannelWindowFixture
{
protected:
    // The blind pages come first in this tab widget, so the index of a blind is also the index of
    // its tab, whatever tabs follow.
    static QTabWidget& MainPages(TConfigForm& window) { return *window.findChild<QTabWidget*>(QStringLiteral("pcMain")); }
    // The blind's page: the tab of the blind (0-based).
    static QWidget& BlindTab(TConfigForm& window, int blind) { return *MainPages(window).widget(blind); }
    // The search goes through all descendants, and both blind pages hold widgets of the same
    // names. Widgets of one blind must therefore be looked up from its BlindTab and not from the
    // window. A name that is not found gives null, which the callers do not check.
    template <typename T>
    static T* Find(QWidget& parent, const char* name)
    {
        return parent.findChild<T*>(QString::fromLatin1(name));
    }
    // Selects the timeout item as the user does.
    static void ChooseTimeout(QWidget& page, int item)
    {
        // The item is the data value of the entry and not its position, hence the findData. Qt
        // emits activated only for a choice made by the user, so it is emitted by hand here.
        // Without it, code listening to that signal would not learn of the new timeout.
        auto* combo = Find<QComboBox>(page, "txtTimeout");
        combo->setCurrentIndex(combo->findData(item));
        Q_EMIT combo->activated(combo->currentIndex());
    }
};

TEST_F(BlindWindowTest, OneTabPerBlindBeforeGeneralWhichComesWithBuild1934)
{
    struct TCase
    {
        TModuleType Type;
        int Build;
        QStringList Tabs;
    };
    // The cases cover a module with one blind, whose tab has no number, one with two, and the
    // build just below the limit, where the General tab is absent.
    const TCase cases[] = {
        {TModuleType::KMQ28, 0x1934, {"Blind", "General", "Programs"}},
        {TModuleType::KMQ29, 0x1934, {"Blind 1", "Blind 2", "General", "Programs"}},
        {TModuleType::KMQ29, 0x1933, {"Blind 1", "Blind 2", "Programs"}},
    };
    for (const TCase& c : cases) {
        // The build shows up in decimal in a failure message: 0x1934 reads as 6452 and 0x1933 as
        // 6451.
        SCOPED_TRACE(c.Build);
        auto& module = Add<TKMQ76>(c.Type, c.Build);
        // Switched off before the window opens, so the check box has to show the model's value,
        // and the close must leave it off in every case, with or without a General tab.
        module.SetLedFeedback(false);
        auto window = Open<TConfigFormQ76>(module);
        EXPECT_EQ(VisibleTabTexts(MainPages(*window)), c.Tabs);
        EXPECT_EQ(window->Parts().Count(), module.Blinds().Count());
        EXPECT_FALSE(window->ShowAdvanced()->isVisible());
        if (c.Build >= 0x1934) {
            EXPECT_FALSE(Find<QCheckBox>(*window, "chkLedFeedback")->isChecked());
        }
        ASSERT_TRUE(Close(*window));
        EXPECT_FALSE(module.LedFeedback());
    }
}

TEST_F(BlindWindowTest, TheGeneration20BlindModuleSavesItsLedOptionOnlyFromBuild1934)
{
    auto& older = Add<TKMQ76_V2>(TModuleType::KMQ29_20, 0x1933);
    // With no General tab to show the option, the close must not write a value of its own over
    // this one.
    older.SetLedFeedback(false);
    auto window = Open<TConfigFormQ76_V2>(older);
    EXPECT_EQ(VisibleTabTexts(MainPages(*window)), (QStringList{"Blind 1", "Blind 2", "Programs"}));
    ASSERT_TRUE(Close(*window));
    EXPECT_FALSE(older.LedFeedback()) << "left untouched";

    auto& module = Add<TKMQ76_V2>(TModuleType::KMQ29_20, 0x1934);
    // Starts from the opposite value to the older module, so that false at the end proves the
    // click was saved.
    module.SetLedFeedback(true);
    window = Open<TConfigFormQ76_V2>(module);
    EXPECT_EQ(TabTexts(MainPages(*window)), (QStringList{"Blind 1", "Blind 2", "General", "Programs"}));
    auto* ledFeedback = Find<QCheckBox>(*window, "chkLedFeedback");
    ASSERT_TRUE(ledFeedback->isChecked());
    ledFeedback->click();
    ASSERT_TRUE(Close(*window));
    EXPECT_FALSE(module.LedFeedback());
}

TEST_F(BlindWindowTest, ProgramsTabsStayDisabledUntilTheUserConfirmsOnceForEveryBlindModule)
{
    auto& module = Add<TKMQ76>(TModuleType::KMQ29, 0x2205);
    auto window = Open<TConfigFormQ76>(module);
    auto* alarms = Find<QWidget>(*window, "tsClockAlarms");
    auto* sun = Find<QWidget>(*window, "tsSunriseSunset");
    auto* programs = Find<QTabWidget>(*window, "pcPrograms");
    EXPECT_EQ(TabTexts(*programs), (QStringList{"Info", "Clock alarms", "Sunrise / sunset"}));
    EXPECT_FALSE(alarms->isEnabled());
    EXPECT_FALSE(sun->isEnabled());
    // A widget counts as disabled when one of its parents is, so disabling the page is enough to
    // lock the picker on it.
    EXPECT_FALSE(Find<QTimeEdit>(*window, "txtBedTime1")->isEnabled());
    // The tab itself can still be selected. Just the content of its page is locked, so the user
    // can look at it before confirming.
    EXPECT_TRUE(programs->isTabEnabled(1));

    programs->setCurrentIndex(1);
    MainPages(*window).setCurrentWidget(programs);
    SaveScreenshot(*window, QStringLiteral("TConfigFormQ76_ClockAlarms_disabled"));
    Find<QCheckBox>(*window, "chkUsePrograms")->click();
    EXPECT_TRUE(alarms->isEnabled());
    EXPECT_TRUE(sun->isEnabled());
    // The confirmation is stored in the application settings and not in the module, which is why
    // the window of another module finds it below.
    EXPECT_TRUE(Settings.UseBlindSunriseSunsetOptions());
    ASSERT_TRUE(Close(*window));

    // A module of a different type, to show that the confirmation is not tied to the one it was
    // given on.
    auto& other = Add<TKMQ76>(TModuleType::KMQ28, 0x2205);
    auto later = Open<TConfigFormQ76>(other);
    EXPECT_TRUE(Find<QCheckBox>(*later, "chkUsePrograms")->isChecked());
    EXPECT_TRUE(Find<QWidget>(*later, "tsSunriseSunset")->isEnabled());
    Find<QTabWidget>(*later, "pcPrograms")->setCurrentIndex(0);
    // Programs is the last of the main tabs, so it is reached by count and not by a fixed index,
    // which differs between one and two blinds.
    MainPages(*later).setCurrentIndex(MainPages(*later).count() - 1);
    SaveScreenshot(*later, QStringLiteral("TConfigFormQ76_Info"));
    Find<QTabWidget>(*later, "pcPrograms")->setCurrentIndex(2);
    MainPages(*later).setCurrentIndex(MainPages(*later).count() - 1);
    SaveScreenshot(*later, QStringLiteral("TConfigFormQ76_SunriseSunset"));
}

TEST_F(BlindWindowTest, AlarmControlsWriteTheirOwnFieldWhenLeftAndTheCalendarResetsOnlyOnYes)
{
    // Confirmed in advance, because the alarm and calendar controls would otherwise be disabled.
    Settings.SetUseBlindSunriseSunsetOptions(true);
    auto& module = Add<TKMQ76>(TModuleType::KMQ29, 0x2205);
    // The neighbours of the field to be edited are noted, one in the same alarm and one in the
    // other, to show later that writing the bed time leaves them alone.
    const QTime wakeUp = module.GetAlarm1().WakeUpTime().Time();
    const QTime otherBedTime = module.GetAlarm2().BedTime().Time();
    auto window = Open<TConfigFormQ76>(module);

    auto* bedTime = Find<QTimeEdit>(*window, "txtBedTime1");
    // Setting the time from code does not emit editingFinished, which Qt sends when the user
    // presses Enter or leaves the box. That gives the test a moment at which the model must still
    // hold the old time.
    bedTime->setTime(QTime(23, 15));
    EXPECT_NE(module.GetAlarm1().BedTime().Time(), QTime(23, 15)) << "written when the picker is left";
    Q_EMIT bedTime->editingFinished();
    EXPECT_EQ(module.GetAlarm1().BedTime().Time(), QTime(23, 15));
    EXPECT_EQ(module.GetAlarm1().WakeUpTime().Time(), wakeUp);
    EXPECT_EQ(module.GetAlarm2().BedTime().Time(), otherBedTime);

    auto* offset = Find<QSpinBox>(*window, "txtWakeUpOffset2");
    offset->setValue(-15);
    Q_EMIT offset->editingFinished();
    // The cast reads the offset as a signed byte, so a raw 241 (0xF1) counts as -15.
    EXPECT_EQ(int8_t(module.GetAlarm2().WakeUpTime().Offset()), -15);
    Find<QCheckBox>(*window, "chkGlobal2")->click();
    EXPECT_TRUE(module.GetAlarm2().Global());
    EXPECT_FALSE(module.GetAlarm1().Global());
    // This offset is in the model as soon as the value changes, without the editingFinished that
    // the alarm controls wait for.
    Find<QSpinBox>(*window, "txtSunsetOffset")->setValue(30);
    EXPECT_EQ(module.SunsetOffset(), 30);

    // Set directly in the model, to have a value that the reset can be seen to remove.
    module.GetSolarCalendar().GetCycle(3).SetSunrise(QTime(5, 5));
    QMessageBox::StandardButton answer = QMessageBox::No;
    // The answer is captured by reference, so this one answerer says No to the first reset and Yes
    // to the second.
    SetMessageBoxAnswerer([&](QMessageBox& box) {
        EXPECT_EQ(box.text(), "Reset all time values to their defaults?");
        return answer;
    });
    auto* reset = Find<QAction>(*window, "actResetCalendar");
    reset->trigger();
    EXPECT_EQ(module.GetSolarCalendar().GetCycle(3).Sunrise(), QTime(5, 5));
    answer = QMessageBox::Yes;
    reset->trigger();
    EXPECT_NE(module.GetSolarCalendar().GetCycle(3).Sunrise(), QTime(5, 5));

    // An entry edited in its dialog.
    auto* list = Find<QTreeView>(*window, "VTS");
    // Row 11 of the list is cycle 11 of the calendar. The same row is checked afterwards for the
    // new sunset in its column 2, so the list must refresh as well as the model.
    list->setCurrentIndex(list->model()->index(11, 0));
    SetDialogAnswerer([](QDialog& dialog) {
        dialog.findChild<QTimeEdit*>(QStringLiteral("txtSunset"))->setTime(QTime(21, 59));
        dialog.accept();
    });
    Find<QAction>(*window, "actEditCalendar")->trigger();
    EXPECT_EQ(module.GetSolarCalendar().GetCycle(11).Sunset(), QTime(21, 59));
    EXPECT_EQ(list->model()->index(11, 2).data().toString(), "21:59");

    // One that the module cannot store beside 5 June and 5 July is refused on its line.
    QString line;
    // The text is copied out while the dialog is still there, since the label belongs to it.
    SetDialogAnswerer([&line](QDialog& dialog) {
        auto* sunset = dialog.findChild<QTimeEdit*>(QStringLiteral("txtSunset"));
        // 15:59 lies 3 hours 52 minutes before 19:51, the earliest sunset the neighbouring entries
        // leave room for.
        sunset->setTime(QTime(15, 59));
        dialog.accept();
        if (const QLabel* shown = RefusalLine(*sunset))
            line = shown->text();
    });
    Find<QAction>(*window, "actEditCalendar")->trigger();
    EXPECT_EQ(line, "The sunset of 21 June can be from 19:51 to 23:58: the module stores the sunsets as steps of about "
                    "two hours at most from one entry to the next.");
    // The refused time has not reached the model, which still holds the sunset from the accepted
    // edit.
    EXPECT_EQ(module.GetSolarCalendar().GetCycle(11).Sunset(), QTime(21, 59));
}

TEST_F(BlindWindowTest, ATimeoutWithinTheDelaysKeepsTheWindowOpenOnItsBlind)
{
    auto& module = Add<TKMQ76>(TModuleType::KMQ29, 0x2205);
    auto window = Open<TConfigFormQ76>(module);
    QWidget& second = BlindTab(*window, 1);
    // Item 15 stands for 20 s.
    ASSERT_EQ(BlindTimeoutSeconds(TModuleType::KMQ29, 15), 20);
    ChooseTimeout(second, 15);
    // The delays must stay below the timeout, and an equal sum is refused too: 10 + 10 = 20
    // against 20 s keeps the window open, while 10 + 9 = 19 lets it close.
    Find<QSpinBox>(second, "txtUnwind")->setValue(10);
    Find<QSpinBox>(second, "txtCollapse")->setValue(10);
    // Moves away from the blind's page, so that the refused close has to bring its tab back by
    // itself.
    MainPages(*window).setCurrentIndex(MainPages(*window).count() - 1);
    QString told;
    SetMessageBoxAnswerer([&](QMessageBox& box) {
        told = box.text();
        return QMessageBox::Ok;
    });
    EXPECT_FALSE(Close(*window));
    EXPECT_EQ(told, "The total timeout of the blind can't be smaller than the sum of unwind and collapse delay");
    EXPECT_EQ(MainPages(*window).currentIndex(), 1);
    // A refused close leaves the model as it was, although the page already shows the new timeout.
    EXPECT_NE(module.Blinds().GetChannelBySubIdx(1)->Timeout(), 15);

    Find<QSpinBox>(second, "txtCollapse")->setValue(9);
    ASSERT_TRUE(Close(*window));
    TBlind_V2& blind = *module.Blinds().GetChannelBySubIdx(1);
    // The model keeps the item number 15 and not the 20 seconds it stands for, while the delays
    // are plain seconds.
    EXPECT_EQ(blind.Timeout(), 15);
    EXPECT_EQ(blind.UnwindDelay(), 10);
    EXPECT_EQ(blind.CollapseDelay(), 9);
}

TEST_F(BlindWindowTest, SlatsModeFromBuild1809RemovesGoToPositionActionsOnlyWhenTheUserAgrees)
{
    {
        // One build below the limit, the page shows a label about the firmware in place of the
        // check box.
        auto& older = Add<TKMQ76>(TModuleType::KMQ29, 0x1808);
        auto window = Open<TConfigFormQ76>(older);
        EXPECT_TRUE(Find<QLabel>(BlindTab(*window, 0), "lblSlatsModeFirmwareUpgrade")->isVisible());
        EXPECT_FALSE(Find<QCheckBox>(BlindTab(*window, 0), "chkSlatsRotateEnabled")->isVisible());
        ASSERT_TRUE(Close(*window));
    }
    auto& module = Add<TKMQ76>(TModuleType::KMQ29, 0x2205);
    auto& buttons = Add<TModule>(TModuleType::KMQ05);
    TBlind_V2& blind = *module.Blinds().GetChannelBySubIdx(0);
    // Two actions are linked to the blind, map 115 from the first button channel and 116 from the
    // second. The map id is translated into the action number of this module first, and a negative
    // number would mean it has none.
    for (const int32_t map : {115, 116}) {
        const int32_t number = GetActionNumberByMapId(ActionsLoader, &module, map);
        ASSERT_GE(number, 0);
        ASSERT_NE(blind.Actions().Add(buttons.Channels().Item(map - 115), number), nullptr);
    }
    // Puts the actions into the image too, so that the Deserialize at the end could bring them
    // back if the close had removed them from the model alone.
    module.Serialize();
    const int actions = blind.Actions().Count();

    auto window = Open<TConfigFormQ76>(module);
    QWidget& page = BlindTab(*window, 0);
    auto* slats = Find<QCheckBox>(page, "chkSlatsRotateEnabled");
    auto* duration = Find<QComboBox>(page, "cbSlatsRotateTime");
    EXPECT_TRUE(slats->isVisible());
    EXPECT_FALSE(Find<QLabel>(page, "lblSlatsModeFirmwareUpgrade")->isVisible());
    EXPECT_FALSE(duration->isEnabled());
    QString asked;
    QMessageBox::StandardButton answer = QMessageBox::No;
    SetMessageBoxAnswerer([&](QMessageBox& box) {
        asked = box.text();
        return answer;
    });
    slats->click();
    EXPECT_TRUE(asked.startsWith(QString::fromUtf8("Currently there are \u201CGo to position\u201D actions")));
    EXPECT_TRUE(asked.contains(QString::fromUtf8("Press \u201Cyes\u201D to enable")));
    // Answering No unticks the box again and leaves the duration locked.
    EXPECT_FALSE(slats->isChecked());
    EXPECT_FALSE(duration->isEnabled());

    answer = QMessageBox::Yes;
    slats->click();
    EXPECT_TRUE(slats->isChecked());
    EXPECT_TRUE(duration->isEnabled());
    // Index 3 is saved as a rotate time of 4. As with the timeout, the signal of a user's choice
    // has to be emitted by hand.
    duration->setCurrentIndex(3);
    Q_EMIT duration->activated(3);
    EXPECT_EQ(blind.Actions().Count(), actions) << "removed on the window's close";
    SaveScreenshot(*window, QStringLiteral("TConfigFormQ76_SlatsMode"));
    ASSERT_TRUE(Close(*window));
    // The count drops by exactly the two actions added above, so other actions of the blind, if
    // there are any, stay.
    EXPECT_EQ(blind.Actions().Count(), actions - 2);
    EXPECT_EQ(blind.SlatsRotateTime(), 4);
    module.Deserialize();
    EXPECT_EQ(module.Blinds().GetChannelBySubIdx(0)->Actions().Count(), actions - 2) << "the image lost them too";
}

TEST_F(BlindWindowTest, ATimeoutSetInTheWindowReachesTheModuleAndComesBackAfterARead)
{
    constexpr uint8_t address = 0x31;
    TSimulatedInstallation bus(TSimulatedTransport::stLoop);
    bus.Simulated.Add(std::make_unique<TSimulatedBlindModule>(TModuleType::KMQ29, address, 0x0131, 0x2205,
                                                              FactoryImage(TModuleType::KMQ29, 0x2205)));
    ASSERT_TRUE(bus.Connect(0));
    ASSERT_TRUE(bus.Detect(address, address, 1, 10000));
    // A cast to a reference throws when the detected module is of another class, so the test fails
    // here and not on a null pointer later.
    auto& module = dynamic_cast<TKMQ76&>(*bus.Installation.Modules().GetByAddress(address));
    ASSERT_TRUE(RunTransfer(module, false));

    auto window = Open<TConfigFormQ76>(module);
    ChooseTimeout(BlindTab(*window, 0), 100);
    EXPECT_EQ(Find<QComboBox>(BlindTab(*window, 0), "txtTimeout")->currentText(), "2 min. 11s");
    ASSERT_TRUE(Close(*window));
    module.SetOnlyWriteChanges(true);
    ASSERT_TRUE(RunTransfer(module, true));

    // Overwrites the timeout in the model without writing it, so that 100 after the read must come
    // from the module.
    module.Blinds().GetChannelBySubIdx(0)->SetTimeout(7);
    ASSERT_TRUE(RunTransfer(module, false));
    EXPECT_EQ(module.Blinds().GetChannelBySubIdx(0)->Timeout(), 100);
}

TEST_F(BlindWindowTest, EveryDelayOfferedReachesTheModuleAndComesBackAsSet)
{
    struct TCase
    {
        TModuleType Type;
        int Build;
    };
    // The two types have different model classes, TKMQ76 and TKMQ76_V2, and both have to store the
    // full range offered.
    const TCase cases[] = {{TModuleType::KMQ29, 0x2205}, {TModuleType::KMQ29_20, 0x1934}};
    for (const TCase& c : cases) {
        constexpr uint8_t address = 0x31;
        TSimulatedInstallation bus(TSimulatedTransport::stLoop);
        bus.Simulated.Add(std::make_unique<TSimulatedBlindModule>(c.Type, address, 0x0131, c.Build,
                                                                  FactoryImage(c.Type, c.Build)));
        ASSERT_TRUE(bus.Connect(0));
        ASSERT_TRUE(bus.Detect(address, address, 1, 10000));
        TModule& module = *bus.Installation.Modules().GetByAddress(address);
        ASSERT_TRUE(RunTransfer(module, false));
        module.SetOnlyWriteChanges(true);
        // Finds the first blind through whichever of the two classes the module has, and looks it
        // up again on each call, so no reference is held across a transfer.
        const auto blind = [&module]() -> TBlind_V2& {
            if (auto* second = dynamic_cast<TKMQ76*>(&module))
                return *second->Blinds().GetChannelBySubIdx(0);
            return *dynamic_cast<TKMQ76_V2&>(module).Blinds().GetChannelBySubIdx(0);
        };
        int largest = 0;
        {
            auto window = OpenWindowOf(module);
            // The upper end is taken from the widget, so the test follows whatever range the
            // window offers. Both delays must offer the same one.
            largest = Find<QSpinBox>(BlindTab(*window, 0), "txtUnwind")->maximum();
            EXPECT_EQ(Find<QSpinBox>(BlindTab(*window, 0), "txtCollapse")->maximum(), largest);
            ASSERT_TRUE(Close(*window));
        }
        // Zero comes last, so it has to replace the largest delay in the module and cannot pass
        // just because nothing was written.
        for (const int delay : {1, 254, largest, 0}) {
            SCOPED_TRACE(testing::Message() << int(c.Type) << " delay " << delay);
            {
                auto window = OpenWindowOf(module);
                QWidget& page = BlindTab(*window, 0);
                // "Continuous" takes any delays.
                ChooseTimeout(page, 0);
                // Both delays get the same value, so their sum is twice that: 254 gives 508, which
                // a limited timeout such as 20 s would refuse at the close.
                Find<QSpinBox>(page, "txtUnwind")->setValue(delay);
                Find<QSpinBox>(page, "txtCollapse")->setValue(delay);
                ASSERT_TRUE(Close(*window));
            }
            ASSERT_TRUE(RunTransfer(module, true));
            // 7 is not among the fixed delays tried, so a read that failed to restore the values
            // would show.
            blind().SetUnwindDelay(7);
            blind().SetCollapseDelay(7);
            ASSERT_TRUE(RunTransfer(module, false));
            EXPECT_EQ(int(blind().UnwindDelay()), delay);
            EXPECT_EQ(int(blind().CollapseDelay()), delay);
        }
    }
}

// Programs, Sunrise/sunset, 21 January of a blind module on the bus: a sunrise typed "1h45" is
// refused on its line with the times the entry can take; the first of them is taken, written, and
// read back by a second model with every other entry as it was.
TEST_F(BlindWindowTest, ASunriseTheModuleCannotStoreIsRefusedAndOneWithinReachComesBackAsSet)
{
    Settings.SetUseBlindSunriseSunsetOptions(true);
    constexpr uint8_t address = 0x31;
    TSimulatedInstallation bus(TSimulatedTransport::stLoop);
    // The reference to the simulated module is kept for the end, when a second model is filled
    // from it.
    auto& twin = bus.Simulated.Add(std::make_unique<TSimulatedBlindModule>(
        TModuleType::KMQ29, address, 0x0131, 0x2205, FactoryImage(TModuleType::KMQ29, 0x2205)));
    ASSERT_TRUE(bus.Connect(0));
    ASSERT_TRUE(bus.Detect(address, address, 1, 10000));
    auto& module = dynamic_cast<TKMQ76&>(*bus.Installation.Modules().GetByAddress(address));
    ASSERT_TRUE(RunTransfer(module, false));
    // A newly made calendar serves as the yardstick. The loop first proves that the module starts
    // out equal to it, which is what allows the final loop to compare against it.
    const TSolarCalendar defaults;
    TSolarCalendar& calendar = module.GetSolarCalendar();
    for (int k = 0; k < TSolarCalendar::CycleCount; ++k) {
        ASSERT_EQ(calendar.GetCycle(k).Sunrise(), defaults.GetCycle(k).Sunrise()) << k;
        ASSERT_EQ(calendar.GetCycle(k).Sunset(), defaults.GetCycle(k).Sunset()) << k;
    }

    auto window = Open<TConfigFormQ76>(module);
    auto* list = Find<QTreeView>(*window, "VTS");
    list->setCurrentIndex(list->model()->index(1, 0));
    QStringList lines;
    SetDialogAnswerer([&lines](QDialog& dialog) {
        // The tab at the end of each text leaves the box, as a user would. The first time is
        // refused and the dialog stays open for the second. If it had closed already, the loop
        // would stop and the list would come out one line short.
        for (const char* keys : {"1h45\t", "06:36\t"}) {
            if (!dialog.isVisible())
                break;
            TTimeBox& box = TypeOverTheTime(dialog, "txtSunrise", keys);
            QTest::mouseClick(&Child<QPushButton>(dialog, "btnOk"), Qt::LeftButton);
            const QLabel* line = RefusalLine(box);
            // An accepted time leaves no refusal line, so it adds an empty text and the list has
            // one entry per attempt.
            lines << (line ? line->text() : QString());
        }
    });
    Find<QAction>(*window, "actEditCalendar")->trigger();
    // Cleared at once because the answerer holds a reference to the local list.
    SetDialogAnswerer({});
    EXPECT_EQ(lines, QStringList({"The sunrise of 21 January can be from 06:36 to 10:21: the module stores the "
                                  "sunrises as steps of about two hours at most from one entry to the next.",
                                  ""}));
    ASSERT_TRUE(Close(*window));
    ASSERT_TRUE(RunTransfer(module, true));

    // The second model shares nothing with the one edited in the window, so its calendar shows
    // what the module's memory alone says.
    const std::unique_ptr<TModule> second = ReadBackFrom(twin, TModuleType::KMQ29, module.Build());
    const TSolarCalendar& read = dynamic_cast<TKMQ76&>(*second).GetSolarCalendar();
    for (int k = 0; k < TSolarCalendar::CycleCount; ++k) {
        // Entry 1 must hold 06:36, the lower limit itself, which shows that the limit is included.
        // The other entries must not have shifted, although the module stores them as steps from
        // one to the next.
        EXPECT_EQ(read.GetCycle(k).Sunrise(), k == 1 ? QTime(6, 36) : defaults.GetCycle(k).Sunrise()) << k;
        EXPECT_EQ(read.GetCycle(k).Sunset(), defaults.GetCycle(k).Sunset()) << k;
    }
}

} // namespace
