// The new-project wizard through the main window's New command, against the simulated bus over
// loopback TCP.
#include "forms/connect/ConnectFixture.h"
#include "forms/project/AssigningAddressesForm.h"
#include "forms/project/NewProjectDialog.h"

#include "support/PacketHelpers.h"
#include "support/SampleImages.h"
#include "support/SimulatedTcpBus.h"

#include "app/QxProj/Project.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/IO/BusWrapper.h"
#include "Quorix/IO/CustomBus.h"
#include "Quorix/Memory.h"

#include <QAction>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// One relay for the simulated bus. AddSimulated derives the rest from these fields, so a new row
// needs an address that no other row uses.
struct TNewProjectModule
{
    TModuleType Type;
    int Build;
    uint8_t Address;
};
// The two relays have the same type and build and differ only in address. The address also goes
// into their sample images, and each is compared with its own twin.
const TNewProjectModule NewProjectRelays[] = {{TModuleType::KMQ16, 0x1409, 0x21}, {TModuleType::KMQ16, 0x1409, 0x23}};

class NewProjectDialogTest : public ConnectFixture
{
protected:
    // The module's factory image with a few bytes of its own, on the simulated bus.
    void AddSimulated(const TNewProjectModule& m)
    {
        // The serial number is derived from the address: 0x21 gives 0x2021 and 0x23 gives 0x2023,
        // so different addresses also mean different serials. The casts are needed because int
        // values do not narrow implicitly inside braces.
        Bus.Add({m.Type, m.Address, uint16_t(0x2000 + m.Address), uint16_t(m.Build), 0,
                 SampleImage(m.Type, m.Build, m.Address, false)});
    }
    // Compares a project with the simulated modules as they are now, not with the table's images.
    // It works on any TProject, so the first test uses it both for the project just made and for
    // the one loaded again from disk.
    void ExpectReadFromTheBus(const TProject& project)
    {
        // The loop below looks only for the expected addresses, so this count is what catches an
        // extra module.
        ASSERT_EQ(project.Modules().Count(), int(std::size(NewProjectRelays)));
        for (const TNewProjectModule& m : NewProjectRelays) {
            const TModule* module = project.Modules().GetByAddress(m.Address);
            // A missing module ends this helper before the pointer is used. An ASSERT leaves only
            // the function it stands in, so the calling test runs on, already marked as failed.
            ASSERT_NE(module, nullptr) << int(m.Address);
            const TSimulatedModule& twin = *Bus.Modules().Module(m.Address);
            for (int addr : SampleBytes(*module, false))
                EXPECT_EQ(module->Memory().Data(addr), twin.Byte(addr)) << int(m.Address) << " " << addr;
        }
    }
    // Runs the New command; the wizard is driven by drive once it shows.
    void RunNewProject(TMainForm& form, std::function<void(TNewProjectDialog&)> drive)
    {
        // Tells a wizard that never showed from one that was driven. Without it, a New command
        // that opened nothing would skip every check in drive and still pass.
        bool driven = false;
        WhenShown<TNewProjectDialog>([&](TNewProjectDialog& wizard) {
            // Short waits keep the tests quick. It is set before drive runs, so a test that needs
            // a longer period can set its own inside drive.
            wizard.SetQuietPeriod(150);
            drive(wizard);
            // Reached even when an ASSERT fails in drive, because that returns from drive alone.
            // The wizard is then still closed below and the trigger can return.
            driven = true;
            // The test leaves the wizard open only by mistake.
            if (wizard.isVisible())
                wizard.done(QDialog::Rejected);
        });
        // An action that is disabled ignores trigger(), so the states are refreshed and checked
        // first. The callback above must already be registered, because the wizard runs inside the
        // trigger and driven is read right after it.
        form.UpdateActionStates();
        ASSERT_TRUE(form.Action(TCommandId::actNewProject)->isEnabled());
        form.Action(TCommandId::actNewProject)->trigger();
        EXPECT_TRUE(driven);
    }
    // Names the file and connects to the simulated bus: the wizard shows the scan page.
    void ToScanPage(TNewProjectDialog& wizard, TProject& project, const QString& file)
    {
        Type(wizard, "edtFileName", file);
        Click(wizard, "btnNext");
        ASSERT_EQ(wizard.Page(), TNewProjectDialog::pageConnect);
        // Has to be prepared before the click: the connection is answered while Next is still
        // running, and the page is checked as soon as it returns.
        AnswerWizardOverNetwork(Bus.Port(), false);
        Click(wizard, "btnNext");
        // On failure this leaves only the helper, and the lambda that called it goes on with a
        // wizard on the wrong page. The collected message texts are printed because they may tell
        // why the connection failed.
        ASSERT_EQ(wizard.Page(), TNewProjectDialog::pageScan) << Messages.join("|").toStdString();
        if (TCustomBus* bus = project.BusWrapper().Bus())
            bus->SetSendDelay(0);
    }
    // Puts a frame on the bus whose only data byte is the command, as if the bus itself reported
    // its state. It returns without waiting for the wizard to react, so callers have to wait for
    // the effect.
    void SendBusStatus(uint8_t command) { Bus.Send({Frame(TPriority::yqHigh, 0x00, {command})}); }

    TSimulatedTcpBus Bus;
    TAssigningAddressesForm AssigningForm;
};

} // namespace

// Walks through all pages with the default choices, then loads the saved file into a second
// project. The callbacks are nested: each one is registered before the click that opens its
// window, as that click returns only after the window has gone.
TEST_F(NewProjectDialogTest, CreatesConnectsScansReadsEveryModuleAndTheSavedProjectOpensAgain)
{
    for (const TNewProjectModule& m : NewProjectRelays)
        AddSimulated(m);
    // The open project is closed first.
    auto form = MakeForm({"QuorixLink", WriteProject("Home.qzp")});
    const QString file = Path("Site/Villa.qzp");
    // The callback that sets this may never run, and its checks would then be skipped silently.
    // The flag is therefore tested after the wizard has ended.
    bool waitWindowShown = false;
    RunNewProject(*form, [&](TNewProjectDialog& wizard) {
        EXPECT_TRUE(Settings.SuppressBusError());
        EXPECT_TRUE(Text(wizard, "edtFileName").endsWith("MyProject.qzp"));
        SaveScreenshot(wizard, "NewProjectGeneral");
        // Looks at the state between the first two pages: when the connection dialog opens, Next
        // on the first page must already have created the file and remembered its folder.
        WhenShown<TConnectionDialog>([&](TConnectionDialog&) {
            EXPECT_TRUE(QFileInfo::exists(file));
            EXPECT_EQ(Settings.ProjectPath(), Path("Site"));
            SaveScreenshot(wizard, "NewProjectConnect");
        }, 5000);
        ToScanPage(wizard, form->Project(), file);
        ASSERT_TRUE(form->Project().Online());
        SaveScreenshot(wizard, "NewProjectScan");
        // The address wait runs inside the click on Next below. When that click returns, the
        // wizard is already on the read page and the wait window is hidden again.
        WhenShown<TAssigningAddressesForm>([&](TAssigningAddressesForm& wait) {
            waitWindowShown = true;
            SaveScreenshot(wait, "AssigningAddresses");
        });
        Click(wizard, "btnNext");
        ASSERT_EQ(wizard.Page(), TNewProjectDialog::pageRead);
        EXPECT_FALSE(AssigningForm.isVisible());
        SaveScreenshot(wizard, "NewProjectRead");
        Click(wizard, "btnNext");
        ASSERT_EQ(wizard.Page(), TNewProjectDialog::pageFinish);
        SaveScreenshot(wizard, "NewProjectFinish");
        Click(wizard, "btnFinish");
    });
    EXPECT_TRUE(waitWindowShown);
    // Bus errors are suppressed only while the wizard runs. This checks that the setting, seen as
    // true at the start of the wizard, is put back.
    EXPECT_FALSE(Settings.SuppressBusError());
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join("|").toStdString();
    ASSERT_TRUE(form->Project().Active());
    EXPECT_EQ(form->Project().FileName(), file);
    EXPECT_EQ(Settings.History(0), file);
    ExpectReadFromTheBus(form->Project());
    EXPECT_EQ(ModuleRows(*form), int(std::size(NewProjectRelays)));
    // The clock of the installation is set.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Bus.RequestCount(Cmd::RealtimeClockStatus) >= 1; }, 10000));

    // The project is saved and its bus closed before a second project opens the same file. That
    // one is never connected here, so the bytes it is compared by come from the file.
    ASSERT_TRUE(form->SaveChanges());
    form->Project().BusWrapper().Close();
    TProject reopened;
    reopened.SetFileName(file);
    ASSERT_TRUE(reopened.Open());
    ExpectReadFromTheBus(reopened);
    EXPECT_EQ(reopened.Name(), "Villa.qzp") << "the name the wizard gave";
}

TEST_F(NewProjectDialogTest, WorkOfflineGoesStraightToReadyAndBackReturnsToTheConnectPage)
{
    // Fixes the last project folder, so the name proposed by the wizard is known:
    // Jobs/MyProject.qzp.
    Settings.SetProjectPath(Path("Jobs"));
    auto form = MakeForm();
    RunNewProject(*form, [&](TNewProjectDialog& wizard) {
        // The name starts in the last project folder; the browse button picks another.
        EXPECT_EQ(Text(wizard, "edtFileName"), Path("Jobs/MyProject.qzp"));
        // The file dialog opens inside the click on browse, so its answer must be set before it.
        FileAnswer = Path("Offline.qzp");
        Click(wizard, "btnBrowse");
        EXPECT_EQ(Text(wizard, "edtFileName"), Path("Offline.qzp"));
        Click(wizard, "btnNext");
        Check(wizard, "rbWorkOffline", true);
        Click(wizard, "btnNext");
        ASSERT_EQ(wizard.Page(), TNewProjectDialog::pageFinish);
        EXPECT_FALSE(Shown(wizard, "btnCancel"));
        EXPECT_FALSE(Shown(wizard, "btnNext"));
        Click(wizard, "btnBack");
        EXPECT_EQ(wizard.Page(), TNewProjectDialog::pageConnect);
        // The offline choice is still checked from before, so this leads to the last page again
        // without connecting.
        Click(wizard, "btnNext");
        // On any other page the close box asks first (the answer here is not Yes).
        Click(wizard, "btnBack");
        wizard.close();
        EXPECT_TRUE(wizard.isVisible());
        Click(wizard, "btnNext");
        // The close box on the last page keeps the project, as Finish does, without a question.
        wizard.close();
    });
    // Two closes but one question: the first, on the connect page, asks and is refused, and the
    // second, on the last page, does not ask.
    EXPECT_EQ(Messages, QStringList{"Are you sure you want to close this wizard?"});
    EXPECT_TRUE(form->Project().Active());
    EXPECT_EQ(form->Project().FileName(), Path("Offline.qzp"));
    // The file the wizard created has the project's name before any later save.
    TProject created;
    // A separate project reads the file while the main window still has it open. Nothing was saved
    // since the wizard ended, so the name must have been written by the wizard.
    created.SetFileName(Path("Offline.qzp"));
    ASSERT_TRUE(created.Open());
    EXPECT_EQ(created.Name(), "Offline.qzp");
}

TEST_F(NewProjectDialogTest, TheNameIsCheckedAndAnExistingFileIsOverwrittenOnlyWhenConfirmed)
{
    const QString existing = WriteProject("Existing.qzp");
    // Kept to show two things: refusing the overwrite leaves the file byte for byte as it was, and
    // accepting it does not.
    const QByteArray before = FileBytes("Existing.qzp");
    auto form = MakeForm();
    // The answerer below captures this by reference, so an assignment between two clicks changes
    // the next answer without a new answerer.
    QMessageBox::StandardButton answer = QMessageBox::No;
    SetMessageBoxAnswerer([&](QMessageBox& box) {
        Messages << box.text();
        return answer;
    });
    RunNewProject(*form, [&](TNewProjectDialog& wizard) {
        Type(wizard, "edtFileName", "");
        Click(wizard, "btnNext");
        EXPECT_EQ(wizard.Page(), TNewProjectDialog::pageGeneral);
        // A folder that can not be made: under a file.
        Type(wizard, "edtFileName", existing + "/Sub/New.qzp");
        Click(wizard, "btnNext");
        EXPECT_EQ(wizard.Page(), TNewProjectDialog::pageGeneral);
        // The third attempt names a file that exists. With No as the answer the wizard stays on
        // its page and must not have touched the file.
        Type(wizard, "edtFileName", existing);
        Click(wizard, "btnNext");
        EXPECT_EQ(wizard.Page(), TNewProjectDialog::pageGeneral);
        EXPECT_EQ(FileBytes("Existing.qzp"), before);
        answer = QMessageBox::Yes;
        // The name is unchanged from the refused attempt, so the same question is asked again, and
        // only the answer differs.
        Click(wizard, "btnNext");
        EXPECT_EQ(wizard.Page(), TNewProjectDialog::pageConnect);
        // Cancel asks first; No keeps the wizard, Yes closes it and the project.
        answer = QMessageBox::No;
        Click(wizard, "btnCancel");
        EXPECT_TRUE(wizard.isVisible());
        answer = QMessageBox::Yes;
        Click(wizard, "btnCancel");
        EXPECT_FALSE(wizard.isVisible());
    });
    // One text for each step, in order: empty name, folder under a file, overwrite refused,
    // overwrite accepted, Cancel refused, Cancel accepted. That makes six, so a question too many
    // or too few also fails.
    EXPECT_EQ(Messages, (QStringList{"Please enter a valid filename for your project", "Failed to create the project file",
                                     "File already exists, overwrite?",
                                     "File already exists, overwrite?", "Are you sure you want to close this wizard?",
                                     "Are you sure you want to close this wizard?"}));
    // Cancelling closes the project but does not bring back the file that was overwritten.
    EXPECT_NE(FileBytes("Existing.qzp"), before);
    EXPECT_FALSE(form->Project().Active());
}

TEST_F(NewProjectDialogTest, TwoModulesOnOneAddressAreNotReadAndTheUserIsWarned)
{
    // Both modules answer on address 0x21 and differ only in serial number, 0x3001 and 0x3002,
    // which is what makes them two modules and not one.
    for (uint16_t serial : {0x3001, 0x3002})
        Bus.Add({TModuleType::KMQ16, 0x21, serial, 0x1409, 0, std::vector<uint8_t>(0x100, 0x5A)});
    auto form = MakeForm();
    RunNewProject(*form, [&](TNewProjectDialog& wizard) {
        ToScanPage(wizard, form->Project(), Path("Twins.qzp"));
        // With automatic assignment on, the wizard could give one of the twins another address,
        // and the conflict this test needs would be gone.
        Check(wizard, "chkAutoAssign", false);
        Click(wizard, "btnNext");
        ASSERT_EQ(wizard.Page(), TNewProjectDialog::pageRead);
        ASSERT_EQ(form->Project().Modules().Count(), 2);
        // Forgets the requests made by connecting and scanning, so the count at the end covers
        // only what follows from the read page on.
        Bus.ClearRequests();
        Click(wizard, "btnNext");
        EXPECT_EQ(wizard.Page(), TNewProjectDialog::pageFinish);
        // Back from Ready goes to the read page when the project has modules.
        Click(wizard, "btnBack");
        EXPECT_EQ(wizard.Page(), TNewProjectDialog::pageRead);
        // The second pass asks for blank modules, so nothing has to be read and no second warning
        // is due. The single message checked below depends on this.
        Check(wizard, "rbBlankModules", true);
        Click(wizard, "btnNext");
        Click(wizard, "btnFinish");
    });
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith("Your project contains modules that can not be read.\n\nAddress conflicts"));
    // Memory can be requested by either command, so both counts are added. A sum of zero means
    // that neither was sent.
    EXPECT_EQ(Bus.RequestCount(Cmd::MemoryDump) + Bus.RequestCount(Cmd::ReadMemoryBlock), 0);
}

TEST_F(NewProjectDialogTest, BusTroubleReplacesTheWizardUntilTheBusRecovers)
{
    auto form = MakeForm();
    RunNewProject(*form, [&](TNewProjectDialog& wizard) {
        ToScanPage(wizard, form->Project(), Path("Trouble.qzp"));
        SendBusStatus(Cmd::BusOff);
        // The status frame travels over TCP and is handled in the event loop, so the panel appears
        // some time after the send. The wait keeps the loop running and ends early once the panel
        // shows.
        ASSERT_TRUE(QTest::qWaitFor([&] { return wizard.BusErrorPanelVisible(); }, 10000));
        SaveScreenshot(wizard, "NewProjectBusError");
        SendBusStatus(Cmd::BusActive);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !wizard.BusErrorPanelVisible(); }, 10000));
        // Exit ends the wizard as Cancel does: the project is closed again.
        SendBusStatus(Cmd::BusOff);
        ASSERT_TRUE(QTest::qWaitFor([&] { return wizard.BusErrorPanelVisible(); }, 10000));
        // In place before the click, so that a question asked by Exit is confirmed. Any other
        // answer could leave the wizard open.
        SetMessageBoxAnswerer([](QMessageBox&) { return QMessageBox::Yes; });
        Click(wizard, "btnExit");
        EXPECT_FALSE(wizard.isVisible());
    });
    EXPECT_FALSE(form->Project().Active());
}

TEST_F(NewProjectDialogTest, TheAddressWaitLastsUntilModuleTypeAnswersStop)
{
    AddSimulated(NewProjectRelays[0]);
    auto form = MakeForm();
    // The same frame is sent each time, so what has to keep the wait alive is an answer arriving,
    // not a new module being found.
    const TPacket answer = Bus.Modules().Module(NewProjectRelays[0].Address)->ModuleTypeFrame();
    // Answers keep coming for longer than two quiet periods: without the restarts the wait
    // would end while they still arrive.
    constexpr int QuietMs = 1500;
    // 35 answers at 100 ms apart last 3500 ms, against 3000 ms for two quiet periods of 1500 ms.
    // Anyone changing one of the three numbers has to keep that relation.
    constexpr int AnswerTicks = 35;
    constexpr int AnswerEveryMs = 100;
    bool shownAtLastAnswer = false;
    int answersSent = 0;
    RunNewProject(*form, [&](TNewProjectDialog& wizard) {
        ToScanPage(wizard, form->Project(), Path("Answers.qzp"));
        // Replaces the 150 ms set by RunNewProject, and must come before Next starts the wait.
        // With answers every 100 ms, a late tick now has 1400 ms to spare instead of 50.
        wizard.SetQuietPeriod(QuietMs);
        WhenShown<TAssigningAddressesForm>([&](TAssigningAddressesForm& wait) {
            // The wait window is both parent of the timer and context of the connection, so no
            // tick can reach the captured window after it is destroyed.
            auto* ticker = new QTimer(&wait);
            QObject::connect(ticker, &QTimer::timeout, &wait, [&, ticker] {
                Bus.Send({answer});
                if (++answersSent == AnswerTicks) {
                    // Read within the last tick, because the window is hidden again by the time
                    // the click on Next returns.
                    shownAtLastAnswer = wait.isVisible();
                    ticker->stop();
                    ticker->deleteLater();
                }
            });
            ticker->start(AnswerEveryMs);
        });
        Click(wizard, "btnNext");
        EXPECT_EQ(wizard.Page(), TNewProjectDialog::pageRead);
        // Blank modules skip the reading of memory, which has no part in this test.
        Check(wizard, "rbBlankModules", true);
        Click(wizard, "btnNext");
        Click(wizard, "btnFinish");
    });
    // Both checks are needed: the count shows that the last tick was reached, and the flag that
    // the window was still open at that moment.
    EXPECT_EQ(answersSent, AnswerTicks);
    EXPECT_TRUE(shownAtLastAnswer);
}
