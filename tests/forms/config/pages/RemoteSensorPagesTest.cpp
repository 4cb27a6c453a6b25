// The remote sensor pages in a small host window against a simulated installation: which sensors
// a panel lists and in which order, the limit of its lists, and names edited for other modules.
#include "forms/config/pages/RemoteSensorPages.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxConfig/ApplicationSettings.h"

#include "Quorix/Core/Blocks/RemoteSensors.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Memory.h"
#include "support/AddressNotation.h"
#include "support/Catalogues.h"
#include "support/ExceptionMessage.h"
#include "support/Screenshots.h"
#include "support/SimulatedInstallation.h"

#include <QAction>
#include <QHeaderView>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

constexpr uint8_t PanelAddress = 0x30;
constexpr int PanelBuild = 0x1409;     // the layout with the remote analog sensors
constexpr int RemoteSensorRecords = 832; // where that layout keeps its remote temperature sensors
// Record i starts at 832 + 18 * i, so the first three records begin at 832, 850 and 868.
constexpr int RemoteRecordSize = 18;

// The panel windows that place these pages come later: a window of one page.
template <typename TPage>
class TRemoteSensorHost : public TConfigForm
{
public:
    // Page is created without a parent and passes to the tab widget with addTab, which itself sits
    // in the client area's layout. From then on the widget tree deletes the page, and the host
    // must not do so.
    TRemoteSensorHost(TModule& module, const TApplicationSettings& settings)
        : TConfigForm(nullptr, module, settings), Page(new TPage)
    {
        auto* pages = new QTabWidget;
        (new QVBoxLayout(ClientArea()))->addWidget(pages);
        pages->addTab(Page, QStringLiteral("Sensors"));
        DeclarePart(Page, Page);
        // The change kind is kept as a plain int, so a test can compare the whole sequence with
        // number pairs. The lambda holds the host's address, so the host must stay where it was
        // built, which is why Open keeps it behind a unique_ptr.
        Page->OnChange = [this](TConfigPart&, TRemoteSensorChange kind, int index) {
            Changes.push_back({int(kind), index});
        };
    }
    TPage* Page;
    std::vector<std::pair<int, int>> Changes;
};

// Each test builds its modules with Add, opens one page on the panel with Open, drives it through
// its tree and its named actions or buttons, and then looks at the rows, the panel's list or its
// memory image. Message boxes are answered in code and end up in Messages, so a test can demand an
// exact set of messages or none.
class RemoteSensorPages : public ::testing::Test
{
protected:
    // gtest runs this once before the first test of the suite, so the fixture's constructor and
    // the tests can count on the catalogues and the registered model classes.
    static void SetUpTestSuite()
    {
        CreateCatalogues();
        RegisterModelClasses();
    }
    RemoteSensorPages()
    {
        SetMessageBoxAnswerer([this](QMessageBox& box) {
            Messages << box.text();
            return QMessageBox::Ok;
        });
    }
    // The answerer captures this fixture and is kept outside it, so it has to be replaced before
    // the fixture's members go away. Otherwise a later message box would write to a dead Messages
    // list.
    ~RemoteSensorPages() override { SetMessageBoxAnswerer({}); }

    // A module of the installation with every bus address assigned from mainAddress on.
    TModule& Add(TModuleType type, uint8_t mainAddress, int build = PanelBuild)
    {
        std::unique_ptr<TModule> module = TModuleFactory::CreateModule(type);
        // The build comes before the defaults because it decides the memory layout the module
        // uses.
        module->SetBuild(build);
        module->FactoryDefaults();
        // Address i becomes mainAddress + i, so 0x30 gives 0x30, 0x31, 0x32 and so on. 255 stands
        // for "no address" and is given to all of them unchanged, because 255 + 1 would wrap to
        // the valid-looking address 0.
        for (int i = 0; i < module->Addresses().Count(); ++i)
            module->Addresses().SetAddress(i, mainAddress == 255 ? 255 : uint8_t(mainAddress + i));
        // The installation takes over the module here. The returned reference is good until the
        // installation's modules are cleared, so the tests that loop over cases add their modules
        // again in each round.
        return *Sim.Installation.Modules().Add(std::move(module));
    }

    template <typename TPage>
    std::unique_ptr<TRemoteSensorHost<TPage>> Open(TModule& module)
    {
        auto window = std::make_unique<TRemoteSensorHost<TPage>>(module, Settings);
        // A failed creation is recorded with EXPECT, as the ASSERT macros return without a value
        // and cannot be used in a function that returns the window.
        EXPECT_TRUE(window->FormCreate());
        window->show();
        return window;
    }

    // Both kinds of page name their tree "VST". On the temperature page column 0 holds the list
    // number, 1 Local or Remote, 2 the name, 3 the address and 5 the control check box. The analog
    // page has the name in column 1 and the address in column 2.
    static QTreeWidget& Tree(QWidget& page) { return *page.findChild<QTreeWidget*>(QStringLiteral("VST")); }

    template <typename T>
    static T& Find(QWidget& page, const char* name)
    {
        T* found = page.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }

    // Selects the rows whose "Main" (or "Address") text starts with one of the addresses.
    static void Select(QTreeWidget& tree, int column, const QStringList& addresses)
    {
        // Selecting an item adds to what is already selected when a tree allows several rows, so
        // the old selection is dropped first.
        tree.clearSelection();
        for (int i = 0; i < tree.topLevelItemCount(); ++i)
            for (const QString& address : addresses)
                if (tree.topLevelItem(i)->text(column).startsWith(address))
                    tree.topLevelItem(i)->setSelected(true);
        // Lets work queued by the new selection finish before the caller triggers an action that
        // depends on it.
        QApplication::processEvents();
    }

    // The texts come in row order, so comparing them with a list checks the sorting as well as the
    // contents.
    static QStringList Column(QTreeWidget& tree, int column)
    {
        QStringList texts;
        for (int i = 0; i < tree.topLevelItemCount(); ++i)
            texts << tree.topLevelItem(i)->text(column);
        return texts;
    }

    static TChannel* SensorOf(TModule& module)
    {
        // The cast to a reference throws std::bad_cast for a module without this interface, so a
        // wrong module type ends the test at this point.
        return dynamic_cast<ITemperatureSensor&>(module).GetTemperatureSensor();
    }

    // The tests expect addresses as hexadecimal text: 0x30 is looked up as "30" and the unassigned
    // 255 as "FF".
    THexadecimalAddresses Notation;
    // Must stay above Settings, whose initialiser asks it for the file paths. Members are
    // initialised in the order they are declared.
    QTemporaryDir Folder;
    TApplicationSettings Settings{
        {Folder.filePath("settings.ini"), Folder.filePath("language.ini"), Folder.filePath("credentials")}};
    TSimulatedInstallation Sim{TSimulatedTransport::stLoop};
    QStringList Messages;
};

} // namespace

TEST_F(RemoteSensorPages, SensorsChosenOnAPanelStandInItsListInOrder)
{
    TModule& panel = Add(TModuleType::KMQ38, PanelAddress);
    // The addresses are added out of order, so the sorted rows below cannot come from the order of
    // insertion.
    for (uint8_t address : {0x13, 0x11, 0x12, 0x10})
        Add(TModuleType::KMQ12, address);
    auto window = Open<TRemoteSensorFrame>(panel);
    QTreeWidget& tree = Tree(*window->Page);
    // The own sensor first, then the others by main address.
    EXPECT_EQ(Column(tree, 1), QStringList({"Local", "Remote", "Remote", "Remote", "Remote"}));
    EXPECT_EQ(Column(tree, 3), QStringList({"30", "10", "11", "12", "13"}));

    Select(tree, 3, {"12"});
    Find<QAction>(*window->Page, "actShowSensor").trigger();
    Select(tree, 3, {"10"});
    Find<QAction>(*window->Page, "actShowSensor").trigger();
    // The list is now 12, 10, in the order the two were shown. Those rows stand straight after the
    // own sensor, and the ones not shown follow by address.
    EXPECT_EQ(Column(tree, 3), QStringList({"30", "12", "10", "11", "13"}));
    EXPECT_EQ(Column(tree, 0), QStringList({"", "1", "2", "", ""}));
    SaveScreenshot(*window, "RemoteSensorPage");

    // The last one moves up: the list and the rows follow.
    auto& up = Find<QPushButton>(*window->Page, "btnListUp");
    auto& down = Find<QPushButton>(*window->Page, "btnListDown");
    // The enabled state of the buttons is brought up to date by a scheduled update, so the events
    // have to run before it is checked. Sensor 10 is second of two: it can go up but not down.
    window->ScheduleUpdate();
    QApplication::processEvents();
    EXPECT_TRUE(up.isEnabled());
    EXPECT_FALSE(down.isEnabled());
    up.click();
    QApplication::processEvents();
    EXPECT_EQ(Column(tree, 3), QStringList({"30", "10", "12", "11", "13"}));
    // The current row goes along with the moved sensor, so another click would act on the same
    // one.
    EXPECT_EQ(tree.currentItem()->text(3), "10");
    // Each of the two shows reports (3, -1) and the move reports (1, 1). The kinds are compared by
    // number, so giving the values of TRemoteSensorChange another order would break this line.
    EXPECT_EQ(window->Changes, (std::vector<std::pair<int, int>>{{3, -1}, {3, -1}, {1, 1}}));

    // Hiding the first one leaves the other as number 1.
    Select(tree, 3, {"10"});
    Find<QAction>(*window->Page, "actHideSensor").trigger();
    // Sensor 10 drops back among the rows not shown, which are sorted by address again: 10, 11,
    // 13.
    EXPECT_EQ(Column(tree, 3), QStringList({"30", "12", "10", "11", "13"}));
    EXPECT_EQ(Column(tree, 0), QStringList({"", "1", "", "", ""}));

    Select(tree, 3, {"11"});
    Find<QAction>(*window->Page, "actShowSensor").trigger();
    // Sensor 11 has joined behind 12, and the window is closed through its button before the image
    // is read.
    window->CloseButton()->click();
    // The panel's memory holds the list in the panel's order.
    EXPECT_EQ(panel.Memory().Data(RemoteSensorRecords), 0x12);
    EXPECT_EQ(panel.Memory().Data(RemoteSensorRecords + RemoteRecordSize), 0x11);
    // Two sensors are listed, so the third record, at 832 + 36 = 868, is unused and starts with
    // 0xFF.
    EXPECT_EQ(panel.Memory().Data(RemoteSensorRecords + 2 * RemoteRecordSize), 0xFF);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join("|").toStdString();
}

TEST_F(RemoteSensorPages, ShowKeepsTheListWithinItsLimit)
{
    const QString limit = "You have reached the maximum number of visible sensors (12) on this module";
    const QString noAddress = "This temperature sensor can not be added because it has not been given a valid "
                              "address yet.\r\nPlease assign an address to the temperature sensor in the address "
                              "management dialog.";
    // In the second case 11 are shown and three selected: 40 takes the twelfth place, then 41 and
    // 42 are refused with a single message. In the last case FF is refused for its missing address
    // while 40 still goes in, which makes 10 + 1 = 11.
    const struct
    {
        const char* Name;
        int Shown;            // remote sensors shown before
        QStringList Selected; // main addresses of the selected rows
        QStringList Messages;
        int Count;            // remote sensors shown after
    } cases[] = {
        {"a full list takes none of three", 12, {"40", "41", "42"}, {limit}, 12},
        {"one place takes the first of three", 11, {"40", "41", "42"}, {limit}, 12},
        {"the own sensor does not count", 12, {"30"}, {}, 12},
        {"a sensor without address is refused, the others added", 10, {"40", "FF"}, {noAddress}, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The cases share one installation, so the modules and messages of the round before have
        // to go first.
        Sim.Installation.Modules().ClearAndFree();
        Messages.clear();
        TModule& panel = Add(TModuleType::KMQ38, PanelAddress);
        auto& intf = dynamic_cast<IRemoteSensors&>(panel);
        // Off at the start, so that the case selecting row 30 can prove that "Show" turns the own
        // sensor on. The check at the end of the round expects it to stay off in the others.
        intf.SetLocalSensorVisibility(false);
        // All twelve sensors from 0x50 to 0x5B exist in each case, but just the first c.Shown of
        // them enter the list. The rest appear as rows that are not shown.
        for (int i = 0; i < 12; ++i) {
            TModule& sensor = Add(TModuleType::KMQ12, uint8_t(0x50 + i));
            if (i < c.Shown)
                intf.GetRemoteSensors().Add(std::make_unique<TRemoteSensor>(TRemoteSensor{SensorOf(sensor), false}));
        }
        for (uint8_t address : {0x40, 0x41, 0x42, 0xFF})
            Add(TModuleType::KMQ12, address);
        {
            // The window refers to the panel, so it lives in a block of its own and is gone before
            // the next round frees the modules.
            auto window = Open<TRemoteSensorFrame>(panel);
            QTreeWidget& tree = Tree(*window->Page);
            Select(tree, 3, c.Selected);
            // Rows are matched by the start of their text. This makes sure that each address
            // picked exactly one row, without which the expected counts would mean nothing.
            ASSERT_EQ(tree.selectedItems().size(), c.Selected.size());
            Find<QAction>(*window->Page, "actShowSensor").trigger();
        }
        EXPECT_EQ(Messages, c.Messages);
        EXPECT_EQ(intf.GetRemoteSensors().Count(), c.Count);
        EXPECT_EQ(intf.GetLocalSensorIsVisible(), c.Selected.contains("30"));
    }
}

TEST_F(RemoteSensorPages, ANameEditedRenamesTheOtherModulesChannelInItsImage)
{
    TModule& panel = Add(TModuleType::KMQ38, PanelAddress);
    TModule& sensor = Add(TModuleType::KMQ12, 0x10);
    // A copy of the image before the edit, to show later that the rename reached the sensor's
    // memory and not just its channel object.
    const std::vector<uint8_t> before = sensor.Memory().ReadArray(0, sensor.Memory().Size());
    auto window = Open<TRemoteSensorFrame>(panel);
    QTreeWidget& tree = Tree(*window->Page);
    Select(tree, 3, {"10"});
    // In Qt, selecting an item through setSelected does not make it the current one. The edit is
    // meant for the current row, and the checks below read that row too.
    tree.setCurrentItem(tree.selectedItems().first());
    Find<QAction>(*window->Page, "actEditName").trigger();
    // Item views make the open editor a child of their viewport, which is where to look for it.
    auto* editor = tree.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("Bathroom");
    // Qt's standard delegate commits on Return through a queued call, so the events must run
    // before the new name can be seen.
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();

    EXPECT_EQ(SensorOf(sensor)->GetCaption(), "Bathroom");
    EXPECT_EQ(tree.currentItem()->text(2), "Bathroom");
    EXPECT_EQ(window->Changes, (std::vector<std::pair<int, int>>{{3, 1}}));
    // The sensor module was serialised: a fresh model read from its image has the new name.
    EXPECT_NE(sensor.Memory().ReadArray(0, sensor.Memory().Size()), before);
    std::unique_ptr<TModule> copy = TModuleFactory::CreateModule(TModuleType::KMQ12);
    // The build is set before the bytes are copied and read, so that the copy reads them with the
    // same layout as the original.
    copy->SetBuild(sensor.Build());
    copy->Memory().WriteArray(0, sensor.Memory().ReadArray(0, sensor.Memory().Size()));
    copy->Deserialize();
    EXPECT_EQ(SensorOf(*copy)->GetCaption(), "Bathroom");
}

TEST_F(RemoteSensorPages, AnalogRowsAreTheWeatherStationsThreeSensorsAndTheAnalogInputs)
{
    TModule& panel = Add(TModuleType::KMQ38, PanelAddress);
    Add(TModuleType::KMQ12, 0x10);
    TModule& meteo = Add(TModuleType::kmMETEO, 0x20);
    Add(TModuleType::KMQ46, 0x40);
    auto window = Open<TRemoteAnalogSensorFrame>(panel);
    QTreeWidget& tree = Tree(*window->Page);
    const QStringList addresses = Column(tree, 2);
    // The addresses here begin with the module address in brackets, such as "[20]", so the filter
    // counts the rows of the weather station.
    EXPECT_EQ(addresses.filter("[20]").size(), 3);
    // Three rows from the weather station and four from the KMQ46 make seven. The KMQ12 adds none.
    EXPECT_EQ(addresses.size(), 3 + 4);
    EXPECT_FALSE(addresses.join(",").contains("[10]"));
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        if (tree.topLevelItem(i)->text(2).startsWith("[20]")) {
            // The weather station has a temperature sensor as well. Its caption must not turn up
            // among the three rows.
            EXPECT_NE(tree.topLevelItem(i)->text(1), SensorOf(meteo)->GetCaption());
        }
    }
    SaveScreenshot(*window, "RemoteAnalogSensorPage");
}

// "&Show" checks the limit for each selected row: the list fills up and the rest are refused
// with one message, never an error out of the full list.
TEST_F(RemoteSensorPages, AnalogShowFillsTheListAndRefusesTheRest)
{
    const QString limit = "You have reached the maximum number of visible sensors (4) on this module";
    const struct
    {
        const char* Name;
        int Shown;
        int Selected;
        int Count;
    } cases[] = {
        {"two selected, one place", 3, 2, 4},
        {"full list", 4, 1, 4},
        {"room for all", 0, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Sim.Installation.Modules().ClearAndFree();
        Messages.clear();
        TModule& panel = Add(TModuleType::KMQ38, PanelAddress);
        TModule& analog = Add(TModuleType::KMQ46, 0x40);
        Add(TModuleType::kmMETEO, 0x20);
        TRemoteSensors& list = dynamic_cast<IRemoteAnalogSensors&>(panel).GetRemoteAnalogSensors();
        int shown = 0;
        // The counter goes up for analog inputs only, because && stops at other channel types.
        // With Shown = 3 the first three analog inputs enter the list.
        for (TChannel* channel : analog.Channels())
            if (channel->GetChannelType() == TChannelType::chAnalogIn && shown++ < c.Shown)
                list.Add(std::make_unique<TRemoteSensor>(TRemoteSensor{channel, false}));
        auto window = Open<TRemoteAnalogSensorFrame>(panel);
        QTreeWidget& tree = Tree(*window->Page);
        tree.clearSelection();
        // Picks rows of the weather station until enough are selected. None of them is in the list
        // yet, since it was filled from the KMQ46, so each needs a place of its own.
        for (int i = 0; i < tree.topLevelItemCount() && tree.selectedItems().size() < c.Selected; ++i)
            if (tree.topLevelItem(i)->text(2).startsWith("[20]"))
                tree.topLevelItem(i)->setSelected(true);
        ASSERT_EQ(tree.selectedItems().size(), c.Selected);
        QApplication::processEvents();
        Find<QAction>(*window->Page, "actShowAnalogSensor").trigger();
        EXPECT_EQ(list.Count(), c.Count);
        // The message is due when fewer were added than selected. From 3 to 4 is one added out of
        // two, so it appears; from 0 to 3 is three out of three, so it does not.
        EXPECT_EQ(Messages, c.Count - c.Shown < c.Selected ? QStringList{limit} : QStringList{});
        // The shown rows stand first, numbered in list order.
        for (int i = 0; i < c.Count; ++i)
            EXPECT_EQ(tree.topLevelItem(i)->text(0), QString::number(i + 1));
        // The row after the last shown one has no number. It exists in each case, as there are
        // seven rows and at most four are shown.
        EXPECT_EQ(tree.topLevelItem(c.Count)->text(0), "");
    }
}

// A list entry that no row offers (here a channel of a module that is no analog sensor) is listed
// as it is and stays in the list.
TEST_F(RemoteSensorPages, AnEntryNoRowOffersIsShownAndKept)
{
    TModule& panel = Add(TModuleType::KMQ38, PanelAddress);
    TModule& sensor = Add(TModuleType::KMQ12, 0x10);
    TRemoteSensors& list = dynamic_cast<IRemoteAnalogSensors&>(panel).GetRemoteAnalogSensors();
    list.Add(std::make_unique<TRemoteSensor>(TRemoteSensor{SensorOf(sensor), false}));
    auto window = Open<TRemoteAnalogSensorFrame>(panel);
    QTreeWidget& tree = Tree(*window->Page);
    // Neither the panel nor the KMQ12 offers an analog row, so the single row can come only from
    // the list entry.
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_EQ(tree.topLevelItem(0)->text(0), "1");
    EXPECT_EQ(tree.topLevelItem(0)->text(1), SensorOf(sensor)->GetCaption());
    window->CloseButton()->click();
    // Checked after closing, because the close button is where the page's state is taken over and
    // an unknown entry could get lost.
    EXPECT_TRUE(list.ContainsSensor(SensorOf(sensor)));
}

TEST_F(RemoteSensorPages, APanelWithoutTheListsDoesNotTakeThePages)
{
    TModule& sensor = Add(TModuleType::KMQ12, 0x10);
    // The pages are used without a host window here, as SetModule is expected to throw before
    // anything is shown. The two texts differ in their capitals and are compared exactly.
    TRemoteSensorFrame temperature;
    EXPECT_EQ(MessageOf([&] { temperature.SetModule(&sensor); }), "Module does not support remote sensors");
    TRemoteAnalogSensorFrame analog;
    EXPECT_EQ(MessageOf([&] { analog.SetModule(&sensor); }), "Module does not support Remote Analog Sensors");
}

// A click in the "Control" column of a shown sensor that allows it lets the panel control the
// sensor: its record then names the sensor channel's address.
TEST_F(RemoteSensorPages, TheControlColumnTogglesTheControlsOfAShownSensor)
{
    TModule& panel = Add(TModuleType::KMQ38, PanelAddress);
    TModule& sensor = Add(TModuleType::KMQ12, 0x10);
    TRemoteSensors& list = dynamic_cast<IRemoteSensors&>(panel).GetRemoteSensors();
    list.Add(std::make_unique<TRemoteSensor>(TRemoteSensor{SensorOf(sensor), false}));
    auto window = Open<TRemoteSensorFrame>(panel);
    QTreeWidget& tree = Tree(*window->Page);
    Select(tree, 3, {"10"});
    QTreeWidgetItem* row = tree.selectedItems().first();
    EXPECT_EQ(row->checkState(5), Qt::Unchecked);

    const QRect cell = tree.visualItemRect(row);
    // The x position is 8 pixels into column 5 and the y position is the middle of the row. Both
    // are in viewport coordinates, so the click goes to the viewport and not to the tree itself.
    const QPoint control(tree.header()->sectionViewportPosition(5) + 8, cell.center().y());
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, control);
    EXPECT_TRUE(list.FindBySensor(SensorOf(sensor))->ShowControls);
    // The row is fetched again from the selection instead of using the old pointer, so the check
    // holds even if the click rebuilds the rows.
    EXPECT_EQ(tree.selectedItems().first()->checkState(5), Qt::Checked);

    window->CloseButton()->click();
    // Byte 0 of a record holds the sensor's main address, and byte 1 the address of the controlled
    // channel. It is read after closing, while the list entry above changes with the click.
    EXPECT_EQ(panel.Memory().Data(RemoteSensorRecords + 1), SensorOf(sensor)->Address());
}
