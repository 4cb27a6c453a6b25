/*
 * Runs the scan dialog against a simulated installation over TCP and checks how a scan ends: by
 * itself after one address, by the Stop button, or through a bad bus status or a lost peer. The
 * fixture supplies the modules on the bus and records message box texts. Each test connects first,
 * then either shows the dialog itself or lets ScanBus run it. Answers may arrive after the dialog
 * has closed, so detection is waited for instead of being read at once.
 */
#include "forms/tasks/ScanProgressDialog.h"

#include "support/Screenshots.h"
#include "support/SimulatedInstallation.h"

#include "app/QxApp/MessageBoxes.h"

#include "Quorix/Core/Installation/ProjectLinks.h"
#include "Quorix/Core/Installation/Scanner.h"
#include "Quorix/Utils/Address.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Changes two global settings for the length of a test, the message box answerer and
// UseDecimalAddresses, and the destructor resets both. The answerer captures this, so it must not
// outlive the fixture.
class ScanProgressDialogTest : public ::testing::Test
{
protected:
    ScanProgressDialogTest()
    {
        SetMessageBoxAnswerer([this](QMessageBox& box) {
            Messages << box.text();
            return QMessageBox::Ok;
        });
        // The scan goes up in address order.
        UseDecimalAddresses = true;
        // The third value follows from the address and so differs per module: 0x12 gives 0x0112.
        for (uint8_t address : {0x05, 0x12, 0x13, 0xF0})
            Bus.Simulated.Add({TModuleType::KMQ08, address, uint16_t(0x0100 + address), 0x0736, 0, {}});
    }
    ~ScanProgressDialogTest() override
    {
        SetMessageBoxAnswerer({});
        UseDecimalAddresses = FDecimal;
    }

    // False covers both an address without a module and a module that is present but not detected.
    bool Detected(uint8_t address) const
    {
        const TModule* module = Bus.Installation.Modules().GetByAddress(address);
        return module && module->Detected();
    }

    TSimulatedInstallation Bus{TSimulatedTransport::stTcp};
    QStringList Messages;

private:
    // Member initializers run before the constructor body, so this keeps the value from before the
    // body sets the flag to true.
    bool FDecimal = UseDecimalAddresses;
};

} // namespace

TEST_F(ScanProgressDialogTest, AScanOfOneAddressFindsThatModuleOnly)
{
    ASSERT_TRUE(Bus.Connect(0));
    TScanProgressDialog dialog(nullptr, Bus.Installation);
    dialog.SetRange(0x12, 0x12);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 20000));
    EXPECT_EQ(dialog.findChild<QProgressBar*>("pbScan")->maximum(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Detected(0x12); }, 5000));
    // 0x13 is the direct neighbour of the range, so a scan running one address too far would show
    // here.
    EXPECT_FALSE(Detected(0x13));
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(ScanProgressDialogTest, StopEndsTheScanAndLeavesTheRestUndetected)
{
    ASSERT_TRUE(Bus.Connect(5));
    bool shot = false;
    QTimer stopper;
    // ScanBus below returns only when the scan is over, so Stop has to be pressed from a timer
    // that fires while the dialog is modal.
    QObject::connect(&stopper, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        auto* bar = dialog ? dialog->findChild<QProgressBar*>("pbScan") : nullptr;
        // 0x20 lies beyond the modules at 0x05, 0x12 and 0x13 but well before 0xF0, which leaves
        // time to stop before the last one is asked.
        if (!bar || bar->value() < 0x20)
            return;
        shot = SaveScreenshot(*dialog, "ScanProgressDialog");
        dialog->findChild<QPushButton*>("btnStop")->click();
        stopper.stop();
    });
    stopper.start(5);
    ScanBus(nullptr, Bus.Installation, 0, 255);
    EXPECT_TRUE(shot);
    EXPECT_FALSE(Bus.Installation.Scanner().Active());
    EXPECT_TRUE(QTest::qWaitFor([&] { return Detected(0x05) && Detected(0x12); }, 5000));
    // Looks at the requests themselves, since a module can also be undetected merely because its
    // answer is late.
    for (const TPacket& request : Bus.Simulated.Requests())
        EXPECT_NE(request.Address(), 0xF0) << "asked after the stop";
    EXPECT_FALSE(Detected(0xF0));
}

TEST_F(ScanProgressDialogTest, ABadBusStatusOrALostPeerEndsTheScan)
{
    // Warns stands for the bus error text only: the lost peer has it false, yet still expects a
    // message of its own.
    const struct
    {
        const char* Name;
        bool BusActive;
        bool BufferFull;
        bool DropPeer;
        bool Ends;
        bool Warns;
    } cases[] = {
        {"active bus", true, false, false, false, false},
        {"bus off", false, false, false, true, true},
        {"buffer full", true, true, false, true, true},
        {"peer gone", true, false, true, true, false},
    };
    // One connection serves all rows, so the row that drops the peer has to come last.
    ASSERT_TRUE(Bus.Connect(5));
    for (const auto& c : cases) {
        Messages.clear();
        {
            TScanProgressDialog dialog(nullptr, Bus.Installation);
            dialog.show();
            // The status change or the drop must hit a scan that is already running.
            ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.Running(); }, 5000));
            if (c.DropPeer)
                static_cast<TSimulatedTcpBus&>(Bus.Simulated).DropClient();
            else
                Bus.Installation.Links().CallBusStatusChanged(c.BusActive, c.BufferFull);
            if (c.Ends) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 10000)) << c.Name;
            } else {
                EXPECT_TRUE(dialog.isVisible() && dialog.Running()) << c.Name;
            }
            if (c.Warns) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return !Messages.isEmpty(); }, 5000)) << c.Name;
            }
            // Handles events still queued, so that a late or surplus message is counted in the
            // comparison below.
            QCoreApplication::processEvents();
        }
        // A lost peer: the bus's error is the main window's to tell; the scan says, once its window
        // has gone, that it did not finish.
        EXPECT_EQ(Messages, c.Warns      ? QStringList{"A bus error occured during scanning, please re-scan your installation."}
                            : c.DropPeer ? QStringList{"The connection was lost; the scan did not finish. The modules it "
                                                       "did not reach are shown as not detected: scan again once "
                                                       "connected."}
                                         : QStringList{})
            << c.Name;
    }
}
