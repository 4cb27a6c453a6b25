/*
 * Checks the installation as the owner of modules, layers, log and bus state. Some tests use a
 * bare TQuorix, others an online one whose bus records the written frames. Observers registered
 * through Links() note what they are told, and the tests compare both the events and their order.
 * Much of it concerns joining and leaving: what gets connected when a module is added, and what
 * must be gone once it is extracted or the installation is destroyed.
 */
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/LayerRemoval.h"
#include "Quorix/Core/Installation/Layers.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/Core/PacketLog/PacketLog.h"
#include "Quorix/Core/Installation/ProjectLinks.h"
#include "Quorix/Core/Module/Transfer.h"
#include "Quorix/Exception.h"
#include "Quorix/Memory.h"
#include "support/AddressNotation.h"
#include "support/OnlineInstallation.h"
#include "support/PacketHelpers.h"
#include "support/TestModel.h"

#include <QDate>
#include <QTime>

#include <gtest/gtest.h>

#include <vector>

using namespace Quorix;
using namespace QuorixTest;

namespace {

class Installation : public ::testing::Test
{
protected:
    // Held as a member so that it lasts for the whole test; the log test relies on it when it
    // expects the address 0x21 as "21".
    THexadecimalAddresses Notation;

    template <typename T = TTestModel>
    T* Add(TModules& modules, uint8_t mainAddress, int serial = 0)
    {
        // The module gets its address and serial number before it joins, so the installation sees
        // the final values from the start.
        auto module = TModule::CreateNew<T>();
        module->Addresses().SetMainAddress(mainAddress);
        module->SetSerial(serial);
        return static_cast<T*>(modules.Add(std::move(module)));
    }
};

} // namespace

TEST_F(Installation, AFreshInstallationIsEmptyOfflineAndFirstOnItsBus)
{
    TQuorix quorix;
    EXPECT_FALSE(quorix.Online());
    EXPECT_FALSE(quorix.BusActive());
    EXPECT_FALSE(quorix.BufferFull());
    EXPECT_TRUE(quorix.Modules().IsEmpty());
    EXPECT_EQ(quorix.Layers().Count(), 0);
    EXPECT_TRUE(quorix.AutoDetect());
    EXPECT_FALSE(quorix.Allow255Packets());
    EXPECT_FALSE(quorix.DecodeFirmwareBytes());
    EXPECT_FALSE(quorix.HasDuplicateAddresses());

    // A subscriber registered later sees the installation's state already updated.
    TBusLink later;
    bool activeWhenConnected = false;
    // Reads the state from inside the callback, which is the point of the test: the installation's
    // own link must have run before this one.
    later.OnConnect = [&](TCustomBus*) { activeWhenConnected = quorix.BusActive(); };
    quorix.BusWrapper().RegisterLink(&later);
    std::vector<bool> statuses;
    TProjectLink observer;
    // Each call replaces the list, so it holds the last status reported: active and not full.
    observer.OnBusStatusChanged = [&](TProjectLinks*, bool active, bool full) { statuses = {active, full}; };
    quorix.Links().Add(&observer);
    quorix.BusWrapper().Open(std::make_unique<TLoopBus>());
    EXPECT_TRUE(activeWhenConnected);
    EXPECT_TRUE(quorix.Online());
    EXPECT_EQ(statuses, (std::vector<bool>{true, false}));
    quorix.BusWrapper().Close();
    quorix.BusWrapper().UnregisterLink(&later);
    EXPECT_TRUE(quorix.BusActive()); // a disconnect keeps the last status
}

TEST_F(Installation, SendsInstallationFramesAndLogsEveryFrameSent)
{
    TOnlineInstallation online;
    TQuorix& quorix = online.Installation;
    int logUpdates = 0;
    TProjectLink observer;
    observer.OnLogUpdated = [&](TProjectLinks*) { ++logUpdates; };
    quorix.Links().Add(&observer);
    TTestModel* defective = Add(quorix.Modules(), 0x20, 0x1234);
    TTestModel* replacement = Add(quorix.Modules(), 0x21, 0xABCD);

    quorix.RequestStatus();
    // One call gives three frames. 31 March 2024 is a Sunday, sent as 06 with Monday as 0,
    // followed by 02 05 for the time. The date is 1F 03 07 E8, where 07 E8 is 2024, and the last
    // argument, true, becomes AF 01.
    quorix.Tx_DateTime(QDate(2024, 3, 31), QTime(2, 5), true);
    // The frame A8 carries the replacement's address 21, then the serial number of the defective
    // module, 12 34, and that of the replacement, AB CD. The distinct serial numbers would show a
    // swap.
    quorix.Tx_ModuleReplaceInfo(*defective, *replacement);
    const QStringList expected{"F8 00: 0E", "FB 00: D8 06 02 05", "FB 00: B7 1F 03 07 E8", "FB 00: AF 01",
                               "FB 00: A8 21 12 34 AB CD"};
    EXPECT_EQ(online.Written(5), expected);

    // Asserted, not just expected, because the loop below reads five entries by index.
    ASSERT_EQ(quorix.PacketLog().Count(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(quorix.PacketLog().Item(i).Direction(), TPacketDirection::pOut);
        EXPECT_EQ(TOnlineInstallation::Describe(quorix.PacketLog().Item(i).Packet()), expected[i]);
    }
    EXPECT_EQ(logUpdates, 5);

    // A frame that the bus drops is not logged.
    online.Bus->Dropping = true;
    bool handled = false;
    // The handler runs for a dropped frame too. Waiting for it makes sure the frame has been dealt
    // with, so an unchanged count below is not merely an early look.
    quorix.BusWrapper().Send(Frame(TPriority::yqHigh, 0x00, {0x0E}), [&](TCustomBus*, const TPacket&) { handled = true; });
    ASSERT_TRUE(WaitUntil([&] { return handled; }, 2000));
    EXPECT_EQ(quorix.PacketLog().Count(), 5);
    EXPECT_EQ(logUpdates, 5);
    // Removed by hand because the observer and the counter it writes to are destroyed before the
    // installation.
    quorix.Links().Remove(&observer);
}

TEST_F(Installation, ATransferLocksTheBusToEverySlotOfTheModule)
{
    // Completion and time-out are two ways to end a transfer, and both must release the bus, so
    // the same steps run for each.
    for (const bool timesOut : {false, true}) {
        TOnlineInstallation online;
        TQuorix& quorix = online.Installation;
        TTestModel* module = Add(quorix.Modules(), 0x10);
        // Three slots, of which only 0x10 and 0x11 are given an address. The third stays unset,
        // and a frame to 0xFF passes the lock as well.
        module->Addresses().SetCount(3);
        module->Addresses().SetAddress(1, 0x11);
        std::vector<QString> events;
        TProjectLink observer;
        observer.OnModuleTransferStart = [&](TModule* sender, TTransfer& transfer) {
            EXPECT_EQ(sender, module);
            EXPECT_EQ(&transfer, &module->Transfer());
            events.push_back("start");
        };
        observer.OnModuleTransferStop = [&](TProjectLinks*, TModule* m) {
            EXPECT_EQ(m, module);
            events.push_back("stop");
        };
        quorix.Links().Add(&observer);

        // No transfer really runs; the notification alone is what locks the bus to the module.
        module->ModuleLinks().NotifyTransferStart(module->Transfer());
        // The last data byte repeats the address, so each frame can be told apart. The one to 0x20
        // belongs to another module and is refused while the lock holds.
        for (uint8_t address : {0x10, 0x20, 0x11, 0xFF})
            module->Send(Frame(TPriority::yqLow, address, {0xFD, 0x00, address}));
        if (timesOut)
            module->ModuleLinks().NotifyTransferTimeout();
        else
            module->ModuleLinks().NotifyTransferComplete();
        // Shorter than the refused frame to 0x20, so the list below shows which of the two got
        // through.
        module->Send(Frame(TPriority::yqLow, 0x20, {0xFD}));
        // FB 20: FD 00 20 is not in the list: the refused frame is lost and not kept until the
        // lock ends.
        EXPECT_EQ(online.Written(4), (QStringList{"FB 10: FD 00 10", "FB 11: FD 00 11", "FB FF: FD 00 FF", "FB 20: FD"}));
        EXPECT_EQ(events, (std::vector<QString>{"start", "stop"}));
        quorix.Links().Remove(&observer);
    }
}

TEST_F(Installation, AttachingAndDetachingAModule)
{
    TQuorix quorix;
    auto* panel = Add<TTestPanel>(quorix.Modules(), 0x40);
    auto owned = TModule::CreateNew<TTestModel>();
    // The channels exist before the module joins, so the link counts below show that joining also
    // connects the channels already there.
    owned->AddChannels(3);
    owned->Addresses().SetMainAddress(0x41);
    TTestModel* sensors = static_cast<TTestModel*>(quorix.Modules().Add(std::move(owned)));
    EXPECT_EQ(sensors->Quorix(), &quorix);
    EXPECT_EQ(sensors->Channels().Item(2)->Links().Count(), 1);
    EXPECT_EQ(sensors->ModuleLinks().Count(), 1); // the installation's

    panel->ShowSensor(sensors->Channels().Item(0));
    panel->ShowAnalogSensor(sensors->Channels().Item(1));
    panel->EnergyCounters.Add(sensors->Channels().Item(2));
    panel->AddChannels(1);
    // The panel's own channel is the control entry: it must survive when the entries of the other
    // module are cleared.
    panel->EnergyCounters.Add(panel->Channels().Item(0));

    // Module and channel status reach the installation's observers.
    std::vector<QString> events;
    TProjectLink observer;
    observer.OnModuleStatusChanged = [&](TProjectLinks*, TModule*) { events.push_back("module"); };
    observer.OnChannelStatusChanged = [&](TProjectLinks*, TChannel*) { events.push_back("channel"); };
    // Checks the state at the moment of the call: the module no longer belongs to the installation
    // and the panel has already dropped its sensor, so an observer finds no leftover reference
    // there.
    observer.OnModuleDeleting = [&](TProjectLinks*, TModule* m) {
        EXPECT_EQ(m, sensors);
        EXPECT_EQ(m->Quorix(), nullptr);
        EXPECT_TRUE(panel->RemoteSensors.IsEmpty());
        events.push_back("deleting");
    };
    quorix.Links().Add(&observer);
    // One channel change raises two events, first for the module and then for the channel.
    sensors->Channels().Item(0)->NotifyStatusChanged();

    // Extract() hands ownership back to the caller and destroys nothing, so the module can still
    // be examined and later added elsewhere.
    std::unique_ptr<TModule> extracted = quorix.Modules().Extract(sensors);
    EXPECT_EQ(events, (std::vector<QString>{"module", "channel", "deleting"}));
    EXPECT_TRUE(panel->RemoteAnalogSensors.IsEmpty());
    EXPECT_EQ(panel->EnergyCounters.Count(), 1); // only the panel's own entry is left
    EXPECT_EQ(extracted->ModuleLinks().Count(), 0);
    EXPECT_EQ(extracted->Channels().Item(2)->Links().Count(), 0);

    // Outside the installation the module neither sends nor logs.
    extracted->RequestStatus();
    extracted->LogWrite("Test", "nowhere");
    EXPECT_TRUE(quorix.Log().isEmpty());

    // A module moves to another installation only through its owner.
    TQuorix other;
    other.Modules().Add(std::move(extracted));
    // The raw pointer is still good, since the same object has moved from one owner to the other.
    EXPECT_EQ(sensors->Quorix(), &other);
    quorix.Links().Remove(&observer);
}

TEST_F(Installation, DestroyingTheInstallationTellsObserversOfEveryModule)
{
    // Declared outside the inner block, like the observer, because both are used while the
    // installation is being destroyed at the end of that block.
    std::vector<uint8_t> deleted;
    TProjectLink observer;
    observer.OnModuleDeleting = [&](TProjectLinks*, TModule* m) {
        deleted.push_back(m->MainAddress());
        // The middle module is chosen so that one more must follow. The exception may neither stop
        // the remaining notifications nor leave the destructor, which would end the program.
        if (m->MainAddress() == 0x22)
            throw Exception("observer fails");
    };
    {
        TQuorix quorix;
        quorix.Links().Add(&observer);
        for (uint8_t a : {0x21, 0x22, 0x23})
            Add(quorix.Modules(), a);
    }
    // The modules go in reverse order of adding, and 0x21 is still reported after the failure at
    // 0x22.
    EXPECT_EQ(deleted, (std::vector<uint8_t>{0x23, 0x22, 0x21}));
}

TEST_F(Installation, DuplicateAddressesAndChanges)
{
    TQuorix quorix;
    TTestModel* a = Add(quorix.Modules(), 0x21);
    EXPECT_FALSE(quorix.HasDuplicateAddresses());
    // No other module has 0xFF, yet it counts as a duplicate.
    TTestModel* b = Add(quorix.Modules(), 0xFF);
    EXPECT_TRUE(quorix.HasDuplicateAddresses());
    b->SetMainAddress(0x21);
    EXPECT_TRUE(quorix.HasDuplicateAddresses());
    // With 0x21 and 0x22 the conflict is gone, so the answer follows the current addresses and is
    // not remembered.
    b->SetMainAddress(0x22);
    EXPECT_FALSE(quorix.HasDuplicateAddresses());

    EXPECT_TRUE(quorix.HasUndetectedModules());
    EXPECT_FALSE(quorix.HasChanges());
    a->SetBuild(0x1000);
    a->Memory().SetData(5, 1);
    a->Memory().CalculateNumChanged();
    EXPECT_TRUE(quorix.HasChanges());
}

TEST_F(Installation, AssignToAppendsPlainCopies)
{
    TQuorix source;
    Add(source.Modules(), 0x21)->SetCaption("Hall");
    Add(source.Modules(), 0x22)->SetCaption("Kitchen");
    TQuorix dest;
    Add(dest.Modules(), 0x30);
    Add(dest.Modules(), 0x31);
    source.AssignTo(dest);
    // The two modules already there keep places 0 and 1, and the copies follow at 2 and 3.
    ASSERT_EQ(dest.Modules().Count(), 4);
    EXPECT_EQ(dest.Modules().Item(2)->Caption(), "Hall");
    EXPECT_EQ(dest.Modules().Item(3)->Quorix(), &dest);
    const TModule& copied = *dest.Modules().Item(3);
    // typeid on a reference gives the type of the actual object: the copies are plain TModule
    // objects although the sources are TTestModel.
    EXPECT_EQ(typeid(copied), typeid(TModule));
    EXPECT_EQ(dest.Modules().GetByAddress(0x22), dest.Modules().Item(3));

    // Copying onto itself must stop after the two modules present at the start, although the list
    // grows meanwhile: 2 + 2 = 4, with both addresses now used twice.
    source.AssignTo(source);
    EXPECT_EQ(source.Modules().Count(), 4);
    EXPECT_TRUE(source.HasDuplicateAddresses());
}

TEST_F(Installation, ModulesLogThroughTheInstallation)
{
    TQuorix quorix;
    TTestModel* module = Add(quorix.Modules(), 0x21);
    module->SetCaption("Hall");
    module->LogWrite("LoadActions", "%d actions lost", {3});
    // The line is built from address, caption, source and message, with the 3 put in place of %d.
    EXPECT_EQ(quorix.Log(), QStringList{"21. Hall - LoadActions - 3 actions lost"});
}

TEST_F(Installation, RemovingALayerKeepsEveryModuleWithItsOwnLayer)
{
    TQuorix quorix;
    for (const char* caption : {"Ground floor", "First floor", "Attic", "Garden"})
        quorix.Layers().Add(caption);
    std::vector<TModule*> modules;
    // Layers 0 to 3 exist; 7 lies beyond the list to show that such a value is shifted too and not
    // cut back.
    for (int layer : {0, 1, 2, 3, 7}) {
        modules.push_back(Add(quorix.Modules(), uint8_t(0x10 + layer)));
        modules.back()->SetLayer(layer);
    }

    RemoveLayer(quorix, 1);
    EXPECT_EQ(quorix.Layers().Count(), 3);
    EXPECT_EQ(quorix.Layers().Layer(1)->Caption(), "Attic");
    // By module: ground floor stays, the removed layer's module goes to the first layer, the
    // later ones follow their layer; one beyond the list keeps its distance.
    const int afterMiddle[] = {0, 0, 1, 2, 6};
    // The layers go from 0, 1, 2, 3, 7 to 0, 0, 1, 2, 6: the removed index 1 falls to 0 and each
    // higher one drops by one.
    for (std::size_t i = 0; i < modules.size(); ++i)
        EXPECT_EQ(modules[i]->Layer(), afterMiddle[i]) << i;

    // Here there is no earlier layer to fall back to. The two modules on layer 0 stay at 0, which
    // is now "Attic", and the rest drop by one: 1 to 0, 2 to 1 and 6 to 5.
    RemoveLayer(quorix, 0);
    const int afterFirst[] = {0, 0, 0, 1, 5};
    for (std::size_t i = 0; i < modules.size(); ++i)
        EXPECT_EQ(modules[i]->Layer(), afterFirst[i]) << i;
    EXPECT_EQ(quorix.Layers().Layer(0)->Caption(), "Attic");

    // Two layers are left, so 2 is the first invalid index. It must be refused before any module
    // is moved, as the next check confirms.
    EXPECT_THROW(RemoveLayer(quorix, 2), ERangeError);
    EXPECT_EQ(modules[3]->Layer(), 1) << "a refused removal moves nothing";
}
