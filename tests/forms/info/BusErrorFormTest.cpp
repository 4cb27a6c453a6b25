#include "forms/info/BusErrorForm.h"

#include "app/QxConfig/ApplicationSettings.h"

#include "Quorix/Commands/Commands.h"
#include "support/OnlineInstallation.h"
#include "support/PacketHelpers.h"
#include "support/Screenshots.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// The window over an installation whose loop bus hands it bus-status frames.
class BusErrorFormTest : public ::testing::Test
{
protected:
    BusErrorFormTest() : Form(nullptr, Online.Installation, Settings) {}

    // The frame arrives and is handled before this returns; no timer runs meanwhile.
    void Status(uint8_t command)
    {
        const QByteArray wire = WireBytes(Frame(TPriority::yqHigh, 0x00, {command}));
        Online.Bus->Receive(std::vector<uint8_t>(wire.begin(), wire.end()));
        const bool active = command == Cmd::BusActive ? true
                            : command == Cmd::BusOff  ? false
                                                      : Online.Installation.BusActive();
        const bool full = command == Cmd::BufferFull    ? true
                          : command == Cmd::BufferReady ? false
                                                        : Online.Installation.BufferFull();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return Online.Installation.BusActive() == active && Online.Installation.BufferFull() == full; },
            5000));
    }

    QTemporaryDir Folder;
    TApplicationSettings Settings{
        {Folder.filePath("settings.ini"), Folder.filePath("language.ini"), Folder.filePath("credentials")}};
    TOnlineInstallation Online;
    TBusErrorForm Form;
};

} // namespace

TEST_F(BusErrorFormTest, StaysTheMinimumTimeAfterTheLastBadStatusThenClosesAtTheFirstGoodOne)
{
    // Long enough that it cannot pass while a status is handled; waited for below.
    Form.SetMinimumShowTime(1500);
    Status(Cmd::BufferFull);
    ASSERT_TRUE(Form.isVisible());
    EXPECT_TRUE(Form.BufferPanelVisible());
    EXPECT_FALSE(Form.OfflinePanelVisible());
    EXPECT_TRUE(SaveScreenshot(Form, "BusErrorFormBufferFull"));
    Status(Cmd::BufferReady);
    EXPECT_TRUE(Form.isVisible()) << "a good status within the minimum time";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Form.isVisible(); }, 10000));

    // A second bad status updates the panels; when the time is up with the bus still bad the
    // window stays, and the first good status closes it at once.
    Status(Cmd::BusOff);
    ASSERT_TRUE(Form.isVisible());
    EXPECT_TRUE(Form.OfflinePanelVisible());
    EXPECT_FALSE(Form.BufferPanelVisible());
    Status(Cmd::BufferFull);
    EXPECT_TRUE(Form.OfflinePanelVisible());
    EXPECT_TRUE(Form.BufferPanelVisible());
    EXPECT_TRUE(SaveScreenshot(Form, "BusErrorFormBoth"));
    Status(Cmd::BufferReady);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Form.MinimumTimeOver(); }, 10000));
    EXPECT_TRUE(Form.isVisible()) << "the bus is still off";
    Status(Cmd::BusActive);
    EXPECT_FALSE(Form.isVisible());
}

TEST_F(BusErrorFormTest, CloseHidesAtOnceAndTheCheckBoxSilencesItForTheRun)
{
    Status(Cmd::BusOff);
    ASSERT_TRUE(Form.isVisible());
    Form.findChild<QPushButton*>("btnClose")->click();
    EXPECT_FALSE(Form.isVisible());

    Status(Cmd::BusActive);
    Status(Cmd::BusOff);
    ASSERT_TRUE(Form.isVisible());
    Form.findChild<QCheckBox*>("chkDontShow")->click();
    EXPECT_TRUE(Settings.SuppressBusError());
    Form.findChild<QPushButton*>("btnClose")->click();
    Status(Cmd::BusActive);
    Status(Cmd::BufferFull);
    EXPECT_FALSE(Form.isVisible());
}
