/*
 * Checks when a project counts as changed, what clears that state, and what a clone or a closed
 * project holds. An open project is compared with a reference project that stands for its saved
 * state, so the tests mostly fill, save and open first, then alter something and ask HasChanges. A
 * save that succeeds makes the current state the saved one, while a failed save leaves the changes
 * pending. One test feeds frames through a loop bus to show that a status answer can change the
 * project without giving the module anything to write.
 */
#include "ProjectFixture.h"

#include "Quorix/EnergyMonitoring/Builder.h"
#include "Quorix/Exception.h"
#include "Quorix/IO/BusWrapper.h"
#include "support/LoopBus.h"
#include "support/PacketHelpers.h"

using namespace Quorix;
using QuorixTest::ProjectFixture;

namespace {

class ProjectChangesTest : public ProjectFixture
{
protected:
    // An active project saved with the modules of every family.
    void OpenFilled()
    {
        // The order matters: the save gives Open a file to read, and only an open project can
        // report changes. The last assertion proves that the tests start from an unchanged state.
        FillProject(Project);
        ASSERT_TRUE(Project.Save(false));
        ASSERT_TRUE(Project.Open());
        ASSERT_FALSE(Project.HasChanges());
    }
};

TEST(ProjectChangesInactiveTest, AProjectThatIsNotOpenHasNoChanges)
{
    // The new name would count as a change if the project were open.
    TProject project;
    project.SetName(QStringLiteral("changed"));
    EXPECT_FALSE(project.HasChanges());
}

TEST_F(ProjectChangesTest, WhatCountsAsAChange)
{
    // One alteration and its expected effect. Undo may be null, and then only the change itself is
    // checked.
    struct TCase
    {
        const char* Name;
        std::function<void(TProject&)> Change;
        std::function<void(TProject&)> Undo;
        bool Changed;
    };
    const std::vector<TCase> cases{
        {"one memory byte", [](TProject& p) { p.Modules().Item(3)->Memory().SetData(1, 0x5A); },
         [](TProject& p) { p.Modules().Item(3)->Memory().SetData(1, p.ReferenceProject()->Modules().Item(3)->Memory().Data(1)); }, true},
        {"a snapshot byte the module reported", [](TProject& p) { p.Modules().Item(4)->Memory().SetSnapshotData(7, 0xA5); },
         [](TProject& p) {
             // The old value is taken from the reference project, so the undo does not depend on
             // the bytes that the fill chose.
             p.Modules().Item(4)->Memory().SetSnapshotData(7, p.ReferenceProject()->Modules().Item(4)->Memory().SnapshotData(7));
         },
         true},
        {"a hidden layer", [](TProject& p) { p.Layers().Layer(0)->SetVisible(false); },
         [](TProject& p) { p.Layers().Layer(0)->SetVisible(true); }, true},
        {"a caption", [](TProject& p) { p.Modules().Item(0)->SetCaption(QStringLiteral("Other")); }, nullptr, true},
        {"the customer", [](TProject& p) { p.Customer().Email = QStringLiteral("a@b"); }, nullptr, true},
        {"the connection", [](TProject& p) { p.Connection().NetworkPort = 1; }, nullptr, true},
        {"a remark", [](TProject& p) { p.Modules().Item(0)->SetRemark(QStringLiteral("other")); }, nullptr, false},
        {"write protection", [](TProject& p) { p.Modules().Item(1)->SetWriteProtected(!p.Modules().Item(1)->WriteProtected()); },
         nullptr, false},
        {"a serial-less module's main address",
         [](TProject& p) {
             // The serial number is cleared in the project and in its reference alike, which
             // leaves the address as the only difference between the two.
             p.Modules().Item(2)->SetSerial(0);
             p.ReferenceProject()->Modules().Item(2)->SetSerial(0);
             p.Modules().Item(2)->Addresses().SetMainAddress(0x70);
         },
         nullptr, true},
        {"a removed module", [](TProject& p) { p.Modules().RemoveAndFree(p.Modules().Item(5)); }, nullptr, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts from a freshly filled project. Closing at the end of the round empties
        // the module list, so the next fill does not add to the old modules.
        OpenFilled();
        c.Change(Project);
        EXPECT_EQ(Project.HasChanges(), c.Changed);
        if (c.Undo) {
            c.Undo(Project);
            EXPECT_FALSE(Project.HasChanges());
        }
        Project.Close();
    }
}

TEST_F(ProjectChangesTest, ASaveMakesTheProjectUnchangedUnlessItFails)
{
    OpenFilled();
    Project.Modules().Item(0)->Memory().SetData(0, 0x12);
    ASSERT_TRUE(Project.HasChanges());
    const QString fileName = Project.FileName();
    // A plain file takes the name that the path below uses as a folder, so nothing can be created
    // under it.
    WriteFile(QStringLiteral("blocked"), "x");
    Project.SetFileName(Path(QStringLiteral("blocked/House.qzp")));
    EXPECT_THROW(Project.Save(false), Exception);
    EXPECT_TRUE(Project.HasChanges());
    Project.SetFileName(fileName);
    ASSERT_TRUE(Project.Save(false));
    EXPECT_FALSE(Project.HasChanges());
}

// A write of every byte that was cut off leaves bytes that the module did not confirm: a change to
// save, which the save clears, although those bytes still hold what the module confirmed before.
TEST_F(ProjectChangesTest, BytesLeftUnconfirmedAreAChangeThatASaveClears)
{
    OpenFilled();
    TModuleMemory& memory = Project.Modules().Item(4)->Memory();
    // The range runs to the last address, Size() - 1, and so takes in the whole image.
    memory.UnverifySnapshot(0, memory.Size() - 1);
    EXPECT_TRUE(Project.HasChanges());
    ASSERT_TRUE(Project.Save(false));
    EXPECT_FALSE(Project.HasChanges());
}

TEST_F(ProjectChangesTest, AClonesActionsPointAtItsOwnChannels)
{
    OpenFilled();
    const std::unique_ptr<TProject> clone = Project.Clone();
    EXPECT_EQ(clone->RequestStatusThread(), nullptr);
    EXPECT_FALSE(clone->Online());
    EXPECT_EQ(clone->Name(), Project.Name());
    ASSERT_EQ(clone->Modules().Count(), Project.Modules().Count());
    ASSERT_EQ(clone->Layers().Count(), 3);
    EXPECT_EQ(clone->Layers().Layer(2)->Caption(), Project.Layers().Layer(2)->Caption());
    // The clone is asked by address, so the relay and its actions come from the clone's own module
    // list.
    TChannel* relay = clone->Modules().GetByAddress(0x10)->Channels().Item(1);
    int own = 0;
    for (TChannelAction* action : relay->Actions()) {
        // The list can also hold actions whose subject is another channel. Pointers are compared,
        // because a channel of the original would have equal contents and pass a comparison by
        // value.
        if (&action->Subject() != relay)
            continue;
        ++own;
        ASSERT_NE(action->Initiator(), nullptr);
        EXPECT_TRUE(clone->Modules().ContainsChannel(action->Initiator()));
        EXPECT_EQ(action->Initiator()->Address(), 0x1A);
    }
    // Without this count the checks in the loop could pass by never running.
    EXPECT_EQ(own, 1);
    for (int i = 0; i < Project.Modules().Count(); ++i)
        EXPECT_TRUE(IsSameModule(*clone->Modules().Item(i), *Project.Modules().Item(i)));
    EXPECT_TRUE(IsSameModuleData(*clone->Modules().Item(0), *Project.Modules().Item(0)));
}

// The module's own actions switched its programs: its status answer is taken as a read of those
// switches. The project has changes to save, as after a read, the module nothing to write, and a
// save keeps what the module runs.
TEST_F(ProjectChangesTest, ProgramSwitchesAStatusReportsAreSavedLikeARead)
{
    constexpr uint8_t RelaysAddress = 0x11;
    FillProject(Project);
    TModule* relays = Project.Modules().GetByAddress(RelaysAddress);
    ASSERT_EQ(relays->TypeId(), TModuleType::KMQ16_20);
    // As read from the module: every byte confirmed.
    for (int a = 0; a < relays->Memory().Size(); ++a)
        relays->Memory().SetSnapshotData(a, relays->Memory().Data(a));
    // The bytes were confirmed one by one, so the number of changed bytes is worked out anew
    // before the save.
    relays->Memory().CalculateNumChanged();
    ASSERT_TRUE(Project.Save(false));
    ASSERT_TRUE(Project.Open());
    // Opening builds the modules again, so the pointer from before it must not be used any longer.
    relays = Project.Modules().GetByAddress(RelaysAddress);
    auto loop = std::make_unique<QuorixTest::TLoopBus>();
    // The bus wrapper takes ownership below; this reference is how the test still reaches the bus
    // to feed it bytes.
    QuorixTest::TLoopBus& bus = *loop;
    Project.BusWrapper().Open(std::move(loop));
    const auto receive = [&](std::vector<uint8_t> data) {
        const QByteArray wire = QuorixTest::WireBytes(QuorixTest::Frame(TPriority::yqLow, RelaysAddress, std::move(data)));
        bus.Receive(std::vector<uint8_t>(wire.begin(), wire.end()));
    };
    // The answer carries the type and the serial number, high byte first, as the project has them.
    // The module then counts as detected, which the status frames below build on.
    receive({0xFF, uint8_t(relays->TypeId()), uint8_t(relays->Serial() >> 8), uint8_t(relays->Serial()), 0, 0x25, 0x01, 0});
    ASSERT_TRUE(relays->Detected());
    const int32_t place = relays->ProgramStatusAddresses().front();
    const uint8_t held = relays->Memory().Data(place);
    // The relay status carries the program bits in data 7: bit 2 alarm 1, 4 alarm 2, 6 sunrise and
    // 7 sunset; the image keeps them in bits 0, 2, 4 and 5.
    const auto bits = uint8_t((held & 0x35) << 2);
    receive({0xFB, 0, 0, 0, 0, 0, 0, bits});
    EXPECT_FALSE(Project.HasChanges());

    // Turns all four program bits over: 0x14 becomes 0xC0. Shifted back that is 0x30, and the
    // other bits of the held byte stay as they were.
    const auto switched = uint8_t(~bits & 0xD4);
    receive({0xFB, 0, 0, 0, 0, 0, 0, switched});
    const auto running = uint8_t((held & ~0x35) | (switched >> 2));
    EXPECT_EQ(relays->Memory().Data(place), running);
    EXPECT_TRUE(Project.HasChanges());
    // The module already runs these switches, so the project differs from its file while the
    // module's memory has nothing to send.
    EXPECT_FALSE(relays->Memory().HasChanges());
    ASSERT_TRUE(Project.Save(false));
    EXPECT_FALSE(Project.HasChanges());
    ASSERT_TRUE(Project.Open());
    EXPECT_EQ(Project.Modules().GetByAddress(RelaysAddress)->Memory().Data(place), running);
}

TEST_F(ProjectChangesTest, ResettingEmptiesTheLayersToo)
{
    OpenFilled();
    Project.Close();
    EXPECT_FALSE(Project.Active());
    EXPECT_EQ(Project.Modules().Count(), 0);
    EXPECT_EQ(Project.Layers().Count(), 0);
    EXPECT_TRUE(Project.Name().isEmpty());
    EXPECT_EQ(Project.EnergyMonitoringBuilder().Consumers().Count(), 0);
    EXPECT_EQ(Project.EnergyMonitoringBuilder().Functions().Count(), 0);
    EXPECT_EQ(Project.EnergyMonitoringBuilder().MinInjection(), 0u);
}

} // namespace
