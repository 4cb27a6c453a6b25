/*
 * Moves the settings and time programs of a thermostat controller between the object and a byte
 * image of its memory. DoSerialize and DoDeserialize work over one set of offsets, and
 * WriteQ14Steps and ReadQ14Steps do the same for the step lists inside zone and sensor records, so
 * a change of layout on one side needs the same change on the other. The eight zone programs are
 * fixed and found by index, while sensor programs come and go with their sensor modules. Reading
 * matches sensor records by bus address, so the sensor modules must already be in the
 * installation.
 */
#include "Quorix/Core/Models/ThermostatController.h"

#include "Quorix/Core/Blocks/ValueCodecs.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/ModelPattern.h"
#include "Quorix/Core/Models/TemperatureSensors.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Exception.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Memory.h"
#include "Quorix/Translate.h"
#include "Quorix/Utils/Numbers.h"

#include <algorithm>

namespace Quorix {

namespace {

// The memory image of the thermostat controller.
constexpr int32_t Q14ZoneNames = 0;
// Zones 1 to 7 have a name here, 7 * 16 = 112 bytes, so the names fill 0 to 111 and end right
// before the first reserved byte.
constexpr int Q14ZoneNameSize = TKMQ14::ZoneNameSize;
constexpr int32_t Q14Reserved = 112;
constexpr int32_t Q14ReservedLast = 113;
constexpr int32_t Q14DayTimer = 221;
constexpr int32_t Q14DayLevel = 223;
constexpr int32_t Q14NightTimer = 224;
constexpr int32_t Q14NightLevel = 226;
constexpr int32_t Q14PinCode = 227;
constexpr int32_t Q14WakeupTime = 231;
constexpr int32_t Q14BedTime = 233;
constexpr int32_t Q14Flags = 235;
constexpr int32_t Q14FlagsReserved = 236;
constexpr int32_t Q14Language = 237;
constexpr int32_t Q14Contrast = 238;
constexpr int32_t Q14OwnAddress = 239;
constexpr int32_t Q14HeaderReserved = 240;
constexpr int32_t Q14HeaderReservedLast = 255;
constexpr int32_t Q14ZoneRecords = 256;
// Eight zone records of 128 bytes end here: 256 + 8 * 128 = 1280. The 32 sensor records then end
// at 1280 + 32 * 128 = 5376, which is MemorySize.
constexpr int32_t Q14SensorRecords = 1280;
// Four bytes of head and 31 slots of 4 bytes: 4 + 31 * 4 = 128. A higher StepLimit would run into
// the next record.
constexpr int Q14RecordSize = 128;
constexpr int32_t Q14RecordSteps = 4;
constexpr int Q14SlotSize = 4;
// The digits of the PIN code are stored as their values.
constexpr int Q14DigitOffset = '0';
// Has two uses: as a record's address it ends the sensor records, and as a location it makes
// TSensorProgram::IsLocal true.
constexpr uint8_t Q14NoAddress = 0xFF;
constexpr uint8_t Q14SensorType = uint8_t(TModuleType::KMQ12);
constexpr int Q14MinutesPerUnit = 15;
constexpr int Q14LastFixedAddressBuild = 0x1001;

constexpr uint8_t Q14LowBatteryBit = 0x01;
constexpr uint8_t Q14SyncClockBit = 0x02;
constexpr uint8_t Q14AlarmsEnabledBit = 0x04;
constexpr uint8_t Q14FahrenheitBit = 0x08;
constexpr uint8_t Q14SyncAlarmsBit = 0x10;

// Byte 0 of a step slot: bits 0-3 the recurrence (above 10: an empty slot), bits 4-5 the target
// mode, bits 6-7 the time mode.
constexpr uint8_t Q14LastRecurrence = uint8_t(TWeeklyRecurrence::wrEveryDay);

const char* const Q14DefaultPinCode = "4827";

// Packs the steps one after another from the address on. Recurrence 2, target mode 1 and time mode
// 3 give 0x02 | 0x10 | 0xC0 = 0xD2 in byte 0. There is no bounds check here: the limit of 31 set
// in the program constructors keeps the steps inside their record.
void WriteQ14Steps(TModuleMemory& memory, const TProgramSteps& steps, int32_t address)
{
    int32_t slot = address;
    for (const auto& step : steps) {
        memory.SetData(slot, uint8_t(uint8_t(step->Recurrence()) | uint8_t(step->TargetMode()) << 4
                                     | uint8_t(step->TimeMode()) << 6));
        memory.SetData(slot + 1, uint8_t(step->Time().hour()));
        memory.SetData(slot + 2, uint8_t(step->Time().minute()));
        // Stored in quarter hours as a signed byte, so the range is -1920 to 1905 minutes. The
        // division drops the rest: 50 minutes are stored as 3 and come back as 45.
        memory.SetData(slot + 3, ShortIntToByte(step->RelativeTime() / Q14MinutesPerUnit));
        slot += Q14SlotSize;
    }
}

// Empty slots are skipped, not taken as the end of the list.
void ReadQ14Steps(const TModuleMemory& memory, TProgramSteps& steps, int32_t address)
{
    steps.Clear();
    // The loop runs over as many slots as the list may hold, so Add cannot go past the limit of
    // the list just cleared.
    for (int i = 0; i < TZoneProgram::StepLimit; ++i) {
        const int32_t slot = address + i * Q14SlotSize;
        const uint8_t kind = memory.Data(slot);
        // Tested before the cast, so that only known values become a TWeeklyRecurrence. A slot
        // filled with 0xFF has 15 in the low bits and is skipped.
        if ((kind & 0x0F) > Q14LastRecurrence)
            continue;
        auto step = std::make_unique<TProgramStep>(&steps);
        step->SetRecurrence(TWeeklyRecurrence(kind & 0x0F));
        step->SetTargetMode(TSensorMode((kind >> 4) & 0x03));
        step->SetTimeMode(TProgramStepTimeMode((kind >> 6) & 0x03));
        step->SetTime(memory.ReadTime(slot + 1, slot + 2));
        step->SetRelativeTime(ByteToShortInt(memory.Data(slot + 3)) * Q14MinutesPerUnit);
        steps.Add(std::move(step));
    }
}

bool IsPinCode(const QString& value)
{
    // An empty code passes, since all_of is true for no characters. The comparison takes the plain
    // digits only, not the digits of other scripts that QChar::isDigit would accept.
    return value.size() <= TKMQ14::PinCodeLength
           && std::all_of(value.begin(), value.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

// ---- Zone programs -----------------------------------------------------------------------------

TZoneProgram::TZoneProgram(TKMQ14& owner) : FOwner(owner), FLocation(owner.MainAddress())
{
    FProgramSteps.SetLimit(StepLimit);
}

bool TZoneProgram::IsLocal() const
{
    // Compares the stored location with the controller's address at the time of the call; the
    // constructor took its copy of that address when the program was made.
    return FLocation == FOwner.MainAddress();
}

TZonePrograms::TZonePrograms(TKMQ14& owner)
{
    for (auto& program : FPrograms)
        program = std::make_unique<TZoneProgram>(owner);
}

TZoneProgram& TZonePrograms::GetProgram(int index) const
{
    if (index < 0 || index >= ZoneCount)
        RaiseListIndexError(index);
    return *FPrograms[std::size_t(index)];
}

void TZonePrograms::Clear()
{
    // Captions and locations are kept, only the step lists are emptied.
    for (auto& program : FPrograms)
        program->ProgramSteps().Clear();
}

// ---- Sensor programs ---------------------------------------------------------------------------

TSensorProgram::TSensorProgram(TKMQ14& owner, TKMQ12* sensor)
    : FOwner(owner), FLocation(owner.MainAddress()), FSensor(sensor)
{
    FProgramSteps.SetLimit(TZoneProgram::StepLimit);
}

bool TSensorProgram::IsLocal() const
{
    return FLocation == FOwner.MainAddress() || FLocation == Q14NoAddress;
}

TSensorPrograms::TSensorPrograms(TKMQ14& owner) : FOwner(owner)
{
    SetLimit(Limit);
}

TSensorProgram& TSensorPrograms::GetBySensor(TKMQ12& sensor)
{
    // Looking first keeps one program per sensor module. The new program belongs to the list, and
    // the reference returned is valid until that entry is deleted or the list is cleared.
    if (TSensorProgram* program = FindBySensor(sensor))
        return *program;
    return *Add(std::make_unique<TSensorProgram>(FOwner, &sensor));
}

TSensorProgram* TSensorPrograms::FindBySensor(const TModule& sensor) const
{
    // Compares the module object, not its bus address, so a sensor whose address changes still
    // finds its program.
    for (const auto& program : *this)
        if (program->Sensor() == &sensor)
            return program.get();
    return nullptr;
}

// ---- TKMQ14 ------------------------------------------------------------------------------------

TKMQ14::TKMQ14() : TModule(TModuleType::KMQ14), FZonePrograms(*this), FSensorPrograms(*this)
{
    // By now the zone programs have already asked this object for its main address; that works
    // because the TModule base is constructed before the members.
    TPushButton* wakeUp = AddChannel<TPushButton>(*this, {.Id = 16, .ChannelIdx = 1, .Options = {TChannelOption::coLocal}});
    wakeUp->InitCaption(QStringLiteral("Wake up alarm"));
    TPushButton* bedTime = AddChannel<TPushButton>(*this, {.Id = 32, .ChannelIdx = 2, .Options = {TChannelOption::coLocal}});
    bedTime->InitCaption(QStringLiteral("Bedtime alarm"));
    // Built over Channels(), so both buttons must have been added before.
    FAlarmButtons = std::make_unique<TSubChannels<TPushButton>>(Channels(), 0, 1);
    SetModuleDefaults();
}

void TKMQ14::SetPinCode(const QString& value)
{
    // The message leaves the code out: it is the controller's secret.
    if (!IsPinCode(value))
        throw Exception(Tr("Quorix.Core", "The PIN code has at most four digits, each 0 to 9."));
    FPinCode = value;
}

void TKMQ14::SetBuild(int value)
{
    TModule::SetBuild(value);
    // Decided anew at each call: build 0x1001 switches dynamic addressing off, build 0x1002
    // switches it on.
    SetDynamicAddress(value > Q14LastFixedAddressBuild);
}

void TKMQ14::HandleModuleType(const TPacket& packet)
{
    TModule::HandleModuleType(packet);
    switch (packet.DataSize()) {
    case 4:
        SetBuild(packet.Data(2) << 8 | packet.Data(3));
        break;
    case 7:
        SetSerial(packet.Data(2) << 8 | packet.Data(3));
        SetBuild(packet.Data(5) << 8 | packet.Data(6));
        // Must follow SetBuild, which would switch dynamic addressing off again for a build up to
        // 0x1001. The frame with a serial number switches it on whatever the build.
        SetDynamicAddress(true);
        break;
    default:
        break;
    }
}

void TKMQ14::RemoveReferencesTo(const TModule& module)
{
    TModule::RemoveReferencesTo(module);
    // Runs backwards because Delete moves the later entries down, and a forward loop would skip
    // the one after a deleted program. Without this the program would keep a pointer to a module
    // that has left.
    for (int i = FSensorPrograms.Count() - 1; i >= 0; --i)
        if (FSensorPrograms.Item(i)->Sensor() == &module)
            FSensorPrograms.Delete(i);
}

void TKMQ14::WriteProtect()
{
    TModule::WriteProtect();
    TModuleMemory& memory = Memory();
    memory.WriteProtect(Q14Reserved, Q14ReservedLast, true);
    memory.WriteProtect(Q14FlagsReserved, true);
    memory.WriteProtect(Q14OwnAddress, true);
    memory.WriteProtect(Q14HeaderReserved, Q14HeaderReservedLast, true);
}

void TKMQ14::SetModuleDefaults()
{
    // Shared by the constructor and DoFactoryDefaults, so a new controller and a reset one start
    // with the same settings.
    FLanguage = 0;
    FPinCode = QString::fromLatin1(Q14DefaultPinCode);
    FLowBatteryWarning = FSyncClock = FAlarmsEnabled = FSyncAlarms = false;
    FTemperatureUnit = TTemperatureUnit::tuCelcius;
    FWakeupTime = QTime(7, 0);
    FBedTime = QTime(23, 0);
    FContrast = ContrastBase;
    FDayTimer.SetTo(7, 0, ContrastBase);
    FNightTimer.SetTo(23, 0, ContrastBase);
    // The name of zone 0 exists in the object only: it has no field in memory, and reading leaves
    // it as set here.
    FZonePrograms.GetProgram(0).SetCaption(Tr("Quorix.Core", "All zones"));
    for (int n = 1; n < FZonePrograms.Count(); ++n)
        FZonePrograms.GetProgram(n).SetCaption(Format(QStringLiteral("Zone %d"), {n}));
    FZonePrograms.Clear();
    FSensorPrograms.Clear();
}

void TKMQ14::DoFactoryDefaults()
{
    TModule::DoFactoryDefaults();
    SetModuleDefaults();
}

void TKMQ14::DoSerialize(int targetBuild)
{
    TModule::DoSerialize(targetBuild);
    TModuleMemory& memory = Memory();
    // Never more than the field: the wake-up time follows it.
    memory.WriteString(FPinCode, Q14PinCode, PinCodeLength, Q14DigitOffset);
    memory.SetData(Q14Language, FLanguage);
    memory.SetData(Q14Flags, uint8_t((FLowBatteryWarning ? Q14LowBatteryBit : 0) | (FSyncClock ? Q14SyncClockBit : 0)
                                     | (FAlarmsEnabled ? Q14AlarmsEnabledBit : 0)
                                     | (FTemperatureUnit == TTemperatureUnit::tuFahrenheit ? Q14FahrenheitBit : 0)
                                     | (FSyncAlarms ? Q14SyncAlarmsBit : 0)));
    memory.WriteTime(Q14WakeupTime, Q14WakeupTime + 1, FWakeupTime);
    memory.WriteTime(Q14BedTime, Q14BedTime + 1, FBedTime);
    memory.WriteTime(Q14DayTimer, Q14DayTimer + 1, FDayTimer.Time());
    memory.WriteTime(Q14NightTimer, Q14NightTimer + 1, FNightTimer.Time());
    memory.SetData(Q14DayLevel, GetByte0(FDayTimer.Value()));
    memory.SetData(Q14NightLevel, GetByte0(FNightTimer.Value()));
    // Stored upside down: contrast 70 becomes 74 - 70 = 4, and DoDeserialize gets 74 - 4 = 70
    // back. A contrast above 74 would make the difference negative and not survive the single
    // byte.
    memory.SetData(Q14Contrast, GetByte0(ContrastBase - FContrast));
    memory.SetData(Q14OwnAddress, MainAddress());
    for (int n = 0; n < FZonePrograms.Count(); ++n) {
        const TZoneProgram& zone = FZonePrograms.GetProgram(n);
        // Zone 1 has its record at 256 + 128 = 384 but its name at 0, because the names start with
        // zone 1 and the records with zone 0.
        const int32_t record = Q14ZoneRecords + n * Q14RecordSize;
        // Of the four head bytes only the location at offset 1 is read back by DoDeserialize.
        memory.SetData(record, 0xFF);
        memory.SetData(record + 1, zone.Location());
        memory.SetData(record + 2, 0xFF);
        memory.SetData(record + 3, 0xFF);
        WriteQ14Steps(memory, zone.ProgramSteps(), record + Q14RecordSteps);
        if (n > 0)
            memory.WriteString(zone.Caption(), Q14ZoneNames + (n - 1) * Q14ZoneNameSize, Q14ZoneNameSize, 0);
    }
    // Advances only for a program that is written, so the records have no gaps. With three
    // programs of which the second has no address, the first goes to 1280 and the third to 1408.
    int32_t record = Q14SensorRecords;
    for (const auto& program : FSensorPrograms) {
        // A sensor without an address would end the records here, and the records after it with them.
        const uint8_t address = program->Sensor() ? program->Sensor()->MainAddress() : Q14NoAddress;
        if (address == Q14NoAddress)
            continue;
        memory.SetData(record, address);
        memory.SetData(record + 1, Q14SensorType);
        memory.SetData(record + 2, program->Location());
        // The zone comes from the sensor module's own settings. ReadSensorPrograms reads neither
        // this byte nor the type.
        memory.SetData(record + 3, GetByte0(program->Sensor()->Sensor().Settings().Zone));
        WriteQ14Steps(memory, program->ProgramSteps(), record + Q14RecordSteps);
        record += Q14RecordSize;
    }
}

void TKMQ14::DoDeserialize(int targetBuild)
{
    TModule::DoDeserialize(targetBuild);
    const TModuleMemory& memory = Memory();
    // Goes straight into the field, so the check in SetPinCode, and its exception, plays no part
    // in reading.
    FPinCode = memory.ReadString(Q14PinCode, PinCodeLength, Q14DigitOffset);
    FLanguage = memory.Data(Q14Language);
    const uint8_t flags = memory.Data(Q14Flags);
    FLowBatteryWarning = (flags & Q14LowBatteryBit) != 0;
    FSyncClock = (flags & Q14SyncClockBit) != 0;
    FAlarmsEnabled = (flags & Q14AlarmsEnabledBit) != 0;
    FTemperatureUnit = (flags & Q14FahrenheitBit) != 0 ? TTemperatureUnit::tuFahrenheit : TTemperatureUnit::tuCelcius;
    FSyncAlarms = (flags & Q14SyncAlarmsBit) != 0;
    FWakeupTime = memory.ReadTime(Q14WakeupTime, Q14WakeupTime + 1);
    FBedTime = memory.ReadTime(Q14BedTime, Q14BedTime + 1);
    // The level and the time are set separately here, from byte 223 and from bytes 221 and 222.
    FDayTimer.SetValue(memory.Data(Q14DayLevel));
    FDayTimer.SetTime(memory.ReadTime(Q14DayTimer, Q14DayTimer + 1));
    FNightTimer.SetValue(memory.Data(Q14NightLevel));
    FNightTimer.SetTime(memory.ReadTime(Q14NightTimer, Q14NightTimer + 1));
    FContrast = ContrastBase - memory.Data(Q14Contrast);
    for (int n = 0; n < FZonePrograms.Count(); ++n) {
        TZoneProgram& zone = FZonePrograms.GetProgram(n);
        const int32_t record = Q14ZoneRecords + n * Q14RecordSize;
        // The whole field: a name of 16 characters comes back whole.
        if (n > 0)
            zone.SetCaption(memory.ReadString(Q14ZoneNames + (n - 1) * Q14ZoneNameSize, Q14ZoneNameSize, 0));
        zone.SetLocation(memory.Data(record + 1));
        ReadQ14Steps(memory, zone.ProgramSteps(), record + Q14RecordSteps);
    }
    ReadSensorPrograms();
}

void TKMQ14::ReadSensorPrograms()
{
    const TModuleMemory& memory = Memory();
    FSensorPrograms.Clear();
    // The list is empty at the start and a record adds at most one program, so GetBySensor cannot
    // exceed the limit.
    for (int i = 0; i < TSensorPrograms::Limit; ++i) {
        const int32_t record = Q14SensorRecords + i * Q14RecordSize;
        const uint8_t address = memory.Data(record);
        if (address == Q14NoAddress)
            break;
        // Gives nullptr without an installation, for an address that no module has, and for a
        // module that is not a TKMQ12. Such a record is passed over and the ones after it are
        // still read.
        auto* sensor = Quorix() ? dynamic_cast<TKMQ12*>(Quorix()->Modules().GetByAddress(address)) : nullptr;
        if (!sensor)
            continue;
        // Two records with the same address share one program: the later one replaces its location
        // and steps.
        TSensorProgram& program = FSensorPrograms.GetBySensor(*sensor);
        program.SetLocation(memory.Data(record + 2));
        // Also the steps of a program that another controller runs: a read followed by a write
        // leaves them as the module has them.
        ReadQ14Steps(memory, program.ProgramSteps(), record + Q14RecordSteps);
    }
}

} // namespace Quorix
