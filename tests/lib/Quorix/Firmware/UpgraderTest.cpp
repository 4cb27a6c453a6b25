/*
 * Checks which modules an upgrader takes together and how it ends when there is nothing to write.
 * GoogleTest builds a new fixture for each test, which owns the four modules and lends them out as
 * raw pointers. The handler and the modules are set before Start, and the outcome arrives later
 * through OnFinish.
 */
#include "Quorix/Firmware/Loader.h"
#include "Quorix/Firmware/Upgrader.h"
#include "support/ExceptionMessage.h"
#include "support/TestModel.h"
#include "support/UiThread.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// An upgrader over a catalogue without images.
class FirmwareUpgrader : public ::testing::Test
{
protected:
    TFirmwareLoader Catalogue{QDir::temp().filePath(QStringLiteral("no-such-library.rcc"))};
    std::unique_ptr<TModule> Group1 = TModule::CreateNew<TTestModel>(TModuleType::KMQ04_20);
    std::unique_ptr<TModule> Group2 = TModule::CreateNew<TTestModel>(TModuleType::KMQ04_20);
    std::unique_ptr<TModule> Relay1 = TModule::CreateNew<TTestModel>(TModuleType::KMQ08);
    std::unique_ptr<TModule> Relay2 = TModule::CreateNew<TTestModel>(TModuleType::KMQ08);
};

TEST_F(FirmwareUpgrader, AGroupHoldsModulesOfOneTypeAndSeveralOnlyWhereTheTypeTakesBroadcasts)
{
    TFirmwareUpgrader upgrader(Catalogue);
    upgrader.AddModule(Group1.get());
    // The first module sets the type. The refused relay leaves the group usable, as the next add
    // shows.
    EXPECT_EQ(MessageOf([&] { upgrader.AddModule(Relay1.get()); }), QStringLiteral("Module TypeID mismatch"));
    EXPECT_EQ(MessageOf([&] { upgrader.AddModule(Group2.get()); }), QString());

    TFirmwareUpgrader relays(Catalogue);
    relays.AddModule(Relay1.get());
    EXPECT_EQ(MessageOf([&] { relays.AddModule(Relay2.get()); }), QStringLiteral("Module cannot broadcast update"));
}

TEST_F(FirmwareUpgrader, NothingToWriteFinishesWithAnErrorRightAfterStart)
{
    // An upgrader with a module that has no image and one without modules must end alike.
    for (bool withModule : {true, false}) {
        auto upgrader = std::make_unique<TFirmwareUpgrader>(Catalogue);
        int finished = 0;
        upgrader->OnFinish = [&](TFirmwareUpgrader* sender) {
            ++finished;
            EXPECT_EQ(sender->ErrorMessage(), QStringLiteral("No firmware is available for this module."));
            // The reset comes last because it destroys the sender whose message was just read.
            upgrader.reset(); // the caller may free the upgrader when it finishes
        };
        if (withModule)
            upgrader->AddModule(Relay1.get());
        upgrader->Start();
        // Start must return before OnFinish runs, or the handler would free the upgrader while
        // Start is still using it.
        EXPECT_EQ(finished, 0);
        EXPECT_TRUE(WaitUntil([&] { return finished == 1; }, 5000));
        EXPECT_EQ(upgrader, nullptr);
    }
}

} // namespace
