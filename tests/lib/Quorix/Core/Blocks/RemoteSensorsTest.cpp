/*
 * Looks up entries of a remote sensor list by their channel, for channels listed once, twice or
 * not at all, for null and for an empty list.
 */
#include "Quorix/Core/Blocks/RemoteSensors.h"
#include "Quorix/Core/Module/Module.h"
#include "support/TestModel.h"

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

TEST(RemoteSensorLookups, FindTheFirstEntryOfAChannelAndNothingForOthers)
{
    auto module = TModule::CreateNew<TTestModel>(TModuleType::KMQ12);
    module->AddChannels(3, TChannelType::chSensor);
    TChannel* first = module->Channels().Item(0);
    TChannel* second = module->Channels().Item(1);
    TChannel* absent = module->Channels().Item(2);

    TRemoteSensors sensors;
    sensors.Add(std::make_unique<TRemoteSensor>(TRemoteSensor{first, false}));
    sensors.Add(std::make_unique<TRemoteSensor>(TRemoteSensor{second, true}));
    // The same channel again with the other flag, so that ShowControls tells which of the two
    // entries a lookup returned.
    sensors.Add(std::make_unique<TRemoteSensor>(TRemoteSensor{second, false}));

    EXPECT_EQ(sensors.IndexOfSensor(first), 0);
    EXPECT_EQ(sensors.IndexOfSensor(second), 1);
    EXPECT_EQ(sensors.FindBySensor(second), sensors.Item(1).get());
    EXPECT_TRUE(sensors.FindBySensor(second)->ShowControls);
    EXPECT_TRUE(sensors.ContainsSensor(first));

    // A channel that is not listed gives -1 or a null pointer, so callers have to test the result
    // before they use it.
    EXPECT_EQ(sensors.IndexOfSensor(absent), -1);
    EXPECT_EQ(sensors.FindBySensor(absent), nullptr);
    EXPECT_FALSE(sensors.ContainsSensor(absent));
    EXPECT_FALSE(sensors.ContainsSensor(nullptr));
    EXPECT_FALSE(TRemoteSensors().ContainsSensor(first));
}

} // namespace
