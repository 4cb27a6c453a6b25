/*
 * Follows received frames through an installation: which module gets them, how they set the bus
 * status, how type answers confirm or create modules, and how they are logged. Translate feeds a
 * frame into the fixture's installation, and the results are read from the links' Received lists,
 * the observer's Detections and StatusChanges, and the test model's own Translated list.
 * Translated and Received differ, since a module can take a frame without passing it on to its
 * links. The last two tests push raw bytes through the bus of a separate online installation
 * instead, because they check the packet log.
 */
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/FirmwarePacketData.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/Core/PacketLog/PacketLog.h"
#include "Quorix/Core/Installation/ProjectLinks.h"
#include "support/OnlineInstallation.h"
#include "support/PacketHelpers.h"
#include "support/TestModel.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// An installation whose modules record the frames they receive; the test model is the class of
// type 8, and of type 22 with dynamic addresses.
class PacketRouting : public ::testing::Test
{
protected:
    PacketRouting()
    {
        Observer.OnModuleDetected = [this](TProjectLinks*, TModule* m, bool isNew) {
            Detections.push_back({m, isNew});
        };
        Observer.OnBusStatusChanged = [this](TProjectLinks*, bool, bool) { ++StatusChanges; };
        Quorix.Links().Add(&Observer);
    }
    // The links are destroyed before the installation, as members go in reverse order of
    // declaration, so they must come off the modules that still live. A test may have freed a
    // module already; IndexOf compares the pointer before anything is called on it.
    ~PacketRouting() override
    {
        Quorix.Links().Remove(&Observer);
        for (auto& [module, link] : Links)
            if (Quorix.Modules().IndexOf(module) >= 0)
                module->ModuleLinks().Remove(link.get());
    }

    TTestModel* Add(uint8_t mainAddress, bool detected = true, int serial = 0x0102)
    {
        auto module = TModule::CreateNew<TTestModel>();
        module->Addresses().SetMainAddress(mainAddress);
        module->SetSerial(serial);
        auto* added = static_cast<TTestModel*>(Quorix.Modules().Add(std::move(module)));
        // The type answer goes straight to the module and not through the installation, and marks
        // it detected. It is sent before the link is attached, so it shows up in Translated but
        // not in Received.
        if (detected)
            added->TranslatePacket(Frame(TPriority::yqLow, mainAddress, {0xFF}));
        auto link = std::make_unique<TModuleLink>();
        // Only the command byte is kept, so tests compare with short lists such as "ED".
        link->OnReceive = [this, added](const TPacket& p) { Received[added].push_back(p.Command()); };
        added->ModuleLinks().Add(link.get());
        Links[added] = std::move(link);
        return added;
    }
    void Translate(uint8_t address, std::vector<uint8_t> data)
    {
        Quorix.TranslatePacket(Frame(TPriority::yqLow, address, std::move(data)));
    }
    // Serial number and build 1000.
    static std::vector<uint8_t> TypeAnswer(uint8_t type, int serial)
    {
        // The serial is sent high byte first: 0x0A0B becomes 0x0A, 0x0B.
        return {0xFF, type, uint8_t(serial >> 8), uint8_t(serial), 0x00, 0x10, 0x00, 0x00};
    }

    // Both registrations are declared before the installation, so they exist when it is built and
    // outlive it.
    TRegisteredModelClass Relays{TModuleType::KMQ08, TestModelClass(TModuleType::KMQ08)};
    TRegisteredModelClass Buttons{TModuleType::KMQ22, [] {
        auto module = TModule::CreateNew<TTestModel>(TModuleType::KMQ22);
        module->SetDynamicAddress(true);
        return module;
    }};
    TQuorix Quorix;
    TProjectLink Observer;
    std::map<TModule*, std::unique_ptr<TModuleLink>> Links;
    std::map<TModule*, std::vector<uint8_t>> Received;
    std::vector<std::pair<TModule*, bool>> Detections;
    int StatusChanges = 0;
};

} // namespace

TEST_F(PacketRouting, AFrameReachesTheFirstDetectedHolderOfItsAddressUnlessTheAddressIsShared)
{
    TTestModel* first = Add(0x31);
    TTestModel* undetected = Add(0x32, false);
    Translate(0x31, {0xED});
    // An ordinary command such as 0xED does not reach a module that has not been detected.
    Translate(0x32, {0xED});
    EXPECT_EQ(Received[first], Bytes("ED"));
    EXPECT_TRUE(Received[undetected].empty());

    TTestModel* second = Add(0x40);
    second->Addresses().SetCount(2);
    second->Addresses().SetAddress(1, 0x31);
    // 0x31 is now in slot 0 of first and in slot 1 of second, both detected. With two holders the
    // frame goes to neither, so first still shows only the earlier 0xED.
    Translate(0x31, {0xEE});
    EXPECT_EQ(Received[first], Bytes("ED"));
    EXPECT_TRUE(Received[second].empty());

    // Address 0 reaches every module, detected or not.
    Translate(0x32, {0x65});
    Translate(0x00, {0xAB, 0x32});
    // The earlier 0xED is missing, as it was held back, while 0x65 came through although the
    // module is undetected. The broadcast 0xAB then ends the bootloader state that 0x65 had
    // started.
    EXPECT_EQ(Received[undetected], Bytes("65 AB"));
    EXPECT_FALSE(undetected->IsInBootloader());
    EXPECT_EQ(first->Translated.size(), 2u); // its module-type answer and the status; no broadcast
}

// A module that gave up an address without an address-change event no longer shares it, and one
// that took its addresses from the stored text receives their frames.
TEST_F(PacketRouting, FramesFollowAddressListsChangedWithoutAnEvent)
{
    TTestModel* first = Add(0x31);
    TTestModel* second = Add(0x40);
    // The text is hexadecimal, so second now holds 0x40 and 0x31 and shares the latter with first.
    second->Addresses().Deserialize("40,31");
    Translate(0x31, {0xED});
    EXPECT_TRUE(Received[first].empty());
    EXPECT_TRUE(Received[second].empty());

    // Cutting the list to one slot drops 0x31, which leaves first as its sole holder again.
    second->Addresses().SetCount(1);
    Translate(0x31, {0xEE});
    EXPECT_EQ(Received[first], Bytes("EE"));

    first->Addresses().Deserialize("33,34");
    // 0x34 came in as the second slot of the new list, so this shows that routing looks beyond the
    // main address.
    Translate(0x34, {0xEF});
    EXPECT_EQ(Received[first], Bytes("EE EF"));
}

TEST_F(PacketRouting, FramesFromTheEmptyAddressPassOnlyAsSubAddressAnswersUnlessAllowed)
{
    TTestModel* unaddressed = Add(0xFF);
    Translate(0xFF, {0x00});
    Translate(0xFF, {0xB0, 0x08, 0x00, 0x00, 0x10, 0xFF, 0xFF, 0xFF});
    EXPECT_TRUE(Received[unaddressed].empty()); // the answer names another serial: taken, not passed on
    // The two are the type answer sent by Add and the 0xB0 frame; the 0x00 frame did not get as
    // far as the module.
    EXPECT_EQ(unaddressed->Translated.size(), 2u);
    // With the switch on, the same 0x00 frame that was dropped above is delivered.
    Quorix.SetAllow255Packets(true);
    Translate(0xFF, {0x00});
    EXPECT_EQ(Received[unaddressed], Bytes("00"));
}

TEST_F(PacketRouting, BusStatusFramesSetOneFlagEachAndAlwaysNotify)
{
    struct Step { uint8_t command; bool active, full; };
    // 0x0A and 0x09 set and clear the active flag, 0x0B and 0x0C the full flag, each leaving the
    // other as it was. The second 0x0B changes nothing but must still notify.
    const Step steps[] = {{0x0A, true, false}, {0x0B, true, true}, {0x0B, true, true}, {0x09, false, true},
                          {0x0C, false, false}};
    int notified = 0;
    for (const Step& step : steps) {
        // No module holds 0x42, so the flags do not depend on the sender being known.
        Translate(0x42, {step.command});
        EXPECT_EQ(Quorix.BusActive(), step.active);
        EXPECT_EQ(Quorix.BufferFull(), step.full);
        EXPECT_EQ(StatusChanges, ++notified);
    }
}

TEST_F(PacketRouting, AModuleTypeAnswerConfirmsAKnownModuleOrAddsANewOne)
{
    TTestModel* known = Add(0x20, false);
    Translate(0x20, TypeAnswer(0x08, 0x0102));
    EXPECT_EQ(Quorix.Modules().Count(), 1);
    EXPECT_TRUE(known->Detected());
    EXPECT_EQ(known->Build(), 0x1000);
    // The false says that the module was already in the list; a module created from an answer is
    // reported with true.
    EXPECT_EQ(Detections, (std::vector<std::pair<TModule*, bool>>{{known, false}}));

    Translate(0x21, TypeAnswer(0x08, 0x0102)); // same serial, other address: a module of its own
    // An assertion that stops the test, because the next line reads the item at index 1.
    ASSERT_EQ(Quorix.Modules().Count(), 2);
    TModule* added = Quorix.Modules().Item(1);
    EXPECT_EQ(added->TypeId(), TModuleType::KMQ08);
    EXPECT_EQ(added->MainAddress(), 0x21);
    EXPECT_EQ(added->Serial(), 0x0102);
    EXPECT_TRUE(added->Detected());
    EXPECT_EQ(added->Quorix(), &Quorix);
    EXPECT_EQ(added->Caption(), "KMQ08"); // factory defaults
    EXPECT_EQ(Detections.back(), (std::pair<TModule*, bool>{added, true}));

    // With automatic detection off, the answer from 0x22 adds nothing, even though its type has a
    // registered model.
    Quorix.SetAutoDetect(false);
    Translate(0x22, TypeAnswer(0x08, 0x0103));
    // Types without a model, beyond the table, or an answer without a type change nothing.
    Quorix.SetAutoDetect(true);
    Translate(0x23, TypeAnswer(13, 0x0104));
    Translate(0x24, TypeAnswer(70, 0x0104));
    Translate(0x25, TypeAnswer(98, 0x0104));
    Translate(0x26, {0xFF});
    // One check covers all five answers since the last count: the one sent with detection off and
    // the four that cannot yield a module.
    EXPECT_EQ(Quorix.Modules().Count(), 2);
    EXPECT_EQ(Detections.size(), 2u);
}

TEST_F(PacketRouting, ADynamicAddressModuleIsRecognisedByTypeAndSerialAtItsNewAddress)
{
    auto module = TModule::CreateNew<TTestModel>(TModuleType::KMQ22);
    module->SetDynamicAddress(true);
    module->Addresses().SetMainAddress(0x50);
    module->SetSerial(0x0A0B);
    TModule* known = Quorix.Modules().Add(std::move(module));
    // No module holds 0x60, so the match is made on type 22 and serial 0x0A0B, and the known
    // module moves from 0x50 to 0x60. Without the dynamic address a second module would appear, as
    // for type 8 in the test before.
    Translate(0x60, TypeAnswer(22, 0x0A0B));
    EXPECT_EQ(Quorix.Modules().Count(), 1);
    EXPECT_EQ(known->MainAddress(), 0x60);
    EXPECT_TRUE(known->Detected());
    EXPECT_EQ(Detections, (std::vector<std::pair<TModule*, bool>>{{known, false}}));
}

TEST_F(PacketRouting, BootloaderFramesOfUnknownModulesWaitForTheirModule)
{
    TTestModel* known = Add(0x41, false);
    Translate(0x41, {0x65});
    EXPECT_TRUE(known->IsInBootloader()); // undetected, still told

    // No module holds 0x40 or 0x42 yet, so both frames are kept until a type answer creates one.
    // The second bytes, 1 and 2, tell them apart.
    Translate(0x40, {0x65, 0x01});
    Translate(0x42, {0x65, 0x02});
    Translate(0x40, TypeAnswer(0x08, 0x0105));
    auto* added = static_cast<TTestModel*>(Quorix.Modules().Item(1));
    ASSERT_EQ(added->MainAddress(), 0x40);
    ASSERT_EQ(added->Translated.size(), 2u); // its module-type answer, then the parked frame
    EXPECT_EQ(added->Translated[1].Data(1), 0x01);

    // The frame for 0x42 is still parked, the one for 0x40 was handed over once.
    Quorix.Modules().RemoveAndFree(added);
    Translate(0x40, TypeAnswer(0x08, 0x0105));
    EXPECT_EQ(static_cast<TTestModel*>(Quorix.Modules().Item(1))->Translated.size(), 1u);
    Translate(0x42, TypeAnswer(0x08, 0x0106));
    EXPECT_EQ(static_cast<TTestModel*>(Quorix.Modules().Item(2))->Translated.size(), 2u);
    Quorix.ResetUndestinedPackets();
}

TEST_F(PacketRouting, EveryReceivedFrameIsLoggedAndAFailingOneEndsThere)
{
    TOnlineInstallation online;
    auto module = TModule::CreateNew<TTestModel>();
    module->Addresses().SetMainAddress(0x20);
    auto* added = static_cast<TTestModel*>(online.Installation.Modules().Add(std::move(module)));
    added->TranslatePacket(Frame(TPriority::yqLow, 0x20, {0xFF}));
    int logUpdates = 0;
    TProjectLink observer;
    observer.OnLogUpdated = [&](TProjectLinks*) { ++logUpdates; };
    online.Installation.Links().Add(&observer);
    // All three must be logged whatever becomes of them in the module, and the last must still
    // arrive after the others: three log entries, three updates, and 0xED as the final translated
    // command.
    for (const auto& data : {Bytes("FE 00"), Bytes("CC 01 40 01 02 03 04"), Bytes("ED 01")}) {
        const TPacket frame = Frame(TPriority::yqLow, 0x20, data);
        // The range is cut at Size() so that only the frame's own bytes go onto the bus.
        online.Bus->Receive({frame.Raw().begin(), frame.Raw().begin() + frame.Size()});
    }
    EXPECT_EQ(online.Installation.PacketLog().Count(), 3);
    EXPECT_EQ(online.Installation.PacketLog().Item(0).Direction(), TPacketDirection::pIn);
    EXPECT_EQ(logUpdates, 3);
    EXPECT_EQ(added->Translated.back().Command(), 0xED);
    // The observer is a local declared after the installation and is destroyed before it, so it
    // has to leave the list first.
    online.Installation.Links().Remove(&observer);
}

TEST_F(PacketRouting, LoggedCopiesOfFirmwareDataFramesAreDecodedOnlyWhenAsked)
{
    TOnlineInstallation online;
    const TPacket firmware = Frame(TPriority::yqFirmware, 0x20, Bytes("66 01 02 03"));
    const TPacket other = Frame(TPriority::yqLow, 0x20, Bytes("65 01 02 03"));
    TPacket decoded;
    decoded.CopyFrom(firmware);
    // The expected text comes from the decoding function itself, so the test checks when decoding
    // is applied, not what it yields.
    DecodeFirmwarePacketData(decoded);
    // Sends one frame through the bus and returns the text of the newest log entry, which belongs
    // to that frame.
    const auto receive = [&](const TPacket& frame) {
        online.Bus->Receive({frame.Raw().begin(), frame.Raw().begin() + frame.Size()});
        const TPacketLog& log = online.Installation.PacketLog();
        return log.Item(log.Count() - 1).Packet().ToString();
    };

    EXPECT_EQ(receive(firmware), firmware.ToString());
    online.Installation.SetDecodeFirmwareBytes(true);
    EXPECT_EQ(receive(firmware), decoded.ToString());
    // Guards the check above: if decoding left the bytes alone, the two settings could not be told
    // apart.
    EXPECT_NE(decoded.ToString(), firmware.ToString());
    // Decoding is still switched on here, but a low-priority frame is logged unchanged.
    EXPECT_EQ(receive(other), other.ToString());
}
