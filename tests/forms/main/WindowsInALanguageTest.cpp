// Every tool window and dialog of the main window once, as a user meets it in
// the language of the run: opened by its command on the simulated installation
// (offline, then connected and scanned), it fits the laptop screen, shows every
// text whole, gives no two texts one accelerator and shows no text that the
// translation does not know (support/WindowLook.h). The configuration windows
// get the same look in the window smoke test; ctest runs both in Dutch and
// French too.
#include "forms/main/MainFormFixture.h"
#include "forms/main/StartUpWindows.h"
#include "forms/models/ModuleTreeModel.h"
#include "forms/models/PacketLogModel.h"
#include "forms/operate/OperateRules.h"
#include "forms/packetlog/PacketCreatorForm.h"

#include "app/QxConfig/DebugSettings.h"
#include "app/QxMod/ModResource.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleTypes.h"
#include "Quorix/Core/PacketLog/PacketLog.h"
#include "Quorix/Firmware/Loader.h"
#include "support/FirmwareImages.h"
#include "support/FirmwareLibrary.h"
#include "support/PacketHelpers.h"
#include "support/WindowLook.h"
#include "tools/simbus/SimulatedBusServer.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <set>
#include <utility>

namespace QuorixTest {
namespace {

using namespace Quorix;

class WindowsInALanguage : public TMainFormFixture, protected TStartUpWindows
{
protected:
    static void SetUpTestSuite()
    {
        TMainFormFixture::SetUpTestSuite();
        Pictures = std::make_unique<const TModResource>();
        // An image library that offers the power supply a newer build.
        LibraryFolder = std::make_unique<QTemporaryDir>();
        const TModuleType type = TModuleType::KMQ04_20;
        Firmware = std::make_unique<TFirmwareLoader>(MakeFirmwareLibrary(
            LibraryFolder->path(), {{QStringLiteral("KMQ04_20"),
                                     HexText(SyntheticFirmware(ModuleTypeInfo(type).Processors[0], type, 0x2999))}}));
    }
    static void TearDownTestSuite()
    {
        Firmware.reset();
        LibraryFolder.reset();
        Pictures.reset();
    }

    // The program's windows of the whole run as its start-up makes them, over the
    // simulated installation's project. Questions are answered No (or Cancel), so
    // that nothing changes, unless a look asks for Yes to reach its window.
    WindowsInALanguage()
    {
        SetMessageBoxAnswerer([this](QMessageBox& box) {
            Messages << box.text();
            if (AnswerYes && (box.standardButtons() & QMessageBox::Yes))
                return QMessageBox::Yes;
            for (const QMessageBox::StandardButton button : {QMessageBox::No, QMessageBox::Cancel})
                if (box.standardButtons() & button)
                    return button;
            return QMessageBox::Ok;
        });
        QString error;
        const QString file = Path("Simulated.qzp");
        EXPECT_TRUE(Server.WriteProject(file, error)) << error.toStdString();
        Settings.SetAdvancedMode(true);
        Settings.Debug().SetAllowDebugDialog(true);
        Form = std::make_unique<TMainForm>(
            TMainFormContext{Settings, Version, Firmware.get(), Pictures.get(), {"QuorixLink", file}, &Discovery});
        MakeStartUpWindows(*Form, Settings);
        Form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    }
    ~WindowsInALanguage() override
    {
        SetDialogAnswerer({});
        FreeStartUpWindows(*Form);
        Form.reset();
    }

    // Connects to the simulated bus and scans it until every module is detected.
    void ConnectAndScan()
    {
        ASSERT_TRUE(Trigger(*Form, TCommandId::actQuickConnect));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Form->Project().Online(); }, 20000));
        Form->Project().Scan(0x10, 0x25);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return std::all_of(Form->Project().Modules().begin(), Form->Project().Modules().end(),
                                   [](const TModule* module) { return module->Detected(); });
            },
            60000));
    }

    TModule& ModuleOf(TModuleType type) const
    {
        for (TModule* module : Form->Project().Modules())
            if (module->TypeId() == type)
                return *module;
        throw std::logic_error("the simulated installation lacks a module type");
    }
    void Select(TModuleType type) const
    {
        Form->SelectModuleNode(&ModuleOf(type));
        Form->UpdateActionStates();
    }
    // Selects the first module for which the command shows and is enabled.
    void SelectModuleFor(TCommandId command) const
    {
        for (const TModule* module : Form->Project().Modules()) {
            Form->SelectModuleNode(module);
            Form->UpdateActionStates();
            if (Form->Action(command)->isVisible() && Form->Action(command)->isEnabled())
                return;
        }
    }
    void SelectChannel(const TChannel& channel) const
    {
        Form->Tree().setCurrentIndex(Form->TreeProxy().mapFromSource(Form->TreeModel().IndexOfChannel(&channel)));
    }
    void SelectChannel(TModuleType type) const { SelectChannel(*ModuleOf(type).Channels().Item(0)); }
    // The module's first channel of its own (not the module's hub) that the Operate window offers.
    void SelectOperableChannel(TModuleType type) const
    {
        for (const TChannel* channel : ModuleOf(type).Channels())
            if (channel->Visible() && channel->GetChannelType() != TChannelType::chHub && CanOperate(*channel)) {
                SelectChannel(*channel);
                Form->UpdateActionStates();
                return;
            }
        ADD_FAILURE() << "no channel to operate";
    }

    void PutMainWindowOn(QScreen& screen) const { PutWindowOn(*Form, screen); }

    static QSet<QWidget*> ShownWindows()
    {
        QSet<QWidget*> shown;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible())
                shown.insert(window);
        return shown;
    }

    // Looks at the window that `open` opens: the modal one as it runs (not those
    // it opens in turn), or the one it shows; `then` is given the window after the
    // look, before it is closed again. False from `open`: nothing to open.
    void LookAt(const QString& name, const std::function<bool()>& open,
                const std::function<void(QWidget&)>& then = {})
    {
        SCOPED_TRACE(name.toStdString());
        const TUnknownTextsSince since;
        const QSet<QWidget*> before = ShownWindows();
        Messages.clear();
        int modal = 0;
        SetDialogAnswerer([&](QDialog& dialog) {
            if (modal++ > 0)
                return;
            ExpectWindowLooksRight(dialog, name, since);
            if (then)
                then(dialog);
        });
        const bool opened = open();
        SetDialogAnswerer({});
        ASSERT_TRUE(opened) << "the command is disabled";
        if (modal > 0)
            return;
        const QSet<QWidget*> shown = ShownWindows() - before;
        ASSERT_EQ(shown.size(), 1) << "no window, messages: " << Messages.join(u'\n').toStdString();
        QWidget& window = **shown.begin();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ExpectWindowLooksRight(window, name, since);
        if (then)
            then(window);
        window.close();
    }
    void LookAtCommand(const QString& name, TCommandId command)
    {
        LookAt(name, [&] { return Trigger(*Form, command); });
    }
    void LookAtCommands(std::initializer_list<std::pair<const char*, TCommandId>> looks)
    {
        for (const auto& [name, command] : looks)
            LookAtCommand(QString::fromLatin1(name), command);
    }
    void LookAtClick(const QString& name, QAbstractButton& button)
    {
        LookAt(name, [&] {
            button.click();
            return true;
        });
    }

    // The add-module dialog on each category, its first type chosen.
    void LookAtAddModule()
    {
        const TUnknownTextsSince since;
        int looked = 0;
        SetDialogAnswerer([&](QDialog& dialog) {
            auto* categories = dialog.findChild<QListWidget*>(QStringLiteral("lstCategories"));
            auto* types = dialog.findChild<QTreeWidget*>(QStringLiteral("lstTypes"));
            ASSERT_TRUE(categories && types);
            for (int row = 0; row < categories->count(); ++row, ++looked) {
                categories->setCurrentRow(row);
                types->setCurrentItem(types->topLevelItem(0));
                QCoreApplication::processEvents();
                ExpectWindowLooksRight(dialog, QStringLiteral("Windows_AddModule_%1").arg(row), since);
            }
        });
        ASSERT_TRUE(Trigger(*Form, TCommandId::actAddModule));
        SetDialogAnswerer({});
        EXPECT_GT(looked, 0);
    }

    // The action dialog with the channel as its subject, every category of its list
    // open: every action's name shows whole. False when there is no list to look at:
    // the channel takes no actions here, or came in as the initiator.
    bool LookAtActionList(const TChannel& subject, const QString& name)
    {
        SCOPED_TRACE(name.toStdString());
        const TUnknownTextsSince since;
        bool listed = false;
        SetDialogAnswerer([&](QDialog& dialog) {
            auto* list = dialog.findChild<QTreeView*>(QStringLiteral("VTA2"));
            ASSERT_NE(list, nullptr);
            if (list->model()->rowCount() == 0)
                return;
            listed = true;
            list->expandAll();
            QCoreApplication::processEvents();
            ExpectWindowLooksRight(dialog, name, since);
            const QStringList cut = ClippedRows(*list);
            EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
        });
        SelectChannel(subject);
        Form->UpdateActionStates();
        Trigger(*Form, TCommandId::actAddAction);
        SetDialogAnswerer({});
        return listed;
    }

    static inline std::unique_ptr<const TModResource> Pictures;
    static inline std::unique_ptr<QTemporaryDir> LibraryFolder;
    static inline std::unique_ptr<TFirmwareLoader> Firmware;
    QuorixSimulatedBus::TServer Server{0};
    QStringList Messages;
    bool AnswerYes = false;
    std::unique_ptr<TMainForm> Form;
};

TEST_F(WindowsInALanguage, EveryToolWindowAndDialogOfTheMainWindow)
{
    const TUnknownTextsSince sinceStart;
    // Offline.
    LookAtCommands({{"Windows_Connection", TCommandId::actConnect},
                    {"Windows_Settings", TCommandId::actSettings},
                    {"Windows_About", TCommandId::actShowAboutDlg},
                    {"Windows_ProjectInformation", TCommandId::actProjectInfo}});
    // Every row of the legend fits the window's width, also those below the fold.
    LookAt(
        "Windows_Legend", [&] { return Trigger(*Form, TCommandId::actLegend); },
        [](QWidget& legend) {
            auto* tabs = legend.findChild<QTabWidget*>(QStringLiteral("pcLegend"));
            ASSERT_NE(tabs, nullptr);
            for (int tab = 0; tab < tabs->count(); ++tab) {
                tabs->setCurrentIndex(tab);
                QCoreApplication::processEvents();
                const QStringList cut = ClippedRows(*qobject_cast<QTreeView*>(tabs->currentWidget()));
                EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
            }
            EXPECT_TRUE(SaveScreenshot(legend, QStringLiteral("Windows_LegendChannelIcons")));
        });
    LookAtCommands({{"Windows_LayerManager", TCommandId::actEditLayers},
                    {"Windows_Search", TCommandId::actSearchModule}});
    LookAtAddModule();
    LookAtCommands({{"Windows_Manuals", TCommandId::actManuals},
                    {"Windows_PowerUsage", TCommandId::actPowerUsage},
                    {"Windows_EnergyManagement", TCommandId::actEnergyManagement},
                    {"Windows_ProgramStepOverview", TCommandId::actProgramStepOverview},
                    {"Windows_DebugWindow", TCommandId::actDebugWindow}});
    Select(TModuleType::KMQ16);
    LookAtCommand("Windows_ModuleRemark", TCommandId::actEditRemark);
    LookAtCommand("Windows_AssignLayers", TCommandId::actAssignLayers);
    LookAtCommand("Windows_MemoryDebugger", TCommandId::actMemoryDebugger);
    SelectChannel(TModuleType::KMQ16);
    LookAtCommand("Windows_AddAction", TCommandId::actAddAction);

    // Connected, every module detected.
    ConnectAndScan();
    // The gateway's ten address slots.
    Select(TModuleType::KMDALI_20);
    LookAtCommand("Windows_ChangeAddress", TCommandId::actChangeAddress);
    Select(TModuleType::KMQ16);
    LookAtCommand("Windows_Operate", TCommandId::actOperate);
    Select(TModuleType::KMQ16);
    // Past the question whether a valid serial number is to change.
    AnswerYes = true;
    LookAtCommand("Windows_ChangeSerial", TCommandId::actChangeSerial);
    AnswerYes = false;
    Select(TModuleType::KMQ16);
    LookAtCommand("Windows_FactoryDefaults", TCommandId::actFactoryDefaults);
    Select(TModuleType::KMQ16);
    LookAtCommand("Windows_QuickRead", TCommandId::actQuickRead);
    SelectModuleFor(TCommandId::actRequestTime);
    LookAtCommand("Windows_ModuleTime", TCommandId::actRequestTime);
    LookAtCommand("Windows_HeatingManagement", TCommandId::actHeatingMgmt);
    LookAtCommand("Windows_SetClock", TCommandId::actSetClock);
    LookAtCommand("Windows_Synchronize", TCommandId::actSynchronize);
    ASSERT_TRUE(QTest::qWaitFor([] { return Firmware->IsFirmwareAvailable(); }));
    LookAtCommands({{"Windows_FirmwareUpdates", TCommandId::actFirmwareUpdates},
                    {"Windows_ReplaceModule", TCommandId::actReplaceModule},
                    {"Windows_CopyModule", TCommandId::actCopyModule},
                    {"Windows_ReplacementWizard", TCommandId::actReplaceModuleWizard},
                    {"Windows_DimmerReplacementWizard", TCommandId::actDimmerReplacementWizard},
                    {"Windows_MultipleActions", TCommandId::actMacroWizard},
                    {"Windows_Scan", TCommandId::actScan}});

    // The packet log with the traffic of the scan, docked, then its own windows.
    auto* workspace = Form->findChild<QTabWidget*>(QStringLiteral("tabctrlWorkspace"));
    ASSERT_NE(workspace, nullptr);
    workspace->setCurrentWidget(Form->findChild<QWidget*>(QStringLiteral("tabLogging")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Logging->Model().rowCount() > 0 && !Logging->Model().HasPending(); }));
    ExpectWindowLooksRight(*Logging, "Windows_PacketLog", sinceStart);
    LookAtClick("Windows_PacketLogFilterHelp", *Logging->findChild<QPushButton*>(QStringLiteral("btnFilterHelp")));
    Logging->findChild<QAction*>(QStringLiteral("actNew"))->trigger();
    ExpectWindowLooksRight(static_cast<QWidget&>(Logging->PacketCreator()), "Windows_PacketCreator", sinceStart);
    LookAtClick("Windows_ChecksumCalculator",
                *Logging->PacketCreator().findChild<QPushButton*>(QStringLiteral("btnChecksum")));
    Logging->PacketCreator().close();
    Q_EMIT workspace->tabCloseRequested(workspace->indexOf(Form->findChild<QWidget*>(QStringLiteral("tabLogging"))));
    ASSERT_TRUE(Logging->IsDetached());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Logging.get()));
    ExpectWindowLooksRight(*Logging, "Windows_PacketLogDetached", sinceStart);
    Logging->close();

    // The bus off and full at once, as the bus reports it: every text of the bus
    // error window shows.
    BusError->SetMinimumShowTime(0);
    Server.Bus().Send(
        {Frame(TPriority::yqHigh, 0x00, {Cmd::BusOff}), Frame(TPriority::yqHigh, 0x00, {Cmd::BufferFull})});
    ASSERT_TRUE(QTest::qWaitFor([&] { return BusError->OfflinePanelVisible() && BusError->BufferPanelVisible(); }));
    ExpectWindowLooksRight(*BusError, "Windows_BusError", sinceStart);
    Server.Bus().Send(
        {Frame(TPriority::yqHigh, 0x00, {Cmd::BusActive}), Frame(TPriority::yqHigh, 0x00, {Cmd::BufferReady})});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !BusError->isVisible(); }));

    ExpectWindowLooksRight(*Form, "Windows_MainWindow", sinceStart);
    LookAtCommand("Windows_NewProject", TCommandId::actNewProject);
}

// Operate, the first window an installer tries a channel in, on either laptop
// screen: opened from a channel, with that channel ticked and then with every
// channel ticked, it stands whole on the main window's screen, title bar and all.
TEST_F(WindowsInALanguage, OperateWithChannelsTickedOnEitherLaptopScreen)
{
    ConnectAndScan();
    for (QScreen* screen : QGuiApplication::screens()) {
        PutMainWindowOn(*screen);
        const QString size = QStringLiteral("%1x%2").arg(screen->size().width()).arg(screen->size().height());
        for (const auto& [kind, type] : {std::pair{"Relays", TModuleType::KMQ16},
                                         {"Dimmers", TModuleType::KMQ36_20},
                                         {"Blinds", TModuleType::KMQ29}}) {
            SelectOperableChannel(type);
            const QString name = QStringLiteral("Windows_Operate%1_%2").arg(QLatin1String(kind), size);
            LookAt(
                name, [&] { return Trigger(*Form, TCommandId::actOperateChannel); },
                [&](QWidget& window) {
                    ExpectStandsWholeOn(window, *screen);
                    const TUnknownTextsSince since;
                    window.findChild<QPushButton*>(QStringLiteral("btnSelectAll"))->click();
                    ExpectWindowLooksRight(window, name + QStringLiteral("_All"), since);
                    ExpectStandsWholeOn(window, *screen);
                });
        }
    }
}

// An installer chooses an action by its name: the action dialog shows every name
// of its list whole, a long one on as many lines as it needs, for a subject of
// each channel type of each module type of the installation, on either laptop
// screen.
TEST_F(WindowsInALanguage, TheActionListShowsEveryActionsNameWhole)
{
    for (QScreen* screen : QGuiApplication::screens()) {
        PutMainWindowOn(*screen);
        const QString size = QStringLiteral("%1x%2").arg(screen->size().width()).arg(screen->size().height());
        std::set<std::pair<TModuleType, TChannelType>> looked;
        for (const TModule* module : Form->Project().Modules())
            for (const TChannel* channel : module->Channels()) {
                const std::pair kind{module->TypeId(), channel->GetChannelType()};
                if (looked.count(kind) > 0 || !channel->IsType(TActionType::atSubject) ||
                    !Form->TreeModel().IndexOfChannel(channel).isValid())
                    continue;
                const QString name = QStringLiteral("Windows_ActionList_%1_CH%2_%3")
                                         .arg(QString(ModuleTypeInfo(module->TypeId()).DisplayName))
                                         .arg(channel->ChannelIdx())
                                         .arg(size);
                if (LookAtActionList(*channel, name))
                    looked.insert(kind);
            }
        EXPECT_EQ(looked.count({TModuleType::KMQ36_20, TChannelType::chDimmer}), 1u);
    }
}

} // namespace
} // namespace QuorixTest
