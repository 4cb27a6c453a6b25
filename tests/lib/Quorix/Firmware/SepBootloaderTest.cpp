/*
 * Drives TSingleBootloader and TMasterBootloader with frames handed to the installation and
 * compares the frames they send as text. A bootloader becomes active when its module reports 0x65,
 * goes to leaving on ExitBootloader, and returns to inactive only on a low-priority type answer
 * with a build other than 0; other type answers while leaving make it active again. The master
 * combines the states of its bootloaders and reports once all have arrived. Sent frames are
 * consumed in order through FSeen, so each test has to read them in the order they were sent.
 */
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Firmware/SepBootloader.h"
#include "support/OnlineInstallation.h"
#include "support/PacketHelpers.h"
#include "support/TestModel.h"

#include <gtest/gtest.h>

#include <QTimer>

using namespace Quorix;
using namespace QuorixTest;

namespace {

constexpr uint8_t BootRelayAddress = 0x20;  // a KMQ08, processor 0x6047
constexpr uint8_t BootAnalogAddress = 0x30; // a KMQ46, processors 0xE059 and 0x6061

// Bootloaders of modules of an installation on a loop bus: frames reach them through the
// installation's receive road, and what they send is read off the bus.
class Bootloaders : public ::testing::Test
{
protected:
    Bootloaders()
    {
        Relay = Add(TModuleType::KMQ08, BootRelayAddress);
        Analog = Add(TModuleType::KMQ46, BootAnalogAddress);
    }

    TModule* Add(TModuleType type, uint8_t address)
    {
        auto module = TModule::CreateNew<TTestModel>(type);
        module->Addresses().SetMainAddress(address);
        module->SetSerial(0x0102);
        TModule* added = Online.Installation.Modules().Add(std::move(module));
        Receive(TypeFrame(TPriority::yqLow, type, address, 0x1000));
        return added;
    }
    // Builds a type answer: 0xFF, the type, the serial 0x0102 that Add gives each module, a zero,
    // then the build with its high byte first. Build 0x1409 goes out as 14 09.
    static TPacket TypeFrame(TPriority priority, TModuleType type, uint8_t address, uint16_t build)
    {
        return Frame(priority, address, {0xFF, uint8_t(type), 0x01, 0x02, 0x00, uint8_t(build >> 8), uint8_t(build), 0});
    }
    void Receive(const TPacket& frame) { Online.Installation.TranslatePacket(frame); }
    void ReceiveFirmware(uint8_t address, std::vector<uint8_t> data)
    {
        Receive(Frame(TPriority::yqFirmware, address, std::move(data)));
    }
    // The frames sent since the last call, once count of them are there.
    QStringList Sent(int count)
    {
        // Written takes a total since the start, hence FSeen + count: with 3 frames seen, Sent(1)
        // asks for 4 and returns those from index 3 on. Surplus frames are returned too, so they
        // fail the comparison instead of slipping into the next call.
        const QStringList all = Online.Written(FSeen + count);
        const QStringList fresh = all.mid(FSeen);
        FSeen = int(all.size());
        return fresh;
    }
    // Nothing more was sent once the bus has written a marker frame.
    bool NothingMoreSent()
    {
        // A frame sent earlier would stand before the marker and make the list differ, so no fixed
        // waiting time is needed. The marker is consumed as well, which leaves FSeen ready for the
        // next Sent.
        Online.Installation.BusWrapper().Send(Frame(TPriority::yqLow, 0x7F, {0x00}));
        return Sent(1) == QStringList{QStringLiteral("FB 7F: 00")};
    }

    // The registrations are declared before Online because members are built in this order and
    // destroyed in reverse: they exist before the installation and outlast it.
    TRegisteredModelClass RelayClass{TModuleType::KMQ08, TestModelClass(TModuleType::KMQ08)};
    TRegisteredModelClass AnalogClass{TModuleType::KMQ46, TestModelClass(TModuleType::KMQ46)};
    TOnlineInstallation Online;
    TModule* Relay = nullptr;
    TModule* Analog = nullptr;
    int FSeen = 0;
};

TEST_F(Bootloaders, TheEnterRequestNamesTheProcessorOnlyForTwoProcessorModules)
{
    TSingleBootloader relay(Relay, 0x6047, 0);
    TSingleBootloader analog(Analog, 0x6061, 1);
    relay.EnterBootloader();
    analog.EnterBootloader();
    relay.EnterBootloader(); // still inactive: asked again
    EXPECT_EQ(Sent(3), (QStringList{"F9 20: 60", "F9 30: 60 01", "F9 20: 60"}));
    // Asking alone changes no state; that takes the module's 0x65.
    EXPECT_EQ(relay.State(), TBootloaderState::bostInactive);
}

TEST_F(Bootloaders, ABootloaderAnswerForTheModuleAndItsProcessorIsAcknowledged)
{
    struct Row
    {
        TModule* Module;
        TMicroControllerModel Processor;
        int ProcessorNumber;
        std::vector<uint8_t> Answer;
        QString Acknowledge; // empty: none
    };
    // An answer holds 0x61, the module type, two bytes that are echoed, the processor with its low
    // byte first, and optionally the processor number. 47 7F still matches 0x6047 because only
    // revision bits differ, and the acknowledgement carries the bootloader's own 47 60 rather than
    // the received bytes. 47 40 lacks bit 0x20 and does not match.
    const Row rows[] = {
        {Relay, 0x6047, 0, {0x61, 8, 0x12, 0x34, 0x47, 0x60}, "F9 20: 62 08 12 34 47 60"},
        // Revision bits of PIC processors outside 0x60 (0x6047) or 0xE0 (0xE059) are not compared.
        {Relay, 0x6047, 0, {0x61, 8, 0x12, 0x34, 0x47, 0x7F}, "F9 20: 62 08 12 34 47 60"},
        {Analog, 0xE059, 0, {0x61, 50, 0xAB, 0xCD, 0x59, 0xFF, 0}, "F9 30: 62 32 AB CD 59 E0"},
        {Analog, 0x6061, 1, {0x61, 50, 0x00, 0x01, 0x61, 0x61}, "F9 30: 62 32 00 01 61 60"},
        {Analog, 0x6061, 1, {0x61, 50, 0x00, 0x01, 0x61, 0x60, 1}, "F9 30: 62 32 00 01 61 60"},
        {Analog, 0x6061, 1, {0x61, 50, 0x00, 0x01, 0x61, 0x60, 0}, ""}, // the other processor
        {Relay, 0x6047, 0, {0x61, 8, 0x12, 0x34, 0x47, 0x40}, ""},      // another processor model
        {Relay, 0x6047, 0, {0x61, 9, 0x12, 0x34, 0x47, 0x60}, ""},      // another module type
        {Relay, 0x6047, 0, {0x61, 8, 0x12}, ""},                        // too short
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(QByteArray(reinterpret_cast<const char*>(row.Answer.data()), qsizetype(row.Answer.size())).toHex().toStdString());
        TSingleBootloader bootloader(row.Module, row.Processor, row.ProcessorNumber);
        ReceiveFirmware(row.Module->MainAddress(), row.Answer);
        if (row.Acknowledge.isEmpty())
            EXPECT_TRUE(NothingMoreSent());
        else
            EXPECT_EQ(Sent(1), QStringList{row.Acknowledge});
        EXPECT_EQ(bootloader.State(), TBootloaderState::bostInactive);
        // Only a complete six-byte answer with the wrong type or processor counts as refused. The
        // seven-byte one for the other processor and the three-byte one go unacknowledged without
        // being refused.
        EXPECT_EQ(bootloader.AnswerRefused(), row.Acknowledge.isEmpty() && row.Answer.size() == 6);
    }
}

TEST_F(Bootloaders, EveryStartOfTheBootloaderReportsItEntered)
{
    TSingleBootloader bootloader(Relay, 0x6047, 0);
    int entered = 0;
    bootloader.OnEntered = [&](TSingleBootloader*) { ++entered; };
    ReceiveFirmware(BootRelayAddress, {0x65});
    EXPECT_EQ(bootloader.State(), TBootloaderState::bostActive);
    bootloader.EnterBootloader(); // active: nothing to ask
    // A second 0x65 while already active is reported again, so entered reaches 2 although the
    // state stays the same.
    ReceiveFirmware(BootRelayAddress, {0x65});
    EXPECT_EQ(entered, 2);
    EXPECT_TRUE(NothingMoreSent());
}

TEST_F(Bootloaders, LeavingEndsWhenTheModuleReportsAFirmwareBuild)
{
    TSingleBootloader bootloader(Relay, 0x6047, 0);
    int entered = 0;
    int exited = 0;
    bootloader.OnEntered = [&](TSingleBootloader*) { ++entered; };
    bootloader.OnExited = [&](TSingleBootloader*) { ++exited; };
    bootloader.ExitBootloader(false); // inactive: nothing to leave
    EXPECT_TRUE(NothingMoreSent());
    ReceiveFirmware(BootRelayAddress, {0x65});

    bootloader.ExitBootloader(false);
    EXPECT_EQ(bootloader.State(), TBootloaderState::bostLeaving);
    EXPECT_TRUE(bootloader.ExitBootloaderTimer().isActive());
    EXPECT_EQ(Sent(1), QStringList{"F9 20: 64"});
    // The module announces its start-up and is asked for its type.
    Receive(Frame(TPriority::yqLow, BootRelayAddress, {0xAB}));
    // The start-up frame makes the timer needless: the type is asked for at once, and the timer
    // stops so that it does not ask a second time.
    EXPECT_FALSE(bootloader.ExitBootloaderTimer().isActive());
    EXPECT_EQ(Sent(1), QStringList{"FB 20:"});
    // A type answer at firmware priority, or with build 0, comes from the bootloader still.
    Receive(TypeFrame(TPriority::yqFirmware, TModuleType::KMQ08, BootRelayAddress, 0x1409));
    EXPECT_EQ(bootloader.State(), TBootloaderState::bostActive);
    bootloader.ExitBootloader(false);
    Receive(TypeFrame(TPriority::yqLow, TModuleType::KMQ08, BootRelayAddress, 0));
    EXPECT_EQ(bootloader.State(), TBootloaderState::bostActive);
    // One entry from the 0x65 and one from each of the two type answers that put the bootloader
    // back to active.
    EXPECT_EQ(entered, 3);
    bootloader.ExitBootloader(false);
    Receive(TypeFrame(TPriority::yqLow, TModuleType::KMQ08, BootRelayAddress, 0x1409));
    EXPECT_EQ(bootloader.State(), TBootloaderState::bostInactive);
    EXPECT_EQ(exited, 1);
    // Type answers outside leaving change nothing.
    Receive(TypeFrame(TPriority::yqFirmware, TModuleType::KMQ08, BootRelayAddress, 0x1409));
    EXPECT_EQ(bootloader.State(), TBootloaderState::bostInactive);
    EXPECT_EQ(entered, 3);
}

TEST_F(Bootloaders, TheExitTimerAsksForTheTypeWhenTheModuleStaysQuiet)
{
    TSingleBootloader bootloader(Relay, 0x6047, 0);
    // Shortened before ExitBootloader starts the timer, so the test need not wait for the normal
    // interval. With no frame from the module, the type request below can come only from the
    // timer.
    bootloader.ExitBootloaderTimer().setInterval(20);
    ReceiveFirmware(BootRelayAddress, {0x65});
    bootloader.ExitBootloader(false);
    EXPECT_EQ(Sent(2), (QStringList{"F9 20: 64", "FB 20:"}));
    EXPECT_FALSE(bootloader.ExitBootloaderTimer().isActive());
}

TEST_F(Bootloaders, TheMasterReportsWhenAllHaveEnteredAndWhenAllHaveLeft)
{
    TMasterBootloader empty;
    // With no bootloader added the state is leaving, not inactive.
    EXPECT_EQ(empty.State(), TBootloaderState::bostLeaving);
    EXPECT_FALSE(empty.MultiMode());

    TMasterBootloader master;
    int allEntered = 0;
    int allExited = 0;
    master.OnAllEntered = [&](TMasterBootloader*) { ++allEntered; };
    master.OnAllExited = [&](TMasterBootloader*) { ++allExited; };
    master.Add(Relay, 0x6047, 0);
    master.Add(Analog, 0xE059, 0);
    EXPECT_TRUE(master.MultiMode());
    master.EnterAll();
    // The analog module's processor number is sent even when it is 0, because the module has two
    // processors.
    EXPECT_EQ(Sent(2), (QStringList{"F9 20: 60", "F9 30: 60 00"}));
    ReceiveFirmware(BootRelayAddress, {0x65});
    EXPECT_EQ(allEntered, 0);
    // One active bootloader out of two is not enough: the master stays inactive until the second
    // reports.
    EXPECT_EQ(master.State(), TBootloaderState::bostInactive);
    ReceiveFirmware(BootAnalogAddress, {0x65});
    EXPECT_EQ(allEntered, 1);
    EXPECT_EQ(master.State(), TBootloaderState::bostActive);
    master.EnterAll(); // all active: reported at once, nothing sent
    EXPECT_EQ(allEntered, 2);

    // In multi mode every module sends its own leave broadcast.
    master.ExitAll();
    // Address 00 reaches all modules, so the type byte says which are meant: 08 for KMQ08, 32
    // (decimal 50) for KMQ46. A single bootloader's ExitBootloader(false) instead sends 64 alone
    // to the module's own address.
    EXPECT_EQ(Sent(2), (QStringList{"F9 00: 64 08", "F9 00: 64 32"}));
    master.RequestModuleTypes();
    EXPECT_EQ(Sent(2), (QStringList{"FB 20:", "FB 30:"}));
    Receive(TypeFrame(TPriority::yqLow, TModuleType::KMQ08, BootRelayAddress, 0x1409));
    // The relay has left but the analog module has not, so nothing is reported yet.
    EXPECT_EQ(allExited, 0);
    master.RequestModuleTypes(); // only the module still leaving
    EXPECT_EQ(Sent(1), QStringList{"FB 30:"});
    Receive(TypeFrame(TPriority::yqLow, TModuleType::KMQ46, BootAnalogAddress, 0x2120));
    EXPECT_EQ(allExited, 1);
    EXPECT_EQ(master.State(), TBootloaderState::bostInactive);
    EXPECT_TRUE(NothingMoreSent());
}

} // namespace
