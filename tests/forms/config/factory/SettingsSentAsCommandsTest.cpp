// A setting that has no place in a module's image and reaches the module only as a command (the door
// bell's alarm groups) counts as a change still to write, on the simulated installation: set in the
// module's window, Synchronize ticks the module, writes it (the command goes out) and then finds
// nothing left to write. A second program that opens the project and scans shows, in a module's
// window, the alarm group the module reports once the window has heard its status.
#include "FactoryWindowsFixture.h"

#include "forms/config/factory/WindowFactory.h"
#include "forms/config/framework/ConfigForm.h"
#include "forms/tasks/MemoryTransferDialog.h"
#include "forms/tools/SynchronizationForm.h"

#include "Quorix/Core/Programs/Alarm.h"
#include "Quorix/Core/Programs/Capabilities.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "support/ModalWindows.h"
#include "support/ModelEndToEnd.h"
#include "support/NamedChild.h"

#include <QCheckBox>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// The door bell of the simulated installation.
constexpr uint8_t DoorBellAddress = 0x24;

// A box of the door bell's window, the alarm it stands for and that alarm's group in the program
// bits of the module's status.
struct TGroupBox
{
    const char* Name;
    int Alarm;
    uint8_t InGroup;
};
constexpr TGroupBox GroupBoxes[] = {{"chkGlobal1", 0, 0x08}, {"chkGlobal2", 1, 0x20}};

bool ReportsMember(QuorixSimulatedBus::TServer& server, uint8_t address, const TGroupBox& box)
{
    return (server.Bus().Modules().Module(address)->ReportedProgramBits() & box.InGroup) != 0;
}

class SettingsSentAsCommands : public TFactoryWindowsTest
{
protected:
    // A message box is answered and kept in Said.
    SettingsSentAsCommands()
    {
        Settings.SetHasShownMemoryMapDifferencesPopup(true);
        SetMessageBoxAnswerer([this](QMessageBox& box) {
            Said << box.text();
            return QMessageBox::Ok;
        });
    }
    ~SettingsSentAsCommands() override
    {
        EXPECT_TRUE(Said.isEmpty()) << Said.join(u'\n').toStdString();
        Second.Close();
        Project.Close();
    }

    // Opens the module's window, lets work do its part in it and closes it with "&Close".
    void InWindow(TModule& module, const std::function<void(TConfigForm&)>& work)
    {
        SetDialogAnswerer([&](QDialog& dialog) {
            auto& window = dynamic_cast<TConfigForm&>(dialog);
            work(window);
            QTest::mouseClick(window.CloseButton(), Qt::LeftButton);
        });
        EXPECT_EQ(ShowConfigurationForm(nullptr, module, Settings, Pictures.get()), int(TModalResult::mrOk));
    }

    // Synchronize over the project, with "Only write changes" as the user left it: what the list of
    // active modules says and the captions of the modules it ticks; "&Write" when write, else
    // "&Close". A write runs to its end.
    std::string Synchronize(bool write, QStringList& ticked)
    {
        std::string root;
        SetDialogAnswerer([&](QDialog& dialog) {
            if (dynamic_cast<TMemoryTransferDialog*>(&dialog)) {
                EXPECT_TRUE(RunUntilClosed(dialog, 60000));
                return;
            }
            auto& form = dynamic_cast<TSynchronizationForm&>(dialog);
            root = Child<QTreeWidget>(form, "treeModules").topLevelItem(0)->text(0).toStdString();
            for (const TModule* module : form.TickedModules())
                ticked << module->Caption();
            QTest::mouseClick(&Child<QPushButton>(form, write ? "btnWrite" : "btnClose"), Qt::LeftButton);
        });
        TSynchronizationForm form(nullptr, Project, {Settings, nullptr, Pictures.get(), {}});
        ExecDialog(form);
        return root;
    }

    // The second program.
    TProject Second;
    QStringList Said;
};

} // namespace

TEST_F(SettingsSentAsCommands, AnAlarmGroupChangedIsSelectedWrittenAndThenClean)
{
    QuorixSimulatedBus::TServer server(0);
    const QString file = Folder.filePath("Simulated.qzp");
    OpenSimulatedProject(Project, server, file);
    TModule& doorBell = *Project.Modules().GetByAddress(DoorBellAddress);
    ASSERT_EQ(doorBell.TypeId(), TModuleType::KMQ47);
    const auto active = [&](int selected) {
        return QStringLiteral("Active (%1) (Selected: %2)").arg(server.ModuleCount()).arg(selected).toStdString();
    };
    QStringList ticked;
    ASSERT_EQ(Synchronize(false, ticked), active(0));

    // Each box ticked, then unticked again; "Only write changes" on and off.
    int round = 0;
    for (const bool member : {true, false}) {
        for (const TGroupBox& box : GroupBoxes) {
            SCOPED_TRACE(std::string(box.Name) + (member ? " ticked" : " unticked"));
            Settings.SetOnlyWriteChanges(++round % 2 == 1);
            InWindow(doorBell, [&](TConfigForm& window) {
                auto& group = Child<QCheckBox>(window, box.Name);
                ShowTabsOf(group);
                ASSERT_NE(group.isChecked(), member);
                QTest::mouseClick(&group, Qt::LeftButton);
                EXPECT_EQ(group.isChecked(), member);
            });
            EXPECT_TRUE(doorBell.HasChanges());
            EXPECT_TRUE(Project.HasSyncChanges());

            ticked.clear();
            EXPECT_EQ(Synchronize(true, ticked), active(1));
            EXPECT_EQ(ticked.join(u'|').toStdString(), "Door bell");
            // The module runs it and says so; the model keeps it.
            const TAlarm& alarm = GetProgramsFromInterface(&doorBell).GetProgramCollection().GetAlarm(box.Alarm);
            EXPECT_TRUE(WaitUntil([&] { return ReportsMember(server, DoorBellAddress, box) == member; }, 10000));
            EXPECT_TRUE(WaitUntil([&] { return alarm.Global() == member; }, 10000));
            EXPECT_FALSE(doorBell.HasChanges());
            ticked.clear();
            EXPECT_EQ(Synchronize(false, ticked), active(0));
        }
    }
}

// The second program has not heard the status that says the module is in alarm group 1 when it
// opens the module's window (the door bell, whose image has no place for it, and a blind module, whose
// image in the project says otherwise); the window asks for it and then shows the membership.
TEST_F(SettingsSentAsCommands, TheWindowShowsTheGroupTheStatusReports)
{
    QuorixSimulatedBus::TServer server(0);
    const QString file = Folder.filePath("Simulated.qzp");
    OpenSimulatedProject(Project, server, file);
    const uint8_t addresses[] = {DoorBellAddress, 0x14};
    for (const uint8_t address : addresses) {
        TModule& module = *Project.Modules().GetByAddress(address);
        GetAlarm1FromInterface(&module).SetGlobal(true);
        module.Serialize();
        ASSERT_TRUE(RunTransfer(module, true));
        module.SendApplyPackets();
        ASSERT_TRUE(WaitUntil([&] { return ReportsMember(server, address, GroupBoxes[0]); }, 10000));
    }

    const QString reopened = Folder.filePath("Reopened.qzp");
    ASSERT_TRUE(QFile::copy(file, reopened));
    Second.SetFileName(reopened);
    ASSERT_TRUE(Second.Open());
    ConnectAndScan(Second, server);
    for (const uint8_t address : addresses) {
        TModule& seen = *Second.Modules().GetByAddress(address);
        SCOPED_TRACE(seen.Caption().toStdString());
        const TAlarm& alarm = GetAlarm1FromInterface(&seen);
        ASSERT_FALSE(alarm.Global());
        for (int opening = 1; opening <= 2; ++opening) {
            SCOPED_TRACE(opening);
            InWindow(seen, [&](TConfigForm& window) {
                ASSERT_TRUE(WaitUntil([&] { return alarm.Global(); }, 10000));
                EXPECT_TRUE(Child<QCheckBox>(window, "chkGlobal1").isChecked());
                EXPECT_FALSE(Child<QCheckBox>(window, "chkGlobal2").isChecked());
            });
        }
        EXPECT_FALSE(seen.HasChanges());
    }
}
