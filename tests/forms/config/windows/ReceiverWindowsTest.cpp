// The infrared and RF receiver windows through their widgets: remote entries and their dialogs,
// and learning transmitters from a simulated receiver on a loop bus.
#include "forms/common/pickers/ChannelSelectionDialog.h"
#include "forms/config/windows/InfraredReceiverWindow.h"
#include "forms/config/windows/RfReceiverWindow.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxApp/ModuleChecks.h"
#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxExceptions/ExceptionHandler.h"
#include "app/QxMod/WindowPictures.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/InfraredReceiver.h"
#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Core/Models/PushButtons.h"
#include "Quorix/Core/Models/Receivers.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Memory.h"
#include "support/AddressNotation.h"
#include "support/Catalogues.h"
#include "support/Screenshots.h"
#include "support/SimulatedInputs.h"
#include "support/SimulatedInstallation.h"
#include "support/UiThread.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Runs the infrared and RF receiver windows on modules of a simulated installation and checks the
// lists and the model after each step. Dialogs and message boxes open inside the action that asks
// for them, so a test installs an answerer first and triggers the action afterwards; the answerer
// then works the widgets from within. The infrared tests need no connection. The learning tests
// connect the loop bus and wait for its reports, because these arrive while the window or a dialog
// is open.
class ReceiverWindowsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        CreateCatalogues();
        RegisterModelClasses();
    }
    ~ReceiverWindowsTest() override
    {
        // Installed answerers capture a test's locals by reference, so they are replaced by empty
        // functions before the next test runs.
        SetDialogAnswerer({});
        SetMessageBoxAnswerer({});
    }

    template <typename T>
    T& Add(TModuleType type, uint8_t address)
    {
        std::unique_ptr<TModule> module = TModuleFactory::CreateModule(type);
        // The address and the build are set before the defaults are made and read back. The
        // installation then owns the module, and the cast throws if the created type is not a T.
        module->Addresses().SetMainAddress(address);
        module->SetBuild(0x1409);
        module->FactoryDefaults();
        module->Deserialize();
        return dynamic_cast<T&>(*Bus.Installation.Modules().Add(std::move(module)));
    }
    template <typename T>
    static T* Child(QWidget& parent, const QString& name)
    {
        T* child = parent.findChild<T*>(name);
        // A missing widget is reported by its name, which a failure at the place of use would not
        // show.
        EXPECT_NE(child, nullptr) << name.toStdString();
        return child;
    }
    static void Select(QTreeWidget& list, int row)
    {
        // Clearing first makes the row the only one selected, so the actions reflect that row
        // alone.
        list.clearSelection();
        list.topLevelItem(row)->setSelected(true);
    }
    // Steps through the list with the arrow keys, as a user does, to the item of the text.
    static void ChooseWithKeys(QComboBox& combo, const QString& text)
    {
        const int target = combo.findText(text);
        ASSERT_GE(target, 0) << text.toStdString();
        // Key presses count as a user's choice, which setCurrentIndex does not. From index 0 to a
        // target of 3, Down is pressed three times. The step limit ends the loop if the keys fail
        // to move the list.
        for (int step = 0; step < combo.count() && combo.currentIndex() != target; ++step)
            QTest::keyClick(&combo, combo.currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
        EXPECT_EQ(combo.currentIndex(), target);
    }

    // The folder is declared before the settings because their paths are built from it; members
    // are created in this order and destroyed in reverse.
    QTemporaryDir Folder;
    TApplicationSettings Settings{{Folder.filePath("settings.ini"), Folder.filePath("language.ini"),
                                   Folder.filePath("credentials")}};
    TSimulatedInstallation Bus{TSimulatedTransport::stLoop};
};

TEST_F(ReceiverWindowsTest, RemoteEntriesShowTheAddressNotationAndOnlyFreeEntriesAreAssigned)
{
    auto& receiver = Add<TKMQ10>(TModuleType::KMQ10, 0x2A);
    auto& buttons = Add<TKMQ01>(TModuleType::KMQ01, 0x1B);
    TPushButton& button = *buttons.PushButtons().GetChannelBySubIdx(2);
    // Buttons count from zero and entries from one, so button 9 is the row labelled "10".
    receiver.IrButtons().Button(9).SetChannel(&button);
    const THexadecimalAddresses hexadecimal;
    TConfigFormIR window(nullptr, receiver, Settings);
    ASSERT_TRUE(window.FormCreate());
    auto& entries = *Child<QTreeWidget>(window, "VTI");
    ASSERT_EQ(entries.topLevelItemCount(), 40);
    EXPECT_EQ(entries.topLevelItem(9)->text(0), "10");
    EXPECT_EQ(entries.topLevelItem(9)->text(1), "1B. " + button.GetFullCaption());
    EXPECT_EQ(entries.topLevelItem(10)->text(1), "<Click to select>");
    EXPECT_EQ(entries.topLevelItem(10)->text(2), "-");
    UseDecimalAddresses = true;
    // Two clicks make the list write its texts anew and leave the box as it was. Address 0x1B,
    // shown as "1B" before, then reads "27".
    Child<QCheckBox>(window, "chkHideModuleNames")->click();
    Child<QCheckBox>(window, "chkHideModuleNames")->click();
    EXPECT_EQ(entries.topLevelItem(9)->text(1), "27. " + button.GetFullCaption());

    // Entry 1 presses the module's own sensor: its properties only.
    Select(entries, 0);
    EXPECT_TRUE(window.findChild<QAction*>("actProperties")->isEnabled());
    EXPECT_FALSE(window.findChild<QAction*>("actEdit")->isEnabled());
    EXPECT_FALSE(window.findChild<QAction*>("actClear")->isEnabled());
    // Row 9 holds another module's button, so it can be cleared, unlike the receiver's own sensor
    // in row 0.
    Select(entries, 9);
    EXPECT_TRUE(window.findChild<QAction*>("actClear")->isEnabled());

    // Unassigned while hidden rows are hidden: the row stays until the box is clicked again.
    Child<QCheckBox>(window, "chkHideUnassigned")->click();
    EXPECT_TRUE(entries.topLevelItem(10)->isHidden());
    // The answer has to be installed before the action is triggered, since the question is asked
    // inside that call. Its text counts the entry from one.
    SetMessageBoxAnswerer([&](QMessageBox& box) {
        EXPECT_EQ(box.text(), "Unassign '" + button.GetFullCaption() + "' for entry 10?");
        return QMessageBox::Yes;
    });
    window.findChild<QAction*>("actClear")->trigger();
    EXPECT_EQ(receiver.IrButtons().Button(9).Channel(), nullptr);
    EXPECT_FALSE(entries.topLevelItem(9)->isHidden());
    window.resize(760, 600);
    EXPECT_TRUE(SaveScreenshot(window, "TConfigFormIR"));
}

// Assigning another module's disabled button offers to enable it: No keeps it disabled and red,
// Yes enables it in that module's image too, which the receiver's window never serialises.
TEST_F(ReceiverWindowsTest, AssigningADisabledButtonOffersToEnableIt)
{
    auto& receiver = Add<TKMQ10>(TModuleType::KMQ10, 0x2A);
    auto& panel = Add<TModule>(TModuleType::KMQ22, 0x30);
    TChannel* channel = nullptr;
    for (TChannel* c : panel.Channels())
        if (c->ChannelIdx() == 4)
            channel = c;
    auto& button = dynamic_cast<TPushButton&>(*channel);
    TConfigFormIR window(nullptr, receiver, Settings);
    ASSERT_TRUE(window.FormCreate());
    auto& entries = *Child<QTreeWidget>(window, "VTI");
    // Stands in for a user's pick: the button is set as the picker's channel, the picker is filled
    // and then accepted.
    SetDialogAnswerer([&](QDialog& dialog) {
        auto& picker = dynamic_cast<TChannelSelectionDialog&>(dialog);
        picker.SetChannel(&button);
        picker.Fill();
        picker.accept();
    });
    struct TCase
    {
        int Entry;
        QMessageBox::StandardButton Answer;
        TResponseTime Kept;
    };
    // Each case uses a free entry of its own, so the second assignment does not depend on the
    // first.
    for (const TCase& c : {TCase{12, QMessageBox::No, TResponseTime::rtDisabled},
                           TCase{13, QMessageBox::Yes, TResponseTime::rt65ms}}) {
        SCOPED_TRACE(c.Entry);
        button.SetResponseTime(TResponseTime::rtDisabled);
        // Puts the disabled state into the panel's image as well. Without this, the image in the
        // second round could hold a value from an earlier step, and the read-back below would
        // prove nothing.
        panel.Serialize();
        // Emptied in each round, so a question that is not asked shows as an empty text and fails
        // the check.
        QString asked;
        SetMessageBoxAnswerer([&](QMessageBox& box) {
            asked = box.text();
            return c.Answer;
        });
        Select(entries, c.Entry);
        window.findChild<QAction*>("actEdit")->trigger();
        EXPECT_EQ(receiver.IrButtons().Button(c.Entry).Channel(), &button);
        EXPECT_EQ(asked, "This channel is currently disabled and will not function. Do you want to enable it?");
        EXPECT_EQ(button.GetResponseTime(), c.Kept);
        EXPECT_EQ(entries.topLevelItem(c.Entry)->text(2), ResponseTimeText(c.Kept));
        // Compares two truth values: the cell must be red when the button stays disabled and must
        // not be red once it is enabled.
        EXPECT_EQ(entries.topLevelItem(c.Entry)->foreground(2).color() == QColor(Qt::red),
                  c.Kept == TResponseTime::rtDisabled);
        // What the panel's image holds, as a read of it gives it back.
        panel.Deserialize();
        // Reading the image overwrites the button's value, so 65 ms comes back only if answering
        // Yes changed the image too.
        EXPECT_EQ(button.GetResponseTime(), c.Kept);
    }
}

TEST_F(ReceiverWindowsTest, ButtonPropertiesKeepAResponseTimeTheListDoesNotOffer)
{
    auto& receiver = Add<TKMQ10>(TModuleType::KMQ10, 0x2A);
    auto& buttons = Add<TKMQ01>(TModuleType::KMQ01, 0x1B);
    TPushButton& button = *buttons.PushButtons().GetChannelBySubIdx(0);
    // The first-generation interface offers no "Disabled"; its stored code stays.
    button.SetResponseTime(TResponseTime::rtDisabled);
    receiver.IrButtons().Button(9).SetChannel(&button);
    TConfigFormIR window(nullptr, receiver, Settings);
    ASSERT_TRUE(window.FormCreate());
    Select(*Child<QTreeWidget>(window, "VTI"), 9);
    // The stored time has no entry in this list, so the box opens without a selection. Only the
    // name is edited before accepting.
    SetDialogAnswerer([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "IR Button Properties");
        EXPECT_EQ(dialog.findChild<QComboBox*>("cbResponseTime")->currentIndex(), -1);
        EXPECT_EQ(dialog.findChild<QComboBox*>("cbResponseTime")->findText("Disabled"), -1);
        auto* name = dialog.findChild<QLineEdit*>("txtName");
        name->selectAll();
        QTest::keyClicks(name, "Porch");
        SaveScreenshot(dialog, "IrButtonPropertyDialog");
        dialog.accept();
    });
    window.findChild<QAction*>("actProperties")->trigger();
    // The box was left at -1, so accepting must write no time, while the name typed in the same
    // dialog is stored.
    EXPECT_EQ(button.GetResponseTime(), TResponseTime::rtDisabled);
    EXPECT_EQ(button.GetCaption(), "Porch");

    // A time the list offers is written.
    SetDialogAnswerer([](QDialog& dialog) {
        // The list starts at -1, below any target, so the helper presses Down until "2s" is
        // reached.
        ChooseWithKeys(*dialog.findChild<QComboBox*>("cbResponseTime"), "2s");
        dialog.accept();
    });
    window.findChild<QAction*>("actProperties")->trigger();
    EXPECT_EQ(button.GetResponseTime(), TResponseTime::rt2s);
}

TEST_F(ReceiverWindowsTest, ButtonPropertiesKeepTheTimeOfAVirtualButtonThatTheUserDidNotChoose)
{
    auto& receiver = Add<TKMQ10>(TModuleType::KMQ10, 0x2A);
    auto& panel = Add<TModule>(TModuleType::KMQ23, 0x30);
    TPushButton* button = nullptr;
    // Takes the first virtual channel that is a push button; a virtual channel of another kind
    // casts to null and the search goes on.
    for (TChannel* channel : panel.Channels())
        if (!button && channel->Options().Contains(TChannelOption::coVirtual))
            button = dynamic_cast<TPushButton*>(channel);
    ASSERT_NE(button, nullptr);
    // A virtual button reacts at once or not: its list shows any other time as "Disabled".
    button->SetResponseTime(TResponseTime::rt1s);
    receiver.IrButtons().Button(9).SetChannel(button);
    TConfigFormIR window(nullptr, receiver, Settings);
    ASSERT_TRUE(window.FormCreate());
    Select(*Child<QTreeWidget>(window, "VTI"), 9);
    SetDialogAnswerer([](QDialog& dialog) {
        EXPECT_EQ(dialog.findChild<QComboBox*>("cbResponseTime")->currentText(), "Disabled");
        dialog.accept();
    });
    window.findChild<QAction*>("actProperties")->trigger();
    // The box read "Disabled" while the button held one second. Accepting without a choice must
    // not write the displayed value back.
    EXPECT_EQ(button->GetResponseTime(), TResponseTime::rt1s);
}

TEST_F(ReceiverWindowsTest, ButtonPropertiesKeepANameLongerThanTheirBoxUnlessItIsEdited)
{
    auto& receiver = Add<TKMQ10>(TModuleType::KMQ10, 0x2A);
    // A second-generation button holds 16 characters, one more than the box.
    auto& buttons = Add<TModule>(TModuleType::KMQ22, 0x1B);
    TPushButton* found = nullptr;
    // Takes the first channel that is a push button; the others cast to null and are passed over.
    for (TChannel* channel : buttons.Channels())
        if (!found)
            found = dynamic_cast<TPushButton*>(channel);
    ASSERT_NE(found, nullptr);
    TPushButton& button = *found;
    button.SetCaption("Front door light");
    // The length has to be exactly 16, so that the 15-character box cuts off one letter and leaves
    // "Front door ligh".
    ASSERT_EQ(button.GetCaption().size(), 16);
    receiver.IrButtons().Button(9).SetChannel(&button);
    TConfigFormIR window(nullptr, receiver, Settings);
    ASSERT_TRUE(window.FormCreate());
    Select(*Child<QTreeWidget>(window, "VTI"), 9);
    SetDialogAnswerer([](QDialog& dialog) {
        EXPECT_EQ(dialog.findChild<QLineEdit*>("txtName")->text(), "Front door ligh");
        dialog.accept();
    });
    window.findChild<QAction*>("actProperties")->trigger();
    // The text in the box differs from the stored name although nobody typed. Writing whenever the
    // two differ would lose the final letter, so only a real edit may store the name.
    EXPECT_EQ(button.GetCaption(), "Front door light");
}

TEST_F(ReceiverWindowsTest, TheSensorDialogKeepsTheBlinkTicksOfADisabledFeedback)
{
    auto& receiver = Add<TKMQ10>(TModuleType::KMQ10, 0x2A);
    TIrSensor& sensor = *receiver.IrSensors().GetChannelBySubIdx(1);
    // Both flags are set, so that switching off the feedback can be seen to remove one and keep
    // the other.
    sensor.SetFeedback({TFeedbackType::pftNormal, TFeedbackType::pftFast});
    TConfigFormIR window(nullptr, receiver, Settings);
    ASSERT_TRUE(window.FormCreate());
    auto& sensors = *Child<QTreeWidget>(window, "VTF");
    EXPECT_EQ(sensors.topLevelItem(1)->text(1), "Yes");
    EXPECT_EQ(sensors.topLevelItem(1)->text(3), "Yes");
    SetDialogAnswerer([](QDialog& dialog) {
        // The click unticks the feedback. The fast-blinking box is then greyed out but stays
        // ticked, and that tick has to survive accepting.
        dialog.findChild<QCheckBox*>("chkEnableFeedback")->click();
        EXPECT_FALSE(dialog.findChild<QCheckBox*>("chkFastBlinking")->isEnabled());
        EXPECT_TRUE(dialog.findChild<QCheckBox*>("chkFastBlinking")->isChecked());
        dialog.accept();
    });
    Select(sensors, 1);
    window.findChild<QAction*>("actEditSensor")->trigger();
    // Only the normal flag goes: the set shrinks from normal and fast to fast alone.
    EXPECT_EQ(sensor.Feedback(), TFeedbackTypes{TFeedbackType::pftFast});
    EXPECT_EQ(sensors.topLevelItem(1)->text(1), "No");
}

TEST_F(ReceiverWindowsTest, LearningModeSendsTheCommandAndTheReportedTransmitterAppears)
{
    std::unique_ptr<TModule> factory = TModuleFactory::CreateModule(TModuleType::KMQ26);
    factory->SetBuild(0x1409);
    factory->FactoryDefaults();
    factory->Serialize();
    const TRawMemory image = factory->Memory().ReadArray(0, factory->Memory().Size());
    // The simulated module starts from a serialised factory image. The reference stays in use to
    // choose which transmitter it reports next.
    auto& twin = Bus.Simulated.Add(std::make_unique<TSimulatedInputModule>(
        TModuleType::KMQ26, 0x13, 0x0113, uint16_t(factory->Build()), std::vector<uint8_t>(image.begin(), image.end())));
    {
        // Opened before the bus is connected, so learning must be unavailable. The block destroys
        // this window before the connection is made.
        TConfigFormRF offline(nullptr, Add<TKMQ26>(TModuleType::KMQ26, 0x14), Settings);
        ASSERT_TRUE(offline.FormCreate());
        EXPECT_FALSE(offline.findChild<QAction*>("actLearningMode")->isEnabled());
    }
    ASSERT_TRUE(Bus.Connect(0));
    ASSERT_TRUE(Bus.Detect(0x13, 0x13, 1, 10000));
    // Detection has to succeed first, because the module is looked up by address and dereferenced
    // at once.
    auto& receiver = dynamic_cast<TKMQ26&>(*Bus.Installation.Modules().GetByAddress(0x13));
    auto window = std::make_unique<TConfigFormRF>(nullptr, receiver, Settings);
    ASSERT_TRUE(window->FormCreate());
    auto& list = *Child<QTreeWidget>(*window, "VTT");
    auto& learn = *Child<QPushButton>(*window, "btnLearningMode");
    ASSERT_TRUE(learn.isEnabled());

    // The module reports while the detection window, with its remote, waits; the report closes it.
    twin.Transmitter = {0x22, 0x05, 0x06, 0x07, 0x08};
    bool reported = false;
    SetDialogAnswerer([&](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), "TTransmitterDetectionForm");
        EXPECT_EQ(Child<QLabel>(dialog, "imgWait")->pixmap().toImage(),
                  WindowPixmap(WindowPicture::TwoButtonRemote).toImage());
        // The wait runs inside the answerer while the detection dialog is open, so the report is
        // received during the modal call that learn.click() started.
        reported = WaitUntil([&] { return receiver.Transmitters().Count() == 1; }, 5000);
    });
    learn.click();
    EXPECT_TRUE(reported);
    // One click must send exactly one learning command, so the count is checked before learning is
    // started again.
    EXPECT_EQ(Bus.Simulated.RequestCount(Cmd::RFLearningMode), 1);
    ASSERT_EQ(list.topLevelItemCount(), 1);
    EXPECT_EQ(list.topLevelItem(0)->text(0), "Noname");
    // The first of the five bytes stands in brackets and the other four follow, separated by
    // commas.
    EXPECT_EQ(list.topLevelItem(0)->text(1), "(22) 05,06,07,08");
    EXPECT_EQ(list.topLevelItem(0)->icon(0).pixmap(16, 16).toImage(),
              WindowPixmap(WindowPicture::Transmitter).toImage());

    // Closed by hand at once: the module stays learning, and its later report still shows.
    twin.Transmitter = {0x23, 0x01, 0x02, 0x03, 0x04};
    SetDialogAnswerer([](QDialog& dialog) {
        // The wait is cancelled before a report is awaited, so the second transmitter has to reach
        // the list without the dialog.
        QTest::mouseClick(dialog.findChild<QPushButton*>("ModalWaitCancel"), Qt::LeftButton);
    });
    learn.click();
    EXPECT_TRUE(WaitUntil([&] { return list.topLevelItemCount() == 2; }, 5000));
    EXPECT_EQ(list.topLevelItem(1)->text(1), "(23) 01,02,03,04");
    window->resize(640, 480);
    EXPECT_TRUE(SaveScreenshot(*window, "TConfigFormRF"));

    // The window's handler goes with it; a report after it still reaches the model.
    window.reset();
    // A handler left in the receiver would call into a destroyed window at the next report.
    EXPECT_FALSE(receiver.OnTransmitterDetected);
    twin.Transmitter = {0x24, 0x01, 0x02, 0x03, 0x05};
    // Learning is started on the model itself, as no window exists now. The two earlier
    // transmitters and this one make three.
    receiver.Tx_LearnMode();
    EXPECT_TRUE(WaitUntil([&] { return receiver.Transmitters().Count() == 3; }, 5000));

    // A lost bus ends the detection at once.
    window = std::make_unique<TConfigFormRF>(nullptr, receiver, Settings);
    ASSERT_TRUE(window->FormCreate());
    bool ended = false;
    SetDialogAnswerer([&](QDialog& dialog) {
        Bus.LoseConnection();
        // The answerer does not close the dialog, so its disappearing within two seconds can come
        // only from the lost connection.
        ended = WaitUntil([&] { return !dialog.isVisible(); }, 2000);
    });
    Child<QPushButton>(*window, "btnLearningMode")->click();
    EXPECT_TRUE(ended);
}

TEST_F(ReceiverWindowsTest, LearningModeFollowsTheConnectionWhileTheWindowIsOpen)
{
    // No module answers at this address: only the connection itself can change the button.
    TConfigFormRF window(nullptr, Add<TKMQ26>(TModuleType::KMQ26, 0x14), Settings);
    ASSERT_TRUE(window.FormCreate());
    QAction& learn = *window.findChild<QAction*>("actLearningMode");
    EXPECT_FALSE(learn.isEnabled());
    // Connected after the window was created, so a state read once at opening would leave the
    // action disabled.
    ASSERT_TRUE(Bus.Connect(0));
    // The change is waited for rather than read at once, because it need not have arrived when
    // Connect returns.
    EXPECT_TRUE(WaitUntil([&] { return learn.isEnabled(); }, 5000));
    Bus.Installation.BusWrapper().Close();
    EXPECT_TRUE(WaitUntil([&] { return !learn.isEnabled(); }, 5000));
}

TEST_F(ReceiverWindowsTest, RfNamesAndResponseTimesAreSavedAndAFullListLearnsNoMore)
{
    auto& receiver = Add<TKMQ26>(TModuleType::KMQ26, 0x13);
    TRFReceiver& first = *receiver.Receivers().GetChannelBySubIdx(0);
    TConfigFormRF window(nullptr, receiver, Settings);
    ASSERT_TRUE(window.FormCreate());
    auto* name = Child<QLineEdit>(window, "txtChannel1");
    name->selectAll();
    QTest::keyClicks(name, "Gate");
    // Leaving "General" shows the new name on "Feedback mode".
    auto* pages = Child<QTabWidget>(window, "PageControl");
    pages->setCurrentIndex(1);
    // Changing the page alone stores the name; the window has not been accepted at this point.
    EXPECT_EQ(first.GetCaption(), "Gate");
    pages->setCurrentIndex(0);
    // The helper uses keys because a list moved by the program does not count as the user's
    // choice.
    ChooseWithKeys(*Child<QComboBox>(window, "cbResponseTime1"), "Disabled");
    window.accept();
    EXPECT_EQ(first.GetResponseTime(), TResponseTime::rtDisabled);

    for (int i = 0; i < TKMQ26::MaxTransmitters; ++i)
        receiver.Transmitters().Add(std::make_unique<TRFTransmitter>());
    TConfigFormRF full(nullptr, receiver, Settings);
    ASSERT_TRUE(full.FormCreate());
    EXPECT_FALSE(full.findChild<QAction*>("actLearningMode")->isEnabled());
}

TEST_F(ReceiverWindowsTest, RfResponseTimesTheUserDidNotChooseAreKept)
{
    auto& receiver = Add<TKMQ26>(TModuleType::KMQ26, 0x13);
    TRFReceiver& first = *receiver.Receivers().GetChannelBySubIdx(0);
    TConfigFormRF window(nullptr, receiver, Settings);
    ASSERT_TRUE(window.FormCreate());
    // The module's memory is read while the window is open.
    first.SetResponseTime(TResponseTime::rt1s);
    // A list the program moved is no choice of the user's.
    auto* combo = Child<QComboBox>(window, "cbResponseTime1");
    // Moves the list to "3s" without the activated signal, so no choice by the user is recorded.
    combo->setCurrentIndex(combo->findText("3s"));
    window.accept();
    // Three values compete here: the one loaded at opening, the "3s" now displayed, and the one
    // second set in between. Accepting must write neither of the first two.
    EXPECT_EQ(first.GetResponseTime(), TResponseTime::rt1s);
}

} // namespace
