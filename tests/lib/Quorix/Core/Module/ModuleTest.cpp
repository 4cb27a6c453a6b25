/*
 * Exercises the module base class through test models: how build, layer and caption shape the
 * memory image, what happens when reading or writing that image fails, factory defaults,
 * addressing over the bus, channel lookup and copying. The fixture places models in an online
 * installation, so tests can check the frames written and the log. Serialize turns the model into
 * image bytes and Deserialize does the reverse. Many tests set a nonzero build first, because
 * Serialize writes nothing while the build is 0.
 */
#include "Quorix/CapParameters.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/Core/Module/Transfer.h"
#include "Quorix/Exception.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Packets.h"
#include "support/AddressNotation.h"
#include "support/OnlineInstallation.h"
#include "support/TestModel.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// A model in an online installation, with main address 0x21 and serial number 0x0102.
class ModuleBase : public ::testing::Test
{
protected:
    // Hands the model to the installation and returns a plain pointer to it. A second call adds
    // another model with the same address and serial.
    TTestModel* AddModule(std::unique_ptr<TTestModel> owned)
    {
        owned->Addresses().SetMainAddress(0x21);
        owned->SetSerial(0x0102);
        return static_cast<TTestModel*>(Online.Installation.Modules().Add(std::move(owned)));
    }
    TTestModel* AddModule(TModuleType type = TModuleType::KMQ08, int memorySize = 16)
    {
        return AddModule(TModule::CreateNew<TTestModel>(type, memorySize));
    }

    // Copies the current image bytes, not the snapshot, so two images can be compared whole.
    std::vector<uint8_t> Image(const TModule& module) const
    {
        std::vector<uint8_t> bytes;
        for (int a = 0; a < module.Memory().Size(); ++a)
            bytes.push_back(module.Memory().Data(a));
        return bytes;
    }

    THexadecimalAddresses Notation;
    TOnlineInstallation Online;
};

class ApplyChannel : public TTestChannel
{
public:
    using TTestChannel::TTestChannel;
    // Extends the packets of the base channel with one that carries the channel's own id, so the
    // order of the channels can be read from the result.
    std::unique_ptr<TPacketArray> GetApplyPackets() override
    {
        auto packets = TTestChannel::GetApplyPackets();
        packets->Add(BuildPacket(TPriority::yqLow, Address(), {0xB3, Id()}));
        return packets;
    }
};

} // namespace

TEST_F(ModuleBase, ANewModelHasBuildZeroAndItsMemorySizeButSerializesNothing)
{
    auto module = TModule::CreateNew<TTestModel>(TModuleType::KMQ08, 32);
    EXPECT_EQ(module->Build(), 0);
    EXPECT_EQ(module->Memory().Size(), 32);
    EXPECT_EQ(module->TypeId(), TModuleType::KMQ08);
    EXPECT_EQ(module->MainAddress(), EmptyAddress);
    EXPECT_EQ(module->SynchronizationState(), TSynchronizationState::ssNone);
    EXPECT_FALSE(module->TimeoutTimer().isActive());
    EXPECT_EQ(module->TimeoutTimer().interval(), TModule::DefaultTransferTimeout);
    EXPECT_EQ(module->TestModes().size(), TTestModeFactory::Provide(TModuleType::KMQ08)->size());

    module->SetLayer(3);
    module->Serialize();
    // Layer 3 does not reach the image while the build is 0; byte 0 keeps its initial 0xFF until
    // the build is set below.
    EXPECT_EQ(module->Memory().Data(0), 0xFF);
    module->SetBuild(0x1000);
    module->Serialize();
    EXPECT_EQ(module->Memory().Data(0), 3);
    EXPECT_EQ(TModule().Memory().Size(), 0);
}

TEST_F(ModuleBase, TheBuildChoosesTheInitialTransferSpeedAndSizesTheImage)
{
    TTestModel* module = AddModule();
    const struct
    {
        int Build;
        TTransferSpeed Speed;
    } cases[] = {{0x0735, TTransferSpeed::tsSingle}, {0x0736, TTransferSpeed::tsBulk}, {0, TTransferSpeed::tsSingle}};
    // 0x0736 is the first build here with bulk transfer. The last case goes back to 0, so the
    // speed must be chosen anew on each change and not merely raised.
    for (const auto& c : cases) {
        module->SetBuild(c.Build);
        EXPECT_EQ(module->Transfer().InitialTransferSpeed(), c.Speed) << c.Build;
    }
    // The model was created with 16 bytes; the new size reaches the image when the build is set.
    module->MemorySize = 64;
    module->SetBuild(0x1000);
    EXPECT_EQ(module->Memory().Size(), 64);
}

TEST_F(ModuleBase, AnEmptyCaptionGivesTheTypeNameCutToTheCaptionSize)
{
    TTestModel* module = AddModule(TModuleType::KMDALI_20);
    module->SetCaption("");
    EXPECT_EQ(module->Caption(), "KMDALI-20");
    module->SetCaptionSize(8);
    module->SetCaption("");
    // "KMDALI-20" has nine characters and the caption size is 8, so the default caption is cut
    // just like one that is set by hand.
    EXPECT_EQ(module->Caption(), "KMDALI-2");
    module->SetCaption("Living room lights");
    EXPECT_EQ(module->Caption(), "Living r");
}

TEST_F(ModuleBase, FullCaptionsFollowTheAddressesAndTheNotation)
{
    TTestModel* module = AddModule();
    module->Addresses().SetCount(3);
    module->Addresses().SetAddress(2, 0x25);
    module->SetCaption("Kitchen");
    // Slot 1 is empty and left out. The form with the serial shows the main address alone, and
    // adds the serial only once the address is dynamic.
    EXPECT_EQ(module->FullCaption(), "21,25. Kitchen");
    EXPECT_EQ(module->FullCaptionWithSerial(), "21. Kitchen");
    module->SetDynamicAddress(true);
    EXPECT_EQ(module->FullCaptionWithSerial(), "21. Kitchen (0102)");
    EXPECT_FALSE(module->IsVirtual());
    module->SetSerial(0);
    // The same module becomes virtual when its serial is 0; with serial 0x0102 it was not.
    EXPECT_TRUE(module->IsVirtual());

    // 0x21 and 0x25 appear as 33 and 37. The text is built on each call, so the notation may
    // change at any time.
    UseDecimalAddresses = true;
    EXPECT_EQ(module->FullCaption(), "33,37. Kitchen");
}

TEST_F(ModuleBase, AnEmptyStoredAddressTextLeavesAnEmptyMainAddress)
{
    TTestModel* module = AddModule();
    module->SetCaption("Hall");
    // The main-address slot survives an empty text and becomes empty itself.
    module->Addresses().Deserialize("");
    EXPECT_EQ(module->Addresses().Count(), 1);
    EXPECT_EQ(module->MainAddress(), EmptyAddress);
    EXPECT_EQ(module->FullCaption(), "FF. Hall");
    module->RequestStatus();
    // Without a main address the request is not even noted as made.
    EXPECT_FALSE(module->RequestedStatus());
}

TEST_F(ModuleBase, SettingTheSameMainAddressChangesNothing)
{
    TTestModel* module = AddModule();
    std::vector<QString> events;
    TModuleLink link;
    link.OnStatusChanged = [&](TModule*) { events.push_back("status"); };
    link.OnAddressChanged = [&](TModule*, uint8_t from, uint8_t to) {
        events.push_back(QStringLiteral("%1>%2").arg(from, 0, 16).arg(to, 0, 16));
    };
    module->ModuleLinks().Add(&link);
    module->SetMainAddress(0x21);
    EXPECT_TRUE(events.empty());
    module->SetMainAddress(0x22);
    // The address event comes before the status event, so a status handler already finds the new
    // address.
    EXPECT_EQ(events, (std::vector<QString>{"21>22", "status"}));
    // The link is local to the test while the module lives on in the installation, so it has to be
    // detached before it goes out of scope.
    module->ModuleLinks().Remove(&link);
}

TEST_F(ModuleBase, TheChangeMarkerFollowsTheChangesOfTheImage)
{
    TTestModel* marked = AddModule(TModuleType::KMQ30, 8);
    marked->SetBuild(0x1000);
    marked->Serialize();
    // Makes the snapshot equal to the image, as if the module held exactly these bytes.
    for (int a = 0; a < 8; ++a)
        marked->Memory().SetSnapshotData(a, marked->Memory().Data(a));
    marked->Serialize();
    EXPECT_FALSE(marked->Memory().HasChanges());
    // With nothing to send, the marker in byte 7, the last of this image, is protected and stays
    // 0xFF.
    EXPECT_TRUE(marked->Memory().WriteProtected(7));
    EXPECT_EQ(marked->Memory().Data(7), 0xFF);

    marked->SetLayer(5);
    marked->Serialize();
    EXPECT_FALSE(marked->Memory().WriteProtected(7));
    // The new layer makes the image differ from the snapshot, so the marker becomes 0x00 and may
    // be written.
    EXPECT_EQ(marked->Memory().Data(7), 0x00);

    // The same steps with a type that has no marker: its last byte stays an ordinary one.
    TTestModel* plain = AddModule(TModuleType::KMQ08, 8);
    plain->SetBuild(0x1000);
    plain->Serialize();
    EXPECT_FALSE(plain->Memory().WriteProtected(7));
    EXPECT_TRUE(marked->HasChangeMarker());
    EXPECT_FALSE(plain->HasChangeMarker());
}

TEST_F(ModuleBase, TheTailBeyondTheTruncatedSizeIsWriteProtectedAndSkipped)
{
    TTestModel* module = AddModule(TModuleType::KMQ08, 8);
    // Six of the eight bytes count; bytes 6 and 7 form the tail, so the checks below sit on both
    // sides of that border.
    module->TruncatedSize = 6;
    int writeProtects = 0;
    module->OnWriteProtect = [&] { ++writeProtects; };
    module->SetBuild(0x1000);
    module->Serialize();
    EXPECT_EQ(writeProtects, 2);
    EXPECT_FALSE(module->Memory().WriteProtected(5));
    EXPECT_TRUE(module->Memory().WriteProtected(6));
    EXPECT_TRUE(module->Memory().WriteProtected(7));
    EXPECT_FALSE(module->CanSkipRead(5));
    EXPECT_TRUE(module->CanSkipRead(6));
}

TEST_F(ModuleBase, AFailedSerializeIsLoggedAndLeavesTheImageAsItWas)
{
    TTestModel* module = AddModule(TModuleType::KMQ08, 8);
    module->SetCaption("Hall");
    module->TruncatedSize = 6;
    module->SetBuild(0x1000);
    // Gives each byte a value of its own, 0x40 to 0x47, so that any byte left changed by the
    // failure would be noticed.
    for (int a = 0; a < 8; ++a)
        module->Memory().SetData(a, uint8_t(0x40 + a));
    module->Memory().SetWriteProtected(2, true);
    const TRawMemory image = module->Memory().ReadArray(0, 8);
    // The model fails after it has written a part of the image.
    module->OnSerialize = [module](int) {
        // Overwrites 0x40 before failing, so the image can only match afterwards if the earlier
        // bytes are put back.
        module->Memory().SetData(0, 0x11);
        throw Exception("no room");
    };
    module->Serialize();
    EXPECT_EQ(Online.Installation.Log(), QStringList{"21. Hall - Serialize - Failed to serialize: no room"});
    EXPECT_EQ(module->Memory().ReadArray(0, 8), image);
    // The protection set by hand on byte 2 survives the failure, and the truncated tail is
    // protected in spite of it.
    EXPECT_TRUE(module->Memory().WriteProtected(2));
    EXPECT_TRUE(module->Memory().WriteProtected(7));

    module->OnSerialize = [module](int) {
        module->Memory().SetData(0, 0x11);
        throw std::runtime_error("not of the family");
    };
    // An exception outside the library's own Exception family is not logged but passed on to the
    // caller; the image is restored in this case too.
    EXPECT_THROW(module->Serialize(), std::runtime_error);
    EXPECT_EQ(module->Memory().ReadArray(0, 8), image);
}

TEST_F(ModuleBase, AFailedDeserializeKeepsTheImageTheModuleGave)
{
    const struct
    {
        bool Fails;
        bool SkipSerialize;
        // After a successful read the model is normally written back, which turns byte 2 from 0x42
        // into 0xFF. Skipping that step or failing to read leaves 0x42.
        uint8_t ByteTwoAfter;
    } cases[] = {{false, false, 0xFF}, {false, true, 0x42}, {true, false, 0x42}};
    for (const auto& c : cases) {
        TTestModel* module = AddModule(TModuleType::KMQ08, 8);
        module->SetCaption("");
        module->SetBuild(0x1000);
        for (int a = 0; a < 8; ++a)
            module->Memory().SetData(a, 0x42);
        if (c.Fails)
            module->OnDeserialize = [](int) { throw Exception("bad layout"); };
        module->Deserialize(module->Build(), c.SkipSerialize);
        EXPECT_EQ(module->Memory().Data(2), c.ByteTwoAfter) << c.Fails << c.SkipSerialize;
    }
    // One entry for three passes: only the failing read is logged. The empty caption had been
    // replaced by the type name.
    EXPECT_EQ(Online.Installation.Log(), QStringList{"21. KMQ08 - Deserialize - Failed to deserialize: bad layout"});
}

// A model that refuses its image leaves it as the module gave it through every later change of the
// model (a new caption, terminator or layer: each serialises), and a copy too, until a read
// succeeds or the factory defaults replace it.
TEST_F(ModuleBase, AfterARefusedReadSerializeKeepsTheImageUntilAReadSucceedsOrFactoryDefaults)
{
    // Runs the whole sequence twice, once for each way out of the refused state.
    for (const bool byFactoryDefaults : {false, true}) {
        TTestModel* module = AddModule(TModuleType::KMQ08, 8);
        module->SetBuild(0x1000);
        const TRawMemory image{0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49};
        module->Memory().WriteArray(0, image);
        const auto refuse = [](int) { throw Exception("bad layout"); };
        // Keeps the model's normal reader, so the test can bring it back once the refusals are
        // done.
        const auto readLayer = module->OnDeserialize;
        module->OnDeserialize = refuse;
        EXPECT_FALSE(module->ImageRefused());
        EXPECT_FALSE(module->Deserialize(module->Build(), false));
        EXPECT_TRUE(module->ImageRefused());

        module->SetCaption("Hall");
        module->Serialize();
        module->SetTerminatorStatus(!module->Terminator());
        module->Serialize();
        module->SetLayer(3);
        module->Serialize(0x1001);
        // Neither the three changes nor the different build passed to the last Serialize touched a
        // byte.
        EXPECT_EQ(Image(*module), image);

        TTestModel copy(TModuleType::KMQ08, 8);
        module->AssignTo(copy);
        // The refusal travels with the copy. Without it, the copy's first Serialize would
        // overwrite the bytes the model could not read.
        EXPECT_TRUE(copy.ImageRefused());
        copy.Serialize();
        EXPECT_EQ(Image(copy), image);

        // A byte typed into the refused image stays, whatever the model makes of it.
        module->Memory().SetData(5, 0x55);
        EXPECT_FALSE(module->Deserialize(module->Build(), false));
        EXPECT_EQ(module->Memory().Data(5), 0x55);

        module->OnDeserialize = readLayer;
        if (byFactoryDefaults) {
            module->FactoryDefaults();
            // Factory defaults set the layer to 0 and write the image, so the refused 0x42 and
            // 0x43 at its start are gone.
            EXPECT_EQ(module->Memory().ReadWord(0, false), 0);
        } else {
            EXPECT_TRUE(module->Deserialize(module->Build(), false));
            // The successful read is followed by a write, which replaces the typed 0x55 with what
            // the model puts there.
            EXPECT_EQ(module->Memory().Data(5), 0xFF);
        }
        EXPECT_FALSE(module->ImageRefused()) << byFactoryDefaults;
        module->SetLayer(7);
        module->Serialize();
        // Later changes of the model reach the image again, after either way out.
        EXPECT_EQ(module->Memory().ReadWord(0, false), 7) << byFactoryDefaults;
    }
}

TEST_F(ModuleBase, DeserializeGivesVirtualChannelsTheShortestResponseTime)
{
    TTestModel* module = AddModule();
    const struct
    {
        bool Virtual;
        TResponseTime Before;
        TResponseTime After;
    } cases[] = {{true, TResponseTime::rt1s, TResponseTime::rt65ms},
                 {true, TResponseTime::rtDisabled, TResponseTime::rtDisabled},
                 {false, TResponseTime::rt2s, TResponseTime::rt2s}};
    std::vector<TTestResponseTimeChannel*> channels;
    // A virtual channel goes from rt1s to rt65ms, but a disabled response time stays disabled, and
    // a channel that is not virtual keeps its rt2s.
    for (const auto& c : cases) {
        auto* channel = module->Channels().AddNew(
            std::make_unique<TTestResponseTimeChannel>(module->Channels(), 1, TChannelType::chPushButton));
        if (c.Virtual)
            channel->SetOptions({TChannelOption::coVirtual});
        channel->ResponseTime = c.Before;
        channels.push_back(channel);
    }
    module->Deserialize();
    // Channels were collected in the order of the cases, so the same index belongs to both.
    for (std::size_t i = 0; i < channels.size(); ++i)
        EXPECT_EQ(channels[i]->ResponseTime, cases[i].After) << i;
}

TEST_F(ModuleBase, FactoryDefaultsResetChannelsLayerTerminatorClockAndCaption)
{
    auto* panel = static_cast<TTestPanel*>(AddModule(std::make_unique<TTestPanel>()));
    panel->AddChannels(2);
    panel->SetBuild(0x1000);
    panel->SetLayer(4);
    panel->SetTerminatorStatus(true);
    panel->SetCaption("Hall");
    int modelDefaults = 0;
    panel->OnFactoryDefaults = [&] {
        ++modelDefaults;
        // The model's own defaults run after the caption has been reset to the type name; were the
        // order the other way round, "Hall" would still be here.
        EXPECT_EQ(panel->Caption(), "KMQ38-2");
    };
    panel->FactoryDefaults();
    EXPECT_EQ(panel->Layer(), 0);
    EXPECT_FALSE(panel->Terminator());
    EXPECT_TRUE(panel->Time.DaylightSavigns());
    EXPECT_EQ(modelDefaults, 1);
    EXPECT_EQ(static_cast<TTestChannel*>(panel->Channels().Item(1))->FactoryDefaultsCalls, 1);
    // Layer 4 was replaced by 0, and byte 0 shows it without a separate call to Serialize.
    EXPECT_EQ(panel->Memory().Data(0), 0); // serialised

    panel->TerminatorAllowed = false;
    // A model that does not allow a terminator ignores the request without an error.
    panel->SetTerminatorStatus(true);
    EXPECT_FALSE(panel->Terminator());
}

// A second-generation glass panel with its touch registers.
class TTouchPanel : public TTestModel, public ICapParameters, public ITouchPrintRevision
{
public:
    explicit TTouchPanel(int revision) : TTestModel(TModuleType::KMQ30_2), Revision(revision) {}

    TCapParameters GetCapParameters() override { return Touch; }
    void SetCapParameters(const TCapParameters& value) override { Touch = value; }
    int GetTouchPrintRevision() override { return Revision; }

    // Ten different values, none of them a default, so both a replaced and a kept set can be
    // recognised.
    TCapParameters Touch{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    int Revision;
};

TEST(ModuleFactoryDefaults, GiveATouchPanelTheNormalTouchRegistersBeforeTheModelsDefaults)
{
    auto panel = TModule::CreateNew<TTouchPanel>(1);
    panel->SetBuild(0x1000);
    const TCapParameters expected{0x46, 0x46, 0x46, 0x46, 0x46, 0x46, 0x46, 0xA1, 0x7A, 0x39};
    bool setBeforeModel = false;
    // Compared inside the hook, because a check after the call could not tell whether the
    // registers were set before or after the model's own defaults.
    panel->OnFactoryDefaults = [&] { setBeforeModel = panel->Touch == expected; };
    panel->FactoryDefaults();
    EXPECT_TRUE(setBeforeModel);

    // A revision without defaults keeps the registers the panel has.
    auto unknown = TModule::CreateNew<TTouchPanel>(5);
    unknown->SetBuild(0x1000);
    const TCapParameters before = unknown->Touch;
    unknown->FactoryDefaults();
    EXPECT_EQ(unknown->Touch, before);
}

TEST_F(ModuleBase, AModuleSetBySwitchesTakesNewAddressesAtOnceAndSendsNothing)
{
    TTestModel* module = AddModule();
    TBusAddresses planned;
    planned.SetCount(2);
    planned.SetAddress(0, 0x30);
    planned.SetAddress(1, 0x31);
    int changes = 0;
    TModuleLink link;
    link.OnAddressChanged = [&](TModule*, uint8_t, uint8_t) { ++changes; };
    module->ModuleLinks().Add(&link);
    module->ChangeAddress(planned);
    module->ModuleLinks().Remove(&link);
    // The module had one slot and the plan has two: one change replaces 0x21 with 0x30, the other
    // fills the added slot with 0x31.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(module->Addresses().Serialize(), "30,31");
    // After the change the model waits to be found again at its new address.
    EXPECT_FALSE(module->Detected());
    Online.Installation.RequestStatus();
    // The general status request is the first frame on the bus, which shows that ChangeAddress
    // sent none before it.
    EXPECT_EQ(Online.Written(1), QStringList{"F8 00: 0E"});
}

TEST_F(ModuleBase, ADynamicModuleIsToldItsAddressesOverTheBus)
{
    TTestModel* fresh = AddModule();
    fresh->SetDynamicAddress(true);
    fresh->Addresses().SetMainAddress(EmptyAddress);
    TBusAddresses two;
    two.SetCount(2);
    two.SetAddress(0, 0x21);
    two.SetAddress(1, 0x22);
    fresh->NewAddresses().CopyFrom(two);
    fresh->ApplyNewAddresses();
    // Without an address the module is reached through FF, with type 08 and serial 01 02 in the
    // frame; 21 is its new address. The sub-address then goes to 21, filled up with FF to four
    // bytes.
    EXPECT_EQ(Online.Written(2), (QStringList{"F9 FF: 6A 08 01 02 21 01 02", "F9 21: 6B 08 01 02 22 FF FF FF"}));
    // Sending the frames does not change the address in the model.
    EXPECT_EQ(fresh->MainAddress(), EmptyAddress);

    TTestModel* known = AddModule();
    known->SetDynamicAddress(true);
    TBusAddresses ten;
    ten.SetCount(10);
    for (int i = 0; i < 10; ++i)
        ten.SetAddress(i, uint8_t(0x40 + i));
    known->ChangeAddress(ten);
    known->ChangeSerial(0x0A0B);
    known->ChangeMainAddressAndSerial(ten, 0x0A0B);
    // The nine sub-addresses 41 to 49 are split into groups of four under 6B, 6C and 6D, the last
    // filled up with FF. Each 6A goes to the current address 21 and names the old serial 01 02,
    // even after ChangeSerial, as the model is not altered by sending. The first two frames, from
    // the other module, are skipped.
    EXPECT_EQ(Online.Written(8).mid(2), (QStringList{"F9 40: 6B 08 01 02 41 42 43 44", "F9 40: 6C 08 01 02 45 46 47 48",
                                                     "F9 40: 6D 08 01 02 49 FF FF FF", "F9 21: 6A 08 01 02 40 01 02",
                                                     "F9 21: 6A 08 01 02 21 0A 0B", "F9 21: 6A 08 01 02 40 0A 0B"}));
}

TEST_F(ModuleBase, AStatusRequestNeedsAMainAddress)
{
    TTestModel* module = AddModule();
    TTestModel* unaddressed = AddModule();
    unaddressed->Addresses().SetMainAddress(EmptyAddress);
    // The module without an address is asked first, so a frame from it would come before the
    // expected one.
    unaddressed->RequestStatus();
    module->RequestStatus();
    EXPECT_EQ(Online.Written(1), QStringList{"FB 21: FA FF"});
    EXPECT_TRUE(module->RequestedStatus());
    EXPECT_FALSE(unaddressed->RequestedStatus());
}

TEST_F(ModuleBase, ApplyPacketsComeFromTheChannelsInOrder)
{
    TTestModel* module = AddModule();
    for (uint8_t id : {1, 2})
        module->Channels().AddNew(std::make_unique<ApplyChannel>(module->Channels(), id, TChannelType::chBlindV2));
    // A plain channel adds no packet, which is why three channels give two.
    module->AddChannels(1);
    const std::unique_ptr<TPacketArray> packets = module->GetApplyPackets();
    ASSERT_EQ(packets->Count(), 2);
    EXPECT_EQ(TOnlineInstallation::Describe(*packets->Packet(0)), "FB 21: B3 01");
    EXPECT_EQ(TOnlineInstallation::Describe(*packets->Packet(1)), "FB 21: B3 02");
}

TEST_F(ModuleBase, EnumChannelsByFlagHandsOverTheChannelsABitFieldNames)
{
    TTestModel* module = AddModule();
    module->Addresses().SetCount(2);
    module->Addresses().SetAddress(1, 0x22);
    module->AddChannels(4); // ids 1, 2, 4, 8
    module->Channels().Item(2)->SetOptions({TChannelOption::coLocal});
    module->Channels().Item(3)->SetAddressIdx(1);
    std::vector<int> ids;
    module->EnumChannelsByFlag([&](TModule* sender, TChannel* channel) {
        EXPECT_EQ(sender, module);
        ids.push_back(channel->Id());
    }, 0x21, 0x0D);
    // 0x0D is 1101 in binary and names ids 1, 4 and 8. Id 4 is local and id 8 sits on address
    // 0x22, which leaves id 1.
    EXPECT_EQ(ids, (std::vector<int>{1}));
    module->EnumChannelsByFlag([&](TModule*, TChannel* channel) { ids.push_back(channel->Id()); }, 0x22, 0xFF);
    // The list was not cleared, so it still holds the 1 from the first call. At 0x22 the mask 0xFF
    // finds just id 8.
    EXPECT_EQ(ids, (std::vector<int>{1, 8}));
}

TEST_F(ModuleBase, APlainCopyTakesTheModuleWithoutItsModel)
{
    TTestModel* module = AddModule(TModuleType::KMQ30, 8);
    module->SetBuild(0x1000);
    module->Addresses().SetCount(2);
    module->Addresses().SetAddress(1, 0x22);
    module->SetCaption("Hall");
    module->SetLayer(2);
    module->SetRemark("by the door");
    module->SetTerminatorStatus(true);
    module->AddChannels(2);
    module->Channels().Item(1)->SetChannelIdx(9);
    module->Memory().SetData(3, 0x33);
    module->Memory().SetSnapshotData(4, 0x44);

    TModule copy;
    int changes = 0;
    // Hooked before the copy is made, to show that filling the addresses of the target raises no
    // change event.
    copy.Addresses().OnChange = [&](uint8_t, uint8_t) { ++changes; };
    module->AssignTo(copy);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(copy.TypeId(), TModuleType::KMQ30);
    EXPECT_EQ(copy.Build(), 0x1000);
    EXPECT_EQ(copy.Serial(), 0x0102);
    EXPECT_EQ(copy.Addresses().Serialize(), "21,22");
    EXPECT_EQ(copy.Caption(), "Hall");
    EXPECT_EQ(copy.Layer(), 2);
    EXPECT_EQ(copy.Remark(), "by the door");
    EXPECT_TRUE(copy.Terminator());
    EXPECT_EQ(Image(copy), Image(*module));
    EXPECT_EQ(copy.Memory().SnapshotData(4), 0x44);
    // Writing a snapshot byte marks it as verified. The mark is copied byte by byte: address 3 was
    // changed in the image only and stays unverified.
    EXPECT_TRUE(copy.Memory().SnapshotVerified(4));
    EXPECT_FALSE(copy.Memory().SnapshotVerified(3));
    ASSERT_EQ(copy.Channels().Count(), 2);
    EXPECT_EQ(copy.Channels().Item(1)->ChannelIdx(), 9);
    EXPECT_EQ(copy.Channels().Item(1)->Id(), 2);
}

TEST_F(ModuleBase, AskingForAMissingInterfaceNamesIt)
{
    TTestModel* module = AddModule();
    try {
        GetInterface<IRemoteSensors>(module);
        FAIL() << "no exception";
    } catch (const EIntfCastError& e) {
        EXPECT_EQ(e.Message(), "Interface not supported: IRemoteSensors");
    }
    TTestPanel panel;
    // The lookup starts from a plain TModule pointer and must still reach the very object inside
    // the panel, not a copy.
    EXPECT_EQ(&GetInterface<IRemoteSensors>(static_cast<TModule*>(&panel)).GetRemoteSensors(), &panel.RemoteSensors);
    // A null module is reported with the same exception as a missing interface.
    EXPECT_THROW(GetInterface<IPrograms>(static_cast<TModule*>(nullptr)), EIntfCastError);
}
