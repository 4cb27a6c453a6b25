// The 8-channel RF receiver's window and its learn wizard through their widgets, against a
// simulated receiver on a loop bus that reports its learn state as the module does.
#include "forms/common/WaitDialogs.h"
#include "forms/config/dialogs/RFLearnModeDialog.h"
#include "forms/config/windows/RfReceiverQ45Window.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxExceptions/ExceptionHandler.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Core/Models/Receivers.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Memory.h"
#include "support/Catalogues.h"
#include "support/ModalWindows.h"
#include "support/Screenshots.h"
#include "support/SimulatedInputs.h"
#include "support/SimulatedInstallation.h"
#include "support/UiThread.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// The simulated receiver is added at this address and Detect scans just this one, so both must use
// the same constant. The offline test gives it to its model as well.
constexpr uint8_t Q45Address = 0x31;
// Used for the model that supplies the memory image and for the simulated module itself, so the
// image and the reported build agree.
constexpr int Q45Build = 0x1525;
// Second data byte of an RFLearningMode command. In the sequences the tests expect, 9 leaves the
// learn mode, 10 erases, and the small values enter it: the index chosen in cbChannelSelection
// plus one.
constexpr uint8_t EraseCommand = 10;

// A receiver that never hears the erase command: it stays normal, as a lost command leaves it.
class TReceiverMissingTheErase : public TSimulatedInputModule
{
public:
    using TSimulatedInputModule::TSimulatedInputModule;

protected:
    // Only the erase is swallowed: it adds no answer and never reaches the base class, so the
    // learn state stays as it was. The request is still recorded by the bus, which lets
    // LearnCommands() prove that it arrived. Entering and leaving work as usual, so the same twin
    // can serve a learn run afterwards.
    void AnswerCommand(const TPacket& request, std::vector<TPacket>& answers) override
    {
        // The size is tested before Data(1) is read, so a command with fewer than two data bytes
        // goes to the base class without its missing byte being touched.
        if (request.Command() != Cmd::RFLearningMode || request.DataSize() < 2 || request.Data(1) != EraseCommand)
            TSimulatedInputModule::AnswerCommand(request, answers);
    }
};

// Each test gets its own bus, settings and twin. A test calls Detected() first, opens the window
// or wizard on the returned model, and checks two sides: what the widgets show, and what the twin
// was sent according to LearnCommands().
class RfReceiverQ45WindowTest : public ::testing::Test
{
protected:
    // GoogleTest calls this once per test suite, not per test. The derived fixture is a suite of
    // its own, so a run of the whole file comes through here twice.
    static void SetUpTestSuite()
    {
        CreateCatalogues();
        RegisterModelClasses();
    }
    // The default argument keeps the fixture default-constructible, which TEST_F needs, while a
    // derived fixture can still choose another transport.
    explicit RfReceiverQ45WindowTest(TSimulatedTransport transport = TSimulatedTransport::stLoop) : Bus{transport} {}
    // The answerers are lambdas that capture locals of the test body by reference. They are
    // dropped here rather than at the end of each test, so a failed ASSERT that returns early
    // cannot leave one behind for the next test.
    ~RfReceiverQ45WindowTest() override
    {
        SetDialogAnswerer({});
        SetMessageBoxAnswerer({});
    }

    // The receiver as a scan finds it on the simulated bus.
    template <typename TTwin = TSimulatedInputModule>
    TKMQ45& Detected()
    {
        // A throwaway model makes the twin's memory: build first, then factory defaults, then
        // Serialize, and only then is the image copied. The model that is returned is a different
        // object, created by the scan.
        std::unique_ptr<TModule> factory = TModuleFactory::CreateModule(TModuleType::kmQ45);
        factory->SetBuild(Q45Build);
        factory->FactoryDefaults();
        factory->Serialize();
        const TRawMemory image = factory->Memory().ReadArray(0, factory->Memory().Size());
        std::vector<uint8_t> memory(image.begin(), image.end());
        // The bus owns the twin and Twin only refers to it. TTwin lets a test put in a subclass
        // with different answers, such as TReceiverMissingTheErase.
        Twin = &Bus.Simulated.Add(
            std::make_unique<TTwin>(TModuleType::kmQ45, Q45Address, 0x0131, uint16_t(Q45Build), std::move(memory)));
        EXPECT_TRUE(Bus.Connect(0));
        EXPECT_TRUE(Bus.Detect(Q45Address, Q45Address, 1, 10000));
        // The reference belongs to the installation's module list and is valid as long as Bus. A
        // module of another class would make the cast throw std::bad_cast, which fails the test.
        return dynamic_cast<TKMQ45&>(*Bus.Installation.Modules().GetByAddress(Q45Address));
    }
    // The data bytes of the learn-mode commands the module received, in order.
    std::vector<int> LearnCommands() const
    {
        // Built from all requests since the last ClearRequests(), so a test that wants only the
        // commands of one action clears them just before it. Learning with index 2, going back and
        // learning with index 1 gives {3, 9, 2}.
        std::vector<int> values;
        for (const TPacket& request : Bus.Simulated.Requests())
            if (request.HasCommand() && request.Command() == Cmd::RFLearningMode)
                values.push_back(request.Data(1));
        return values;
    }
    // Watches the model, which changes only after the twin's report has come over the bus, not
    // when the command is sent. Returns false if the mode is not seen within 5000 ms, so callers
    // must check the result.
    static bool WaitForLearnMode(const TKMQ45& module, TLearnMode mode)
    {
        return WaitUntil([&] { return module.LearnMode() == mode; }, 5000);
    }
    // Throws with the widget's name when it is not found, so the test fails with a readable reason
    // instead of on a null pointer. Where a widget is expected to be absent, findChild is called
    // directly.
    template <typename T>
    static T& Child(QWidget& parent, const char* name)
    {
        T* child = parent.findChild<T*>(QString::fromLatin1(name));
        if (!child)
            throw std::runtime_error(name);
        return *child;
    }
    // Goes through the real button, so a disabled Next does nothing, just as for a user.
    static void ClickNext(QWizard& wizard) { wizard.button(QWizard::NextButton)->click(); }
    // The channels (1-based) the list shows enabled.
    static std::vector<int> EnabledChannels(QWizard& wizard)
    {
        // Row i stands for channel i + 1. Without a top-level item the result is empty, which then
        // differs from any expected channel list.
        std::vector<int> channels;
        QTreeWidgetItem* root = Child<QTreeWidget>(wizard, "VTC").topLevelItem(0);
        for (int i = 0; root && i < root->childCount(); ++i)
            if (!root->child(i)->isDisabled())
                channels.push_back(i + 1);
        return channels;
    }

    // Members are destroyed in reverse order, so the temporary folder outlives the settings whose
    // files are in it. The paths also keep the tests away from the user's own settings.
    QTemporaryDir Folder;
    TApplicationSettings Settings{{Folder.filePath("settings.ini"), Folder.filePath("language.ini"),
                                   Folder.filePath("credentials")}};
    TSimulatedInstallation Bus;
    // Null until Detected() has run.
    TSimulatedInputModule* Twin = nullptr;
};

// Over TCP on the loopback: unlike the loop bus, it connects again after a loss.
class RfReceiverQ45Reconnecting : public RfReceiverQ45WindowTest
{
protected:
    RfReceiverQ45Reconnecting() : RfReceiverQ45WindowTest(TSimulatedTransport::stTcp) {}
};

// Each step in the selection moves the first channel by two, so it starts at 2 * index + 1. With
// two buttons index 3 gives 7 and 8. With four buttons the groups overlap, starting at 1, 3 and 5,
// which is why there are three items instead of four.
TEST_F(RfReceiverQ45WindowTest, TheRemoteTypeAndSelectionChooseTheChannelsItDrives)
{
    TKMQ45& module = Detected();
    const struct
    {
        bool FourButtons;
        int Selection;
        int Items;
        QString Text;
        std::vector<int> Enabled;
    } cases[] = {
        {false, 0, 4, "Push buttons channels 1 and 2", {1, 2}},
        {false, 3, 4, "Push buttons channels 7 and 8", {7, 8}},
        {true, 0, 3, "Push buttons channels 1, 2, 3 and 4", {1, 2, 3, 4}},
        {true, 2, 3, "Push buttons channels 5, 6, 7 and 8", {5, 6, 7, 8}},
    };
    for (const auto& c : cases) {
        // A new wizard for every case, so each one starts from the default of two buttons, and
        // only the four-button cases need a click.
        TRFLearnModeDialog wizard(nullptr, module);
        wizard.show();
        EXPECT_EQ(wizard.windowTitle(), "RF Learning Mode");
        EXPECT_EQ(wizard.NumberOfButtons(), 2);
        if (c.FourButtons)
            Child<QToolButton>(wizard, "btnFourButtons").click();
        // One Next leads to the channel page. A second would go on to the learn page and send a
        // command, which this test must not do.
        ClickNext(wizard);
        auto& selection = Child<QComboBox>(wizard, "cbChannelSelection");
        ASSERT_EQ(selection.count(), c.Items);
        selection.setCurrentIndex(c.Selection);
        EXPECT_EQ(selection.currentText(), c.Text);
        EXPECT_EQ(EnabledChannels(wizard), c.Enabled) << c.Text.toStdString();
        // Checked for one case only: child(4) is the fifth row, so its second column must read
        // CH5, the first channel of the group 5 to 8.
        if (c.FourButtons && c.Selection == 2) {
            QTreeWidgetItem* root = Child<QTreeWidget>(wizard, "VTC").topLevelItem(0);
            EXPECT_EQ(root->text(0), module.Caption());
            EXPECT_EQ(root->child(4)->text(0), module.PushButtons().GetChannelBySubIdx(4)->GetCaption());
            EXPECT_EQ(root->child(4)->text(1), "CH5");
            EXPECT_TRUE(SaveScreenshot(wizard, "TRFLearnModeDialog_pageFirstChannel"));
        }
        wizard.reject();
    }
    // Nothing was learned: the wizard only asked for the module's status.
    EXPECT_TRUE(LearnCommands().empty());
}

// Expected traffic is 3, 9, 2: enter with index 2, leave through Back, enter with index 1. The
// closing message may only say that the mode ended, since the module's report does not tell
// whether a remote was heard.
TEST_F(RfReceiverQ45WindowTest, LearningARemoteEntersLeavesAndEntersAgainThenEndsWithoutClaimingSuccess)
{
    TKMQ45& module = Detected();
    TConfigFormQ45 window(nullptr, module, Settings);
    ASSERT_TRUE(window.FormCreate());
    auto& add = Child<QPushButton>(window, "btnAdd");
    auto& eraseAll = Child<QPushButton>(window, "btnEraseAll");
    ASSERT_TRUE(add.isEnabled());
    Bus.Simulated.ClearRequests();

    QStringList messages;
    SetMessageBoxAnswerer([&](QMessageBox& box) {
        messages << box.text();
        return QMessageBox::Ok;
    });
    bool closedItself = false;
    // Runs while add.click() is still inside the modal wizard, so the checks after the click see
    // the finished run. A failing ASSERT in here returns from the lambda only; closedItself then
    // stays false and fails the test further down.
    SetDialogAnswerer([&](QDialog& dialog) {
        auto& wizard = dynamic_cast<TRFLearnModeDialog&>(dialog);
        EXPECT_TRUE(SaveScreenshot(wizard, "TRFLearnModeDialog_pageNumberOfButtons"));
        Child<QToolButton>(wizard, "btnFourButtons").click();
        ClickNext(wizard);
        auto& selection = Child<QComboBox>(wizard, "cbChannelSelection");
        selection.setCurrentIndex(2);
        ClickNext(wizard);
        EXPECT_EQ(wizard.currentId(), TRFLearnModeDialog::pageLearnMode);
        // The command is answered over the bus, so the page and the window's buttons can be judged
        // only once the model has reported learning.
        ASSERT_TRUE(WaitForLearnMode(module, TLearnMode::lmLearning));
        EXPECT_TRUE(SaveScreenshot(wizard, "TRFLearnModeDialog_pageLearnMode"));
        // Only Back and Cancel on the learn page; the window offers nothing while the module learns.
        EXPECT_TRUE(wizard.button(QWizard::BackButton)->isVisible());
        EXPECT_TRUE(wizard.button(QWizard::CancelButton)->isVisible());
        EXPECT_FALSE(wizard.button(QWizard::NextButton)->isVisible());
        EXPECT_FALSE(wizard.button(QWizard::FinishButton)->isVisible());
        EXPECT_FALSE(add.isEnabled());
        EXPECT_FALSE(eraseAll.isEnabled());

        // Back leaves the learn mode; Next again enters it for the changed selection.
        wizard.button(QWizard::BackButton)->click();
        ASSERT_TRUE(WaitForLearnMode(module, TLearnMode::lmNormal));
        EXPECT_TRUE(wizard.isVisible());
        selection.setCurrentIndex(1);
        EXPECT_EQ(EnabledChannels(wizard), (std::vector<int>{3, 4, 5, 6}));
        ClickNext(wizard);
        ASSERT_TRUE(WaitForLearnMode(module, TLearnMode::lmLearning));
        // Leaving through Back is the user's own choice and must not bring up the message about
        // the ended learning mode.
        EXPECT_TRUE(messages.isEmpty());

        // The module leaves the learn mode: a remote was heard, or its time ran out.
        Bus.Simulated.Send({Twin->LearnModeEnded()});
        // The wizard has to close by itself on the module's report; no button is pressed here.
        closedItself = RunUntilClosed(wizard, 5000);
        EXPECT_EQ(wizard.result(), QDialog::Accepted);
    });
    add.click();
    EXPECT_TRUE(closedItself);
    EXPECT_EQ(LearnCommands(), (std::vector<int>{3, 9, 2}));
    EXPECT_EQ(messages, QStringList{"Learning mode ended. If the receiver's led confirmed the remote, the transmitter "
                                    "has been added."});
    EXPECT_TRUE(add.isEnabled());
    EXPECT_TRUE(eraseAll.isEnabled());
}

TEST_F(RfReceiverQ45WindowTest, NextWhileTheModuleStillLeavesLearnModeWaitsAndEntersAgainOnceItIsNormal)
{
    TKMQ45& module = Detected();
    // Makes the twin stay in the exiting state after the leave command until LearnModeEnded() is
    // sent, which holds open the moment this test is about.
    Twin->SlowExit = true;
    TRFLearnModeDialog wizard(nullptr, module);
    wizard.show();
    ClickNext(wizard);
    ClickNext(wizard);
    ASSERT_TRUE(WaitForLearnMode(module, TLearnMode::lmLearning));
    wizard.button(QWizard::BackButton)->click();
    ASSERT_TRUE(WaitForLearnMode(module, TLearnMode::lmExiting));
    // Forgets the first enter and the leave, so that the list below holds only what the second
    // Next causes.
    Bus.Simulated.ClearRequests();

    // The module ignores the enter command while it still exits; once normal, it is sent again.
    QString waitText;
    // Rejecting the wait dialog ends the wait only. The wizard must stay on the learn page and
    // still enter the mode later.
    SetDialogAnswerer([&](QDialog& dialog) {
        waitText = Child<QLabel>(dialog, "lblInformation").text();
        dialog.reject();
    });
    ClickNext(wizard);
    EXPECT_EQ(waitText, "Please wait while learning mode is started.");
    EXPECT_EQ(wizard.currentId(), TRFLearnModeDialog::pageLearnMode);
    // The first enter command has to arrive while the twin is still exiting. If the end were
    // reported earlier, one command would be enough and the repeat would not be tested.
    EXPECT_TRUE(WaitUntil([&] { return LearnCommands().size() == 1; }, 5000));
    Bus.Simulated.Send({Twin->LearnModeEnded()});
    EXPECT_TRUE(WaitForLearnMode(module, TLearnMode::lmLearning));
    // Both are index 0 plus one: the ignored command and its repeat after the module became
    // normal.
    EXPECT_EQ(LearnCommands(), (std::vector<int>{1, 1}));
    EXPECT_TRUE(wizard.isVisible());
    wizard.reject();
}

TEST_F(RfReceiverQ45WindowTest, EraseAllStillReportsItsEndAfterTheWizardWasOpenedAndCancelled)
{
    TKMQ45& module = Detected();
    TConfigFormQ45 window(nullptr, module, Settings);
    ASSERT_TRUE(window.FormCreate());
    auto& add = Child<QPushButton>(window, "btnAdd");
    auto& eraseAll = Child<QPushButton>(window, "btnEraseAll");
    Bus.Simulated.ClearRequests();

    // Cancel while the module learns leaves the learn mode.
    SetDialogAnswerer([&](QDialog& dialog) {
        auto& wizard = dynamic_cast<TRFLearnModeDialog&>(dialog);
        ClickNext(wizard);
        ClickNext(wizard);
        ASSERT_TRUE(WaitForLearnMode(module, TLearnMode::lmLearning));
        wizard.button(QWizard::CancelButton)->click();
        EXPECT_EQ(wizard.result(), QDialog::Rejected);
    });
    add.click();
    // The click returns when the wizard closes, but the leave command still has to be answered.
    // Erasing starts from a module known to be normal.
    ASSERT_TRUE(WaitForLearnMode(module, TLearnMode::lmNormal));
    EXPECT_EQ(LearnCommands(), (std::vector<int>{1, 9}));

    QStringList messages;
    SetMessageBoxAnswerer([&](QMessageBox& box) {
        // Yes confirms the erase question. The same answer also closes the later message about the
        // result.
        messages << box.text();
        return QMessageBox::Yes;
    });
    bool waited = false;
    SetDialogAnswerer([&](QDialog& dialog) {
        auto& wait = dynamic_cast<TDelayWaitingOperationForm&>(dialog);
        EXPECT_EQ(Child<QLabel>(wait, "lblInformation").text(), "Erasing all transmitters, please wait.");
        ASSERT_TRUE(WaitForLearnMode(module, TLearnMode::lmErasing));
        EXPECT_FALSE(add.isEnabled());
        EXPECT_FALSE(eraseAll.isEnabled());
        Bus.Simulated.Send({Twin->LearnModeEnded()});
        // The first message is the question and the second the result. Waiting for it before the
        // dialog is rejected shows that the module's report brought it, not the closing of the
        // wait dialog.
        waited = WaitUntil([&] { return messages.size() == 2; }, 5000);
        wait.reject();
    });
    eraseAll.click();
    EXPECT_TRUE(waited);
    EXPECT_EQ(LearnCommands(), (std::vector<int>{1, 9, 10}));
    EXPECT_EQ(messages, (QStringList{"Erase all transmitters? This will take approximately 10 seconds.",
                                     "All transmitters succesfully erased."}));
    EXPECT_TRUE(add.isEnabled());
    Child<QTabWidget>(window, "PageControl").setCurrentIndex(2);
    EXPECT_TRUE(SaveScreenshot(window, "TConfigFormQ45_Transmitters"));
}

TEST_F(RfReceiverQ45WindowTest, AnEraseTheModuleNeverStartedIsToldNotDoneAndTheNextLearnRunClaimsNoErase)
{
    TKMQ45& module = Detected<TReceiverMissingTheErase>();
    TConfigFormQ45 window(nullptr, module, Settings);
    ASSERT_TRUE(window.FormCreate());
    QStringList messages;
    SetMessageBoxAnswerer([&](QMessageBox& box) {
        messages << box.text();
        // The question offers Yes while the result messages do not, so one answerer can serve both
        // kinds of box.
        return box.standardButtons().testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    });
    SetDialogAnswerer([&](QDialog& dialog) {
        // One answerer serves both halves of the test: the wizard is handled here, and any other
        // dialog is taken as the erase wait below.
        if (auto* wizard = dynamic_cast<TRFLearnModeDialog*>(&dialog)) {
            ClickNext(*wizard);
            ClickNext(*wizard);
            ASSERT_TRUE(WaitForLearnMode(module, TLearnMode::lmLearning));
            Bus.Simulated.Send({Twin->LearnModeEnded()});
            EXPECT_TRUE(RunUntilClosed(*wizard, 5000));
            return;
        }
        // The erase reached the module; the wait then runs out without a word from it.
        EXPECT_TRUE(WaitUntil([&] { return LearnCommands() == std::vector<int>{EraseCommand}; }, 5000));
        // Stands in for the wait running out, so the test need not sit through it.
        dialog.reject();
    });

    Child<QPushButton>(window, "btnEraseAll").click();
    EXPECT_EQ(messages, (QStringList{"Erase all transmitters? This will take approximately 10 seconds.",
                                     "The transmitters were not erased: the receiver did not start erasing."}));
    // The learn run comes second on purpose: a leftover of the failed erase would make its end be
    // told as an erase, and the exact comparison below would catch that.
    messages.clear();
    Child<QPushButton>(window, "btnAdd").click();
    EXPECT_EQ(messages, QStringList{"Learning mode ended. If the receiver's led confirmed the remote, the transmitter "
                                    "has been added."});
}

TEST_F(RfReceiverQ45WindowTest, CancelRightAfterNextLeavesTheLearnModeTheModuleWasSentInto)
{
    TKMQ45& module = Detected();
    TConfigFormQ45 window(nullptr, module, Settings);
    ASSERT_TRUE(window.FormCreate());
    auto& add = Child<QPushButton>(window, "btnAdd");
    Bus.Simulated.ClearRequests();
    SetDialogAnswerer([&](QDialog& dialog) {
        auto& wizard = dynamic_cast<TRFLearnModeDialog&>(dialog);
        ClickNext(wizard);
        ClickNext(wizard);
        // The module's report of its learn mode has not come yet.
        ASSERT_EQ(module.LearnMode(), TLearnMode::lmNormal);
        wizard.button(QWizard::CancelButton)->click();
    });
    add.click();
    // Cancel has to go by the command already sent, as the model still says normal. Had it relied
    // on the reported mode, the 9 would be missing and the twin would go on learning.
    EXPECT_TRUE(WaitUntil([&] { return LearnCommands() == std::vector<int>{1, 9}; }, 5000));
    // Checks both ends: the twin is back in state 0, and the window has followed and offers its
    // buttons again.
    EXPECT_TRUE(WaitUntil([&] { return Twin->LearnState == 0 && add.isEnabled(); }, 5000));
    EXPECT_TRUE(Child<QPushButton>(window, "btnEraseAll").isEnabled());
}

// Offline nothing reaches the module: the window offers nothing, and the wizard does not wait for
// a learn mode it cannot follow.
TEST_F(RfReceiverQ45Reconnecting, AddAndEraseAllFollowTheConnectionAndTheWizardTellsALostBus)
{
    TKMQ45& module = Detected();
    TConfigFormQ45 window(nullptr, module, Settings);
    ASSERT_TRUE(window.FormCreate());
    auto& add = Child<QPushButton>(window, "btnAdd");
    auto& eraseAll = Child<QPushButton>(window, "btnEraseAll");
    // Both buttons must reach the wanted state together, as the change follows the connection with
    // some delay.
    const auto buttonsEnabled = [&](bool enabled) {
        return WaitUntil([&] { return add.isEnabled() == enabled && eraseAll.isEnabled() == enabled; }, 5000);
    };
    Bus.LoseConnection();
    EXPECT_TRUE(buttonsEnabled(false));
    ASSERT_TRUE(Bus.Connect(0));
    EXPECT_TRUE(buttonsEnabled(true));

    QStringList messages;
    SetMessageBoxAnswerer([&](QMessageBox& box) {
        messages << box.text();
        return QMessageBox::Ok;
    });
    // The loss is tried on the channel page, before learning was asked for, and on the learn page
    // with the module learning. Both must end in a rejected wizard and the same single message.
    const struct
    {
        const char* name;
        bool lostOnTheLearnPage;
    } cases[] = {{"lost before Next", false}, {"lost on the learn page", true}};
    for (const auto& c : cases) {
        ASSERT_TRUE(buttonsEnabled(true)) << c.name;
        messages.clear();
        bool closedItself = false;
        SetDialogAnswerer([&](QDialog& dialog) {
            auto& wizard = dynamic_cast<TRFLearnModeDialog&>(dialog);
            ClickNext(wizard);
            if (c.lostOnTheLearnPage) {
                ClickNext(wizard);
                ASSERT_TRUE(WaitForLearnMode(module, TLearnMode::lmLearning));
            }
            Bus.LoseConnection();
            // Next may be clicked only after the installation has noticed the loss; otherwise the
            // wizard would still take the bus as connected.
            ASSERT_TRUE(WaitUntil([&] { return !Bus.Installation.Online(); }, 5000));
            if (!c.lostOnTheLearnPage)
                ClickNext(wizard);
            closedItself = RunUntilClosed(wizard, 5000);
            EXPECT_EQ(wizard.result(), QDialog::Rejected);
        });
        add.click();
        EXPECT_TRUE(closedItself) << c.name;
        EXPECT_EQ(messages, QStringList{"Learning mode cannot be followed: the connection was lost. If the receiver's "
                                        "led confirmed the remote, the transmitter has been added."})
            << c.name;
        // Connects again for the next case, whose first check waits until the buttons are enabled.
        ASSERT_TRUE(Bus.Connect(0));
    }
}

TEST_F(RfReceiverQ45WindowTest, OfflineOrUndetectedTheTransmittersTabShowsOnlyTheOfflineText)
{
    // The first pass has no connection. The second is connected, but the module was added by hand
    // and never detected, which must give the same offline tab.
    for (const bool connect : {false, true}) {
        // A bus of its own for each pass, so that neither the fixture's bus nor the previous pass
        // adds a connection or a module.
        TSimulatedInstallation bus{TSimulatedTransport::stLoop};
        if (connect) {
            ASSERT_TRUE(bus.Connect(0));
        }
        std::unique_ptr<TModule> model = TModuleFactory::CreateModule(TModuleType::kmQ45);
        model->Addresses().SetMainAddress(Q45Address);
        model->SetBuild(Q45Build);
        model->FactoryDefaults();
        model->Deserialize();
        // The list takes ownership and model is empty after the move, so the module is reached
        // through the returned pointer from here on.
        TModule& module = *bus.Installation.Modules().Add(std::move(model));
        TConfigFormQ45 window(nullptr, module, Settings);
        ASSERT_TRUE(window.FormCreate());
        // findChild is used instead of Child because three of these widgets must not exist at all;
        // being hidden or disabled would not be enough.
        EXPECT_NE(window.findChild<QWidget*>("pnlOffline"), nullptr) << connect;
        EXPECT_EQ(window.findChild<QWidget*>("pnlConnected"), nullptr) << connect;
        EXPECT_EQ(window.findChild<QPushButton*>("btnAdd"), nullptr) << connect;
        EXPECT_EQ(window.findChild<QPushButton*>("btnEraseAll"), nullptr) << connect;
        Child<QTabWidget>(window, "PageControl").setCurrentIndex(2);
        EXPECT_TRUE(SaveScreenshot(window, "TConfigFormQ45_Offline"));
    }
}

} // namespace
