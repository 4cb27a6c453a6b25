#include "SensorFixture.h"

#include "Quorix/Core/Models/MotionSensors.h"
#include "Quorix/Core/Models/TemperatureSensors.h"
#include "Quorix/Core/Models/ThermostatController.h"
#include "Quorix/IO/Packet.h"
#include "support/ExceptionMessage.h"
#include "support/ImageBuilder.h"
#include "support/PacketHelpers.h"

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

constexpr uint8_t ControllerAddress = 0x20;
constexpr int32_t ZoneRecord1 = 256 + 128;
constexpr int32_t SensorRecords = 1280;

class ThermostatController : public SensorFixture
{
protected:
    ThermostatController() { Controller = Add<TKMQ14>(ControllerAddress, 0x1002); }

    void Load(const TImageBuilder& image)
    {
        Controller->Memory().WriteArray(0, image.Bytes());
        Controller->Deserialize();
    }

    TKMQ14* Controller = nullptr;
};

QStringList ControllerSteps(const TProgramSteps& steps)
{
    QStringList texts;
    for (const auto& step : steps)
        texts << QStringLiteral("%1/%2/%3 %4 %5")
                     .arg(int(step->Recurrence()))
                     .arg(int(step->TargetMode()))
                     .arg(int(step->TimeMode()))
                     .arg(step->Time().toString(QStringLiteral("hh:mm")))
                     .arg(step->RelativeTime());
    return texts;
}

} // namespace

TEST_F(ThermostatController, StepSlotsAndRelativeTimes)
{
    // Empty slots (recurrence above 10) are skipped, not taken as the end.
    TImageBuilder image(TKMQ14::MemorySize);
    image.Put(ZoneRecord1 + 4, Bytes("0B 06 00 00  FF 07 00 00  6A 07 1E FE  20 18 00 00"));
    image.Put(ZoneRecord1 + 4 + 4 * 30, Bytes("0A 17 3B 01"));
    Load(image);
    TProgramSteps& steps = Controller->ZonePrograms().GetProgram(1).ProgramSteps();
    EXPECT_EQ(ControllerSteps(steps), (QStringList{"10/2/1 07:30 -30", "0/2/0 00:00 0", "10/0/0 23:59 15"}));

    // Relative times are stored in quarter hours, truncated towards zero.
    const struct
    {
        int Minutes;
        uint8_t Stored;
        int ReadBack;
    } cases[] = {{-30, 0xFE, -30}, {-20, 0xFF, -15}, {45, 0x03, 45}, {14, 0x00, 0}, {-135, 0xF7, -135}};
    steps.Clear();
    Controller->ZonePrograms().GetProgram(1).SetLocation(ControllerAddress);
    for (const auto& c : cases) {
        auto step = std::make_unique<TProgramStep>(&steps);
        step->SetRelativeTime(c.Minutes);
        steps.Add(std::move(step));
    }
    Controller->Serialize();
    TKMQ14* copy = ReadBack(*Controller, 0x21);
    const TProgramSteps& read = copy->ZonePrograms().GetProgram(1).ProgramSteps();
    ASSERT_EQ(read.Count(), int(std::size(cases)));
    for (int i = 0; i < read.Count(); ++i) {
        EXPECT_EQ(Image(*Controller, ZoneRecord1 + 4 + 4 * i, 4),
                  (std::vector<uint8_t>{0x2A, 12, 0, cases[i].Stored}));
        EXPECT_EQ(read.Item(i)->RelativeTime(), cases[i].ReadBack) << cases[i].Minutes;
    }
    EXPECT_EQ(Image(*Controller, ZoneRecord1, 4), (std::vector<uint8_t>{0xFF, ControllerAddress, 0xFF, 0xFF}));
}

TEST_F(ThermostatController, ZoneNamesOfSixteenCharactersComeBackWhole)
{
    TZoneProgram& zone = Controller->ZonePrograms().GetProgram(7);
    zone.SetCaption("Guest room north"); // 16 characters, the whole field
    Controller->ZonePrograms().GetProgram(1).SetCaption("Hall");
    TKMQ14* copy = ReadBack(*Controller, 0x21);
    EXPECT_EQ(copy->ZonePrograms().GetProgram(7).Caption(), "Guest room north");
    EXPECT_EQ(copy->ZonePrograms().GetProgram(1).Caption(), "Hall");
    EXPECT_EQ(copy->ZonePrograms().GetProgram(0).Caption(), "All zones");
    EXPECT_EQ(Image(*Controller, 96, 16), Bytes("47 75 65 73 74 20 72 6F 6F 6D 20 6E 6F 72 74 68"));
}

TEST_F(ThermostatController, ThePinCodeHasAtMostFourDigits)
{
    // The factory code is the module's own and stays.
    Controller->FactoryDefaults();
    EXPECT_EQ(Controller->PinCode(), "4827");
    EXPECT_EQ(Image(*Controller, 227, 6), Bytes("04 08 02 07 07 00"));

    // A longer code, or one with other characters, is refused and changes nothing; the message
    // does not repeat it.
    for (const char* code : {"12345", "12a4", "-123", "1 23"}) {
        const QString message = MessageOf([&] { Controller->SetPinCode(code); });
        EXPECT_FALSE(message.isEmpty()) << code;
        EXPECT_FALSE(message.contains(code)) << code;
        EXPECT_EQ(Controller->PinCode(), "4827");
    }
    Controller->SetPinCode("987");
    Controller->Serialize();
    // Three digits, the fourth byte unused, and the wake-up time as it was.
    EXPECT_EQ(Image(*Controller, 227, 6), Bytes("09 08 07 FF 07 00"));
    TKMQ14* copy = ReadBack(*Controller, 0x21);
    EXPECT_EQ(copy->PinCode(), "987");
    EXPECT_TRUE(Installation().Log().isEmpty());
}

// Every byte a module can hold in a text field (all but 0xFF, which ends the text) comes back
// unchanged through a read, which ends with a serialise: in a zone name, and in the PIN code, whose
// bytes are the characters' codes minus '0' (0xD0 gives U+0100, which is no Latin-1 character).
TEST_F(ThermostatController, EveryByteOfATextFieldComesBackThroughARead)
{
    Controller->FactoryDefaults();
    const struct
    {
        const char* Field;
        int32_t Address;
        int Size;
    } fields[] = {{"PIN code", 227, TKMQ14::PinCodeLength}, {"name of zone 1", 0, 16}};
    for (const auto& f : fields) {
        // The field filled from the highest byte down; the last fill ends early, with 0xFF.
        for (int highest = 0xFE; highest >= 0; highest -= f.Size) {
            std::vector<uint8_t> bytes(std::size_t(f.Size), 0xFF);
            for (int i = 0; i < f.Size && highest - i >= 0; ++i)
                bytes[std::size_t(i)] = uint8_t(highest - i);
            Controller->Memory().WriteArray(f.Address, bytes);
            const TRawMemory image = Controller->Memory().ReadArray(0, Controller->Memory().Size());
            Controller->Deserialize();
            EXPECT_EQ(Image(*Controller, f.Address, f.Size), bytes) << f.Field;
            EXPECT_TRUE(Controller->Memory().ReadArray(0, Controller->Memory().Size()) == image) << f.Field;
        }
    }
}

TEST_F(ThermostatController, SensorRecordsNameTemperatureSensorModules)
{
    auto* first = Add<TKMQ12>(0x50, 0x1205);
    auto* second = Add<TKMQ12>(0x52, 0x1205);
    Add<TKMQ40>(0x51, 0x0815);
    TImageBuilder image(TKMQ14::MemorySize);
    const auto record = [&](int i, std::vector<uint8_t> head, std::vector<uint8_t> steps) {
        image.Put(SensorRecords + 128 * i, head);
        image.Put(SensorRecords + 128 * i + 4, steps);
    };
    record(0, Bytes("50 0C 20 01"), Bytes("03 06 00 00"));
    record(1, Bytes("51 0C 20 02"), Bytes("03 06 00 00")); // a motion sensor: skipped
    record(2, Bytes("77 0C 20 03"), Bytes("03 06 00 00")); // no module there: skipped
    record(3, Bytes("52 0C 44 04"), Bytes("25 16 1E 00")); // run by the controller at 0x44
    record(5, Bytes("50 0C 20 05"), Bytes("03 06 00 00")); // after the end: not read
    Load(image);
    TSensorPrograms& programs = Controller->SensorPrograms();
    ASSERT_EQ(programs.Count(), 2);
    EXPECT_EQ(programs.Item(0)->Sensor(), first);
    EXPECT_TRUE(programs.Item(0)->IsLocal());
    EXPECT_EQ(ControllerSteps(programs.Item(0)->ProgramSteps()), QStringList{"3/0/0 06:00 0"});
    EXPECT_EQ(programs.FindBySensor(*second), programs.Item(1).get());
    EXPECT_FALSE(programs.Item(1)->IsLocal());
    // Also the steps of a program another controller runs come back, so that a write leaves them.
    EXPECT_EQ(ControllerSteps(programs.Item(1)->ProgramSteps()), QStringList{"5/2/0 22:30 0"});

    // Written back in list order, with the sensor's zone.
    first->Sensor().Settings().Zone = 9;
    Controller->Serialize();
    EXPECT_EQ(Image(*Controller, SensorRecords, 8), Bytes("50 0C 20 09 03 06 00 00"));
    EXPECT_EQ(Image(*Controller, SensorRecords + 128, 8), Bytes("52 0C 44 00 25 16 1E 00"));
    EXPECT_EQ(Image(*Controller, SensorRecords + 256, 1), Bytes("FF"));
}

TEST_F(ThermostatController, ASensorWithoutAddressEndsNoRecords)
{
    auto* absent = Add<TKMQ12>(0x50, 0x1205);
    auto* present = Add<TKMQ12>(0x52, 0x1205);
    Controller->SensorPrograms().GetBySensor(*absent);
    Controller->SensorPrograms().GetBySensor(*present).SetLocation(ControllerAddress);
    absent->Addresses().SetMainAddress(0xFF);
    Controller->Serialize();
    // The program of the sensor without address is left out; the next one follows the last written.
    EXPECT_EQ(Image(*Controller, SensorRecords, 4), Bytes("52 0C 20 00"));
    absent->Addresses().SetMainAddress(0x50);
    Controller->Deserialize();
    ASSERT_EQ(Controller->SensorPrograms().Count(), 1);
    EXPECT_EQ(Controller->SensorPrograms().Item(0)->Sensor(), present);
}

TEST_F(ThermostatController, ASensorModuleThatLeavesTakesItsProgram)
{
    auto* kept = Add<TKMQ12>(0x50, 0x1205);
    auto* removed = Add<TKMQ12>(0x52, 0x1205);
    Controller->SensorPrograms().GetBySensor(*kept);
    Controller->SensorPrograms().GetBySensor(*removed);
    Installation().Modules().RemoveAndFree(removed);
    ASSERT_EQ(Controller->SensorPrograms().Count(), 1);
    EXPECT_EQ(Controller->SensorPrograms().Item(0)->Sensor(), kept);
    Controller->Serialize(); // names no freed module
    EXPECT_EQ(Image(*Controller, SensorRecords + 128, 1), Bytes("FF"));
}

TEST_F(ThermostatController, AtMostThirtyTwoSensorPrograms)
{
    TSensorPrograms& programs = Controller->SensorPrograms();
    for (int i = 0; i < TSensorPrograms::Limit; ++i)
        programs.GetBySensor(*Add<TKMQ12>(uint8_t(0x40 + i), 0x1205));
    EXPECT_EQ(programs.Count(), 32);
    EXPECT_EQ(&programs.GetBySensor(*programs.Item(3)->Sensor()), programs.Item(3).get());
    EXPECT_EQ(MessageOf([&] { programs.GetBySensor(*Add<TKMQ12>(0x70, 0x1205)); }), "Exceeded");
    EXPECT_EQ(programs.Count(), 32);
    Controller->Serialize();
    TKMQ14* copy = ReadBack(*Controller, 0x21);
    EXPECT_EQ(copy->SensorPrograms().Count(), 32);
}

TEST_F(ThermostatController, SettingsAndFactoryDefaults)
{
    Controller->SetLowBatteryWarning(true);
    Controller->SetAlarmsEnabled(true);
    Controller->SetLanguage(1);
    Controller->DayTimer().SetTo(8, 30, 0x140); // the low byte of the level
    Controller->ZonePrograms().GetProgram(0).ProgramSteps().Add(
        std::make_unique<TProgramStep>(&Controller->ZonePrograms().GetProgram(0).ProgramSteps()));
    Controller->SensorPrograms().GetBySensor(*Add<TKMQ12>(0x50, 0x1205));
    Controller->Serialize();
    EXPECT_EQ(Image(*Controller, 221, 3), Bytes("08 1E 40"));
    EXPECT_EQ(Image(*Controller, 235, 5), Bytes("05 FF 01 00 20"));
    for (int32_t a : {112, 113, 236, 239, 240, 255})
        EXPECT_TRUE(Controller->Memory().WriteProtected(a)) << a;
    // Everything reaches the controller by memory writes.
    EXPECT_EQ(Controller->GetApplyPackets()->Count(), 0);

    Controller->FactoryDefaults();
    EXPECT_EQ(Image(*Controller, 221, 18), Bytes("07 00 4A 17 00 4A 04 08 02 07 07 00 17 00 00 FF 00 00"));
    EXPECT_EQ(Controller->ZonePrograms().GetProgram(3).Caption(), "Zone 3");
    EXPECT_TRUE(Controller->ZonePrograms().GetProgram(0).ProgramSteps().IsEmpty());
    EXPECT_EQ(Controller->SensorPrograms().Count(), 0);
    EXPECT_EQ(Image(*Controller, SensorRecords, 4096), std::vector<uint8_t>(4096, 0xFF));
    EXPECT_EQ(Controller->AlarmButtons().GetChannelBySubIdx(0)->GetCaption(), "Wake up alarm");
    EXPECT_EQ(Controller->AlarmButtons().GetChannelBySubIdx(1)->Id(), 32);

    // A contrast byte above 74 reads as a negative contrast and is written back as read.
    Controller->Memory().SetData(238, 0xFA);
    Controller->Deserialize();
    EXPECT_EQ(Controller->Contrast(), -176);
    EXPECT_EQ(Image(*Controller, 238, 1), Bytes("FA"));
}

TEST_F(ThermostatController, ModuleTypeFramesAndAlarmButtons)
{
    TKMQ14* module = Add<TKMQ14>(0x21, 0);
    Receive(*module, Bytes("FF 0E 10 01"));
    EXPECT_EQ(module->Build(), 0x1001);
    EXPECT_FALSE(module->DynamicAddress());
    Receive(*module, Bytes("FF 0E 10 02"));
    EXPECT_TRUE(module->DynamicAddress());
    Receive(*module, Bytes("FF 0E 00 00"));
    EXPECT_FALSE(module->DynamicAddress());
    Receive(*module, Bytes("FF 0E 01 02 00 09 00"));
    EXPECT_EQ(module->Serial(), 0x0102);
    EXPECT_EQ(module->Build(), 0x0900);
    EXPECT_TRUE(module->DynamicAddress()); // the long frame
    Receive(*module, Bytes("FF 0E 03 04 00 10 05 01")); // any other length changes nothing
    EXPECT_EQ(module->Serial(), 0x0102);
    EXPECT_EQ(module->Build(), 0x0900);

    // The alarm buttons report the controller's alarms.
    Receive(*module, Bytes("00 10 00 00"));
    EXPECT_TRUE(module->AlarmButtons().GetChannelBySubIdx(0)->IsActive());
    EXPECT_FALSE(module->AlarmButtons().GetChannelBySubIdx(1)->IsActive());
}
