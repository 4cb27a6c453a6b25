/*
 * Feeds raw bus frames and memory bytes to motion sensor models and checks the state, the memory
 * image and the outgoing packets that result. The channel fixture sends frames to a bare output,
 * while the sensor fixture adds whole modules to an installation, so that one status frame reaches
 * both the module and its outputs. Two generations are covered: the first keeps two parameter
 * arrays for an output and generation 20 keeps one, and they differ in memory layout, channel
 * numbering and the way the terminator is handled. The image tests reset a module, change a few
 * values and then serialize, so the expected bytes mix defaults with changes.
 */
#include "ChannelFixture.h"
#include "SensorFixture.h"

#include "Quorix/Core/Models/MotionSensors.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/Exceptions.h"
#include "Quorix/IO/Packet.h"
#include "support/ExceptionMessage.h"
#include "support/PacketHelpers.h"
#include "support/StatusCounter.h"

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

class MotionChannels : public ChannelFixture
{
};

class MotionSensors : public SensorFixture
{
protected:
    // "threshold/reaction/mode/timeout/flags".
    static QString Array(const TPirParamArray& a)
    {
        // Chained arg() calls fill the lowest-numbered marker still left, so the calls must stay
        // in the order of the text: "384/60/0/7/0" is threshold 384, reaction time 60, mode 0,
        // timeout 7 and no flags.
        return QStringLiteral("%1/%2/%3/%4/%5").arg(a.Value()).arg(a.ReactionTime()).arg(a.Mode()).arg(a.Timeout()).arg(a.GetFlags());
    }
};

} // namespace

TEST_F(MotionChannels, OutputAndInputStatus)
{
    // The output answers to bit 0x04, which the frames below set or clear in their mask bytes. The
    // channel list takes ownership, and the returned pointer is used for the rest of the test.
    TPirChannel* output = Module->Channels().AddNew(std::make_unique<TPirChannel>(Module->Channels(), 0x04, 2));
    TStatusCounter notified(*output);
    // After the command byte 00 comes the mask of pressed outputs and then the mask of released
    // ones, so 04 presses this output in the first place and releases it in the second.
    Receive(Bytes("00 04 00"));
    EXPECT_EQ(output->PirStatus(), TPirStatus::psPressed);
    EXPECT_TRUE(output->IsActive());
    Receive(Bytes("00 00 04"));
    EXPECT_EQ(output->PirStatus(), TPirStatus::psReleased);
    // Neither byte with the bit: the status stays, the listeners still hear of it.
    Receive(Bytes("00 04 00"));
    // FB is every bit except 04, so neither mask names this output. Four frames have reached it by
    // now, two presses, one release and this one, which gives the count of 4.
    Receive(Bytes("00 FB FB"));
    EXPECT_EQ(output->PirStatus(), TPirStatus::psPressed);
    EXPECT_EQ(notified.Count, 4);
    Receive(Bytes("00 04 00"), SecondAddress); // another address
    EXPECT_EQ(notified.Count, 4);

    // Input status: output in data 1, lock in data 4, program steps off in data 5.
    Receive(Bytes("ED 00 00 00 04 04"));
    EXPECT_EQ(output->PirStatus(), TPirStatus::psReleased);
    EXPECT_TRUE(output->GetLockStatus());
    EXPECT_FALSE(output->GetProgramStepsStatus());
    // The reverse pattern: the bit is set in data 1 and clear in data 4 and 5. Data 5 works the
    // other way round from the rest, as a set bit there means that the program steps are off.
    Receive(Bytes("ED 04 00 00 00 00"));
    EXPECT_TRUE(output->IsActive());
    EXPECT_FALSE(output->GetLockStatus());
    EXPECT_TRUE(output->GetProgramStepsStatus());

    // A local output (an alarm of the outdoor sensor) keeps its lock.
    output->SetOptions({TChannelOption::coLocal});
    // Data 4 carries the same lock bit that locked the output before the option was set; here it
    // has no effect.
    Receive(Bytes("ED 00 00 00 04 00"));
    EXPECT_FALSE(output->GetLockStatus());
    // An input status needs five data bytes and an output status two. Both frames are one byte
    // short and raise an error.
    EXPECT_THROW(Receive(Bytes("ED 04 00 00 00")), EBusError);
    EXPECT_THROW(Receive(Bytes("00 04")), EBusError);

    // Factory defaults unlock and enable the program steps, and reset the parameters.
    Receive(Bytes("ED 00 00 00 00 04"));
    // The timeout of 9 and the switched-off program steps give the reset something to undo;
    // without them the checks below could pass even if it did nothing.
    output->PirParams().GetParameter().SetTimeout(9);
    output->FactoryDefaults();
    EXPECT_TRUE(output->GetProgramStepsStatus());
    EXPECT_EQ(output->PirParams().GetParameter().Timeout(), 0);
}

TEST_F(MotionSensors, ModuleStatusOfBothGenerations)
{
    TKMQ41* first = Add<TKMQ41>(0x20, 0x0815);
    TKMPIR_20* twenty = Add<TKMPIR_20>(0x21, 0x2501);
    // The element type has to be written out, because the two pointers have different classes and
    // no common type would be deduced from them.
    for (TMotionSensor* module : std::initializer_list<TMotionSensor*>{first, twenty}) {
        SCOPED_TRACE(int(module->TypeId()));
        // Data 1 is the output mask, 01 F4 is the light value with the high byte first (1 * 256 +
        // 244 = 500), and the closing 09 is the send interval. The program, alarms, sun calendar
        // and test mode come from the bits of the bytes in between.
        Receive(*module, Bytes("ED 04 01 F4 80 00 45 09"));
        TProgramCollection& programs = module->GetProgramCollection();
        EXPECT_EQ(programs.ActiveProgram(), TProgram::prgSummer);
        EXPECT_TRUE(programs.GetAlarm(0).Enabled());
        EXPECT_FALSE(programs.GetAlarm(1).Enabled());
        EXPECT_TRUE(programs.SolarCalendar().Sunrise());
        EXPECT_FALSE(programs.SolarCalendar().Sunset());
        EXPECT_TRUE(FindTestMode(module->TestModes(), TTestModeType::tmPIR)->Enabled);
        EXPECT_EQ(module->LightValue(), 500u);
        EXPECT_EQ(module->AutoSendInterval(), 9);
        EXPECT_TRUE(module->HasAutoSendIntervalValue());
        // The outputs take the same frame: "Motion 1" is on.
        EXPECT_TRUE(module->PirChannels().GetChannelBySubIdx(2)->IsActive());
        // The zero bytes end the test mode that the first frame turned on. The frame after it
        // lacks the seventh data byte, the interval, and is refused.
        Receive(*module, Bytes("ED 00 00 00 00 00 00 09"));
        EXPECT_FALSE(FindTestMode(module->TestModes(), TTestModeType::tmPIR)->Enabled);
        EXPECT_THROW(Receive(*module, Bytes("ED 00 00 00 00 00 00")), EBusError);
    }
    // Generation 20 also reports its light value alone.
    Receive(*twenty, Bytes("A9 01 2C"));
    // 01 2C is 1 * 256 + 44 = 300, in the same byte order as in the status frame.
    EXPECT_EQ(twenty->LightValue(), 300u);
    // The first generation reports the temperature sensor's interval.
    Receive(*first, Bytes("E8 00 00 00 00 00 0C"));
    // The interval is the sixth data byte, 0C, which is 12.
    EXPECT_EQ(first->TemperatureSensor().AutoSendInterval(), 12);
}

TEST_F(MotionSensors, FirstGenerationImage)
{
    TKMQ40* module = Add<TKMQ40>(0x20, 0x0815);
    module->FactoryDefaults();
    // Two different thresholds show where the dark arrays land and how the word after a threshold
    // is derived: 1000 is followed by 980 and 25 by 24, which is 98 percent rounded down.
    module->GetPirSensor(TPirOutput::pirLightMotionOutput1).GetArrayE(TPirParamsE::pirParamsDark).SetValue(1000);
    module->GetPirSensor(TPirOutput::pirLightMotionOutput2).GetArrayE(TPirParamsE::pirParamsDark).SetValue(25);
    module->GetPirSensor(TPirOutput::pirDarkOutput).GetParameter().SetMode(TPirParamArray::RestartableTimer);
    module->TemperatureSensor().SetZone(3);
    module->Serialize();
    // Words are stored low byte first, so 80 01 is the dark threshold 384 and 80 00 the light
    // threshold 128. The groups of four from address 4 hold reaction time, mode, timeout and
    // flags: 3C FF 00 00 is 60 with the restartable timer set above. The thresholds of the two
    // dark arrays follow at 38 and 42, and 98 00 at 46 is the absence timeout, 152.
    EXPECT_EQ(Image(*module, 0, 48), Bytes("80 01 80 00  3C FF 00 00  3C 00 00 00  00 FF 78 00  00 FF 78 00"
                                           "00 FF 78 00  00 FF 78 00  05 00 00 01  05 00 00 01  01 FF"
                                           "E8 03 D4 03  19 00 18 00  98 00"));
    // The sensor's bytes: only its zone, and none of them reach the module.
    EXPECT_EQ(Image(*module, 110, 5), Bytes("FF FF FF FF 03"));
    for (int32_t a : {37, 48, 110, 114, 170, 240, 255})
        EXPECT_TRUE(module->Memory().WriteProtected(a)) << a;
    // These hold the sensitivity (36), the absence timeout (46 and 47) and the terminator setting
    // (171). If one of them were protected, a change to that setting would not reach the module.
    for (int32_t a : {36, 46, 47, 171})
        EXPECT_FALSE(module->Memory().WriteProtected(a)) << a;

    // A model that a scan made reads the module's timer modes too, so that a write after the read
    // leaves them; the hidden sensor takes its calibration and alarms.
    TKMQ40* scanned = Add<TKMQ40>(0x22, 0x0815);
    scanned->Memory().WriteArray(0, Image(*module, 0, 512));
    // This replaces the restartable timer FF at address 5 with mode 0 and puts 7 in the timeout,
    // so the array read below differs both from the copied image and from the defaults.
    scanned->Memory().WriteArray(4, Bytes("3C 00 07 00"));
    // Temperatures count in half degrees. F6 is -10 as a signed byte and gives -5.0, 0A is 10 and
    // gives 5.0, and 50 is 80 and gives 40.0. The 80 in second place is the calibration gain, 128.
    scanned->Memory().WriteArray(110, Bytes("F6 80 0A 50"));
    scanned->Deserialize();
    EXPECT_EQ(Array(scanned->GetPirSensor(TPirOutput::pirDarkOutput).GetParameter()), "384/60/0/7/0");
    EXPECT_EQ(Array(scanned->GetPirSensor(TPirOutput::pirMotionOutput1).GetParameter()), "0/0/255/120/0");
    EXPECT_EQ(Image(*scanned, 12, 4), Bytes("00 FF 78 00"));
    EXPECT_DOUBLE_EQ(scanned->TemperatureSensor().CalibrationOffset(), -5.0);
    EXPECT_DOUBLE_EQ(scanned->TemperatureSensor().LowTemperatureAlarm(), 5.0);
    EXPECT_DOUBLE_EQ(scanned->TemperatureSensor().HighTemperatureAlarm(), 40.0);

    // With the outdoor sensor: its bytes and caption are written, sensitivity and absence protected.
    TKMQ35* outdoor = Add<TKMQ35>(0x21, 0x0815);
    outdoor->FactoryDefaults();
    // The defaults in order are offset -5.0, gain 128, low alarm 0, high alarm 78 (120 half
    // degrees, so 60.0) and zone 0.
    EXPECT_EQ(Image(*outdoor, 110, 5), Bytes("F6 80 00 78 00"));
    // The bytes spell "Outdoor temp.", 13 characters, with FF after the last one.
    EXPECT_EQ(Image(*outdoor, 128, 14), Bytes("4F 75 74 64 6F 6F 72 20 74 65 6D 70 2E FF"));
    for (int32_t a : {36, 46, 47, 115, 127, 144, 170})
        EXPECT_TRUE(outdoor->Memory().WriteProtected(a)) << a;
    for (int32_t a : {110, 114, 128, 143})
        EXPECT_FALSE(outdoor->Memory().WriteProtected(a)) << a;
}

TEST_F(MotionSensors, Generation20Image)
{
    TKMQ35_20* module = Add<TKMQ35_20>(0x20, 0x2501);
    module->FactoryDefaults();
    module->GetPirParameter(TPirOutput::pirLightMotionOutput1).SetValue(1000);
    module->Serialize();
    // With one array for an output, the thresholds of Motion 1 (LD) sit at 16 as 1000 and 980, and
    // those of Motion 2 (LD) at 32 as 500 and 490. The timer groups of outputs 2 to 5 start at 12,
    // 24, 28 and 40 with the reaction time, and the absence timeout is at 44.
    EXPECT_EQ(Image(*module, 0, 51), Bytes("F4 01 80 01  3C 00 00 01  3C 00 00 00  00 FF 78 00  E8 03 D4 03  00 00 00 00"
                                           "00 FF 78 01  00 FF 78 00  F4 01 EA 01  00 00 00 00  00 FF 78 01  98 00"
                                           "00 00 00 00 00"));
    // The first sixteen bytes are the sensor's caption: "Temp. sensor" takes twelve and FF fills
    // the other four.
    EXPECT_EQ(Image(*module, 116, 52), Bytes("54 65 6D 70 2E 20 73 65 6E 73 6F 72 FF FF FF FF  00 00 80"
                                             "01 06 00 00 3C 3C 00 00 00 00 0A 00 3C 0A 1E 28 2C 00 20 00 48 48 34 2E 2A"
                                             "00 46 50 5A 00 10 11 FF"));
    // Reaction times of outputs 2 to 5 are read, and written as 0 again.
    module->Memory().WriteArray(12, Bytes("05"));
    module->Memory().WriteArray(24, Bytes("06"));
    module->Memory().WriteArray(28, Bytes("07"));
    module->Memory().WriteArray(40, Bytes("08"));
    module->Deserialize(0x2501, true);
    EXPECT_EQ(module->GetPirParameter(TPirOutput::pirMotionOutput1).ReactionTime(), 5);
    EXPECT_EQ(module->GetPirParameter(TPirOutput::pirLightMotionOutput2).ReactionTime(), 8);
    module->Serialize();
    for (int32_t a : {12, 24, 28, 40})
        EXPECT_EQ(Image(*module, a, 1), Bytes("00")) << a;
    // The change marker and the blocks of the common run.
    EXPECT_EQ(module->Memory().Size(), 1024);
    EXPECT_TRUE(module->HasChangeMarker());
    EXPECT_EQ(Image(*module, 168, 4), Bytes("00 00 00 00"));
    EXPECT_EQ(Image(*module, 552, 4), Bytes("00 00 00 00"));
    // A read may pass over address 172 but has to fetch 168.
    EXPECT_TRUE(module->CanSkipRead(172));
    EXPECT_FALSE(module->CanSkipRead(168));
}

TEST_F(MotionSensors, ChannelsOfEachModel)
{
    // Captions lists the channels after the hub, Limit is the number of actions the hub may hold,
    // and Sensor tells whether the last caption belongs to a temperature channel.
    const struct
    {
        TModuleType Type;
        QStringList Captions;
        int Limit;
        bool Sensor;
    } cases[] = {
        {TModuleType::KMQ40, {"Dark", "Light", "Motion 1", "Motion 1 (LD)", "Motion 2", "Motion 2 (LD)", "Absence"}, 25, false},
        {TModuleType::KMQ41_2, {"Dark", "Light", "Motion 1", "Motion 1 (LD)", "Motion 2", "Motion 2 (LD)", "Absence"}, 25, false},
        {TModuleType::KMQ35_10,
         {"Dark", "Light", "Motion 1", "Motion 1 (LD)", "Motion 2", "Motion 2 (LD)", "Low alarm", "High alarm", "Outdoor temp."},
         25,
         true},
        {TModuleType::KMPIR_20, {"Dark", "Light", "Motion 1", "Motion 1 (LD)", "Motion 2", "Motion 2 (LD)", "Absence"}, 84, false},
        {TModuleType::KMQ35_20,
         {"Dark", "Light", "Motion 1", "Motion 1 (LD)", "Motion 2", "Motion 2 (LD)", "Low alarm", "High alarm", "Temp. sensor"},
         76,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Type));
        // The model class is called directly because CreateModule returns null for KMQ41_2, which
        // is one of the cases.
        const auto module = TModuleFactory::ModelClass(c.Type)();
        const bool twenty = dynamic_cast<TMotionSensor20*>(module.get()) != nullptr;
        // The hub takes index 0, which accounts for the extra channel and for the i - 1 in the
        // caption lookup below.
        ASSERT_EQ(module->Channels().Count(), c.Captions.size() + 1);
        EXPECT_EQ(module->Channels().Item(0)->GetChannelType(), TChannelType::chHub);
        EXPECT_EQ(module->Channels().Item(0)->Actions().Limit(), c.Limit);
        for (int i = 1; i < module->Channels().Count(); ++i) {
            TChannel* channel = module->Channels().Item(i);
            EXPECT_EQ(channel->GetCaption(), c.Captions[i - 1]);
            EXPECT_EQ(channel->ChannelIdx(), i);
            // With a sensor there are ten channels: 9 is the sensor, and 7 and 8 are the alarms.
            // Without one, channel 7 is Absence and counts as an ordinary output.
            const bool sensor = c.Sensor && i == module->Channels().Count() - 1;
            const bool alarm = c.Sensor && i >= 7 && !sensor;
            if (sensor) {
                EXPECT_EQ(channel->GetChannelType(), TChannelType::chSensor);
                EXPECT_EQ(channel->Options().Bits(), 3u);
                EXPECT_EQ(channel->Actions().LimitType(), TActionLimitType::altNoActions);
                EXPECT_EQ(channel->InternalId(), twenty ? 9 : 1);
                // The interface must hand out this very channel and not a second sensor object
                // beside it.
                EXPECT_EQ(dynamic_cast<ITemperatureSensor*>(module.get())->GetTemperatureSensor(), channel);
                EXPECT_FALSE(dynamic_cast<ITemperatureSensor*>(module.get())->GetCanUseForRemoteControl());
                continue;
            }
            // An output's Id is its bit in the status frames, so channel 5 has 1 << 4 = 16. The
            // first generation uses that bit as the internal id too, whereas generation 20 uses
            // the plain index, 5.
            EXPECT_EQ(channel->Id(), 1 << (i - 1));
            EXPECT_EQ(channel->InternalId(), twenty ? i : 1 << (i - 1));
            // The two alarms can start actions but cannot be the subject of one. Generation 20
            // gives them an action limit of 0 to match, while the first generation leaves them the
            // limit of the hub.
            EXPECT_EQ(channel->IsType(TActionType::atSubject), !alarm);
            EXPECT_TRUE(channel->IsType(TActionType::atInitiator));
            EXPECT_EQ(channel->Options().Bits(), alarm && !twenty ? 2u : 0u);
            EXPECT_EQ(channel->Actions().Limit(), alarm && twenty ? 0 : c.Limit);
            EXPECT_EQ(static_cast<TPirChannel*>(channel)->PirParams().GetCount(), twenty ? 1 : 2);
        }
        EXPECT_EQ(dynamic_cast<ITemperatureSensor*>(module.get()) != nullptr, c.Sensor);
    }
    // This model has alarms and a temperature channel in the place of Absence, so asking for the
    // absence arrays is an error. The message is compared letter by letter, so its spelling is
    // part of the check.
    const auto q35 = TModule::CreateNew<TKMQ35>();
    EXPECT_EQ(MessageOf([&] { q35->GetPirSensor(TPirOutput::pirAbsence); }), "Can not get Abscence sensor for Q35");
    EXPECT_EQ(TModule::CreateNew<TKMQ40>()->GetPirSensor(TPirOutput::pirAbsence).GetCount(), 2);
}

TEST_F(MotionSensors, FactoryValuesOfEachModel)
{
    // Dark, light, motion 1, and motion 1 (LD) with its dark array.
    const struct
    {
        TModuleType Type;
        QStringList Arrays;
    } cases[] = {
        {TModuleType::KMQ40, {"384/60/0/0/0", "128/60/0/0/0", "0/0/255/120/0", "376/0/255/120/0", "384/5/0/0/1"}},
        {TModuleType::KMQ41, {"592/60/0/0/0", "512/60/0/0/0", "0/0/255/120/0", "721/0/255/120/1", "736/5/0/0/0"}},
        {TModuleType::KMQ41_2, {"592/60/0/0/0", "512/60/0/0/0", "0/0/255/120/0", "721/0/255/120/1", "736/5/0/0/0"}},
        {TModuleType::KMQ35, {"752/60/0/0/0", "560/60/0/0/0", "0/0/255/120/0", "737/0/255/120/0", "752/60/0/0/1"}},
        {TModuleType::KMPIR_20, {"500/60/0/0/1", "384/60/0/0/0", "0/0/255/120/0", "500/0/255/120/0"}},
        {TModuleType::KMQ35_20, {"500/60/0/0/1", "384/60/0/0/0", "0/0/255/120/0", "500/0/255/120/1"}},
    };
    uint8_t address = 0x20;
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Type));
        auto created = TModuleFactory::ModelClass(c.Type)();
        // The six cases take the addresses 0x20 to 0x25 in table order. The lookups after the loop
        // count on KMQ40 at 0x20 and KMQ35_20 at 0x25, so a reordered table would break them.
        created->Addresses().SetMainAddress(address++);
        TModule* module = Installation().Modules().Add(std::move(created));
        auto& motion = dynamic_cast<TMotionSensor&>(*module);
        // 77 goes in before the reset, which tells a threshold that the reset leaves alone from
        // one that it writes.
        motion.PirChannels().GetChannelBySubIdx(4)->PirParams().GetParameter().SetValue(77);
        module->FactoryDefaults();
        QStringList arrays;
        for (int i = 0; i < 4; ++i)
            arrays << Array(motion.PirChannels().GetChannelBySubIdx(i)->PirParams().GetParameter());
        // Only an output with two arrays adds the fifth string. The generation 20 rows therefore
        // list four entries and the others five.
        if (motion.PirChannels().GetChannelBySubIdx(3)->PirParams().GetCount() > 1)
            arrays << Array(motion.PirChannels().GetChannelBySubIdx(3)->PirParams().GetArrayE(TPirParamsE::pirParamsDark));
        EXPECT_EQ(arrays, c.Arrays);
        // Motion 2 keeps its threshold; the absence output waits 152.
        EXPECT_EQ(motion.PirChannels().GetChannelBySubIdx(4)->PirParams().GetParameter().Value(), 77u);
        // Index 6 is Absence only in models with seven outputs; in the models with alarms it is
        // "Low alarm".
        if (motion.PirChannels().Count() == 7) {
            EXPECT_EQ(motion.PirChannels().GetChannelBySubIdx(6)->PirParams().GetParameter().Timeout(), 152);
        }
    }
    auto* first = dynamic_cast<TKMPIR*>(Installation().Modules().GetByAddress(0x20));
    EXPECT_EQ(first->Sensitivity(), TPirSensitivity::pirMedium);
    EXPECT_EQ(first->TemperatureSensor().CalibrationGain(), 128);
    EXPECT_DOUBLE_EQ(first->TemperatureSensor().HighTemperatureAlarm(), 60.0);
    EXPECT_EQ(first->PirChannels().GetChannelBySubIdx(0)->CaptionSize(), 128);
    auto* twenty = dynamic_cast<TKMQ35_20*>(Installation().Modules().GetByAddress(0x25));
    EXPECT_DOUBLE_EQ(twenty->TemperatureSensor().HighTemperatureAlarm(), 45.0);
    EXPECT_EQ(twenty->TemperatureSensor().CalibrationGain(), 128);
}

TEST_F(MotionSensors, ModuleTypeFramesAndTheTerminator)
{
    // The first generation keeps its terminator as a setting at 171.
    TKMQ41* first = Add<TKMQ41>(0x20, 0);
    // Data 2 and 3 are the serial number and data 5 and 6 the build, high byte first. The closing
    // 01 does not turn the terminator on for this model.
    Receive(*first, Bytes("FF 2B 01 02 00 08 15 01"));
    EXPECT_EQ(first->Serial(), 0x0102);
    EXPECT_EQ(first->Build(), 0x0815);
    EXPECT_FALSE(first->Terminator());
    first->SetTerminatorStatus(true);
    first->Serialize();
    EXPECT_EQ(Image(*first, 171, 3), Bytes("01 00 00"));
    // The frame ends after the build's high byte, 08. The absent low byte counts as 0, which makes
    // the build 0x0800.
    Receive(*first, Bytes("FF 2B 01 02 00 08")); // any length
    EXPECT_EQ(first->Build(), 0x0800);

    // The revision and generation 20 report it in the frame.
    for (TModule* module : std::initializer_list<TModule*>{Add<TKMQ41_2>(0x21, 0), Add<TKMPIR_20>(0x22, 0)}) {
        SCOPED_TRACE(int(module->TypeId()));
        // Here the last byte is the terminator, 01 for on and 00 for off. As the module reports
        // it, the model does not let it be set.
        Receive(*module, Bytes("FF 00 03 04 00 23 00 01"));
        EXPECT_EQ(module->Serial(), 0x0304);
        EXPECT_EQ(module->Build(), 0x2300);
        EXPECT_TRUE(module->Terminator());
        EXPECT_FALSE(module->CanSetTerminator());
        Receive(*module, Bytes("FF 00 03 04 00 23 00 00"));
        EXPECT_FALSE(module->Terminator());
    }
    // The revision is a class of its own, but the factory makes no model of its type.
    EXPECT_EQ(TModuleFactory::CreateModule(TModuleType::KMQ41_2), nullptr);
    EXPECT_TRUE(TModuleFactory::ModelClass(TModuleType::KMQ41_2));
}

TEST_F(MotionSensors, RequestsAndApplyPackets)
{
    TKMQ35* outdoor = Add<TKMQ35>(0x20, 0x0815);
    TKMQ40* plain = Add<TKMQ40>(0x21, 0x0815);
    TKMPIR_20* twenty = Add<TKMPIR_20>(0x22, 0x2501);
    for (TMotionSensor* module : std::initializer_list<TMotionSensor*>{outdoor, plain, twenty}) {
        EXPECT_EQ(module->GetAutoIntervalOptions(),
                  (TAutoIntervalOptions{TAutoIntervalOption::aitPacketAA, TAutoIntervalOption::aitReportType}));
        EXPECT_EQ(module->GetAutoSendIntervalOptionValue(TAutoIntervalOption::aitReportType), 1);
        // An interval kind outside the offered set is answered with an error and not with a
        // default value.
        EXPECT_EQ(MessageOf([&] { module->GetAutoSendIntervalOptionValue(TAutoIntervalOption::aitPacketE5); }),
                  "Unknown AutoIntervalIOption for implementation");
        // The outdoor model sends four requests, the plain one sends one and generation 20 none.
        // The last check of this test counts on that total of five.
        module->RequestSensorStatus();
    }
    // The light value; the outdoor sensor's status, temperature and settings; generation 20 asks
    // nothing more.
    EXPECT_EQ(Online.Written(5), (QStringList{"FB 20: AA 00", "FB 20: FA 01", "FB 20: E5 00", "FB 20: E7 00", "FB 21: AA 00"}));

    // Different numbers for the two intervals show which packet carries which: 8 must turn up
    // after E5 and 6 after AA.
    outdoor->SetAutoSendInterval(6);
    outdoor->TemperatureSensor().SetAutoSendInterval(8);
    outdoor->GetProgramCollection().GetAlarm(0).SetEnabled(true);
    // The temperature channel's interval, the two alarm clocks, sunrise and sunset, the light interval.
    const QStringList apply = DescribedPackets(*outdoor->GetApplyPackets());
    // One packet for E5, two for the alarm clocks, one for the sun calendar and one for AA make
    // five. The plain model's list is the same without E5.
    ASSERT_EQ(apply.size(), 5);
    EXPECT_EQ(apply[0], "FB 20: E5 08");
    EXPECT_TRUE(apply[1].startsWith("FB 20: C3 01")) << apply[1].toStdString();
    EXPECT_TRUE(apply[3].startsWith("FB 20: AE FF")) << apply[3].toStdString();
    EXPECT_EQ(apply[4], "FB 20: AA 06");
    EXPECT_EQ(DescribedPackets(*plain->GetApplyPackets()).size(), 4); // no temperature channel in its list
    twenty->Tx_LightSendInterval(0x21);
    twenty->GetProgramCollection().SetActiveProgram(TProgram::prgHoliday);
    twenty->Tx_ActiveProgram();
    // The five status requests come first in the log, so mid(5) leaves the two packets sent just
    // above. Building the apply lists has put nothing on the bus.
    EXPECT_EQ(Online.Written(7).mid(5), (QStringList{"FB 22: AA 21", "FB 22: B3 03"}));
}
