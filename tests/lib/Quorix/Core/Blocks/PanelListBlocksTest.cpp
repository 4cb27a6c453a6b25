/*
 * Stores a panel's lists of remote temperature sensors, analog sensors and energy counters as
 * records of fixed size, and rebuilds the lists from them. A record names a module by its bus
 * address, and for analog sensors and counters also a channel by its id. Reading looks these up in
 * the installation, so the modules must have been added before. The fixture holds one installation
 * with a panel at 0x40, to which the tests add modules. The formats differ in what ends a list,
 * what is skipped and what a free position holds.
 */
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Blocks/PanelListBlocks.h"
#include "Quorix/Core/Models/AnalogModule.h"
#include "Quorix/Core/Models/WeatherStation.h"
#include "Quorix/Exception.h"
#include "Quorix/Memory.h"
#include "support/AddressNotation.h"
#include "support/PacketHelpers.h"
#include "support/TestModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

class PanelLists : public ::testing::Test
{
protected:
    template <typename T, typename... Args>
    T* Add(uint8_t mainAddress, Args&&... args)
    {
        auto module = TModule::CreateNew<T>(std::forward<Args>(args)...);
        module->Addresses().SetMainAddress(mainAddress);
        // Ownership passes to the installation; the raw pointer is usable as long as the Quorix
        // member keeps the module.
        return static_cast<T*>(Quorix.Modules().Add(std::move(module)));
    }

    // A counter module of the type the older panels accept, with two counter inputs.
    TTestModel* AddCounters(uint8_t mainAddress, TModuleType type = TModuleType::KMQ34)
    {
        TTestModel* module = Add<TTestModel>(mainAddress, type);
        // Ids start at 1 and list indexes at 0, hence Item(id - 1): the counter at index 0 has id
        // 1 and the caption "Meter 1".
        for (uint8_t id : {1, 2}) {
            module->Channels().AddNew(std::make_unique<TTestCounterChannel>(module->Channels(), id));
            module->Channels().Item(id - 1)->SetCaption(QString("Meter %1").arg(id));
        }
        return module;
    }

    TTestCounterChannel* Counter(TModule* module, int index)
    {
        // The cast is unchecked, so the index must belong to a channel made by AddCounters.
        return static_cast<TTestCounterChannel*>(module->Channels().Item(index));
    }

    std::vector<uint8_t> Read(int32_t address, int size) const { return Panel->Memory().ReadArray(address, size); }

    THexadecimalAddresses Notation;
    TQuorix Quorix;
    // Initialized through Add, which uses Quorix, so this member has to stay below it: members are
    // initialized in the order of their declaration.
    TTestPanel* Panel = Add<TTestPanel>(0x40);
};

TEST_F(PanelLists, RemoteSensorsRoundTripInBothRecordForms)
{
    auto* kitchen = Add<TTestTemperatureModule>(0x10);
    kitchen->Channels().Item(0)->SetCaption("Kitchen");
    auto* hall = Add<TTestTemperatureModule>(0x11);
    hall->Channels().Item(0)->SetCaption("Hall");
    Panel->ShowSensor(kitchen->GetTemperatureSensor());
    // ShowSensor adds an entry with controls, so the one without them is built by hand.
    Panel->RemoteSensors.Add(std::make_unique<TRemoteSensor>(TRemoteSensor{hall->GetTemperatureSensor(), false}));

    for (auto record : {TRemoteSensorRecord::rsShort, TRemoteSensorRecord::rsLong}) {
        // The enumerator's value is the record size, 18 bytes for the short form and 20 for the
        // long one. Both end with a 16-byte caption, which starts at 2 or 4. The second byte tells
        // about the controls: 0x10 for the kitchen, which shows them, and 0xFF for the hall, which
        // does not.
        const int size = int(record);
        const int caption = record == TRemoteSensorRecord::rsShort ? 2 : 4;
        Panel->Memory().Clear();
        WriteRemoteSensors(*Panel, 20, record);
        EXPECT_EQ(Read(20, 2), Bytes("10 10"));
        EXPECT_EQ(Read(20 + caption, 8), Bytes("4B 69 74 63 68 65 6E FF"));
        EXPECT_EQ(Read(20 + size, 2), Bytes("11 FF"));
        // The record after the last entry starts with 0xFF, which ends the list: at 20 + 2 * 18 =
        // 56 in the short form and at 60 in the long one.
        EXPECT_EQ(Panel->Memory().Data(20 + 2 * size), 0xFF);

        // Emptied so that the checks see what was read. The second pass of the loop then writes
        // the entries that the first pass read back.
        Panel->RemoteSensors.Clear();
        ReadRemoteSensors(*Panel, 20, record);
        ASSERT_EQ(Panel->RemoteSensors.Count(), 2);
        EXPECT_EQ(Panel->RemoteSensors[0]->Sensor, kitchen->GetTemperatureSensor());
        EXPECT_TRUE(Panel->RemoteSensors[0]->ShowControls);
        EXPECT_EQ(Panel->RemoteSensors[1]->Sensor, hall->GetTemperatureSensor());
        EXPECT_FALSE(Panel->RemoteSensors[1]->ShowControls);
    }
}

TEST_F(PanelLists, RemoteSensorReadingSkipsThePanelUnknownAddressesAndLogsModulesWithoutSensor)
{
    auto* sensor = Add<TTestTemperatureModule>(0x10);
    TTestModel* plain = Add<TTestModel>(0x12);
    Panel->Memory().Clear();
    // The panel itself, nobody, a module without sensor, a sensor; then the end of the list.
    int i = 0;
    for (uint8_t address : {0x40, 0x30, 0x12, 0x10})
        Panel->Memory().SetData(20 + 18 * i++, address);
    ReadRemoteSensors(*Panel, 20, TRemoteSensorRecord::rsShort);
    // The three unusable records are passed over without ending the list, so the sensor in the
    // fourth is found. An unknown address and the panel's own are skipped silently; the module
    // that exists but has no sensor is logged.
    ASSERT_EQ(Panel->RemoteSensors.Count(), 1);
    EXPECT_EQ(Panel->RemoteSensors[0]->Sensor, sensor->GetTemperatureSensor());
    EXPECT_EQ(Quorix.Log(), QStringList{Panel->FullCaption() + " - ReadRemoteSensors - Remote module "
                                        + plain->FullCaption() + " does not support ITemperatureSensor"});
}

TEST_F(PanelLists, RemoteSensorReadingStopsAtTheListLimitAndTheEndMarker)
{
    Add<TTestTemperatureModule>(0x10);
    Panel->Memory().Clear();
    // Six records name the same sensor. Duplicates are accepted, so it is the limit that stops the
    // read.
    for (int i = 0; i < 6; ++i)
        Panel->Memory().SetData(18 * i, 0x10);
    ReadRemoteSensors(*Panel, 0, TRemoteSensorRecord::rsShort);
    EXPECT_EQ(Panel->RemoteSensors.Count(), 4); // the panel's limit
    // 0xFF in the second record ends the list although the records after it still hold 0x10. The
    // count drops from 4 to 1, so reading replaces the list and does not add to it.
    Panel->Memory().SetData(18, 0xFF);
    ReadRemoteSensors(*Panel, 0, TRemoteSensorRecord::rsShort);
    EXPECT_EQ(Panel->RemoteSensors.Count(), 1);
}

TEST_F(PanelLists, RemoteAnalogSensorsNameTheChannelByItsInternalId)
{
    // The weather station's alarm outputs 2, 3 and 4 have the internal ids of its rain,
    // illuminance and wind sensors.
    TKMMETEO* meteo = Add<TKMMETEO>(0x20);
    TKMQ46* analog = Add<TKMQ46>(0x21);
    // A channel with internal id 2 on a module type without analog sensors: the id alone must not
    // be enough for a match.
    TTestModel* other = Add<TTestModel>(0x22, TModuleType::KMQ12);
    other->AddChannels(1, TChannelType::chSensor);
    other->Channels().Item(0)->SetInternalId(2);

    Panel->ShowAnalogSensor(&meteo->SensorWindSpeed());
    Panel->ShowAnalogSensor(analog->AnalogInputs().GetChannelBySubIdx(0));
    Panel->Memory().Clear();
    WriteRemoteAnalogSensors(*Panel, 0, TRemoteSensorRecord::rsLong);
    EXPECT_EQ(Read(0, 2), Bytes("20 08"));
    EXPECT_EQ(Read(20, 2), Bytes("21 09"));
    // Ids that name no analog sensor of the module type add nothing.
    Panel->Memory().WriteArray(40, Bytes("22 02"));
    // Id 9 is valid for the analog module at 0x21 but not for the weather station. Id 2 is the
    // station's rain sensor and must not resolve to the alarm output that shares the id.
    Panel->Memory().WriteArray(60, Bytes("20 09"));
    Panel->Memory().WriteArray(80, Bytes("20 02"));
    // Memory now holds five records, so the limit goes up to 6 to keep it from ending the read
    // early.
    Panel->RemoteAnalogSensors.SetLimit(6);
    ReadRemoteAnalogSensors(*Panel, 0, TRemoteSensorRecord::rsLong);
    ASSERT_EQ(Panel->RemoteAnalogSensors.Count(), 3);
    EXPECT_EQ(Panel->RemoteAnalogSensors[0]->Sensor, &meteo->SensorWindSpeed());
    EXPECT_EQ(Panel->RemoteAnalogSensors[1]->Sensor, analog->AnalogInputs().GetChannelBySubIdx(0));
    EXPECT_EQ(Panel->RemoteAnalogSensors[2]->Sensor, &meteo->SensorRain());
}

TEST_F(PanelLists, ModulesWithoutTheListAreRefused)
{
    // The list functions accept a module of any kind and find out at run time whether it has the
    // list; if not, they throw and name the missing list.
    TTestModel* plain = Add<TTestModel>(0x30);
    using testing::StrEq;
    using testing::ThrowsMessage;
    EXPECT_THAT([&] { ReadRemoteSensors(*plain, 0, TRemoteSensorRecord::rsShort); },
                ThrowsMessage<Exception>(StrEq("Module does not support RemoteSensors")));
    EXPECT_THAT([&] { WriteRemoteAnalogSensors(*plain, 0, TRemoteSensorRecord::rsShort); },
                ThrowsMessage<Exception>(StrEq("Module does not support RemoteAnalogSensors")));
    for (auto* write : {&WriteEnergyCounters, &WriteEnergyCountersV2, &ReadEnergyCountersEdgeLit})
        EXPECT_THAT([&] { write(*plain, 0); }, ThrowsMessage<Exception>(StrEq("Module does not support EnergyCounters")));
}

TEST_F(PanelLists, BasicCountersRoundTripAndAcceptOnlyTheCounterModule)
{
    TTestModel* counters = AddCounters(0x50);
    TTestModel* foreign = AddCounters(0x51, TModuleType::KMQ19);
    // Writing does not check the module type, so the foreign counter is stored as well, 18 bytes
    // after the first. Reading does check and drops it, because this format does not accept KMQ19.
    Panel->EnergyCounters.Add(Counter(counters, 1));
    Panel->EnergyCounters.Add(Counter(foreign, 0));
    Panel->Memory().Clear();
    WriteEnergyCounters(*Panel, 10);
    EXPECT_EQ(Read(10, 10), Bytes("50 02 4D 65 74 65 72 20 32 FF"));
    EXPECT_EQ(Read(28, 2), Bytes("51 01"));
    EXPECT_EQ(Panel->Memory().Data(46), 0xFF);

    Panel->Memory().WriteArray(64, Bytes("50 01")); // position 3; position 2 stays empty
    // Unlike in the sensor lists, a free position does not end the read: the one at 46 is skipped,
    // and the counter at 64 becomes the second entry.
    ReadEnergyCounters(*Panel, 10);
    ASSERT_EQ(Panel->EnergyCounters.Count(), 2);
    EXPECT_EQ(Panel->EnergyCounters[0], Counter(counters, 1));
    EXPECT_EQ(Panel->EnergyCounters[1], Counter(counters, 0));
}

TEST_F(PanelLists, V2CountersPackFactorsAndUnitsTwoBitsEach)
{
    TTestModel* counters = AddCounters(0x50);
    Counter(counters, 0)->Settings.SetFactor(TEnergyCounterFactor::ef0_01);
    Counter(counters, 0)->Settings.SetUnitType(TEnergyCounterUnit::cuKilowatt);
    Panel->EnergyCounters.Add(Counter(counters, 0));
    Panel->Memory().Clear();
    WriteEnergyCountersV2(*Panel, 0);
    // Four records of 18 bytes fill 72 bytes, then come one byte of factors and one of units. The
    // factor ef0_01 has code 3 and kilowatt has unit code 3; free positions have factor 0 and unit
    // code 3, which gives 03 and FF.
    EXPECT_EQ(Read(72, 2), Bytes("03 FF"));
    EXPECT_EQ(Read(18, 2), Bytes("FF 00")); // free positions get id 0

    // Each counter keeps to its own two bits: the unit code is unit + 1, wind speed has none.
    Counter(counters, 0)->Settings.SetUnitType(TEnergyCounterUnit::cuWindSpeed);
    Counter(counters, 1)->Settings.SetUnitType(TEnergyCounterUnit::cuLiter);
    Counter(counters, 1)->Settings.SetFactor(TEnergyCounterFactor::ef2_50);
    Panel->EnergyCounters.Add(Counter(counters, 1));
    WriteEnergyCountersV2(*Panel, 0);
    // Factors: 3 for counter 0 and 1 << 2 for counter 1 make 0x07. Units: 0 for wind speed, 1 << 2
    // for liters and 3 for both free positions make 0x04 + 0x30 + 0xC0 = 0xF4.
    EXPECT_EQ(Read(72, 2), Bytes("07 F4"));

    ReadEnergyCountersV2(*Panel, 0);
    ASSERT_EQ(Panel->EnergyCounters.Count(), 2);
    EXPECT_EQ(Panel->EnergyCounters[1], Counter(counters, 1));
}

TEST_F(PanelLists, V2CountersRefuseALimitAboveFour)
{
    // The limit is checked and not the count: the list is empty here and the write still throws.
    // One byte has room for four two-bit codes, so a fifth counter would not fit.
    Panel->EnergyCounters.SetLimit(5);
    EXPECT_THAT([&] { WriteEnergyCountersV2(*Panel, 0); },
                testing::ThrowsMessage<Exception>(
                    testing::StrEq("Serializing function can only support 4 energy counters")));
}

TEST_F(PanelLists, EdgeLitCountersCarryFactorAndUnitAndAcceptAnyCounterChannel)
{
    TTestModel* counters = AddCounters(0x51, TModuleType::KMQ19);
    Counter(counters, 1)->Settings.SetFactor(TEnergyCounterFactor::ef0_05);
    Counter(counters, 1)->Settings.SetUnitType(TEnergyCounterUnit::cuWindSpeed);
    TTestModel* plain = Add<TTestModel>(0x52);
    plain->AddChannels(1, TChannelType::chPushButton, {TActionType::atInitiator});
    Panel->EnergyCounters.Add(Counter(counters, 1));
    Panel->Memory().Clear();
    WriteEnergyCountersEdgeLit(*Panel, 0);
    // A 20-byte record: address, id, a byte each for factor and unit, then the caption. Wind speed
    // has the code 4 here, since a whole byte is available.
    EXPECT_EQ(Read(0, 6), Bytes("51 02 02 04 4D 65"));
    // A free position has the id FF here, where V2 has 00, but the same factor 0 and unit code 3.
    EXPECT_EQ(Read(20, 4), Bytes("FF FF 00 03"));
    EXPECT_EQ(Read(60, 4), Bytes("FF FF 00 03"));
    // Offset 2 is tested because a free record would hold 00 there; 0xFF shows that the fifth
    // position was not written.
    EXPECT_EQ(Panel->Memory().Data(80 + 2), 0xFF); // beyond the limit

    // This channel is a push button and no counter, so its record adds nothing. The KMQ19 counter,
    // which the basic format drops, is accepted.
    Panel->Memory().WriteArray(20, Bytes("52 01"));
    ReadEnergyCountersEdgeLit(*Panel, 0);
    ASSERT_EQ(Panel->EnergyCounters.Count(), 1);
    EXPECT_EQ(Panel->EnergyCounters[0], Counter(counters, 1));
}

} // namespace
