/*
 * Translates between the temperature sensor module's frames, its memory image and the settings and
 * state held in TSensor. Frames from the channel's own address update the state and notify, while
 * the packet builders send the settings to the module. DoSerialize and DoDeserialize move the same
 * settings to and from the image and must agree on each address and on the order of the modes. The
 * build selects the action limit and the form of the action table, so it has to be set before
 * actions are saved or loaded. TTemperatureSensor shares the decoding of temperature and settings
 * frames but keeps no thermostat state.
 */
#include "Quorix/Core/Models/TemperatureSensors.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Blocks/ValueCodecs.h"
#include "Quorix/Core/Models/ModelPattern.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Memory.h"
#include "Quorix/Packets.h"
#include "Quorix/Utils/Numbers.h"

#include <algorithm>

namespace Quorix {

namespace {

// The memory image of the temperature sensor module.
constexpr int32_t Q12Reserved = 204;
constexpr int32_t Q12ReservedLast = 207;
constexpr int32_t Q12MinSwitchingTime = 216;
constexpr int32_t Q12DifferentialSensor = 217;
constexpr int32_t Q12Calibration = 218;
constexpr int32_t Q12CoolMin = 219;
constexpr int32_t Q12HeatMax = 220;
constexpr int32_t Q12Zone = 221;
constexpr int32_t Q12LowAlarm = 222;
constexpr int32_t Q12HighAlarm = 223;
constexpr int32_t Q12ProgramMode = 224;
constexpr int32_t Q12ModeByte = 225;
constexpr int32_t Q12Target = 226;
// First of four bytes in Q12SetOrder: 227 comfort, 228 day, 229 night, 230 safe. The cooling set
// at 233 to 236 is laid out alike.
constexpr int32_t Q12HeatingSet = 227;
constexpr int32_t Q12BoostDifference = 231;
constexpr int32_t Q12Hysteresis = 232;
constexpr int32_t Q12CoolingSet = 233;
// A word, so it takes 237 and 238, right up to the auto-send interval.
constexpr int32_t Q12SleepTime = 237;
constexpr int32_t Q12AutoSendInterval = 239;
// The caption runs to the end of the 256-byte image, which leaves it 16 bytes.
constexpr int32_t Q12Caption = 240;

// Up to this build the table has 8 groups of 13 pairs; from the next one on the sensor takes 10
// actions per number. From 0x0949 on the table has 10 groups of 10 pairs.
constexpr int Q12LastThirteenActionsBuild = 0x0947;
constexpr int Q12LastLongGroupsBuild = 0x0948;
constexpr int Q12LastFixedAddressBuild = 0x1204;

// Both flags lie in the program mode byte, whose other bits are carried through unchanged.
constexpr uint8_t Q12UnjamPumpBit = 0x01;
constexpr uint8_t Q12UnjamValveBit = 0x02;

// The temperature modes of a set in the order the memory and the set-temperature pointers keep.
constexpr TSensorMode Q12SetOrder[] = {TSensorMode::smComfort, TSensorMode::smDay, TSensorMode::smNight,
                                       TSensorMode::smSafe};

constexpr int Q12DefaultAutoSendInterval = 4;

// The values stand in Q12SetOrder, so safe mode gets 5 degrees for heating and 36 for cooling.
// Reordering that array without these two lists would give the modes each other's temperatures.
TSensorSettings Q12DefaultSettings()
{
    const double heating[] = {22.0, 20.0, 15.0, 5.0};
    const double cooling[] = {21.0, 23.0, 26.0, 36.0};
    TSensorSettings settings;
    for (int i = 0; i < 4; ++i) {
        settings.HeatingSet.SetTemperature(Q12SetOrder[i], heating[i]);
        settings.CoolingSet.SetTemperature(Q12SetOrder[i], cooling[i]);
    }
    return settings;
}

void WriteQ12Temperature(TModuleMemory& memory, int32_t address, double value)
{
    memory.SetData(address, TemperatureToByte(value));
}

double ReadQ12Temperature(const TModuleMemory& memory, int32_t address)
{
    return ByteToTemperature(memory.Data(address));
}

// Packs the state into the layout that HandleStatus reads from a status frame, plus bit 3 for a
// nonzero auto-send interval. A locked cooler in manual operation and day mode with auto-send on
// gives 0x01 + 0x02 + 0x08 + 0x20 + 0x80 = 0xAB. Safe mode sets none of bits 4 to 6.
uint8_t Q12ModeByteOf(const TSensor& sensor)
{
    uint8_t value = sensor.ModeLocked() ? 0x01 : 0;
    if (sensor.OperationMode() == TSensorOperationMode::soManual)
        value |= 0x02;
    else if (sensor.OperationMode() == TSensorOperationMode::soSleepTimer)
        value |= 0x04;
    if (sensor.AutoSendInterval() != 0)
        value |= 0x08;
    switch (sensor.Mode()) {
    case TSensorMode::smNight: value |= 0x10; break;
    case TSensorMode::smDay: value |= 0x20; break;
    case TSensorMode::smComfort: value |= 0x40; break;
    case TSensorMode::smSafe: break;
    }
    if (sensor.Disposition() == TSensorDisposition::sdCooler)
        value |= 0x80;
    return value;
}

} // namespace

std::unique_ptr<TPacketArray> SetTemperaturePackets(uint8_t address, std::initializer_list<TSetTemperature> values)
{
    auto packets = std::make_unique<TPacketArray>(true);
    for (const TSetTemperature& value : values)
        packets->Add(BuildSetTemperaturePacket(address, value.Pointer, value.Value));
    return packets;
}

// The mask drops the lock, operation and cooler bits: 0xA1 leaves 0x20, day mode, while 0x30 has
// two mode bits and returns current.
TSensorMode SensorModeOfStatus(uint8_t status, TSensorMode current)
{
    switch (status & 0x70) {
    case 0x00: return TSensorMode::smSafe;
    case 0x10: return TSensorMode::smNight;
    case 0x20: return TSensorMode::smDay;
    case 0x40: return TSensorMode::smComfort;
    default: return current;
    }
}

uint8_t SensorModeCommand(TSensorMode mode)
{
    switch (mode) {
    case TSensorMode::smComfort: return Cmd::ComfortMode;
    case TSensorMode::smDay: return Cmd::DayMode;
    case TSensorMode::smNight: return Cmd::NightMode;
    case TSensorMode::smSafe: break;
    }
    // Safe mode leaves the switch and lands here, as would a value outside the enumeration, so
    // each path returns a command.
    return Cmd::SafeMode;
}

// ---- TTemperatureChannel -----------------------------------------------------------------------

TTemperatureChannel::TTemperatureChannel(TChannels& owner, uint8_t id, int interval)
    : TChannel(owner, id, TChannelType::chSensor), TReportedAutoSendInterval(TAutoIntervalOption::aitPacketE5, 0, interval)
{
}

bool TTemperatureChannel::IsOwnFrame(const TPacket& packet) const
{
    return packet.HasCommand() && packet.Address() == Address();
}

// The size is checked before the highest index is read: 2 bytes for Data(1), 8 for Data(7). The
// result tells the callers whether something was decoded and a notification is due.
bool TTemperatureChannel::TranslateTemperatureFrame(const TPacket& packet)
{
    if (packet.Command() == Cmd::SensorTemperature) {
        TModule::CheckDataSize(packet, 2);
        FTemperature = ByteToTemperature(packet.Data(1));
        return true;
    }
    if (packet.Command() == Cmd::SensorSettings2) {
        TModule::CheckDataSize(packet, 8);
        ReportAutoSendInterval(packet.Data(7));
        return true;
    }
    return false;
}

// ---- TSensor -----------------------------------------------------------------------------------

TSensor::TSensor(TChannels& owner, uint8_t id)
    : TTemperatureChannel(owner, id, Q12DefaultAutoSendInterval), FSettings(Q12DefaultSettings())
{
    SetActionType({TActionType::atSubject});
}

// Pointers 1 to 4 carry the heating set and 7 to 10 the cooling set, both in Q12SetOrder; a
// comfort heating temperature of 22.0 goes out as pointer 1 with byte 44, in half degrees. Pointer
// 21 is a plain byte and must not pass through the temperature conversion. The sleep time, program
// mode and differential sensor have no pointer here; DoSerialize puts them into the image.
std::unique_ptr<TPacketArray> TSensor::Tx_TemperatureSets() const
{
    const auto t = [](double value) { return TemperatureToByte(value); };
    const TSensorSettings& s = FSettings;
    const auto heat = [&](int i) { return t(s.HeatingSet.GetTemperature(Q12SetOrder[i])); };
    const auto cool = [&](int i) { return t(s.CoolingSet.GetTemperature(Q12SetOrder[i])); };
    return SetTemperaturePackets(Parent().MainAddress(),
                                 {{0, t(FTarget)},
                                  {1, heat(0)},
                                  {2, heat(1)},
                                  {3, heat(2)},
                                  {4, heat(3)},
                                  {5, t(s.BoostDifference)},
                                  {6, t(s.Hysteresis)},
                                  {7, cool(0)},
                                  {8, cool(1)},
                                  {9, cool(2)},
                                  {10, cool(3)},
                                  {11, t(s.CalibrationFactor)},
                                  {15, t(s.LowTemperatureAlarm)},
                                  {16, t(s.HighTemperatureAlarm)},
                                  {17, t(s.CoolMin)},
                                  {18, t(s.HeatMax)},
                                  {21, GetByte0(s.MinSwitchingTime)}});
}

// Sends the command without touching FMode, which follows when a status frame reports the new
// mode.
void TSensor::Tx_Mode(TSensorMode mode)
{
    Parent().Send(*BuildPacket(TPriority::yqLow, Parent().MainAddress(), {SensorModeCommand(mode), 0, 0}));
}

// The base class sees each packet first, even those from other addresses. Past the address check,
// a command that neither branch decodes returns early, so observers hear just of frames that may
// have changed something.
void TSensor::TranslatePacket(const TPacket& packet)
{
    TChannel::TranslatePacket(packet);
    if (!IsOwnFrame(packet))
        return;
    if (packet.Command() == Cmd::TempSensorStatus)
        HandleStatus(packet);
    else if (!TranslateTemperatureFrame(packet))
        return;
    NotifyStatusChanged();
}

// Takes the whole thermostat state from one status frame. A status byte of 0x93 reads as locked
// (0x01), manual (bits 1 and 2 give 1), night mode (0x10) and cooler (0x80).
void TSensor::HandleStatus(const TPacket& packet)
{
    TModule::CheckDataSize(packet, 6);
    const uint8_t status = packet.Data(1);
    FModeLocked = (status & 0x01) != 0;
    // Bits 1 and 2 both set leave the operation mode.
    switch ((status >> 1) & 0x03) {
    case 0: FOperationMode = TSensorOperationMode::soRun; break;
    case 1: FOperationMode = TSensorOperationMode::soManual; break;
    case 2: FOperationMode = TSensorOperationMode::soSleepTimer; break;
    default: break;
    }
    FMode = SensorModeOfStatus(status, FMode);
    // The output bits are not adjacent: 0x01 heater, 0x02 boost, 0x08 cooler. A value of 0x03
    // means that heater and boost are on.
    const uint8_t outputs = packet.Data(3);
    FHeaterOn = (outputs & 0x01) != 0;
    FCoolerOn = (outputs & 0x08) != 0;
    FBoostOn = (outputs & 0x02) != 0;
    FSettings.ProgramMode = packet.Data(2);
    SetTemperature(ByteToTemperature(packet.Data(4)));
    FTarget = ByteToTemperature(packet.Data(5));
    FDisposition = (status & 0x80) != 0 ? TSensorDisposition::sdCooler : TSensorDisposition::sdHeater;
}

// The interval request goes out only when there is a value to put in it; the settings request is
// sent either way.
void TSensor::RequestStatus()
{
    TChannel::RequestStatus();
    if (HasAutoSendIntervalValue())
        Send(*BuildTemperatureAutoSendRequestPacket(Address(), uint8_t(AutoSendInterval())));
    Send(*BuildSettingsRequestPacket(Address(), 0));
}

// Adds to the base class's packets. Target, lock and disposition are also overwritten by status
// frames, so what goes out is the last reported value unless a setter has changed it since. None
// of the packets added here selects the temperature mode; Tx_Mode does that.
std::unique_ptr<TPacketArray> TSensor::GetApplyPackets()
{
    auto packets = TChannel::GetApplyPackets();
    packets->AddRange(Tx_TemperatureSets());
    const uint8_t address = Parent().MainAddress();
    packets->Add(BuildCoolingHeatingModePacket(address, FDisposition == TSensorDisposition::sdCooler));
    packets->Add(BuildLockLocalControlPacket(address, FModeLocked));
    packets->Add(BuildSetSensorZonePacket(address, GetByte0(FSettings.Zone)));
    packets->Add(BuildTemperatureAutoSendRequestPacket(address, uint8_t(AutoSendInterval())));
    return packets;
}

// Resets the reported state along with the settings, so nothing from before the reset shows until
// the next frames arrive. Replacing FSettings as a whole also returns the zone, program mode and
// unjam flags to their initial values. The target of 5.0 equals the safe heating temperature, in
// line with safe mode and the heater disposition.
void TSensor::DoFactoryDefaults()
{
    TChannel::DoFactoryDefaults();
    InitNumberedCaption(*this, QStringLiteral("Temp. sensor %d"), ChannelIdx());
    SetActionType({TActionType::atSubject});
    FSettings = Q12DefaultSettings();
    SetTemperature(0.0);
    FTarget = 5.0;
    FModeLocked = false;
    FOperationMode = TSensorOperationMode::soRun;
    FMode = TSensorMode::smSafe;
    FDisposition = TSensorDisposition::sdHeater;
    FHeaterOn = FCoolerOn = FBoostOn = false;
    SetAutoSendInterval(Q12DefaultAutoSendInterval);
}

// ---- TTemperatureSensor ------------------------------------------------------------------------

TTemperatureSensor::TTemperatureSensor(TChannels& owner, uint8_t id) : TTemperatureChannel(owner, id, 0) {}

void TTemperatureSensor::TranslatePacket(const TPacket& packet)
{
    TChannel::TranslatePacket(packet);
    if (IsOwnFrame(packet) && TranslateTemperatureFrame(packet))
        NotifyStatusChanged();
}

// Asks for the temperature directly, where TSensor uses the auto-send request.
void TTemperatureSensor::RequestStatus()
{
    TChannel::RequestStatus();
    Send(*BuildTemperatureRequestPacket(Address()));
    Send(*BuildSettingsRequestPacket(Address(), 0));
}

// ---- TKMQ12 ------------------------------------------------------------------------------------

TKMQ12::TKMQ12() : TModule(TModuleType::KMQ12)
{
    // 13 actions suit builds up to 0x0947; SetBuild lowers the limit to 10 when it learns of a
    // later one.
    FSensor = AddChannel<TSensor>(*this, {.Id = 1, .ChannelIdx = 1, .LimitType = TActionLimitType::altAction, .Limit = 13});
    InitNumberedCaption(*FSensor, QStringLiteral("Temp. sensor %d"), 1);
    for (int i = 0; i < 7; ++i) {
        // The names are fixed, kept nowhere in the image, and one is longer than the usual 16.
        const QString caption = QString::fromLatin1(OutputCaptions[i]);
        // The caption size is widened where needed: "Central heating (day mode)" has 26 characters
        // and gets 26, while "Heater" keeps the usual size.
        TPushButton* output = AddChannel<TPushButton>(
            *this, {.Id = ChannelBit(i), .ChannelIdx = i + 1, .Options = {TChannelOption::coLocal},
                    .CaptionSize = std::max(int(caption.size()), TChannelSetup{}.CaptionSize)});
        output->InitCaption(caption);
    }
    // Relies on the order of the AddChannel calls: the sensor comes first, then the seven outputs
    // in one unbroken run.
    FLocalButtons = std::make_unique<TSubChannels<TPushButton>>(Channels(), 1, 7);
}

// The limits are exclusive, so 0x0947 still has 13 actions and 0x0948 has 10, and the dynamic
// address starts with 0x1205. The action limit changes one build before the table form does, which
// is why ActionTableForm compares with a constant of its own.
void TKMQ12::SetBuild(int value)
{
    TModule::SetBuild(value);
    SetDynamicAddress(value > Q12LastFixedAddressBuild);
    if (FSensor)
        SetActionLimit(*FSensor, TActionLimitType::altAction, value > Q12LastThirteenActionsBuild ? 10 : 13);
}

// The frame length decides where the fields lie: 5 bytes hold the build at 3 and 4, 8 bytes hold
// the serial there and the build at 6 and 7, high byte first. Bytes 0x09 and 0x49 make build
// 0x0949. Going through SetBuild also updates the address mode and the action limit. With another
// length the zone, serial and build are left alone here.
void TKMQ12::HandleModuleType(const TPacket& packet)
{
    TModule::HandleModuleType(packet);
    switch (packet.DataSize()) {
    case 5:
        FSensor->Settings().Zone = packet.Data(2);
        SetBuild(packet.Data(3) << 8 | packet.Data(4));
        break;
    case 8:
        FSensor->Settings().Zone = packet.Data(2);
        SetSerial(packet.Data(3) << 8 | packet.Data(4));
        SetBuild(packet.Data(6) << 8 | packet.Data(7));
        break;
    default:
        break;
    }
}

// The links are notified after the base class has handled the frame, so that they show the state
// it leaves.
void TKMQ12::DoTranslatePacket(const TPacket& packet)
{
    TModule::DoTranslatePacket(packet);
    ModuleLinks().NotifyLinksStatusChanged();
}

void TKMQ12::RequestSensorStatus()
{
    TModule::RequestSensorStatus();
    FSensor->RequestStatus();
}

void TKMQ12::WriteProtect()
{
    TModule::WriteProtect();
    // These are the mode byte and the target, the same two bytes that FOwnBytes keeps.
    Memory().WriteProtect(Q12ModeByte, Q12Target, true);
    Memory().WriteProtect(Q12Reserved, Q12ReservedLast, true);
}

void TKMQ12::DoFactoryDefaults()
{
    TModule::DoFactoryDefaults();
    // The bytes kept from an earlier image describe the state before the reset, so they must not
    // outlive it.
    FOwnBytes.Forget();
}

// A pair takes two bytes, so 13 pairs make a group of 26 and 10 pairs one of 20. The tables take
// 208 and 200 bytes, and both end below the settings that start at 216.
TKMQ12::TActionTableForm TKMQ12::ActionTableForm() const
{
    return Build() <= Q12LastLongGroupsBuild ? TActionTableForm{26, 8} : TActionTableForm{20, 10};
}

void TKMQ12::DoSerialize(int targetBuild)
{
    TModule::DoSerialize(targetBuild);
    TModuleMemory& memory = Memory();
    TSensorSettings& s = FSensor->Settings();
    const TActionTableForm form = ActionTableForm();
    SaveActions(FSensor->Actions(), 0, form.GroupSize, form.Groups);
    // Replaces bits 0 and 1 with the two flags and keeps the rest: 0x83 with just the heater valve
    // flag set becomes 0x82. The flags win over the bits that a status frame last put into
    // ProgramMode, and the result is stored back so that settings and image agree.
    s.ProgramMode = uint8_t((s.ProgramMode & ~(Q12UnjamPumpBit | Q12UnjamValveBit)) | (s.UnjamPump ? Q12UnjamPumpBit : 0)
                            | (s.UnjamHeaterValve ? Q12UnjamValveBit : 0));
    memory.SetData(Q12MinSwitchingTime, GetByte0(s.MinSwitchingTime));
    memory.SetData(Q12DifferentialSensor, s.DifferentialSensor);
    WriteQ12Temperature(memory, Q12Calibration, s.CalibrationFactor);
    WriteQ12Temperature(memory, Q12CoolMin, s.CoolMin);
    WriteQ12Temperature(memory, Q12HeatMax, s.HeatMax);
    memory.SetData(Q12Zone, GetByte0(s.Zone));
    WriteQ12Temperature(memory, Q12LowAlarm, s.LowTemperatureAlarm);
    WriteQ12Temperature(memory, Q12HighAlarm, s.HighTemperatureAlarm);
    memory.SetData(Q12ProgramMode, s.ProgramMode);
    memory.SetData(Q12ModeByte, Q12ModeByteOf(*FSensor));
    WriteQ12Temperature(memory, Q12Target, FSensor->Target());
    for (int i = 0; i < 4; ++i) {
        WriteQ12Temperature(memory, Q12HeatingSet + i, s.HeatingSet.GetTemperature(Q12SetOrder[i]));
        WriteQ12Temperature(memory, Q12CoolingSet + i, s.CoolingSet.GetTemperature(Q12SetOrder[i]));
    }
    WriteQ12Temperature(memory, Q12BoostDifference, s.BoostDifference);
    WriteQ12Temperature(memory, Q12Hysteresis, s.Hysteresis);
    // The last argument must match the one in DoDeserialize's ReadWord, or the sleep time would
    // not survive a save and load.
    memory.WriteWord(Q12SleepTime, uint16_t(s.SleepTime), true);
    memory.SetData(Q12AutoSendInterval, GetByte0(FSensor->AutoSendInterval()));
    memory.WriteString(FSensor->GetCaption(), Q12Caption, FSensor->CaptionSize(), 0);
    // Has to follow the writes of the mode byte and target above, since it deals with the same two
    // addresses and would be overwritten if it ran earlier.
    FOwnBytes.Write(memory);
}

void TKMQ12::DoDeserialize(int targetBuild)
{
    TModule::DoDeserialize(targetBuild);
    const TModuleMemory& memory = Memory();
    TSensorSettings& s = FSensor->Settings();
    const TActionTableForm form = ActionTableForm();
    // Clearing comes first so that loading a second image does not leave the actions of the
    // previous one among the new ones.
    FSensor->Actions().ClearOwnActions();
    LoadActions(FSensor->Actions(), 0, form.GroupSize, form.Groups);
    const uint8_t minSwitchingTime = memory.Data(Q12MinSwitchingTime);
    // 0xFF is read as 1, the initial value in TSensorSettings; other bytes, 0 included, are taken
    // as they stand.
    s.MinSwitchingTime = minSwitchingTime == 0xFF ? 1 : minSwitchingTime;
    s.DifferentialSensor = memory.Data(Q12DifferentialSensor);
    s.CalibrationFactor = ReadQ12Temperature(memory, Q12Calibration);
    s.CoolMin = ReadQ12Temperature(memory, Q12CoolMin);
    s.HeatMax = ReadQ12Temperature(memory, Q12HeatMax);
    s.Zone = memory.Data(Q12Zone);
    s.LowTemperatureAlarm = ReadQ12Temperature(memory, Q12LowAlarm);
    s.HighTemperatureAlarm = ReadQ12Temperature(memory, Q12HighAlarm);
    s.ProgramMode = memory.Data(Q12ProgramMode);
    // The flags are copies of bits 0 and 1 and must be refreshed whenever an image is loaded,
    // because DoSerialize writes those bits from the flags.
    s.UnjamPump = (s.ProgramMode & Q12UnjamPumpBit) != 0;
    s.UnjamHeaterValve = (s.ProgramMode & Q12UnjamValveBit) != 0;
    FSensor->SetTarget(ReadQ12Temperature(memory, Q12Target));
    // The mode byte is handed over as it is. The lock, operation mode, temperature mode and
    // disposition are not decoded from it here and keep their values until a status frame or a
    // setter changes them.
    FOwnBytes.Read(memory, {Q12ModeByte, Q12Target});
    // Uses the same order as DoSerialize: for i = 2 the night temperatures come from 229 for
    // heating and 235 for cooling.
    for (int i = 0; i < 4; ++i) {
        s.HeatingSet.SetTemperature(Q12SetOrder[i], ReadQ12Temperature(memory, Q12HeatingSet + i));
        s.CoolingSet.SetTemperature(Q12SetOrder[i], ReadQ12Temperature(memory, Q12CoolingSet + i));
    }
    s.BoostDifference = ReadQ12Temperature(memory, Q12BoostDifference);
    s.Hysteresis = ReadQ12Temperature(memory, Q12Hysteresis);
    s.SleepTime = memory.ReadWord(Q12SleepTime, true);
    FSensor->SetAutoSendInterval(memory.Data(Q12AutoSendInterval));
    FSensor->SetCaption(memory.ReadString(Q12Caption, FSensor->CaptionSize(), FSensor->GetCaption()));
}

} // namespace Quorix
