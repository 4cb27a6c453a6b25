// Which channels can be operated and which frames the checked channels call for.
#include "forms/operate/OperateRules.h"

#include "app/QxProj/ProjectFixture.h"

#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Core/Module/Module.h"

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

class OperateRules : public ProjectFixture
{
protected:
    // Hides the base's function of the same name, so that one is called explicitly.
    static void SetUpTestSuite()
    {
        ProjectFixture::SetUpTestSuite();
        RegisterModelClasses();
    }

    TModule& Add(TModuleType type, int build, uint8_t address) { return *AddModule(Project, type, build, address); }

    // The channel indexes of the module that can be operated.
    static std::vector<int> OperableIndexes(const TModule& module)
    {
        std::vector<int> indexes;
        for (const TChannel* channel : module.Channels())
            if (CanOperate(*channel))
                indexes.push_back(channel->ChannelIdx());
        return indexes;
    }
    // The result follows the order of the indexes given, not that of the module. An index the
    // module does not have adds nothing, so calling front() on the result relies on the channel
    // being there.
    static TChannelArray ChannelsAt(const TModule& module, std::initializer_list<int> indexes)
    {
        TChannelArray channels;
        for (int index : indexes)
            for (TChannel* channel : module.Channels())
                if (channel->ChannelIdx() == index)
                    channels.push_back(channel);
        return channels;
    }

    // googletest makes a new fixture for each test, so every test starts with its own project and
    // may use the same addresses again.
    TProject Project;
};

TEST_F(OperateRules, ModuleTypeLimitsAndTheSensorException)
{
    // The temperature sensor module: its sensor only, although it offers none of the interfaces.
    const TModule& sensor = Add(TModuleType::KMQ12, 0x1205, 0x10);
    EXPECT_EQ(OperableIndexes(sensor), std::vector<int>{1});
    EXPECT_TRUE(CanOperate(sensor));
    // Not at all.
    const TModule& input = Add(TModuleType::KMQ04_20, 0x2448, 0x11);
    EXPECT_TRUE(OperableIndexes(input).empty());
    EXPECT_FALSE(CanOperate(input));
    // Up to channel 34.
    const TModule& large = Add(TModuleType::KMQ38, 0x1640, 0x12);
    const std::vector<int> largeIndexes = OperableIndexes(large);
    // max_element on an empty list returns its end, which must not be dereferenced, so the test
    // stops here if nothing was found.
    ASSERT_FALSE(largeIndexes.empty());
    EXPECT_LT(*std::max_element(largeIndexes.begin(), largeIndexes.end()), 35);
    // Relays: every relay.
    const TModule& relays = Add(TModuleType::KMQ16, 0x1409, 0x13);
    EXPECT_EQ(OperableIndexes(relays), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(OperateRules, AChannelAtAddress255CannotBeOperated)
{
    TModule& relays = Add(TModuleType::KMQ16, 0x1409, 0x13);
    // The same module type and build has five operable relays at 0x13, so it is the address alone
    // that rules them out here.
    relays.Addresses().SetMainAddress(0xFF);
    EXPECT_TRUE(OperableIndexes(relays).empty());
    EXPECT_FALSE(CanOperate(relays));
}

TEST_F(OperateRules, FramesFollowTheUnionOfTheChannelsEachOnce)
{
    const TModule& relays = Add(TModuleType::KMQ16, 0x1409, 0x13);
    const QStringList one = OperationKeysFor(ChannelsAt(relays, {1}));
    EXPECT_TRUE(one.contains(QStringLiteral("ISimulatableRelay"))) << one.join(',').toStdString();
    // Two relays that offer the same interfaces: the same frames, once each.
    EXPECT_EQ(OperationKeysFor(ChannelsAt(relays, {1, 2})), one);

    const TModule& sensor = Add(TModuleType::KMQ12, 0x1205, 0x10);
    const QStringList mixed = OperationKeysFor({ChannelsAt(relays, {1}).front(), ChannelsAt(sensor, {1}).front()});
    // The comparison includes the order: keys come in the order of the channels, so the relay's
    // are first and the sensor's follows.
    EXPECT_EQ(mixed, one + QStringList{QStringLiteral("TSensor")});
    EXPECT_TRUE(OperationKeysFor({}).isEmpty());
}

TEST(OperateReconcile, KeepsTheFramesStillNeededInPlace)
{
    const struct
    {
        QStringList Shown;
        QStringList Needed;
        // Positions in Shown, from high to low. For {1, 0} the later frame goes first, so the
        // position of the earlier one is still right when its turn comes.
        std::vector<int> Removed;
        QStringList Added;
    } cases[] = {
        {{}, {"A", "B"}, {}, {"A", "B"}},
        {{"A", "B", "C"}, {"C", "D", "A"}, {1}, {"D"}},
        {{"A", "B"}, {}, {1, 0}, {}},
        {{"A", "B"}, {"B", "A"}, {}, {}},
    };
    // In the second case B at position 1 goes and D is added, while A and C stay although they are
    // needed in another order. The last case shows that a different order alone changes nothing.
    for (const auto& c : cases) {
        const TOperationChanges changes = ReconcileOperations(c.Shown, c.Needed);
        EXPECT_EQ(changes.Removed, c.Removed) << c.Shown.join(',').toStdString();
        EXPECT_EQ(changes.Added, c.Added) << c.Shown.join(',').toStdString();
    }
}

TEST(OperateKeys, ProgramsBringThreeFrames)
{
    // Programs bring the alarm frame along, the same key that alarms give by themselves. A channel
    // offering both therefore yields that key twice, and it must be reduced to one when the keys
    // are joined.
    EXPECT_EQ(OperationKeysOf(TOperationInterface::oiPrograms),
              (QStringList{"IProgramSteps", "IClockAlarms", "ISunriseSunset"}));
    EXPECT_EQ(OperationKeysOf(TOperationInterface::oiAlarms), QStringList{"IClockAlarms"});
}

} // namespace
