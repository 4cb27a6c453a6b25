// The project-wide program-step overview through its widgets: the sorting list built by header
// clicks, the filter boxes, the checks and the clock bar, the rows of a thermostat controller, the
// gathering of statuses against the simulated bus, and the main window's command that keeps one
// window.
#include "../ChannelWindowFixture.h"

#include "forms/config/overview/ProgramStepOverviewForm.h"
#include "forms/config/overview/ProgramStepOverviewModel.h"
#include "forms/main/MainFormFixture.h"

#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Models/TemperatureSensors.h"
#include "Quorix/Core/Models/ThermostatController.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/IO/Packet.h"
#include "support/ModalWindows.h"
#include "support/SampleImages.h"
#include "support/SimulatedRelays.h"
#include "support/TestProgramModel.h"
#include "support/UiThread.h"

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QHeaderView>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include <functional>
#include <stdexcept>

using namespace Quorix;
using namespace QuorixTest;

namespace {

using W = TWeeklyRecurrence;

// Finds a widget anywhere below the parent by its object name and throws that name if there is
// none, so the result can be used without a null check.
template <typename T>
T& Find(QWidget& parent, const char* name)
{
    T* widget = parent.findChild<T*>(QString::fromLatin1(name));
    if (!widget)
        throw std::runtime_error(name);
    return *widget;
}

// The texts of a column of the overview's list, top to bottom, one per line.
std::string Column(const QAbstractItemModel& model, int column)
{
    // Reads the display text through the model in row order, so both sorting and filtering show in
    // the result.
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.index(row, column).data().toString();
    return texts.join('\n').toStdString();
}

// Builds the expected side for Column and CheckTexts. Both sides are single strings with one entry
// per line, so a failed comparison shows which lines differ.
std::string Lines(std::initializer_list<QString> lines)
{
    return QStringList(lines).join('\n').toStdString();
}

// Gives each entry as its first three columns with " | " between them. An empty column leaves two
// spaces, as in "caption |  | message" for an entry that concerns the whole module and names no
// channel.
std::string CheckTexts(const QTreeWidget& list)
{
    QStringList texts;
    for (int row = 0; row < list.topLevelItemCount(); ++row) {
        const QTreeWidgetItem& item = *list.topLevelItem(row);
        texts << item.text(0) + " | " + item.text(1) + " | " + item.text(2);
    }
    return texts.join('\n').toStdString();
}

// Describes a step for AddStep. With the defaults it is an input step on the first channel, in no
// program, at 12:00 every day, so a test names only the fields that matter to it.
struct TStepRow
{
    // A position in the module's channel list, not a channel number: 0 is "Button 1".
    int Channel = 0;
    int Action = 1; // an input action
    TProgram Program = TProgram::prgNone;
    QTime Time{12, 0};
    TWeeklyRecurrence Weekly = W::wrEveryDay;
    // Set after the weekly recurrence and in addition to it, so a monthly step still carries its
    // weekly value.
    bool Monthly = false;
    TTimeBase Base = TTimeBase::tbFixedTime;
};

// The tests fill Project with AddModule and AddStep, open the window with Show, and then read it
// through List or sort it through ClickHeader. Modules and steps come before Show, since the
// window collects its rows and runs its checks when it appears.
class ProgramStepOverviewTest : public ChannelWindowFixture
{
protected:
    // A module with two push buttons (with a response time) under the input kind and a relay
    // kind: action numbers up to 251 are input steps, 252 to 255 relay steps.
    TTestProgramModel& AddModule(uint8_t address, const QString& caption)
    {
        auto module = TModule::CreateNew<TTestProgramModel>(21);
        module->Addresses().SetMainAddress(address);
        module->SetCaption(caption);
        TChannels& channels = module->Channels();
        // Two buttons with ids 1 and 2, captioned "Button 1" and "Button 2". Both can hold a
        // response time, which the reaction-time check looks at.
        for (uint8_t id : {uint8_t(1), uint8_t(2)}) {
            TChannel* button = channels.AddNew(
                std::make_unique<TTestResponseTimeChannel>(channels, id, TChannelType::chPushButton));
            button->SetInternalId(id);
            button->SetCaption(QStringLiteral("Button %1").arg(id));
        }
        TProgramStepGroup& group = module->Programs.ProgramStepGroup();
        // Both kinds cover the same channels, so the action number decides a step's kind, not its
        // channel: action 253 on the first button is a relay step.
        group.Add(TProgramStepTypeName::pstnInput, TProgramStepActionType::psatInput, TSubChannels<TChannel>(channels));
        group.Add(TProgramStepTypeName::pstnRelays, TProgramStepActionType::psatRelays, TSubChannels<TChannel>(channels));
        // The project owns the module from here on; the reference is good until the project clears
        // its modules.
        return dynamic_cast<TTestProgramModel&>(*Project.Modules().Add(std::move(module)));
    }
    static void AddStep(TTestProgramModel& module, const TStepRow& row)
    {
        auto step = std::make_unique<TProgramStep_V2>();
        // Item takes the position in the list, so the module must already have its channels.
        step->SetChannel(module.Channels().Item(row.Channel));
        step->SetActionIndex(row.Action);
        step->SetProgrm(row.Program);
        step->SetTime(row.Time);
        step->SetTimeBase(row.Base);
        step->SetWeeklyRecurrence(row.Weekly);
        if (row.Monthly)
            step->SetRecurrence(TRecurrence::rcMonthly);
        // The module's collection takes over the finished step.
        module.Programs.ProgramSteps().Add(std::move(step));
    }

    // The window shown offline: its checks have run once the event loop had its turn.
    std::unique_ptr<TProgramStepOverviewForm> Show()
    {
        auto form = std::make_unique<TProgramStepOverviewForm>(nullptr, Project);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        // Gives the event loop the turn that the checks wait for; without it the tests could read
        // lists that are still empty.
        QCoreApplication::processEvents();
        return form;
    }
    static const QAbstractItemModel& List(TProgramStepOverviewForm& form)
    {
        // Returns the model the tree view displays, so its row count is what the user sees. The
        // reference follows later sorting and filtering and must not be used after the form is
        // gone.
        return *Find<QTreeView>(form, "VT").model();
    }
    static void ClickHeader(TProgramStepOverviewForm& form, TOverviewColumn column, Qt::KeyboardModifiers modifiers = {})
    {
        QHeaderView& header = *Find<QTreeView>(form, "VT").header();
        // Aims at the middle of the section, away from its edges, where a press would start
        // resizing the column. The viewport position already allows for horizontal scrolling.
        const QPoint at(header.sectionViewportPosition(column) + header.sectionSize(column) / 2,
                        header.viewport()->height() / 2);
        // A column scrolled out of view would put the click outside the header, and the test would
        // then fail later for no clear reason.
        ASSERT_TRUE(header.viewport()->rect().contains(at));
        QTest::mouseClick(header.viewport(), Qt::LeftButton, modifiers, at);
    }
};

TEST_F(ProgramStepOverviewTest, ClickingTimeThenShiftClickingProgramSortsByProgramThenTime)
{
    TTestProgramModel& module = AddModule(0x21, "Hall");
    // Neither programs nor times are added in sorted order, so a list that ignores the clicks
    // cannot pass.
    AddStep(module, {.Program = TProgram::prgWinter, .Time = QTime(6, 0)});
    AddStep(module, {.Program = TProgram::prgSummer, .Time = QTime(9, 0)});
    AddStep(module, {.Program = TProgram::prgWinter, .Time = QTime(5, 0)});
    AddStep(module, {.Program = TProgram::prgSummer, .Time = QTime(7, 0)});
    auto form = Show();
    const QAbstractItemModel& list = List(*form);

    ClickHeader(*form, ocTime);
    EXPECT_EQ(form->Model().SortingColumns(), std::vector<int>{ocTime});
    EXPECT_EQ(Column(list, ocTime), Lines({"5:00", "6:00", "7:00", "9:00"}));

    // The new key is appended to the sorting columns, yet it becomes the strongest one: the rows
    // group by program first, and the earlier time order remains within each program. This gives
    // 7:00 and 9:00 for Program 1, then 5:00 and 6:00 for Program 2.
    ClickHeader(*form, ocProgram, Qt::ShiftModifier);
    EXPECT_EQ(form->Model().SortingColumns(), (std::vector<int>{ocTime, ocProgram}));
    EXPECT_EQ(Column(list, ocProgram), Lines({"Program 1", "Program 1", "Program 2", "Program 2"}));
    EXPECT_EQ(Column(list, ocTime), Lines({"7:00", "9:00", "5:00", "6:00"}));
    // Just the two sorting columns carry a mark in their header.
    for (int column = 0; column < OverviewColumnCount; ++column)
        EXPECT_EQ(list.headerData(column, Qt::Horizontal, Qt::DecorationRole).isNull(),
                  column != ocTime && column != ocProgram)
            << column;

    // A second Shift-click on a column already in use takes it out again, which leaves the order
    // by time alone.
    ClickHeader(*form, ocProgram, Qt::ShiftModifier);
    EXPECT_EQ(form->Model().SortingColumns(), std::vector<int>{ocTime});
    EXPECT_EQ(Column(list, ocTime), Lines({"5:00", "6:00", "7:00", "9:00"}));

    // Ctrl adds a key too; a plain click starts over.
    ClickHeader(*form, ocModule, Qt::ControlModifier);
    EXPECT_EQ(form->Model().SortingColumns(), (std::vector<int>{ocTime, ocModule}));
    ClickHeader(*form, ocAction);
    EXPECT_EQ(form->Model().SortingColumns(), std::vector<int>{ocAction});
}

// Checks the filter function on rows made by hand, without a window. A row must pass both the type
// boxes and the day boxes. A step on several days stays visible as long as one of its days is
// ticked, so a weekend step is hidden only when both Saturday and Sunday are off.
TEST_F(ProgramStepOverviewTest, TheFilterHidesByKindAndDayButNeverKindsWithoutABoxOrMonthlySteps)
{
    struct TCase
    {
        const char* Name;
        int Kind; // TProgramStepTypeName, -1 unknown
        // Puts the row under the Thermostat box. Such rows have no kind, hence the -1 beside it,
        // and without this flag they would count as unknown and could not be hidden.
        bool ControllerRow;
        bool Monthly;
        TWeeklyRecurrence Weekly;
        std::vector<int> UntickedTypes;
        std::vector<int> UntickedDays; // 0 Monday
        bool Visible;
    };
    const std::vector<int> allTypes{tbInput, tbThermostat, tbSensor, tbOutput, tbAlarm};
    // Day numbers start at 0 for Monday, so 5 is Saturday and 6 is Sunday.
    const std::vector<int> allDays{0, 1, 2, 3, 4, 5, 6};
    const int input = int(TProgramStepTypeName::pstnInput);
    const TCase cases[] = {
        {"input step, Input unticked", input, false, false, W::wrEveryDay, {tbInput}, {}, false},
        {"input step, Output unticked", input, false, false, W::wrEveryDay, {tbOutput}, {}, true},
        {"sensor step", int(TProgramStepTypeName::pstnSensor), false, false, W::wrEveryDay, {tbSensor}, {}, false},
        {"alarm step", int(TProgramStepTypeName::pstnAlarms), false, false, W::wrEveryDay, {tbAlarm}, {}, false},
        {"relay step, every box unticked", int(TProgramStepTypeName::pstnRelays), false, false, W::wrEveryDay,
         allTypes, {}, true},
        {"blind step, every box unticked", int(TProgramStepTypeName::pstnBlinds), false, false, W::wrEveryDay,
         allTypes, {}, true},
        {"unknown kind, every box unticked", -1, false, false, W::wrEveryDay, allTypes, {}, true},
        {"controller row, Thermostat unticked", -1, true, false, W::wrEveryDay, {tbThermostat}, {}, false},
        {"controller row, Input unticked", -1, true, false, W::wrEveryDay, {tbInput}, {}, true},
        {"Saturday, Saturday unticked", input, false, false, W::wrSaturday, {}, {5}, false},
        {"weekend, Saturday unticked", input, false, false, W::wrWeekend, {}, {5}, true},
        {"weekend, both unticked", input, false, false, W::wrWeekend, {}, {5, 6}, false},
        {"working days, Friday left", input, false, false, W::wrWorkingDay, {}, {0, 1, 2, 3, 5, 6}, true},
        {"working days, only the weekend left", input, false, false, W::wrWorkingDay, {}, {0, 1, 2, 3, 4}, false},
        {"all but Sunday, only Sunday left", input, false, false, W::wrEveryDayExceptSunday, {}, {0, 1, 2, 3, 4, 5},
         false},
        {"every day, only Sunday left", input, false, false, W::wrEveryDay, {}, {0, 1, 2, 3, 4, 5}, true},
        {"every day, no day left", input, false, false, W::wrEveryDay, {}, allDays, false},
        {"monthly, no day left", input, false, true, W::wrMonday, {}, allDays, true},
    };
    for (const TCase& c : cases) {
        TOverviewRow row;
        row.Kind = c.Kind;
        row.ControllerRow = c.ControllerRow;
        row.Step.SetWeeklyRecurrence(c.Weekly);
        // The weekly value stays Monday, so this case shows that a monthly step ignores the day
        // boxes instead of being tested against its leftover weekday.
        if (c.Monthly)
            row.Step.SetRecurrence(TRecurrence::rcMonthly);
        // A new filter has all boxes ticked, and the case then clears only those it lists.
        TOverviewFilter filter;
        for (int type : c.UntickedTypes)
            filter.Types[std::size_t(type)] = false;
        for (int day : c.UntickedDays)
            filter.Days[std::size_t(day)] = false;
        EXPECT_EQ(PassesOverviewFilter(row, filter), c.Visible) << c.Name;
    }
}

TEST_F(ProgramStepOverviewTest, UntickingSaturdayKeepsAWeekendStepWhileSundayIsTicked)
{
    TTestProgramModel& module = AddModule(0x21, "Hall");
    AddStep(module, {.Time = QTime(8, 0), .Weekly = W::wrWeekend});
    AddStep(module, {.Time = QTime(9, 0), .Weekly = W::wrSaturday});
    // Action 253 makes this a relay step, which matters for the last check, where the input steps
    // are filtered out.
    AddStep(module, {.Action = 253, .Time = QTime(10, 0), .Weekly = W::wrSunday});
    auto form = Show();
    const QAbstractItemModel& list = List(*form);
    // With all boxes ticked the three steps are listed, so the later counts really come from the
    // filter.
    ASSERT_EQ(list.rowCount(), 3);

    QTest::mouseClick(&Find<QCheckBox>(*form, "cbSaturday"), Qt::LeftButton);
    // Only the Saturday step goes. The rows are not in the order in which they were added: the
    // Sunday step, added last, stands above the weekend step, added first.
    EXPECT_EQ(Column(list, ocRecurrence), Lines({"Every Sunday", "Every weekend"}));
    // With both days off, the weekend step has no ticked day left and goes together with the
    // Sunday step.
    QTest::mouseClick(&Find<QCheckBox>(*form, "cbSunday"), Qt::LeftButton);
    EXPECT_EQ(list.rowCount(), 0);
    QTest::mouseClick(&Find<QCheckBox>(*form, "cbSunday"), Qt::LeftButton);
    // The relay step has no box of its own: unticking "Input" leaves it alone.
    QTest::mouseClick(&Find<QCheckBox>(*form, "cbInput"), Qt::LeftButton);
    // Three different reasons are at work: the Saturday step is hidden by its day, the weekend
    // step by its kind, and the 10:00 relay step remains.
    EXPECT_EQ(Column(list, ocTime), Lines({"10:00"}));
}

TEST_F(ProgramStepOverviewTest, TheClockBarShowsFromFiveMinutesApartOrWithoutDaylightSaving)
{
    struct TCase
    {
        int SecondsApart;
        bool SecondDaylightSaving;
        bool SecondReported;
        bool Shown;
    };
    // The limit is inclusive and works in both directions: 299 seconds do not show the bar, 300
    // and -300 do. A difference in daylight saving is enough even with equal clocks.
    const TCase cases[] = {
        {299, true, true, false}, // 4 minutes 59 seconds
        {300, true, true, true},  // 5 minutes
        {-300, true, true, true},
        {0, false, true, true},
        {3600, false, false, false}, // a module that never reported its clock is left out
    };
    const QDateTime clock(QDate(2026, 6, 21), QTime(10, 0));
    for (const TCase& c : cases) {
        // The project lasts through the whole loop, so the modules of the previous case have to go
        // before the same addresses are used again.
        Project.Modules().ClearAndFree();
        TTestProgramModel& first = AddModule(0x21, "Hall");
        TTestProgramModel& second = AddModule(0x22, "Kitchen");
        AddStep(first, {.Program = TProgram::prgSummer});
        AddStep(second, {.Program = TProgram::prgSummer});
        first.Time.SetDateTime(clock);
        first.Time.SetDaylightSavigns(true);
        // If this is skipped, the second module has no reported clock. Its daylight-saving flag
        // still differs in that case, and the bar must stay hidden all the same.
        if (c.SecondReported)
            second.Time.SetDateTime(clock.addSecs(c.SecondsApart));
        second.Time.SetDaylightSavigns(c.SecondDaylightSaving);
        // Lives only for one pass, so the window is gone before the next pass frees the modules it
        // lists.
        auto form = Show();
        EXPECT_EQ(Find<QWidget>(*form, "pnlSyncClock").isVisible(), c.Shown) << c.SecondsApart;
    }
}

// The first module breaks each rule, several of them more than once, while the second keeps them
// all. The lists must name each problem once and must not mention the second module.
TEST_F(ProgramStepOverviewTest, EachCheckIsListedOncePerModuleOrChannel)
{
    TTestProgramModel& hall = AddModule(0x21, "Hall");
    // With no active program, the three steps in prgSummer can never run, yet they give only one
    // entry between them.
    hall.Programs.SetActiveProgram(TProgram::prgNone);
    hall.Programs.SolarCalendar().SetSunrise(false);
    // The index counts from 0, so this is the alarm that the message calls "Alarm 2", and it
    // belongs to the time base tbWakeUpTime2.
    hall.Programs.GetAlarm(1).SetEnabled(false);
    AddStep(hall, {.Program = TProgram::prgNone});
    AddStep(hall, {.Program = TProgram::prgSummer});
    AddStep(hall, {.Program = TProgram::prgSummer, .Base = TTimeBase::tbSunrise});
    AddStep(hall, {.Channel = 1, .Program = TProgram::prgSummer, .Base = TTimeBase::tbWakeUpTime2});
    TTestProgramModel& kitchen = AddModule(0x22, "Kitchen");
    kitchen.Programs.SetActiveProgram(TProgram::prgSummer);
    // Only the first button is set, which is enough because both steps of this module use channel
    // 0.
    dynamic_cast<IResponseTime&>(*kitchen.Channels().Item(0)).SetResponseTime(TResponseTime::rt65ms);
    AddStep(kitchen, {.Program = TProgram::prgSummer});
    AddStep(kitchen, {.Program = TProgram::prgSummer, .Time = QTime(13, 0)});

    auto form = Show();
    // The caption's address follows the program's address notation.
    const QString h = hall.FullCaption();
    EXPECT_EQ(CheckTexts(Find<QTreeWidget>(*form, "VTE")),
              Lines({h + " |  | No program active on the module", h + " |  | Program step in currently inactive program"}));
    // Button 1 serves three steps and is listed once. The entries stand in the order in which the
    // steps first give cause for them: Button 1 from the first step, the sunrise from the third,
    // then Button 2 and its alarm from the fourth.
    EXPECT_EQ(CheckTexts(Find<QTreeWidget>(*form, "VTW")),
              Lines({h + " | Button 1 (CH1) | Channel reaction time is not set to 'Immediately'",
                     h + " |  | Sunrise disabled on module",
                     h + " | Button 2 (CH2) | Channel reaction time is not set to 'Immediately'",
                     h + " |  | Alarm 2 disabled on module"}));
}

TEST_F(ProgramStepOverviewTest, ThermostatControllerStepsAreListedWithTheSensorsChannel)
{
    auto& controller = Add<TKMQ14>(TModuleType::KMQ14);
    auto& sensor = Add<TKMQ12>(TModuleType::KMQ12);
    // The base for the step relative to the wake-up time, which therefore shows as 6:30 with its
    // offset.
    controller.SetWakeupTime(QTime(6, 30));
    // The controller keeps a separate step collection for each sensor. The steps are made for this
    // collection and must be added to the same one.
    TProgramSteps& steps = controller.SensorPrograms().GetBySensor(sensor).ProgramSteps();
    auto wakeUp = std::make_unique<TProgramStep>(&steps);
    wakeUp->SetTimeMode(TProgramStepTimeMode::tmWakeUpTime);
    wakeUp->SetRelativeTime(30);
    wakeUp->SetTargetMode(TSensorMode::smComfort);
    wakeUp->SetRecurrence(W::wrWeekend);
    steps.Add(std::move(wakeUp));
    // No recurrence is set here, and the list shows the step as "Every day".
    auto fixed = std::make_unique<TProgramStep>(&steps);
    fixed->SetTime(QTime(22, 15));
    fixed->SetTargetMode(TSensorMode::smSafe);
    steps.Add(std::move(fixed));

    auto form = Show();
    const QAbstractItemModel& list = List(*form);
    ASSERT_EQ(list.rowCount(), 2);
    // The channel column names the sensor in the other module, while the module column names the
    // controller that holds the steps.
    const QString channel = sensor.Sensor().GetFullCaption();
    EXPECT_EQ(Column(list, ocModule), QString(controller.FullCaption() + '\n' + controller.FullCaption()).toStdString());
    EXPECT_EQ(Column(list, ocChannel), QString(channel + '\n' + channel).toStdString());
    EXPECT_EQ(Column(list, ocProgram), Lines({"No program", "No program"}));
    // The fixed step comes first although it was added second; the other columns below follow the
    // same row order.
    EXPECT_EQ(Column(list, ocRecurrence), Lines({"Every day", "Every weekend"}));
    // Thirty minutes are two quarter hours.
    EXPECT_EQ(Column(list, ocTime), Lines({"22:15", "6:30 (+30min)"}));
    EXPECT_EQ(Column(list, ocAction), Lines({"Set to safe (or standby) mode", "Set to comfort (or III) mode"}));
    EXPECT_EQ(Find<QTreeWidget>(*form, "VTE").topLevelItemCount(), 0) << "no module checks on controller rows";

    // Both rows depend on this one box, whatever their time base.
    QTest::mouseClick(&Find<QCheckBox>(*form, "cbThermostat"), Qt::LeftButton);
    EXPECT_EQ(list.rowCount(), 0);
}

TEST_F(ProgramStepOverviewTest, TheWindowFitsALaptopScreen)
{
    TTestProgramModel& module = AddModule(0x21, "Hall");
    // The remainders spread twelve steps over both channels, four programs, eleven weekly values
    // and seven time bases, and make steps 4 and 9 monthly, so the columns have to hold texts of
    // varied length.
    for (int i = 0; i < 12; ++i)
        AddStep(module, {.Channel = i % 2, .Action = 1 + i, .Program = TProgram(i % 4), .Time = QTime(6 + i, 15),
                         .Weekly = TWeeklyRecurrence(i % 11), .Monthly = i % 5 == 4,
                         .Base = TTimeBase(i % 7)});
    auto form = Show();
    // Checks the size the window takes by itself, before anything resizes it.
    EXPECT_LE(form->width(), 1366);
    EXPECT_LE(form->height(), 768);
    auto& pages = Find<QTabWidget>(*form, "pcOverview");
    // Each page is brought to the front before its picture is taken, as only the current page of a
    // tab widget is visible.
    for (int tab = 0; tab < pages.count(); ++tab) {
        pages.setCurrentIndex(tab);
        EXPECT_TRUE(SaveScreenshot(*form, QStringLiteral("TProgramStepOverviewForm_%1").arg(tab)));
    }
}

// Generation-20 relay modules on the simulated bus, connected and read, whose models still hold
// program 1 as the active one with two of its steps, while the modules run none.
void AddRelaysWithSteps(TSimulatedInstallation& bus, const std::vector<uint8_t>& addresses)
{
    // Both calls come before the first simulated or real module is made.
    CreateCatalogues();
    RegisterModelClasses();
    constexpr uint16_t RelaysBuild = 0x2501;
    // Sets the simulated module to run no program, which is the truth that a status request is to
    // bring back.
    for (uint8_t address : addresses)
        bus.Simulated
            .Add(std::make_unique<TSimulatedRelayModule>(TModuleType::KMQ16_20, address, uint16_t(0x0100 + address),
                                                         RelaysBuild,
                                                         SampleImage(TModuleType::KMQ16_20, RelaysBuild, address, true)))
            .ActiveProgram = 0;
    // A failed assertion leaves only this helper, so callers have to test HasFatalFailure() before
    // they go on.
    ASSERT_TRUE(bus.Connect(0));
    // The first and last address bound the search, so the list must not be empty and must be in
    // ascending order.
    ASSERT_TRUE(bus.Detect(addresses.front(), addresses.back(), int(addresses.size()), 10000));
    for (uint8_t address : addresses) {
        TModule& module = *bus.Installation.Modules().GetByAddress(address);
        // The module is read before its model is altered, so that the read cannot replace the
        // caption, the program and the steps set below.
        ASSERT_TRUE(RunTransfer(module, false));
        module.SetCaption(QStringLiteral("Relays"));
        TProgramCollection& programs = GetInterface<IPrograms>(&module).GetProgramCollection();
        // Makes the model disagree with the simulated module. As long as the model's value is
        // believed, the steps are in the active program and no error arises; the errors appear
        // only once the status has been fetched.
        programs.SetActiveProgram(TProgram::prgSummer);
        // Two steps per module, so that the test can tell one entry per module from one entry per
        // step.
        for (int i = 0; i < 2; ++i) {
            auto step = std::make_unique<TProgramStep_V2>();
            step->SetChannel(module.Channels().Item(0));
            step->SetProgrm(TProgram::prgSummer);
            step->SetActionIndex(248);
            programs.ProgramSteps().Add(std::move(step));
        }
    }
}

// Three such modules. The requests leave slowly, so that the quiet time passes long before the
// last of them is written: the checks must wait for the answers all the same.
TEST(ProgramStepOverviewEndToEnd, GatheringWaitsForEveryStatusAndListsNoActiveProgramOncePerModule)
{
    const std::vector<uint8_t> addresses{0x21, 0x22, 0x23};
    TSimulatedInstallation bus(TSimulatedTransport::stLoop);
    AddRelaysWithSteps(bus, addresses);
    ASSERT_FALSE(HasFatalFailure());
    // The delay is set only after connecting and reading, so it slows down the status requests and
    // not the preparation.
    bus.Installation.BusWrapper().Bus()->SetSendDelay(150);

    TProgramStepOverviewForm form(nullptr, bus.Installation);
    form.SetStatusTiming(20, 400);
    QStringList waits;
    // Has to be in place before the form is shown, because the wait dialog comes up as a result of
    // that. Each dialog's name is recorded, so a second wait or a different dialog would be
    // noticed.
    SetDialogAnswerer([&waits](QDialog& dialog) {
        waits << dialog.objectName();
        EXPECT_TRUE(RunUntilClosed(dialog));
    });
    form.show();
    auto& errors = Find<QTreeWidget>(form, "VTE");
    // The errors are filled after the wait dialog has closed, so the first entry marks the end of
    // the gathering.
    ASSERT_TRUE(WaitUntil([&] { return errors.topLevelItemCount() > 0; }, 20000));
    // The answerer refers to the local list of names and is removed before that goes out of scope.
    SetDialogAnswerer({});
    // One wait covers all three modules.
    EXPECT_EQ(waits, QStringList({"TStatusDialog"}));
    QStringList expected;
    // Two entries for each module, in the order of the addresses, six lines in all.
    for (uint8_t address : addresses) {
        const QString caption = bus.Installation.Modules().GetByAddress(address)->FullCaption();
        expected << caption + " |  | No program active on the module"
                 << caption + " |  | Program step in currently inactive program";
    }
    EXPECT_EQ(CheckTexts(errors), expected.join('\n').toStdString());
}

// The status requests leave slowly; the user leaves the wait by Cancel, and a lost bus ends it at
// once.
TEST(ProgramStepOverviewEndToEnd, TheStatusWaitEndsByCancelOrALostBus)
{
    // Each case has its own way of ending the wait and gets both the bus and the open dialog, of
    // which it uses one.
    const struct
    {
        const char* name;
        std::function<void(TSimulatedInstallation&, QDialog&)> leave;
    } cases[] = {
        {"cancel", [](TSimulatedInstallation&, QDialog& wait) {
             QPushButton* cancel = wait.findChild<QPushButton*>("ModalWaitCancel");
             ASSERT_NE(cancel, nullptr);
             cancel->click();
         }},
        {"bus lost", [](TSimulatedInstallation& bus, QDialog&) { bus.LoseConnection(); }},
    };
    for (const auto& c : cases) {
        // A fresh installation for each case, since one of them leaves the bus disconnected.
        TSimulatedInstallation bus(TSimulatedTransport::stLoop);
        AddRelaysWithSteps(bus, {0x21});
        ASSERT_FALSE(HasFatalFailure());
        // So long a delay that no answer comes within the limits used below; the wait can then end
        // only through the action of the case.
        bus.Installation.BusWrapper().Bus()->SetSendDelay(60000);

        TProgramStepOverviewForm form(nullptr, bus.Installation);
        form.SetStatusTiming(20, 400);
        // Two flags, because two things can go wrong: answered shows that the wait dialog came up
        // at all, and ended shows that it closed in time.
        bool answered = false;
        bool ended = false;
        SetDialogAnswerer([&](QDialog& wait) {
            EXPECT_EQ(wait.objectName(), "TStatusDialog");
            SaveScreenshot(wait, "TStatusDialog");
            c.leave(bus, wait);
            // Waits inside the answerer, while the dialog is still at hand, and allows it only a
            // short time to disappear.
            ended = WaitUntil([&] { return !wait.isVisible(); }, 2000);
            // Set last, so that the loop outside does not go on before ended has its final value.
            answered = true;
        });
        form.show();
        EXPECT_TRUE(WaitUntil([&] { return answered; }, 5000)) << c.name;
        // Removes the answerer before the flags it refers to go out of scope at the end of the
        // pass.
        SetDialogAnswerer({});
        EXPECT_TRUE(ended) << c.name;
    }
}

// Adds nothing to the main form fixture; it only gives the tests of this command a suite name of
// their own.
class ProgramStepsCommandTest : public TMainFormFixture
{
};

TEST_F(ProgramStepsCommandTest, TheCommandKeepsOneWindowThatListsTheStepsAnewEachTimeItShows)
{
    // The project is written by an object in an inner scope, which is gone before the main window
    // opens the same file.
    const QString file = Path("Steps.qzp");
    {
        TProject project;
        project.SetFileName(file);
        for (const char* layer : {"Ground floor", "First floor", "Garden"})
            project.Layers().Add(QString::fromLatin1(layer));
        AddModule(project, TModuleType::KMQ16_20, 0x2501, 0x21);
        ASSERT_TRUE(project.Save(false));
    }
    // The arguments stand for a command line: the program name, then the project file to open.
    auto form = MakeForm({"QuorixLink", file});
    TModule& relays = *form->Project().Modules().GetByAddress(0x21);
    TProgramSteps_V2& steps = GetInterface<IPrograms>(&relays).GetProgramCollection().ProgramSteps();
    // Starts from an empty collection, so that the row counts of 0 and then 1 depend on this test
    // alone.
    steps.Clear();

    ASSERT_TRUE(Trigger(*form, TCommandId::actProgramStepOverview));
    // Searches afresh at each call and gives null if there is no such window, so it can show
    // whether the second command made a new one.
    const auto overviewOf = [&form] {
        return dynamic_cast<TProgramStepOverviewForm*>(
            form->findChild<QDialog*>(QStringLiteral("TProgramStepOverviewForm")));
    };
    TProgramStepOverviewForm* overview = overviewOf();
    ASSERT_NE(overview, nullptr);
    EXPECT_TRUE(overview->isVisible());
    EXPECT_EQ(overview->Model().rowCount(), 0);
    // Closing must only hide the window. The pointer is used again below, and the next command is
    // expected to show this same object.
    overview->close();

    // Added while the window is closed, so the step can appear only if the list is built again
    // when the window is shown.
    auto step = std::make_unique<TProgramStep_V2>();
    step->SetChannel(relays.Channels().Item(0));
    steps.Add(std::move(step));
    ASSERT_TRUE(Trigger(*form, TCommandId::actProgramStepOverview));
    EXPECT_EQ(overviewOf(), overview);
    // The same pointer alone would not rule out a second window beside the first, so the dialogs
    // are counted as well.
    EXPECT_EQ(form->findChildren<QDialog*>(QStringLiteral("TProgramStepOverviewForm")).size(), 1);
    EXPECT_EQ(overview->Model().rowCount(), 1);

    // Closing the project leaves no row that names its modules.
    ASSERT_TRUE(Trigger(*form, TCommandId::actCloseProject));
    // The window object outlives the project, so its rows have to go along with the modules they
    // refer to.
    EXPECT_EQ(overview->Model().rowCount(), 0);
}

} // namespace
