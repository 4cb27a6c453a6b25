// What a replacement does to the model: references of other modules, images of other sizes and
// the conversion to the next generation.
#include "forms/tools/ReplacementSteps.h"

#include "app/QxProj/ProjectFixture.h"

#include "Quorix/Actions/Action.h"
#include "Quorix/Actions/Loader.h"
#include "Quorix/Actions/Map.h"
#include "Quorix/Core/ActionLinks/ActionQueries.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Blocks/RemoteSensors.h"
#include "Quorix/Core/Models/BlindChannels.h"
#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Memory.h"

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Calls the replacement steps directly on the models, with no window and no bus. Each test adds
// modules to the fixture's project, prepares the defective or source module, runs TakeOverModule,
// ConvertModule or CopyModule, and then looks at the new module's model, its image or the
// project's log. The image and the model are separate: Serialize writes the model into the image
// and Deserialize reads it back, so the tests call them where one has to follow the other.
class ReplacementStepsTest : public ProjectFixture
{
protected:
    // This hides the base class's function of the same name, so the base set-up runs only because
    // it is called here.
    static void SetUpTestSuite()
    {
        ProjectFixture::SetUpTestSuite();
        RegisterModelClasses();
    }

    // Both helpers cast to a reference: a module without the interface throws and does not yield a
    // null pointer.
    static TChannel* SensorOf(TModule* module) { return dynamic_cast<ITemperatureSensor&>(*module).GetTemperatureSensor(); }
    static TRemoteSensors& ShownBy(TModule* module) { return dynamic_cast<IRemoteSensors&>(*module).GetRemoteSensors(); }
};

} // namespace

TEST_F(ReplacementStepsTest, PanelsThatShowTheDefectiveSensorShowTheReplacements)
{
    TModule* first = AddModule(Project, TModuleType::KMQ38, 0x1640, 0x21);
    TModule* defective = AddModule(Project, TModuleType::KMQ38, 0x1640, 0x23);
    TModule* replacement = AddModule(Project, TModuleType::KMQ38, 0x1640, 0x25);
    ASSERT_TRUE(first && defective && replacement);
    // The two panels show each other's sensors.
    ShownBy(first).Add(std::make_unique<TRemoteSensor>(TRemoteSensor{SensorOf(defective), true}));
    // The flags differ, true in the first panel and false in the defective one, so the check of
    // ShowControls would notice the wrong entry.
    ShownBy(defective).Add(std::make_unique<TRemoteSensor>(TRemoteSensor{SensorOf(first), false}));
    TakeOverModule(Project, *defective, *replacement);
    // The entry now points to the other sensor; it is neither doubled nor removed.
    ASSERT_EQ(ShownBy(first).Count(), 1);
    EXPECT_EQ(ShownBy(first).Item(0)->Sensor, SensorOf(replacement));
    EXPECT_TRUE(ShownBy(first).Item(0)->ShowControls);
}

TEST_F(ReplacementStepsTest, ImagesOfOtherSizesCopyTheRangeBothHave)
{
    TModule* defective = AddModule(Project, TModuleType::KMQ16, 0x1409, 0x11);
    TModule* replacement = AddModule(Project, TModuleType::KMQ16, 0x1409, 0x13);
    for (int addr = 0; addr < 16; ++addr)
        defective->Memory().SetData(addr, uint8_t(0xC0 + addr));
    // Kept from before the replacement, because the log line names this size.
    const int size = defective->Memory().Size();
    // Both modules have the same type and build, so the sizes are made to differ by hand. The
    // replacement's smaller image is the range both have: addresses 0 to 15, holding 0xC0 to 0xCF.
    replacement->Memory().SetSize(16);
    TakeOverModule(Project, *defective, *replacement);
    // The image keeps the new module's size and does not grow to that of the old one.
    EXPECT_EQ(replacement->Memory().Size(), 16);
    for (int addr = 0; addr < 16; ++addr)
        EXPECT_EQ(replacement->Memory().Data(addr), uint8_t(0xC0 + addr)) << addr;
    EXPECT_TRUE(Project.Log().join("\n").contains(QString("Images differ in size (%1 and 16 bytes)").arg(size)))
        << Project.Log().join("\n").toStdString();
}

TEST_F(ReplacementStepsTest, ABlindModuleOfTheNextGenerationKeepsNamesAndTimesAndTakesNewActionNumbers)
{
    TModule* defective = AddModule(Project, TModuleType::KMQ29, 0x2205, 0x11);
    TModule* replacement = AddModule(Project, TModuleType::KMQ29_20, 0x2614, 0x13);
    TModule* buttons = AddModule(Project, TModuleType::KMQ22, 0x1409, 0x15);
    ASSERT_TRUE(defective && replacement && buttons);
    // The loop assigns inside its condition and stops at the first blind. Without one, the last
    // cast leaves null, which the ASSERT catches.
    TBlind_V2* oldBlind = nullptr;
    for (TChannel* channel : defective->Channels())
        if ((oldBlind = dynamic_cast<TBlind_V2*>(channel)))
            break;
    ASSERT_NE(oldBlind, nullptr);
    // The new module has channel objects of its own, so the blind is found again by its position.
    const int position = defective->Channels().IndexOf(oldBlind);
    oldBlind->SetCaption("Kitchen blind");
    oldBlind->SetTimeout(77);
    oldBlind->SetUnwindDelay(3);
    // The list has to live to the end of the test, because action refers to one of its items and
    // is used again after the conversion.
    const std::unique_ptr<TQuorixActionsList> actions = GetChannelActions(ActionsLoader, *oldBlind);
    ASSERT_GT(actions->Count(), 0);
    const TQuorixAction& action = *actions->Items(0);
    ASSERT_NE(oldBlind->Actions().Add(buttons->Channels().Item(1), action.Number()), nullptr);

    ConvertModule(Project, *defective, *replacement, ActionsLoader);
    auto* newBlind = dynamic_cast<TBlind_V2*>(replacement->Channels().Item(position));
    ASSERT_NE(newBlind, nullptr);
    EXPECT_EQ(newBlind->GetCaption(), "Kitchen blind");
    EXPECT_EQ(newBlind->Timeout(), 77);
    EXPECT_EQ(newBlind->UnwindDelay(), 3);
    EXPECT_EQ(replacement->Caption(), defective->Caption());
    // The link has left the old blind, whether or not the new type could take it.
    EXPECT_EQ(oldBlind->Actions().Count(), 0);
    // The two generations number their actions differently. The id of the action map is what they
    // share, so it leads to the new number; a negative result means the new type has no such
    // action.
    const int number = GetActionNumberByMapId(ActionsLoader, replacement, action.ActionMap()->Id());
    TChannel* target = replacement->GetChannelByChannelIdx(oldBlind->ChannelIdx());
    if (number < 0) {
        // A link whose action the new type lacks is dropped, and the log says so.
        EXPECT_EQ(target->Actions().Count(), 0);
        EXPECT_TRUE(Project.Log().join("\n").contains("has no counterpart")) << Project.Log().join("\n").toStdString();
    } else {
        ASSERT_EQ(target->Actions().Count(), 1);
        EXPECT_EQ(target->Actions().GetAction(0)->Id(), number);
        EXPECT_EQ(target->Actions().GetAction(0)->P3(), target->ChannelIdx());
    }
}

// A stored record whose initiator is not in the project belongs to the channel's table like a link:
// copied, or moved by a replacement, it is still there when the new module's model is written to
// its image again.
TEST_F(ReplacementStepsTest, RecordsOfInitiatorsOutsideTheProjectGoWithTheLinks)
{
    // The first byte is the address of the initiator, and no module at 0x66 is ever added here.
    const TRawMemory record{0x66, 0x01, 0x01, 0x00, 0x00, 0x00};
    for (const bool copy : {true, false}) {
        // Both rounds work in the same project, so the second takes addresses of its own: 0x21 and
        // 0x23 after 0x11 and 0x13.
        TModule* source = AddModule(Project, TModuleType::KMQ16, 0x1409, copy ? 0x11 : 0x21);
        TModule* target = AddModule(Project, TModuleType::KMQ16, 0x1409, copy ? 0x13 : 0x23);
        ASSERT_TRUE(source && target);
        source->Memory().WriteArray(0, record);
        // WriteArray changes only the image. The record reaches the channel's table in the model
        // through this call, as an unresolved one.
        source->Deserialize();
        ASSERT_EQ(source->Channels().Item(0)->Actions().Unresolved().size(), 1u);
        if (copy)
            CopyModule(*source, *target);
        else
            TakeOverModule(Project, *source, *target);
        // This writes the target's model over its image. A record that had only been copied from
        // image to image would be lost here.
        target->Serialize();
        EXPECT_TRUE(target->Memory().ReadArray(0, int(record.size())) == record) << copy;
    }
}
