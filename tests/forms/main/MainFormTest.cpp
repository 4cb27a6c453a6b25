/*
 * Builds real main windows through the shared fixture, works them through their commands, keys and
 * mouse clicks, and checks the project, the tree, the labels and the action states that result.
 * Message boxes, file dialogs and opened addresses are answered by replaceable handlers, and what
 * they were asked collects in Messages, Requests and Urls, which a test clears before the step it
 * wants to judge. Commands are mostly triggered after UpdateActionStates, because a disabled
 * QAction ignores its trigger. Network tests talk to peers on the local machine and wait with a
 * time limit for the event loop to bring the result. Settings that the window reads while it is
 * built have to be written before MakeForm.
 */
#include "forms/main/MainFormFixture.h"
#include "forms/main/ProgramMain.h"
#include "forms/main/TrafficMeterChart.h"

#include "forms/main/UnverifiedSnapshotDialog.h"
#include "forms/main/UpdateStatusWidgets.h"
#include "forms/models/ModuleTreeModel.h"
#include "forms/models/ModuleTreeProxy.h"
#include "forms/project/LayerSelectorForm.h"

#include "support/HttpsVersionPeer.h"
#include "support/LogCapture.h"
#include "support/LoopBus.h"
#include "support/MarkedTranslation.h"
#include "support/PacketHelpers.h"
#include "support/Pictures.h"
#include "support/Screenshots.h"
#include "support/UiThread.h"
#include "support/SimulatedTcpBus.h"
#include "support/TestCertificate.h"
#include "support/UiThread.h"

#include "app/QxApp/ActionGuide.h"
#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxConfig/DebugSettings.h"
#include "app/QxConfig/History.h"
#include "app/QxMod/ModResource.h"
#include "app/VerInfo.h"

#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/IO/BusWrapper.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Installation/ProjectLinks.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Memory.h"
#include "Quorix/UpdateCheck.h"
#include "Quorix/Utils/Address.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QStandardPaths>
#include <QStyle>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QCheckBox>
#include <QCommandLinkButton>
#include <QPushButton>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineSeries>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <functional>

using namespace Quorix;
using namespace QuorixTest;

namespace {
// Adds nothing to the fixture. It gives these tests a suite name of their own, as TEST_F takes the
// suite's name from the class.
class MainFormTest : public TMainFormFixture
{
};
} // namespace

// One project file on the command line opens. An extension in capitals opens nothing, and neither
// do two files, even when both name the same valid project.
TEST_F(MainFormTest, StartsWithTheProjectOfTheCommandLineOnly)
{
    const QString file = WriteProject("Home.qzp");
    auto form = MakeForm({"QuorixLink", file});
    ASSERT_TRUE(form->Project().Active()) << Messages.join("|").toStdString();
    EXPECT_EQ(ModuleRows(*form), 2);
    EXPECT_TRUE(form->windowTitle().endsWith(file));
    form->UpdateActionStates();
    EXPECT_TRUE(form->Action(TCommandId::actSaveProject)->isEnabled());
    EXPECT_TRUE(form->Action(TCommandId::actQuickConnect)->isEnabled());
    EXPECT_FALSE(form->Action(TCommandId::actScan)->isEnabled()) << "offline; its window comes later anyway";

    // A byte-for-byte copy, so the case of the extension is the one thing that can make the
    // outcome differ.
    QFile::copy(file, Path("Upper.QZP"));
    auto upper = MakeForm({"QuorixLink", Path("Upper.QZP")});
    EXPECT_FALSE(upper->Project().Active());
    auto two = MakeForm({"QuorixLink", file, file});
    EXPECT_FALSE(two->Project().Active());
    EXPECT_EQ(ModuleRows(*two), 0);
    two->UpdateActionStates();
    EXPECT_FALSE(two->Action(TCommandId::actSaveProject)->isEnabled());
}

// A scan detects module after module: the window follows them together once the refresh period
// has passed, with the new rows there at once.
TEST_F(MainFormTest, DetectedModulesReachTheCaptionWithTheNextRefresh)
{
    auto form = MakeForm({"QuorixLink", WriteProject("Home.qzp")});
    ASSERT_FALSE(form->windowTitle().endsWith(u'*'));
    TProject& project = form->Project();
    // Three modules join the two of the project file, which gives the five rows below. Each one is
    // reported as detected in the way a scan does it, without a bus.
    for (uint8_t address : {0x30, 0x31, 0x32})
        project.Links().CallModuleDetected(AddModule(project, TModuleType::KMQ16, 0x1409, address), true);
    // The rows are checked without running the event loop and the caption with a wait: the tree
    // has to follow at once, while the change mark may come with a later refresh.
    EXPECT_EQ(ModuleRows(*form), 5);
    EXPECT_TRUE(WaitUntil([&] { return form->windowTitle().endsWith(u'*'); }, 5000));
}

// The module's own actions switched its programs: its status answer changes its image as a read
// would, and the caption tells that the project has changes to save.
TEST_F(MainFormTest, AStatusThatSwitchedTheModulesProgramsReachesTheCaption)
{
    // The project holds this one relay module instead of the fixture's usual two, so the address
    // below has to match the one it is created with.
    constexpr uint8_t RelaysAddress = 0x11;
    auto form = MakeForm({"QuorixLink", WriteProject("Home.qzp", {{TModuleType::KMQ16_20, 0x2501, RelaysAddress}})});
    TProject& project = form->Project();
    TModule* relays = project.Modules().GetByAddress(RelaysAddress);
    ASSERT_NE(relays, nullptr);
    const auto frame = [&](std::vector<uint8_t> data) { return Frame(TPriority::yqLow, RelaysAddress, std::move(data)); };
    // Found by a scan earlier.
    relays->TranslatePacket(frame({0xFF, uint8_t(relays->TypeId()), uint8_t(relays->Serial() >> 8),
                                   uint8_t(relays->Serial()), 0, 0x25, 0x01, 0}));
    // The bus wrapper takes ownership of the bus, so a plain reference is kept before the move to
    // feed packets in later. It is valid for as long as the wrapper holds the bus.
    auto loop = std::make_unique<TLoopBus>();
    TLoopBus& bus = *loop;
    project.BusWrapper().Open(std::move(loop));
    // The window has followed the connection.
    ASSERT_TRUE(WaitUntil([&] { return form->Action(TCommandId::actDisconnect)->isEnabled(); }, 5000));
    // The module answer and the connection must not have marked the project as changed. Otherwise
    // the mark awaited at the end would say nothing about the status packet.
    ASSERT_FALSE(form->windowTitle().endsWith(u'*'));
    // The relay status carries the program bits in data 7 (alarm 1 bit 2, sunrise bit 6), the
    // image in its program-status byte (alarm 1 bit 0, sunrise bit 4).
    const uint8_t held = relays->Memory().Data(relays->ProgramStatusAddresses().front());
    // Builds a data byte in which each program bit is the opposite of the one held. The mask 0x35
    // picks image bits 0, 2, 4 and 5, and shifting left by 2 moves them to bits 2, 4, 6 and 7, the
    // mask 0xD4. The complement is taken before the shift, and the shift before the last mask.
    // With 0x00 held the byte is 0xD4, with 0x01 it is 0xD0 and with 0x35 it is 0x00, so the
    // packet always differs from the image.
    const QByteArray status = WireBytes(frame({0xFB, 0, 0, 0, 0, 0, 0, uint8_t(~(held & 0x35) << 2 & 0xD4)}));
    bus.Receive(std::vector<uint8_t>(status.begin(), status.end()));
    EXPECT_TRUE(WaitUntil([&] { return form->windowTitle().endsWith(u'*'); }, 5000)) << form->windowTitle().toStdString();
}

// A damaged settings value must not stop the program at every start: each key the window reads
// while it is built gives its default, with one log line naming it.
TEST_F(MainFormTest, DamagedSettingsValuesStartWithTheirDefaults)
{
    // Each row pairs a settings key with a test of the state that its default gives. Rows whose
    // test just returns true have no state to look at here. They still check that the form is
    // built and that the key is logged.
    const struct
    {
        const char* Key;
        std::function<bool(const TMainForm&)> HasDefault;
    } keys[] = {
        {"DecimalAddresses", [](const TMainForm& f) { return !UseDecimalAddresses && f.Action(TCommandId::actHexadecimalAddresses)->isChecked(); }},
        {"DontWarnAddress255", [](const TMainForm& f) { return !f.Project().Allow255Packets(); }},
        {"DecodeFirmwarePacketsInLog", [](const TMainForm& f) { return !f.Project().DecodeFirmwareBytes(); }},
        {"HideDisabledChannels", [](const TMainForm& f) { return f.findChild<QCheckBox*>("chkHideDisabled")->isChecked(); }},
        {"NavigationTreeWidth", [](const TMainForm&) { return true; }}, // the splitter fits it to the window
        {"AllowDebugDialog",
         [](const TMainForm& f) {
             // The tab is looked up by its page, not by a fixed position, so the test still holds
             // when the ribbon's pages are reordered.
             const auto* ribbon = f.findChild<QTabWidget*>("pageControlRibbon");
             return !ribbon->isTabVisible(ribbon->indexOf(f.findChild<QWidget*>("tabDebug")));
         }},
        {"ShowHintMarkers", [](const TMainForm& f) { return f.Action(TCommandId::actShowHintMarkers)->isChecked(); }},
        {"AutoBackup", [](const TMainForm&) { return true; }},
    };
    {
        // The inner block ends this object's life before the form is built, because the QSettings
        // destructor writes pending values to the file.
        QSettings ini(Path("settings.ini"), QSettings::IniFormat);
        for (const auto& k : keys)
            ini.setValue(QLatin1String(k.Key), QStringLiteral("damaged"));
    }
    // Has to exist before the form, since the log lines are written while the form is built.
    TLogCapture log;
    std::unique_ptr<TMainForm> form;
    // The pointer is declared outside the macro so that the form outlives the statement and can be
    // examined below.
    ASSERT_NO_THROW(form = MakeForm());
    for (const auto& k : keys) {
        EXPECT_TRUE(k.HasDefault(*form)) << k.Key;
        // The log puts the key in single quotes, as in 'AutoBackup', which keeps a key from
        // matching inside a longer word. Exactly one line is expected, so a key that is read more
        // than once may still be reported once only.
        EXPECT_EQ(TLogCapture::LinesWith(QStringLiteral("'%1'").arg(QLatin1String(k.Key))).size(), 1) << k.Key;
    }
}

TEST_F(MainFormTest, SavedClosedAndOpenedAgainShowsTheSameTree)
{
    auto form = MakeForm({"QuorixLink", WriteProject("Home.qzp")});
    const QStringList before = ModuleCaptions(*form);
    ASSERT_EQ(before.size(), 2);

    // One answer serves two dialogs: the save-as here and the open further down, which therefore
    // loads the copy that was just written.
    FileAnswer = Path("Copy.qzp");
    form->UpdateActionStates();
    form->Action(TCommandId::actSaveProjectAs)->trigger();
    EXPECT_TRUE(QFile::exists(FileAnswer));
    EXPECT_EQ(form->Project().FileName(), FileAnswer);
    EXPECT_EQ(Settings.History(0), FileAnswer);

    form->Action(TCommandId::actCloseProject)->trigger();
    EXPECT_FALSE(form->Project().Active());
    EXPECT_EQ(ModuleRows(*form), 0);
    // The project's modules are gone after the close, so a selection that still held them would be
    // a list of dangling pointers.
    EXPECT_TRUE(form->Selection().Modules.empty());

    form->UpdateActionStates();
    form->Action(TCommandId::actOpenProject)->trigger();
    EXPECT_EQ(Requests.last(), "Open an existing project");
    EXPECT_TRUE(form->Project().Active());
    // Compares captions in row order, so a module that came back renamed or in another place would
    // fail as well as a lost one.
    EXPECT_EQ(ModuleCaptions(*form), before);
}

TEST_F(MainFormTest, AFailedOpenReportsAndAFailedSaveAsKeepsTheRecentList)
{
    auto form = MakeForm();
    WriteFile("Broken.qzp", "not a project");
    EXPECT_FALSE(form->OpenProject(Path("Broken.qzp")));
    EXPECT_TRUE(Messages.last().startsWith("Failed to open project\r\n\r\n")) << Messages.join('|').toStdString();

    ASSERT_TRUE(form->OpenProject(WriteProject("Home.qzp")));
    // The project opened last stands first in the recent list. This value therefore serves below
    // both as the entry that must stay and as the file name that the project must keep.
    const QString recent = Settings.History(0);
    // A folder in the way of the file: the save fails.
    FileAnswer = Path("Taken.qzp");
    // Creates a directory under the very name that the save wants to write, so the file cannot be
    // created, whatever rights the user has.
    ASSERT_TRUE(QDir().mkpath(FileAnswer));
    // Drops the box of the failed open above, so that the count below covers the save alone.
    Messages.clear();
    EXPECT_FALSE(form->SaveProjectAs());
    EXPECT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages.value(0).startsWith("Failed to save current project."));
    // with the reason
    EXPECT_TRUE(Messages.value(0).contains(QStringLiteral("\r\n\r\nCannot create file \"%1\". ").arg(FileAnswer)))
        << Messages.value(0).toStdString();
    EXPECT_EQ(Settings.History(0), recent) << "no entry for a file that was not written";
    EXPECT_EQ(form->Project().FileName(), recent);
}

// A project with a change whose folder has gone (a pulled USB stick): "Yes" to the save question
// opens save-as. Cancelled there, or failing, the save keeps the project open with its change and
// the program running, whichever command asked.
TEST_F(MainFormTest, ACancelledOrFailedSaveAtTheQuestionKeepsTheProjectOpen)
{
    const QString project = Path("Stick/Home.qzp");
    const QString other = WriteProject("Other.qzp");
    const QString taken = Path("Taken.qzp");
    // A folder in the way of the file: the save fails.
    ASSERT_TRUE(QDir().mkpath(taken));
    // The five ways to leave a project. Each is run once with the save-as cancelled and once with
    // it failing, which makes ten rounds.
    const struct
    {
        const char* Name;
        std::function<void(TMainForm&)> Ask;
    } paths[] = {
        {"close project", [](TMainForm& f) { Trigger(f, TCommandId::actCloseProject); }},
        {"open another", [](TMainForm& f) { Trigger(f, TCommandId::actOpenProject); }},
        {"new project", [](TMainForm& f) { Trigger(f, TCommandId::actNewProject); }},
        {"exit", [](TMainForm& f) { Trigger(f, TCommandId::actExit); }},
        {"title bar", [](TMainForm& f) { f.close(); }},
    };
    for (const auto& path : paths) {
        // A null answer stands for a cancelled file dialog. The other answer is the name taken by
        // a folder, so the save is tried and fails.
        for (const QString& saveAs : {QString(), taken}) {
            const std::string name = path.Name + std::string(saveAs.isEmpty() ? ", save-as cancelled" : ", save failed");
            // The round before has deleted this folder, so every round writes the project afresh
            // and does not depend on the earlier ones.
            ASSERT_TRUE(QDir().mkpath(Path("Stick")));
            WriteProject("Stick/Home.qzp");
            auto form = MakeForm({"QuorixLink", project});
            form->show();
            ASSERT_TRUE(form->Project().Active()) << name;
            // Removed after loading, so the project is open and complete in memory while its own
            // path can no longer be written.
            ASSERT_TRUE(QDir(Path("Stick")).removeRecursively());
            form->Project().SetName("Changed");
            // Any dialog other than the save-as gets a valid project. If "open another" went on
            // after the failed save, that project would really open, and the checks of file name
            // and project name below would notice.
            SetFileDialogAnswerer([&](const TFileDialogRequest& request) {
                Requests << request.Title;
                return request.Title == "Save project as" ? saveAs : other;
            });
            QStringList dialogs;
            // Rejects any other dialog, so that one cannot block the test, and notes its name.
            // None may appear, because a command has to stop once the save has not happened.
            SetDialogAnswerer([&](QDialog& dialog) {
                dialogs << dialog.objectName();
                dialog.reject();
            });
            AnswerQuestionsYes();
            Requests.clear();
            Messages.clear();
            path.Ask(*form);
            // The handler refers to the local list of dialogs, so it is taken out before that list
            // goes out of scope.
            SetDialogAnswerer({});
            EXPECT_TRUE(Messages.value(0).startsWith("Do you want to save changes")) << name;
            EXPECT_TRUE(Requests.contains("Save project as")) << name;
            // A cancelled save-as leaves the question as the one message. A failed save has to add
            // a report, so there must be more than one.
            EXPECT_EQ(Messages.size() > 1, !saveAs.isEmpty()) << name << Messages.join('|').toStdString();
            EXPECT_TRUE(form->Project().Active()) << name;
            EXPECT_EQ(form->Project().FileName(), project) << name;
            // The changed name shows that the project was kept in memory and not read again from a
            // file.
            EXPECT_EQ(form->Project().Name(), "Changed") << name;
            EXPECT_TRUE(form->isVisible()) << name;
            EXPECT_TRUE(dialogs.isEmpty()) << name << " " << dialogs.join('|').toStdString();
        }
    }
}

TEST_F(MainFormTest, ADeletedModuleLeavesTreeAndSelection)
{
    auto form = MakeForm({"QuorixLink", WriteProject("Home.qzp")});
    TModule* module = form->Project().Modules().GetByAddress(0x10);
    ASSERT_NE(module, nullptr);
    form->SelectModuleNode(module);
    ASSERT_EQ(form->Selection().Module(), module);
    // Removes the module through the project and not through a command of the form, so the form
    // has to hear of it from the project.
    form->Project().Modules().RemoveAndFree(module);
    // Checked before any events run: the selection has to drop the pointer during the removal, as
    // the module is freed by then.
    EXPECT_TRUE(form->Selection().Modules.empty());
    EXPECT_EQ(ModuleRows(*form), 1);
    form->UpdateActionStates();
    EXPECT_FALSE(form->Action(TCommandId::actRemoveModule)->isEnabled());
}

TEST_F(MainFormTest, TreeOperationsOfTheModuleCommands)
{
    auto form = MakeForm({"QuorixLink", WriteProject("Home.qzp")});
    TModule* relays = form->Project().Modules().GetByAddress(0x10);
    TModule* other = form->Project().Modules().GetByAddress(0x1A);
    // The view works on the proxy's indexes while the lookup by module belongs to the source
    // model, so each index has to be mapped before the tree can use it.
    const QModelIndex relaysNode = form->TreeProxy().mapFromSource(form->TreeModel().IndexOfModule(relays));
    const QModelIndex otherNode = form->TreeProxy().mapFromSource(form->TreeModel().IndexOfModule(other));

    // Collapsed around a transfer, the expanded nodes open again afterwards; the others stay closed.
    form->Tree().expand(relaysNode);
    form->Tree().collapse(otherNode);
    // Collapsing remembers which nodes were open, and restoring opens those again. With one node
    // open and one closed beforehand, a restore that simply opened everything would fail.
    form->CollapseModuleNodes();
    EXPECT_FALSE(form->Tree().isExpanded(relaysNode));
    form->RestoreModuleNodes();
    EXPECT_TRUE(form->Tree().isExpanded(relaysNode));
    EXPECT_FALSE(form->Tree().isExpanded(otherNode));

    // Renaming in place changes the caption and serialises the module.
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->SelectModuleNode(relays);
    form->UpdateActionStates();
    EXPECT_FALSE(form->windowTitle().endsWith('*'));
    ASSERT_TRUE(form->EditFocusedName());
    // Qt creates the in-place editor as a child of the viewport, not of the tree itself.
    auto* editor = form->Tree().viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("Cellar");
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor hands its text over from a queued call.
    EXPECT_TRUE(QTest::qWaitFor([&] { return relays->Caption() == "Cellar"; }, 5000)) << relays->Caption().toStdString();
    // The caption's change mark follows the rename, though the window remembers it between changes.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->windowTitle().endsWith('*'); }, 5000)) << form->windowTitle().toStdString();
    // Changes the caption without storing it and then reads the module back from its stored data.
    // "Cellar" can return only if the rename had written it there.
    relays->SetCaption("not serialised");
    relays->Deserialize();
    EXPECT_EQ(relays->Caption(), "Cellar");
    // A channel that may not be renamed is not edited.
    const QModelIndex firstChannel = form->TreeModel().index(0, 0, form->TreeModel().IndexOfModule(relays));
    // The model hands out constant channels. The cast lets the test change the channel's options
    // below.
    auto* channel = const_cast<TChannel*>(form->TreeModel().NodeData(firstChannel).Channel);
    ASSERT_NE(channel, nullptr);
    // An empty set of options takes away the permission to rename, so starting the editor must
    // fail for this channel.
    channel->SetOptions({});
    form->Tree().setCurrentIndex(form->TreeProxy().mapFromSource(form->TreeModel().IndexOfChannel(channel)));
    EXPECT_FALSE(form->EditFocusedName());

    // Removed from the view: out of the tree, the selection and the installation.
    form->SelectModuleNode(relays);
    form->RemoveModuleFromView(relays);
    EXPECT_EQ(ModuleRows(*form), 1);
    EXPECT_TRUE(form->Selection().Modules.empty());
    EXPECT_EQ(form->Project().Modules().Count(), 1);
}

TEST_F(MainFormTest, ImportsOldNamesByTheAddressNotation)
{
    auto form = MakeForm({"QuorixLink", WriteProject("Home.qzp")});
    WriteFile("old.ini", "[modules]\r\n10=By ten\r\n1a=Hall\r\n");
    FileAnswer = Path("old.ini");
    const bool decimal = UseDecimalAddresses;
    // The notation decides how the keys of the file are read: in hexadecimal "10" is 0x10 and "1a"
    // is 0x1A, the two modules of the project. The flag is global to the program, so its former
    // value is put back at the end.
    UseDecimalAddresses = false;
    form->UpdateActionStates();
    form->Action(TCommandId::actImportNames)->trigger();
    EXPECT_EQ(form->Project().Modules().GetByAddress(0x1A)->Caption(), "Hall");
    EXPECT_EQ(form->Project().Modules().GetByAddress(0x10)->Caption(), "By ten");
    EXPECT_TRUE(Messages.contains("QuorixLink was able to import 2 module name(s)."));

    // The key is valid but stands under another section, so it is not taken as a module name. The
    // section name itself may be written in small letters or with a capital, as the other two
    // files show.
    WriteFile("none.ini", "[Other]\r\n10=x\r\n");
    FileAnswer = Path("none.ini");
    form->Action(TCommandId::actImportNames)->trigger();
    EXPECT_TRUE(Messages.contains("The selected file did not contain any valid module names."));

    // A name the module cannot hold as the file has it is taken as the module will hold it, and
    // the one message says so.
    WriteFile("utf8.ini", "\xEF\xBB\xBF" + QString::fromUtf16(u"[Modules]\r\n10=Küche ☃\r\n1a=Hall\r\n").toUtf8());
    // The file begins with a UTF-8 byte order mark, which must neither hide the section header nor
    // end up in a name. The umlaut fits the module's character set while the snowman does not, so
    // it is stored as "?".
    FileAnswer = Path("utf8.ini");
    Messages.clear();
    form->Action(TCommandId::actImportNames)->trigger();
    TModule& kitchen = *form->Project().Modules().GetByAddress(0x10);
    EXPECT_EQ(kitchen.Caption(), QString::fromUtf16(u"Küche ?"));
    // The count and the warning about the changed name have to come in one box, not in two after
    // each other.
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages.first(), QString::fromUtf16(u"QuorixLink was able to import 2 module name(s).\n\n"
                                                   u"A module stores a name of limited length, and \"?\" for each "
                                                   u"character it cannot store. These names from the file are "
                                                   u"stored otherwise:\n\"Küche ☃\" is stored as \"Küche ?\"."));
    UseDecimalAddresses = decimal;
}

TEST_F(MainFormTest, QuickConnectReachesTheSimulatedBusAndAPeerDropKeepsTheProject)
{
    // The simulated bus listens on a port of its own, which is written into the project file, so
    // quick connect needs no further settings.
    TSimulatedTcpBus bus;
    ASSERT_TRUE(bus.IsListening());
    const QString file = WriteProject("Home.qzp", bus.Port());
    auto form = MakeForm({"QuorixLink", file});
    form->UpdateActionStates();
    ASSERT_TRUE(form->Action(TCommandId::actQuickConnect)->isEnabled());
    form->Action(TCommandId::actQuickConnect)->trigger();
    auto* target = form->findChild<QLabel*>("lblStatusTarget");
    // Waits for both conditions, because the label may follow the project's online state with a
    // delay.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Project().Online() && target->text() == "127.0.0.1"; }, 10000))
        << target->text().toStdString();
    form->UpdateActionStates();
    EXPECT_TRUE(form->Action(TCommandId::actDisconnect)->isEnabled());
    EXPECT_FALSE(form->Action(TCommandId::actQuickConnect)->isEnabled());
    EXPECT_EQ(ModuleRows(*form), 2);
    // The traffic meter's chart gets a point a second while online.
    auto* chart = form->findChild<TTrafficMeterChart*>("chartTrafficMeter");
    ASSERT_NE(chart, nullptr);
    // The limit is far longer than the second that one point takes, so a slow machine does not
    // fail the test.
    EXPECT_TRUE(QTest::qWaitFor([&] { return chart->Series().count() >= 1; }, 10000));

    Messages.clear();
    bus.DropClient();
    // The message may arrive after the state has changed, so the wait ends when both are there.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->Project().Online() && !Messages.isEmpty(); }, 10000));
    EXPECT_EQ(Messages, QStringList{"The server closed the connection."});
    EXPECT_TRUE(form->Project().Active());
    EXPECT_EQ(ModuleRows(*form), 2);
    EXPECT_EQ(form->findChild<QLabel*>("lblStatusTarget")->text(), "Working offline");
    form->UpdateActionStates();
    ASSERT_TRUE(form->Action(TCommandId::actQuickConnect)->isEnabled());

    // A disconnect the user asks for reports nothing.
    form->Action(TCommandId::actQuickConnect)->trigger();
    // Also waits for the server's side. The client can be online before the simulated bus has
    // accepted it, and the disconnect is meant to end a complete session.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Project().Online() && bus.ClientConnected(); }, 10000));
    Messages.clear();
    form->UpdateActionStates();
    form->Action(TCommandId::actDisconnect)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->Project().Online(); }, 10000));
    // Gives a message that was queued during the disconnect the chance to appear, so that the
    // empty list proves something.
    QCoreApplication::processEvents();
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(',').toStdString();
}

// A power event without a session is silent. With one it closes the connection, says so once and
// leaves the project open.
TEST_F(MainFormTest, APowerEventEndsAnOpenSessionAndReportsIt)
{
    TSimulatedTcpBus bus;
    auto form = MakeForm({"QuorixLink", WriteProject("Home.qzp", bus.Port())});
    form->DisconnectOnPowerEvent();
    EXPECT_TRUE(Messages.isEmpty()) << "offline: nothing";

    form->UpdateActionStates();
    form->Action(TCommandId::actQuickConnect)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Project().Online(); }, 10000));
    form->DisconnectOnPowerEvent();
    // Read without a wait: the connection has to be closed when the call returns, not at some
    // later turn of the event loop.
    EXPECT_FALSE(form->Project().Online());
    QCoreApplication::processEvents();
    // Compares the whole list, so a second message about the lost connection, delivered by the
    // event loop, would fail here.
    EXPECT_EQ(Messages, QStringList{"An unexpected error occured, we've disconnected you from the bus"});
    EXPECT_TRUE(form->Project().Active());
}

TEST_F(MainFormTest, AFailedVersionCheckShowsItsColourAndRefresh)
{
    // Refused before any connection: the check asks over https only.
    Settings.SetVersionCheckEndpoint(0, "http://127.0.0.1:1/version");
    auto form = MakeForm();
    auto* status = form->findChild<QLabel*>("lblUpdateStatus");
    ASSERT_TRUE(QTest::qWaitFor([&] { return status->text() == "Failed to fetch update status"; }, 10000));
    EXPECT_EQ(form->findChild<TStatusShape*>("shpUpdateStatus")->Color(), QColor(0x80, 0x00, 0x00));
    // The form is not shown yet, so isVisible() would be false for all its children. isHidden()
    // tells whether the widget itself has been hidden.
    EXPECT_TRUE(form->findChild<QWidget*>("spnUpdate")->isHidden());
    EXPECT_FALSE(form->findChild<QWidget*>("btnUpdateRefresh")->isHidden());
    EXPECT_TRUE(form->findChild<QWidget*>("btnUpdateDownload")->isHidden());
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    EXPECT_TRUE(SaveScreenshot(*form, "MainFormUpdateFailed"));
}

// "Download" opens the page the settings name beside the version check's addresses; without an https
// address it says where the page is set.
TEST_F(MainFormTest, DownloadOpensTheDownloadPageOfTheSettings)
{
    const TTestCertificate certificate = TTestCertificate::Make();
    // The published version lies far above what the program is likely to carry, so the check
    // offers an update. Peer, trust and address are all set up before MakeForm, as the check
    // starts with the form.
    THttpsVersionPeer published(certificate, "200 OK", "999.0.0.0");
    const TTrustedCertificate trusted(certificate.Certificate);
    Settings.SetVersionCheckEndpoint(0, published.Url());
    auto form = MakeForm();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    auto* download = form->findChild<QPushButton*>("btnUpdateDownload");
    auto* status = form->findChild<QLabel*>("lblUpdateStatus");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !download->isHidden(); }, 20000)) << status->text().toStdString();
    EXPECT_EQ(status->text(), "Update available (999.0.0.0)");
    EXPECT_TRUE(SaveScreenshot(*form, "MainFormUpdateAvailable"));

    // The message names the settings file in use, so the expected text is built from the store and
    // not written out.
    const QString where = "No https address of the download page is set. Set it as \"DownloadPage\" in "
                          + Settings.StoreFileName() + ".";
    // An empty address and one over plain http lead to the message and open nothing. An https
    // address opens, and the blanks around it are trimmed.
    const struct
    {
        const char* Page;
        QStringList Messages;
        QList<QUrl> Opened;
    } cases[] = {
        {"", {where}, {}},
        {"http://127.0.0.1/downloads/", {where}, {}},
        {" https://127.0.0.1/downloads/ ", {}, {QUrl("https://127.0.0.1/downloads/")}},
    };
    for (const auto& c : cases) {
        Settings.SetDownloadPage(c.Page);
        // Both lists are emptied in each round, as otherwise the result of an earlier case would
        // add to this one.
        Messages.clear();
        Urls.Urls.clear();
        QTest::mouseClick(download, Qt::LeftButton);
        EXPECT_EQ(Messages, c.Messages) << c.Page;
        EXPECT_EQ(Urls.Urls, c.Opened) << c.Page;
    }
}

// Closing never waits for the network: a check that waits on a server that never answers is
// abandoned, its connection dropped, and no further address is asked.
TEST_F(MainFormTest, ClosingAbandonsAVersionCheckThatWaitsForTheNetwork)
{
    // Accepts connections but sends nothing, so the TLS handshake of the check can never complete.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    // Every address leads to the same silent server, so a check that moved on to its next address
    // would show up there as another pending connection.
    for (int i = 0; i < VersionCheckEndpointCount; ++i)
        Settings.SetVersionCheckEndpoint(i, QStringLiteral("https://127.0.0.1:%1/version.txt").arg(silent.serverPort()));
    auto form = MakeForm();
    // The connection proves that the check is under way before the form is closed. Without it the
    // test could pass with a check that had not yet begun.
    ASSERT_TRUE(silent.waitForNewConnection(10000));
    QTcpSocket* asked = silent.nextPendingConnection();
    ASSERT_TRUE(form->close());
    form.reset();
    // Watches the server's end of the connection: it becomes unconnected once the client has let
    // go of its own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked->state() == QAbstractSocket::UnconnectedState; }, 10000));
    QCoreApplication::processEvents();
    EXPECT_FALSE(silent.hasPendingConnections()) << "a further address was asked";
}

// The selected nodes of the tree stand on one level, as a user clicks them: a node of the other
// level joins neither with Ctrl nor within a Shift range.
TEST_F(MainFormTest, TheTreeSelectsModulesOrChannelsNeverBoth)
{
    auto form = MakeForm({"QuorixLink", WriteProject("Home.qzp")});
    // A fixed size keeps the layout the same on every machine, as the clicks below go to positions
    // in the viewport.
    form->resize(1366, 768);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QTreeView& tree = form->Tree();
    tree.expandAll();
    const TModuleTreeProxy& proxy = form->TreeProxy();
    TModule* first = form->Project().Modules().GetByAddress(0x10);
    TModule* second = form->Project().Modules().GetByAddress(0x1A);
    const QModelIndex firstNode = proxy.mapFromSource(form->TreeModel().IndexOfModule(first));
    const QModelIndex secondNode = proxy.mapFromSource(form->TreeModel().IndexOfModule(second));
    // Counted through the proxy, which may filter rows, so the number is that of the rows a Shift
    // range really passes over.
    const int firstChannels = proxy.rowCount(firstNode);
    ASSERT_GT(firstChannels, 1);
    ASSERT_GT(proxy.rowCount(secondNode), 0);
    const QModelIndex firstChannel = proxy.index(0, 0, firstNode);
    const QModelIndex secondChannel = proxy.index(0, 0, secondNode);
    // Scrolls first, because visualRect gives an empty rectangle for an item that is not laid out
    // and a click outside the viewport would miss the row.
    const auto click = [&tree](const QModelIndex& index, Qt::KeyboardModifiers modifiers) {
        tree.scrollTo(index);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, modifiers, tree.visualRect(index).center());
    };
    struct Case
    {
        const char* Name;
        QModelIndex From;
        QModelIndex To;
        Qt::KeyboardModifier Modifier;
        std::vector<TModule*> Modules;
        int Channels;
    };
    // The last column is the number of selected channels. The final case runs from the first
    // module's first channel to the second module's first channel. It passes all channels of the
    // first module, then the second module's own row, which is left out, and one more channel:
    // with 5 channels in the first module the result is 6.
    const Case cases[] = {
        {"Ctrl adds a module", firstNode, secondNode, Qt::ControlModifier, {first, second}, 0},
        {"Ctrl leaves out a channel", firstNode, secondChannel, Qt::ControlModifier, {first}, 0},
        {"Ctrl leaves out a module", firstChannel, secondNode, Qt::ControlModifier, {}, 1},
        {"Shift over channels takes the modules only", firstNode, secondNode, Qt::ShiftModifier, {first, second}, 0},
        {"Shift over a module takes the channels only", firstChannel, secondChannel, Qt::ShiftModifier, {},
         firstChannels + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A click without a modifier replaces the selection and sets the start of a Shift range,
        // so no case depends on the one before.
        click(c.From, Qt::NoModifier);
        click(c.To, c.Modifier);
        EXPECT_EQ(form->Selection().Modules, c.Modules);
        EXPECT_EQ(int(form->Selection().Channels.size()), c.Channels);
    }
}

// With no address set, the status label stays empty as soon as the form is built, instead of
// showing a failure.
TEST_F(MainFormTest, WithoutAVersionCheckAddressNothingIsAskedOrReported)
{
    auto form = MakeForm();
    EXPECT_EQ(form->findChild<QLabel*>("lblUpdateStatus")->text(), QString());
}

TEST_F(MainFormTest, AdvancedModeWithTheFastSwitchAsksNothing)
{
    auto form = MakeForm();
    QAction* command = form->Action(TCommandId::actAdvancedMode);
    EXPECT_TRUE(SamePicture(command->icon(), AdvancedModePicture(false)));
    Settings.Debug().SetFastAdvancedMode(true);
    command->trigger();
    EXPECT_TRUE(Settings.AdvancedMode());
    // The notice is the whole list, so no question came before it. Switching back is judged by the
    // setting, the column and the picture.
    EXPECT_EQ(Messages, QStringList{"QuorixLink is now in Advanced mode."});
    EXPECT_FALSE(form->Tree().isColumnHidden(4));
    EXPECT_TRUE(form->windowTitle().contains("Advanced mode"));
    // The command now leads back to normal mode, under its own picture.
    EXPECT_EQ(command->text(), "&Normal mode");
    EXPECT_TRUE(PictureVisible(AdvancedModePicture(true), QSize(32, 32)));
    // Guards the comparisons around it: if the two pictures were equal, they would pass whichever
    // one the command showed.
    EXPECT_FALSE(SamePicture(AdvancedModePicture(true), AdvancedModePicture(false)));
    EXPECT_TRUE(SamePicture(command->icon(), AdvancedModePicture(true)));
    command->trigger();
    EXPECT_FALSE(Settings.AdvancedMode());
    EXPECT_TRUE(form->Tree().isColumnHidden(4));
    EXPECT_TRUE(SamePicture(command->icon(), AdvancedModePicture(false)));
}

// Every command shows its picture wherever it is offered: large above its text on the ribbon,
// small beside its text on the toolbars, before its text in the menus (the ribbon's overflow menu
// offers the commands themselves); the pictures that follow a state change with it.
TEST_F(MainFormTest, CommandsShowTheirPicturesWithTheirTexts)
{
    // Declared before the form, which gets a pointer to it, so that it is destroyed after the
    // form.
    TModResource resources;
    auto form = MakeForm({"QuorixLink", WriteProject("Home.qzp")}, &resources);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->UpdateActionStates();
    // Checks one button in full. The trace adds the button's text to a failure, as the loops below
    // call this for many buttons.
    const auto expectButton = [](const QToolButton& button, Qt::ToolButtonStyle style, QSize size) {
        SCOPED_TRACE(button.text().toStdString());
        EXPECT_FALSE(button.text().isEmpty());
        EXPECT_EQ(button.toolButtonStyle(), style);
        EXPECT_EQ(button.iconSize(), size);
        EXPECT_TRUE(PictureVisible(button.icon(), size));
    };
    int ribbonButtons = 0;
    for (const char* page : {"tabHome", "tabTools", "tabDebug"})
        for (const QToolButton* button : form->findChild<QWidget*>(page)->findChildren<QToolButton*>())
            if (button->defaultAction()) {
                expectButton(*button, Qt::ToolButtonTextUnderIcon, QSize(32, 32));
                ++ribbonButtons;
            }
    // The exact count keeps the loop from passing because it found too few buttons. It has to be
    // adjusted when a command is added to these pages or taken away.
    EXPECT_EQ(ribbonButtons, 22);
    for (const char* name : {"btnTroubleshooting", "btnGoToSarnik"})
        expectButton(*form->findChild<QToolButton*>(name), Qt::ToolButtonTextBesideIcon, QSize(16, 16));
    for (const char* name : {"tbProject", "tbActions"}) {
        auto* toolbar = form->findChild<QToolBar*>(name);
        for (QAction* action : toolbar->actions())
            if (auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(action)); button && !action->isSeparator())
                expectButton(*button, Qt::ToolButtonTextBesideIcon, QSize(16, 16));
    }
    const auto hasPicture = [](const QAction* item) { return PictureVisible(item->icon(), QSize(16, 16)); };
    // Collects the texts of all entries without a picture, so that one failure lists every one of
    // them. Separators and submenus need none.
    QStringList bare;
    for (const QAction* item : form->findChild<QMenu*>("mnuFile")->actions())
        if (!item->isSeparator() && !item->menu() && !hasPicture(item))
            bare << item->text();
    EXPECT_EQ(bare, QStringList());
    EXPECT_TRUE(SamePicture(form->findChild<QAction*>("mniSaveAs")->icon(),
                            CommandPicture(TCommandId::actSaveProjectAs)));
    EXPECT_TRUE(SamePicture(form->findChild<QCommandLinkButton*>("btnWelcomeNew")->icon(),
                            CommandPicture(TCommandId::actNewProject)));

    // The address notation's drop-down shows the notation in use; "Synchronize" shows whether
    // changes wait to be written.
    QAction* notation = form->findChild<QMenu*>("mnuAddressNotation")->menuAction();
    const bool decimal = UseDecimalAddresses;
    // The picture has to follow each choice directly. Going through both notations shows this
    // whichever one was in use at the start.
    for (TCommandId id : {TCommandId::actDecimalAddresses, TCommandId::actHexadecimalAddresses}) {
        form->Action(id)->trigger();
        EXPECT_TRUE(SamePicture(notation->icon(), CommandPicture(id))) << int(id);
    }
    UseDecimalAddresses = decimal;
    QAction* synchronize = form->Action(TCommandId::actSynchronize);
    // A precondition for the first picture: the loaded project still has changes to write to the
    // modules. Once it is closed there are none, and the picture has to change with the next
    // refresh of the states.
    ASSERT_TRUE(form->Project().HasSyncChanges());
    EXPECT_TRUE(SamePicture(synchronize->icon(), SynchronizePicture(7)));
    form->Project().Close();
    form->UpdateActionStates();
    EXPECT_TRUE(SamePicture(synchronize->icon(), SynchronizePicture(8)));
}

// The guide is looked up in the "Manuals" folder beside the program, never in the current folder;
// a missing guide's message names the file and that folder, so that the user can put it there.
TEST_F(MainFormTest, TroubleshootingIsLookedUpBesideTheProgramOnly)
{
    const QString name = "quorix-troubleshooting-guide-nl.pdf";
    const QString previous = QDir::currentPath();
    QDir().mkpath(Path("Manuals"));
    WriteFile("Manuals/" + name, "%PDF");
    // The current folder now has a "Manuals" folder with the guide in it, so a lookup relative to
    // that folder would open it and the test would notice.
    QDir::setCurrent(Folder.path());
    auto form = MakeForm();
    form->Action(TCommandId::actTroubleshooting)->trigger();
    // The current folder belongs to the whole process, so it is put back as soon as the command
    // has run.
    QDir::setCurrent(previous);
    EXPECT_TRUE(Urls.Urls.isEmpty());
    const QDir manuals(QCoreApplication::applicationDirPath() + "/Manuals");
    EXPECT_EQ(Messages, QStringList{"The file " + name + " was not found in the folder "
                                    + QDir::toNativeSeparators(manuals.path()) + "."});

    // Put where the message says, the guide opens.
    const bool made = !manuals.exists();
    ASSERT_TRUE(manuals.mkpath("."));
    // Runs on every way out of the test, including a failed assertion, so no guide stays behind to
    // disturb another test that expects it to be absent.
    const auto cleanUp = qScopeGuard([&] {
        QFile::remove(manuals.filePath(name));
        if (made)
            QDir(manuals).removeRecursively();
    });
    QFile guide(manuals.filePath(name));
    ASSERT_TRUE(guide.open(QIODevice::WriteOnly));
    // An empty file is enough, since the command looks for the file and leaves its content to the
    // program that opens it.
    guide.close();
    Messages.clear();
    form->Action(TCommandId::actTroubleshooting)->trigger();
    EXPECT_TRUE(Messages.isEmpty());
    EXPECT_EQ(Urls.Urls, QList<QUrl>{QUrl::fromLocalFile(manuals.filePath(name))});

    // With no program to open it, it says so.
    SetUrlOpener([](const QUrl&) { return false; });
    const auto desktop = qScopeGuard([] { SetUrlOpener(nullptr); });
    form->Action(TCommandId::actTroubleshooting)->trigger();
    EXPECT_EQ(Messages, QStringList{"The troubleshooting guide " + QDir::toNativeSeparators(manuals.filePath(name))
                                    + " could not be opened."});
}

// File names and the debug command's name are the same in every language.
TEST_F(MainFormTest, FileNamesAndTheDebugCommandAreNotTranslated)
{
    // Stands before the form because the form's texts are made while it is built.
    const TMarkedTranslation translation;
    auto form = MakeForm({"QuorixLink", WriteProject("Home.qzp")});
    EXPECT_EQ(form->Action(TCommandId::actDebugWindow)->text(), "actDebugWindow");
    Messages.clear();
    form->Action(TCommandId::actTroubleshooting)->trigger();
    ASSERT_EQ(Messages.size(), 1);
    // The leading blank belongs to the check: the name has to follow it directly, with nothing put
    // in front by the translation.
    EXPECT_TRUE(Messages[0].contains(" quorix-troubleshooting-guide-nl.pdf")) << Messages[0].toStdString();
    Settings.Debug().SetFastAdvancedMode(true);
    form->Action(TCommandId::actAdvancedMode)->trigger();
    form->SelectModuleNode(form->Project().Modules().Item(0));
    QString proposed;
    // Notes the path the dialog would start with and answers with a null string, which cancels, so
    // no file is written.
    SetFileDialogAnswerer([&proposed](const TFileDialogRequest& request) {
        proposed = request.Folder;
        return QString();
    });
    ASSERT_TRUE(Trigger(*form, TCommandId::actExportMemory));
    // The proposed name is made of the module's address in hexadecimal, its type and the
    // extension: 0x10 and KMQ16 give "10_KMQ16.mod".
    EXPECT_EQ(QFileInfo(proposed).fileName(), "10_KMQ16.mod");
}

TEST_F(MainFormTest, RendersOffscreenForReview)
{
    TModResource resources;
    auto form = MakeForm({"QuorixLink", WriteProject("Home.qzp")}, &resources);
    form->show();
    form->Tree().expandAll();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    EXPECT_TRUE(SaveScreenshot(*form, "MainForm"));
    form->Project().Close();
    // Lets the window follow the closing of the project before the picture of the welcome page is
    // taken.
    QCoreApplication::processEvents();
    EXPECT_TRUE(SaveScreenshot(*form, "MainFormWelcome"));
    EXPECT_TRUE(Urls.Urls.isEmpty());
}

// Every key of the window does one thing: Qt refuses a shortcut or mnemonic that another one of
// the window shares as ambiguous, so neither would work.
TEST_F(MainFormTest, NoTwoShortcutsOrMnemonicsAreEqual)
{
    auto form = MakeForm({"QuorixLink", WriteProject("Home.qzp")});
    QMap<QString, QString> keys;
    // The portable text is the same on every platform and in every language, so equal keys compare
    // as equal strings. A clash names both owners, the present one and the one that was entered
    // first.
    const auto add = [&](const QKeySequence& key, const QString& owner) {
        if (key.isEmpty())
            return;
        const QString text = key.toString(QKeySequence::PortableText);
        EXPECT_FALSE(keys.contains(text)) << text.toStdString() << ": " << owner.toStdString() << " and "
                                          << keys.value(text).toStdString();
        keys.insert(text, owner);
    };
    for (QAction* action : form->actions())
        for (const QKeySequence& key : action->shortcuts())
            add(key, action->objectName());
    // The letters of the texts that show together (a page of the ribbon beside a page of the
    // navigation and of the workspace) differ from each other and from the commands' keys.
    EXPECT_EQ(ShownMnemonicClashes(*form).join(u'\n').toStdString(), "");
    // The commands keep the keys of their table.
    EXPECT_EQ(keys.value("Alt+F"), "actToggleFilter");
    EXPECT_EQ(keys.value("Alt+H"), "actHexadecimalAddresses");
}

// The commands of the window's tool bars are in the Tab chain: some ("Add Module...", "Layers...")
// are on no menu and have no key of their own.
TEST_F(MainFormTest, TheToolBarsCommandsAreReachedByTab)
{
    auto form = MakeForm({"QuorixLink", WriteProject("Home.qzp")});
    form->show();
    // Qt moves the focus by Tab in the active window, so the window has to be active before the
    // first key press.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->UpdateActionStates();
    form->findChild<QTreeView*>("VT")->setFocus();
    QSet<QWidget*> reached;
    // Follows the chain until it returns to a widget already seen, which means that it has closed.
    // The limit of 300 presses ends the test should the focus never come round.
    for (int presses = 0; presses < 300 && !reached.contains(QApplication::focusWidget()); ++presses) {
        reached.insert(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    int buttons = 0;
    for (const char* name : {"tbProject", "tbActions"}) {
        auto* bar = form->findChild<QToolBar*>(name);
        ASSERT_TRUE(bar && bar->isVisible()) << name;
        for (QAction* command : bar->actions()) {
            QWidget* button = bar->widgetForAction(command);
            // Hidden buttons, such as those that do not fit on the bar, and disabled ones cannot
            // take the focus, so they are not expected in the chain.
            if (!button || !button->isVisible() || !button->isEnabled())
                continue;
            ++buttons;
            EXPECT_TRUE(reached.contains(button)) << name << " " << command->text().toStdString();
        }
    }
    // Without this the loop would also pass when no button at all was visible and enabled.
    EXPECT_GT(buttons, 0);
    EXPECT_TRUE(reached.contains(form->findChild<QToolBar*>("tbProject")->widgetForAction(form->Action(TCommandId::actAddModule))));
}

// The project toolbar's drop-downs are actions with menus, so that where the toolbar is too narrow
// its overflow menu offers them too; a command that cannot act yet is not offered.
TEST_F(MainFormTest, TheToolbarDropDownsReachTheOverflowMenu)
{
    TModResource resources;
    auto form = MakeForm({"QuorixLink", WriteProject("Home.qzp")}, &resources);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    auto* toolbar = form->findChild<QToolBar*>("tbProject");
    auto* notation = form->findChild<QMenu*>("mnuAddressNotation");
    auto* macro = form->findChild<QMenu*>("mnuMacro");
    ASSERT_TRUE(toolbar && notation && macro);
    // This is the object name that Qt itself gives to a toolbar's overflow button. There is no
    // public function to get it.
    auto* extension = toolbar->findChild<QToolButton*>("qt_toolbar_ext_button");
    ASSERT_NE(extension, nullptr);
    EXPECT_TRUE(extension->isVisible()) << "the toolbar overflows at its default width";
    for (QMenu* menu : {notation, macro}) {
        ASSERT_TRUE(toolbar->actions().contains(menu->menuAction())) << menu->objectName().toStdString();
        const bool shown = toolbar->widgetForAction(menu->menuAction())->isVisible();
        // An overflowed action has a hidden button on the bar and an entry in the overflow menu.
        // Either place will do, since the width of the texts depends on the fonts of the machine.
        const bool overflowed = extension->menu() && extension->menu()->actions().contains(menu->menuAction());
        EXPECT_TRUE(shown || overflowed) << menu->objectName().toStdString();
    }

    // Switched to decimal and back through the drop-down's menu.
    const bool decimal = UseDecimalAddresses;
    // Each choice must be an entry of the menu itself and enabled. An assertion that fails in here
    // leaves just the lambda, and the checks after the call still run.
    const auto choose = [&](TCommandId id) {
        ASSERT_TRUE(notation->actions().contains(form->Action(id)));
        ASSERT_TRUE(form->Action(id)->isEnabled());
        form->Action(id)->trigger();
    };
    choose(TCommandId::actDecimalAddresses);
    EXPECT_TRUE(UseDecimalAddresses);
    choose(TCommandId::actHexadecimalAddresses);
    EXPECT_FALSE(UseDecimalAddresses);
    UseDecimalAddresses = decimal;
    // "&Layers..." is offered once there is a layer manager to show.
    form->UpdateActionStates();
    EXPECT_TRUE(form->findChild<QAction*>("mniAddressHelp")->isEnabled());
    EXPECT_FALSE(form->Action(TCommandId::actEditLayers)->isEnabled());
    // The "Layers" command depends on the form knowing a layer manager: it is disabled above and
    // becomes enabled once the manager is set and the states are refreshed.
    TLayerSelectorForm manager(form.get(), form->Project());
    form->SetLayerManager(&manager);
    form->UpdateActionStates();
    EXPECT_TRUE(form->Action(TCommandId::actEditLayers)->isEnabled());
    EXPECT_TRUE(SaveScreenshot(*form, "MainFormToolbar"));
}

TEST_F(MainFormTest, ARefusedConnectionWithAStoredKeySaysItCouldNotConnect)
{
    quint16 port = 0;
    {
        // Lets the system pick a free port and gives it back at the end of the block, so that
        // nothing listens there and the connection is refused.
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
        port = closed.serverPort();
    }
    auto form = MakeForm({"QuorixLink", WriteProject("Home.qzp", port)});
    // A stored key must not change the message: the failure comes before any key could be sent, so
    // it must not be reported as a wrong key.
    form->Project().Connection().NetworkPassword = "stored key";
    form->UpdateActionStates();
    form->Action(TCommandId::actQuickConnect)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Messages.isEmpty(); }, 10000));
    // Gives a second message the chance to arrive, as exactly one is expected.
    QCoreApplication::processEvents();
    EXPECT_EQ(Messages, QStringList{"Could not connect to the specified port"});
    EXPECT_FALSE(form->Project().Online());
}

// A file cut short, an empty file or a folder named like a project, from the recent list or from
// the command line: one box says that the project did not open, names it and gives the reason.
TEST_F(MainFormTest, AProjectThatCannotBeReadGetsOneBoxNamingItAndTheReason)
{
    const QString improper = "There was a problem reading the QZP file. It appears to be improperly formatted.";
    const struct
    {
        const char* Name;
        std::function<void()> Make;
        QString Reason;
    } cases[] = {
        {"Cut.qzp", [&] { WriteFile("Cut.qzp", "<?xml version=\"1.0\"?><Project><Modules><Module"); }, improper},
        {"Empty.qzp", [&] { WriteFile("Empty.qzp", ""); }, improper},
        {"Folder.qzp", [&] { ASSERT_TRUE(QDir().mkpath(Path("Folder.qzp"))); }, "is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Make();
        const QString path = Path(c.Name);
        const QString failed = "Failed to open project\r\n\r\n" + QDir::toNativeSeparators(path) + "\r\n";
        // Runs each file on both ways in. From the command line the file is opened while the form
        // is built, so the messages have to be cleared before MakeForm.
        for (const bool fromCommandLine : {false, true}) {
            Messages.clear();
            auto form = fromCommandLine ? MakeForm({"QuorixLink", path}) : MakeForm();
            if (!fromCommandLine) {
                EXPECT_FALSE(form->OpenProject(path));
            }
            // An assertion and not an expectation, because the checks below read the first
            // message.
            ASSERT_EQ(Messages.size(), 1) << Messages.join('|').toStdString();
            EXPECT_TRUE(Messages.first().startsWith(failed)) << Messages.first().toStdString();
            EXPECT_TRUE(Messages.first().contains(c.Reason)) << Messages.first().toStdString();
            EXPECT_FALSE(form->Project().Active());
        }
    }
}

// Files that opened as projects without a word: a memory text the writer never wrote (its next
// write sent the module wrong bytes), and another program's XML file (a save overwrote it). Each
// is refused with its reason, the project open before is closed and the file stays as it was.
TEST_F(MainFormTest, AProjectFileWithADamagedImageOrAnotherRootIsRefusedAndKept)
{
    const QString home = WriteProject("Home.qzp");
    QFile file(home);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Both damaged files are made from this valid one, so each differs from a project that opens
    // in a single respect.
    const QString valid = QString::fromUtf8(file.readAll());
    file.close();
    const QString failed = "Failed to open project\r\n\r\n" + QDir::toNativeSeparators(Path("Damaged.qzp"));
    // The first case puts a small "f" in place of the first digit of a memory text. The writer
    // uses capitals, so even a letter that could be read as a hexadecimal digit is refused, and
    // positions count from 1. The second case renames the root, so the text is no longer a
    // project.
    const struct
    {
        const char* Name;
        QString Xml;
        QStringList Boxes;
    } cases[] = {
        {"DamagedImage", QString(valid).replace(QRegularExpression("<Memory>."), "<Memory>f"),
         {failed + "\r\nA module of type KMQ16 at address 10 has a damaged memory image. The memory text holds \"f\" at "
                   "position 1, which is not one of the digits 0-9 and A-F."}},
        {"AnotherRoot", QString(valid).replace("Project>", "Palette>"),
         {failed + "\r\nThere was a problem reading the QZP file. It appears to be improperly formatted."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Makes sure that the replacement found its text. Otherwise the file would still be a
        // valid project, and the test would fail for the wrong reason.
        ASSERT_NE(c.Xml, valid);
        WriteFile("Damaged.qzp", c.Xml.toUtf8());
        // A good project is open first, so that the checks below can show that the refused open
        // has closed it.
        auto form = MakeForm({"QuorixLink", home});
        ASSERT_TRUE(form->Project().Active());
        Messages.clear();
        SetMessageBoxAnswerer([&](QMessageBox& box) {
            Messages << box.text();
            // Shown, the box wraps its text as the program shows it.
            box.show();
            SaveScreenshot(box, QStringLiteral("RefusedProject%1Box%2").arg(QString::fromLatin1(c.Name)).arg(Messages.size()));
            return QMessageBox::Ok;
        });
        EXPECT_FALSE(form->OpenProject(Path("Damaged.qzp")));
        EXPECT_EQ(Messages, c.Boxes);
        EXPECT_FALSE(form->Project().Active());
        EXPECT_EQ(ModuleRows(*form), 0);
        form->UpdateActionStates();
        EXPECT_FALSE(form->Action(TCommandId::actSaveProject)->isEnabled());
        // The form is destroyed before the file is read, so a write during its closing would be
        // found too.
        form.reset();
        QFile damaged(Path("Damaged.qzp"));
        ASSERT_TRUE(damaged.open(QIODevice::ReadOnly));
        EXPECT_EQ(damaged.readAll(), c.Xml.toUtf8());
    }
}

TEST_F(MainFormTest, ASaveIntoAReadOnlyFolderShowsTheSystemsReason)
{
    auto form = MakeForm();
    ASSERT_TRUE(form->OpenProject(WriteProject("Home.qzp")));
    // A folder that this process cannot write into; the super-user writes anywhere but in sysfs.
    const QString folder = Path("ReadOnly");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Finds out whether the permissions hold for this process. The temporary file object closes
    // the probe at the end of the statement.
    const bool writable = QFile(folder + "/probe").open(QIODevice::WriteOnly);
    FileAnswer = writable ? QStringLiteral("/sys/Home.qzp") : folder + "/Home.qzp";
    Messages.clear();
    EXPECT_FALSE(form->SaveProjectAs());
    // The owner's right to write is given back, as the temporary folder could not be emptied
    // otherwise.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_EQ(Messages.size(), 1);
    const QString message = Messages.first();
    EXPECT_TRUE(message.startsWith("Failed to save current project.")) << message.toStdString();
    const QString reason = QString("Cannot create file \"%1\". ").arg(FileAnswer);
    EXPECT_TRUE(message.contains(reason)) << message.toStdString();
    // Position plus length give the end of the fixed part of the message. A longer message means
    // that the system's explanation stands behind it, whose wording differs between systems and
    // languages and is therefore not compared.
    EXPECT_GT(message.size(), message.indexOf(reason) + reason.size()) << "the system's words follow";
    EXPECT_FALSE(QFileInfo::exists(FileAnswer));
}

TEST_F(MainFormTest, SaveAsProposesTheProjectsNameInTheDocumentsFolder)
{
    auto form = MakeForm();
    ASSERT_TRUE(form->OpenProject(WriteProject("Home.qzp")));
    form->Project().SetName("Villa Rosa");
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Starts without the documents folder, so the proposal also has to hold where that folder does
    // not exist yet.
    QDir(documents).removeRecursively();
    // The real dialog, answered by hand.
    SetFileDialogAnswerer({});
    QString proposed;
    QString folder;
    // The save-as blocks in the dialog's own event loop, so the inspection is queued beforehand
    // and runs once that loop has started. It has to close the dialog, as SaveProjectAs would not
    // return otherwise.
    QTimer::singleShot(0, [&] {
        auto* dialog = form->findChild<QFileDialog*>();
        ASSERT_NE(dialog, nullptr);
        proposed = dialog->selectedFiles().value(0);
        folder = dialog->directory().absolutePath();
        dialog->reject();
    });
    form->SaveProjectAs();
    EXPECT_EQ(QFileInfo(proposed).fileName(), "Villa Rosa.qzp");
    EXPECT_EQ(folder, QDir(documents).absolutePath());
}

TEST_F(MainFormTest, TreeColumnsAreWideEnoughForTheirHeadersAndEveryModuleType)
{
    TProject project;
    project.SetFileName(Path("All.qzp"));
    int address = 0x20;
    // Puts one module of each type that the factory can create into the project, at addresses
    // counting up from 0x20. A type without a module uses up no address, so the third module
    // created stands at 0x22 whatever was skipped. The loop ends before 0xF0 even if there are
    // more types.
    for (int type = 1; type < ModuleTypeCount && address < 0xF0; ++type) {
        std::unique_ptr<TModule> module = TModuleFactory::CreateModule(TModuleType(type));
        if (!module)
            continue;
        module->Addresses().SetMainAddress(uint8_t(address++));
        module->FactoryDefaults();
        project.Modules().Add(std::move(module));
    }
    ASSERT_TRUE(project.Save(false));
    auto form = MakeForm({"QuorixLink", project.FileName()});
    // Some columns are hidden outside advanced mode, and a hidden column has no width to measure.
    // The fast switch avoids the question on the way there.
    Settings.Debug().SetFastAdvancedMode(true);
    form->Action(TCommandId::actAdvancedMode)->trigger();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QTreeView& tree = form->Tree();
    tree.expandAll();
    for (const TTreeColumn column : {TTreeColumn::tcAddress, TTreeColumn::tcType, TTreeColumn::tcBuild,
                                     TTreeColumn::tcSerial, TTreeColumn::tcLayer}) {
        const int i = int(column);
        ASSERT_FALSE(tree.isColumnHidden(i));
        // Taken before the view resizes the column, as this is the width that the form itself has
        // chosen.
        const int width = tree.columnWidth(i);
        EXPECT_GE(width, tree.header()->sectionSizeHint(i)) << i;
        // What the view itself finds that the header and every shown cell need.
        tree.resizeColumnToContents(i);
        EXPECT_GE(width, tree.columnWidth(i)) << i;
        // Puts the form's own width back, so that the next columns and the picture show the window
        // as the user gets it.
        tree.setColumnWidth(i, width);
    }
    EXPECT_TRUE(SaveScreenshot(*form, "MainFormTreeColumns"));
}

// One channel has one number: the tree's address column gives the number the channel's caption
// and every other window give, not its id (a bit of the mask on relay and button modules).
TEST_F(MainFormTest, TreeNumbersAChannelAsItsCaptionDoes)
{
    auto form = MakeForm({"QuorixLink", WriteProject("Numbers.qzp", {{TModuleType::KMQ16, 0x1409, 0x10},
                                                                     {TModuleType::KMQ01, 0x0819, 0x20}})});
    struct Case
    {
        uint8_t Address;
        int Number;
        const char* Text;
    };
    // The numbers are chosen so that number and id differ. With one bit for each channel, channels
    // 1 and 2 would have the ids 1 and 2, which would hide a mix-up, while channel 3 would have
    // the id 4.
    for (const Case& c : {Case{0x10, 3, "CH3"}, Case{0x20, 8, "CH8"}}) {
        TChannel* channel = nullptr;
        // A hub can share its index with an ordinary channel, so it is left out of the search.
        for (TChannel* candidate : form->Project().Modules().GetByAddress(c.Address)->Channels())
            if (candidate->ChannelIdx() == c.Number && candidate->GetChannelType() != TChannelType::chHub)
                channel = candidate;
        ASSERT_NE(channel, nullptr) << c.Text;
        EXPECT_NE(channel->Id(), c.Number) << "the id differs from the number here";
        const QModelIndex node = form->TreeProxy().mapFromSource(form->TreeModel().IndexOfChannel(channel));
        // The lookup gives the node in the first column, so the text is read from the address
        // column of the same row.
        EXPECT_EQ(node.siblingAtColumn(int(TTreeColumn::tcAddress)).data().toString(), c.Text);
        EXPECT_TRUE(channel->GetFullCaption().endsWith(QStringLiteral("(%1)").arg(QLatin1String(c.Text))))
            << channel->GetFullCaption().toStdString();
    }
}

TEST(ProgramMain, WindowTitlesStayAsTheWindowsGiveThem)
{
    // The identity and the style belong to the whole test process, so both are noted here and put
    // back at the end.
    const QString name = QCoreApplication::applicationName();
    const QString style = QApplication::style()->name();
    SetApplicationIdentity();
    EXPECT_EQ(QCoreApplication::applicationName(), "QuorixLink");
    // Window systems add the display name to every title once one is set; until then it follows
    // the application's name.
    QCoreApplication::setApplicationName("Probe");
    // A display name that had been set explicitly would stay as it was. That it turns into "Probe"
    // shows that none is set.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Probe");
    QCoreApplication::setApplicationName(name);
    QApplication::setStyle(style);
}

TEST(UnverifiedSnapshotDialog, ContinueOnlyOnceUnderstood)
{
    TUnverifiedSnapshotDialog dialog;
    auto* understood = dialog.findChild<QCheckBox*>("chkUnderstood");
    auto* proceed = dialog.findChild<QPushButton*>("btnContinue");
    ASSERT_TRUE(understood && proceed);
    EXPECT_FALSE(proceed->isEnabled());
    understood->click();
    EXPECT_TRUE(proceed->isEnabled());
    dialog.show();
    // The dialog is shown without a blocking loop, so the click returns here and the result can be
    // read at once. A click on a disabled button would do nothing, and the result would not be
    // Accepted.
    proceed->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(SaveScreenshot(dialog, "UnverifiedSnapshotDialog"));
}
