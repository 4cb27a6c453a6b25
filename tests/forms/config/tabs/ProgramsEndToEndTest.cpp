// The "Programs" tab of a configuration window against modules on the simulated bus: what the user
// edits through its widgets reaches the modules with a write and comes back with a read.
#include "forms/config/framework/ConfigForm.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxExceptions/ExceptionHandler.h"

#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "support/Catalogues.h"
#include "support/ModelEndToEnd.h"
#include "support/SampleImages.h"
#include "support/SimulatedInstallation.h"
#include "support/SimulatedRelays.h"
#include "../ProgramsWindow.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Edits go from a window's widgets into the model and its memory image, over a transfer into the
// simulated module, and back with a read. SetUp must have connected, detected and read both
// modules before a test touches them. Assertions on the model follow a read, so they show what the
// module holds and not what the window left behind. The second module is the untouched control in
// one test and the receiver of the edit in the other.
constexpr uint16_t RelaysBuild = 0x2501;
constexpr uint8_t EditedAddress = 0x21;
constexpr uint8_t OtherAddress = 0x22;

class ProgramsEndToEndTest : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite, so each SetUp finds the catalogues and model
    // classes in place when it creates its modules.
    static void SetUpTestSuite()
    {
        CreateCatalogues();
        RegisterModelClasses();
    }
    void SetUp() override
    {
        // The third argument follows the address, 0x0121 and 0x0122 here, so the two modules
        // differ in more than their address.
        for (uint8_t address : {EditedAddress, OtherAddress})
            Bus.Simulated.Add(std::make_unique<TSimulatedRelayModule>(
                TModuleType::KMQ16_20, address, uint16_t(0x0100 + address), RelaysBuild,
                SampleImage(TModuleType::KMQ16_20, RelaysBuild, address, true)));
        ASSERT_TRUE(Bus.Connect(0));
        ASSERT_TRUE(Bus.Detect(EditedAddress, OtherAddress, 2, 10000));
        // The flag false means a read and true a write. Reading first gives both models the
        // content of their modules before a window opens on them.
        for (uint8_t address : {EditedAddress, OtherAddress})
            ASSERT_TRUE(RunTransfer(Module(address), false));
    }
    ~ProgramsEndToEndTest() override
    {
        // The answerers are set through free functions and not kept in the fixture, so they would
        // stay in force for the next test if they were not cleared here.
        SetDialogAnswerer({});
        SetMessageBoxAnswerer({});
    }

    // Dereferences the lookup without a check, so the address must already have been detected.
    TModule& Module(uint8_t address) { return *Bus.Installation.Modules().GetByAddress(address); }
    TProgramCollection& Programs(uint8_t address)
    {
        return GetInterface<IPrograms>(&Module(address)).GetProgramCollection();
    }
    // Returns the live memory by reference. A test that compares before and after has to take a
    // copy first, as both tests do.
    const std::vector<uint8_t>& Simulated(uint8_t address) { return Bus.Simulated.Modules().Module(address)->Memory; }

    // Opens the module's window, lets the test work its widgets, and closes it with "&Close".
    void InWindow(uint8_t address, const std::function<void(TProgramsWindow&)>& edit)
    {
        // Dialogs opened by the edit are handled by the answerer in force at that moment, so the
        // test has to set it before calling this.
        TProgramsWindow window(Module(address), Settings);
        ASSERT_TRUE(window.FormCreate());
        window.show();
        edit(window);
        QTest::mouseClick(window.CloseButton(), Qt::LeftButton);
        EXPECT_FALSE(window.isVisible());
    }
    // A Quick Write of the module's changes, then a read of its whole memory.
    void WriteAndRead(uint8_t address)
    {
        // The flag has to be set before the write starts. The read afterwards replaces the model's
        // content, which makes the later assertions depend on the module.
        Module(address).SetOnlyWriteChanges(true);
        ASSERT_TRUE(RunTransfer(Module(address), true));
        ASSERT_TRUE(RunTransfer(Module(address), false));
    }

    // Declared before Settings because members are initialised in order and the settings paths are
    // built from this folder. It is also destroyed after them.
    QTemporaryDir Folder;
    TApplicationSettings Settings{{Folder.filePath("settings.ini"), Folder.filePath("language.ini"),
                                   Folder.filePath("credentials")}};
    TSimulatedInstallation Bus{TSimulatedTransport::stLoop};
};

// Answers the step editor: the program item, then OK.
TDialogAnswerer ChooseProgram(int item)
{
    // The item is captured by value because the dialog opens after this function has returned.
    // Item 1 stands for prgWinter and item 2 for prgHoliday in the test below.
    return [item](QDialog& dialog) {
        dialog.findChild<QComboBox*>(QStringLiteral("cbProgram"))->setCurrentIndex(item);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOk")), Qt::LeftButton);
    };
}

void Trigger(QWidget& window, const char* command, bool selectFirst = false)
{
    // Editing and deleting need a current row, so row 0 is selected for them, while adding works
    // without a selection.
    if (selectFirst) {
        auto* list = window.findChild<QTreeView*>(QStringLiteral("VTP"));
        list->setCurrentIndex(list->model()->index(0, 0));
    }
    window.findChild<QAction*>(QString::fromLatin1(command))->trigger();
}

TEST_F(ProgramsEndToEndTest, AStepAddedEditedAndDeletedComesBackFromTheModule)
{
    ASSERT_EQ(Programs(EditedAddress).ProgramSteps().Count(), 0);
    const std::vector<uint8_t> otherImage = Simulated(OtherAddress);

    SetDialogAnswerer(ChooseProgram(1));
    InWindow(EditedAddress, [](TProgramsWindow& window) { Trigger(window, "actAddProgramStep"); });
    WriteAndRead(EditedAddress);
    TProgramSteps_V2& added = Programs(EditedAddress).ProgramSteps();
    ASSERT_EQ(added.Count(), 1);
    EXPECT_EQ(added.Item(0)->Progrm(), TProgram::prgWinter);
    // The answerer picks just the program, so the step must have got its channel without the
    // test's help.
    EXPECT_NE(added.Item(0)->Channel(), nullptr);

    SetDialogAnswerer(ChooseProgram(2));
    InWindow(EditedAddress, [](TProgramsWindow& window) { Trigger(window, "actEditProgramStep", true); });
    WriteAndRead(EditedAddress);
    // The count stays at 1, which shows that the edit changed the step in place and did not add a
    // second one.
    ASSERT_EQ(Programs(EditedAddress).ProgramSteps().Count(), 1);
    EXPECT_EQ(Programs(EditedAddress).ProgramSteps().Item(0)->Progrm(), TProgram::prgHoliday);

    SetMessageBoxAnswerer([](QMessageBox&) { return QMessageBox::Yes; });
    InWindow(EditedAddress, [](TProgramsWindow& window) { Trigger(window, "actDeleteProgramStep", true); });
    WriteAndRead(EditedAddress);
    EXPECT_EQ(Programs(EditedAddress).ProgramSteps().Count(), 0);
    EXPECT_EQ(Simulated(OtherAddress), otherImage) << "the other module was never written";
}

TEST_F(ProgramsEndToEndTest, TheCalendarEditedInOneModuleReachesAnotherWithItsQuickWrite)
{
    const QTime sunrise = Programs(OtherAddress).SolarCalendar().GetCycle(11).Sunrise();
    // If the entry already held 4:44, the final comparison would pass without any edit.
    ASSERT_NE(sunrise, QTime(4, 44));
    const std::vector<uint8_t> editedImage = Simulated(EditedAddress);
    SetDialogAnswerer([](QDialog& dialog) {
        dialog.findChild<QTimeEdit*>(QStringLiteral("txtSunrise"))->setTime(QTime(4, 44));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOk")), Qt::LeftButton);
    });
    InWindow(EditedAddress, [](TProgramsWindow& window) {
        auto* list = window.findChild<QTreeView*>(QStringLiteral("VTS"));
        // Entry 11 is the 21st of June.
        list->setCurrentIndex(list->model()->index(11, 0));
        window.findChild<QAction*>(QStringLiteral("actEditCalendar"))->trigger();
    });
    // No window was opened on this module, yet its image has changes: the edit made in the first
    // module's window was carried into it.
    EXPECT_TRUE(Module(OtherAddress).Memory().HasChanges());

    // The other module alone is written; a read of it brings the edited entry back.
    Module(OtherAddress).SetOnlyWriteChanges(false);
    ASSERT_TRUE(RunTransfer(Module(OtherAddress), true));
    // Puts the old sunrise back in the model, so that 4:44 after the read can have come only from
    // the module's memory.
    Programs(OtherAddress).SolarCalendar().GetCycle(11).SetSunrise(sunrise);
    ASSERT_TRUE(RunTransfer(Module(OtherAddress), false));
    EXPECT_EQ(Programs(OtherAddress).SolarCalendar().GetCycle(11).Sunrise(), QTime(4, 44));
    EXPECT_EQ(Simulated(EditedAddress), editedImage) << "the edited module was never written";
}

} // namespace
