/*
 * Stores and reloads a panel's lists of remote temperature sensors, remote analog sensors and
 * energy counters as fixed-size records that refer to channels by module address and a second
 * byte. Writers put the entries into consecutive records. Readers clear the list, look each record
 * up in the panel's installation and keep those that lead to a suitable channel, so the other
 * modules must be in the installation before a panel is read. The lists come from the module's
 * capability interfaces, and a module without the needed one raises. Captions are written but not
 * read back, since the channel has its own.
 */
#include "Quorix/Core/Blocks/PanelListBlocks.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Blocks/EnergyCounters.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Blocks/RemoteSensors.h"
#include "Quorix/EnergyCounter/Settings.h"
#include "Quorix/Exception.h"
#include "Quorix/Memory.h"
#include "Quorix/Translate.h"

#include <QCoreApplication>

#include <algorithm>
#include <functional>
#include <memory>

namespace Quorix {

namespace {

// As the first byte it ends a remote sensor list but marks only a single free record in a counter
// list; as the second byte of a temperature sensor record it means that no controls are shown.
constexpr uint8_t EndOfList = 0xFF;
constexpr int CaptionLength = 16;
// Address, id and a 16-byte caption make 18 bytes; the edge-lit record puts a factor and a unit
// byte before the caption, which makes 20.
constexpr int CounterRecordSize = 18;
constexpr int EdgeLitCounterRecordSize = 20;
constexpr int MaxV2Counters = 4;
// The two code bytes follow directly after the four records: 4 x 18 = 72.
constexpr int V2FactorsOffset = 72;
constexpr int V2UnitsOffset = 73;
constexpr uint8_t FreeUnitCode = 3;
// Only the module type with counter inputs that the older panels show.
constexpr TModuleType CounterModuleType = TModuleType::KMQ34;

template <typename I>
I& Capability(TModule& module, const char* message)
{
    // The cast looks at the module object itself, so support depends on the interfaces its class
    // inherits. Callers mark the message for translation, because here it is only a variable.
    if (auto* intf = dynamic_cast<I*>(&module))
        return *intf;
    throw Exception(Tr("Quorix.Core", message));
}

TRemoteSensors& RemoteSensorsOf(TModule& module)
{
    return Capability<IRemoteSensors>(module, QT_TRANSLATE_NOOP("Quorix.Core", "Module does not support RemoteSensors"))
        .GetRemoteSensors();
}

TRemoteSensors& RemoteAnalogSensorsOf(TModule& module)
{
    return Capability<IRemoteAnalogSensors>(
               module, QT_TRANSLATE_NOOP("Quorix.Core", "Module does not support RemoteAnalogSensors"))
        .GetRemoteAnalogSensors();
}

TEnergyCounters& EnergyCountersOf(TModule& module)
{
    return Capability<IEnergyCounters>(module,
                                       QT_TRANSLATE_NOOP("Quorix.Core", "Module does not support EnergyCounters"))
        .GetEnergyCounters();
}

// The records a list reads: its limit, and never more than the memory image holds.
template <typename L>
int RecordCount(const L& list, const TModuleMemory& memory, int32_t address, int recordSize)
{
    // A list without a limit reads no records at all. With limit 8, records of 18 bytes and 50
    // bytes left in the image, 50 / 18 gives 2 records.
    const int limit = list.HasLimit() ? std::max(list.Limit(), 0) : 0;
    const int fitting = address < memory.Size() ? (memory.Size() - address) / recordSize : 0;
    return std::min(limit, fitting);
}

int CaptionOffset(TRemoteSensorRecord record)
{
    // In a long record bytes 2 and 3 lie between the head and the caption; WriteRemoteList leaves
    // them unchanged.
    return record == TRemoteSensorRecord::rsLong ? 4 : 2;
}

// The module of the installation at a remote record's address, unless it is the panel itself.
TModule* RemoteModule(TModule& panel, uint8_t address)
{
    if (!panel.Quorix())
        return nullptr;
    TModule* module = panel.Quorix()->Modules().GetByAddress(address);
    return module == &panel ? nullptr : module;
}

// The analog sensor channel of a weather station or an analog module by its internal id. The
// weather station's alarm outputs share the internal ids of its sensors: the channel's kind
// tells them apart.
TChannel* AnalogSensor(const TModule& module, uint8_t internalId)
{
    // The id is tested together with the module type, because the same number is a sensor in one
    // type only: 9 is accepted for KMQ46 and refused for kmMETEO.
    const bool valid = (module.TypeId() == TModuleType::kmMETEO
                        && (internalId == 2 || internalId == 4 || internalId == 8))
                       || (module.TypeId() == TModuleType::KMQ46 && internalId >= 9 && internalId <= 12);
    if (!valid)
        return nullptr;
    for (TChannel* channel : module.Channels()) {
        const TChannelType type = channel->GetChannelType();
        if (channel->InternalId() == internalId
            && (type == TChannelType::chMeteoSensorRain || type == TChannelType::chMeteoSensorIlluminance
                || type == TChannelType::chMeteoSensorWind || type == TChannelType::chAnalogIn))
            return channel;
    }
    return nullptr;
}

using TSecondByte = uint8_t (*)(const TRemoteSensor& entry);

void WriteRemoteList(TModuleMemory& memory, const TRemoteSensors& list, int32_t address,
                     TRemoteSensorRecord record, TSecondByte secondByte)
{
    // The enum's value is the record size in bytes, so it also gives the step from one record to
    // the next.
    const int size = int(record);
    int i = 0;
    for (const auto& entry : list) {
        if (!entry->Sensor)
            continue;
        // The record number advances only for entries with a sensor: a list of A, an empty entry
        // and B fills records 0 and 1 without a gap.
        const int32_t a = address + size * i++;
        memory.SetData(a, entry->Sensor->Parent().MainAddress());
        memory.SetData(a + 1, secondByte(*entry));
        memory.WriteString(entry->Sensor->GetCaption(), a + CaptionOffset(record), CaptionLength, 0);
    }
}

// Reads records until the list's limit or an end marker; resolve makes the entry of a record
// from its module (never the panel itself) and its second byte, or gives none.
void ReadRemoteList(TModule& panel, TRemoteSensors& list, int32_t address, TRemoteSensorRecord record,
                    const std::function<std::unique_ptr<TRemoteSensor>(TModule& remote, uint8_t second)>& resolve)
{
    const TModuleMemory& memory = panel.Memory();
    const int size = int(record);
    list.Clear();
    const int count = RecordCount(list, memory, address, size);
    for (int i = 0; i < count; ++i) {
        const int32_t a = address + size * i;
        if (memory.Data(a) == EndOfList)
            break;
        // A record that does not resolve is dropped and the next one moves up, so after reading an
        // entry's position can be lower than its record number.
        if (TModule* remote = RemoteModule(panel, memory.Data(a)))
            if (auto entry = resolve(*remote, memory.Data(a + 1)))
                list.Add(std::move(entry));
    }
}

// The counter channel of a record when the panel's form accepts it.
TChannel* CounterChannel(TModule& panel, uint8_t address, uint8_t id, bool edgeLit)
{
    if (!panel.Quorix())
        return nullptr;
    TChannel* channel = panel.Quorix()->Modules().GetChannelById(address, id, TActionType::atInitiator);
    if (!channel)
        return nullptr;
    // The edge-lit form takes a channel of any module type as long as it offers counter settings;
    // the older forms go by the module type alone.
    const bool accepted = edgeLit ? dynamic_cast<IEnergyCounterSettings*>(channel) != nullptr
                                  : channel->Parent().TypeId() == CounterModuleType;
    return accepted ? channel : nullptr;
}

void ReadCounterList(TModule& panel, int32_t address, int recordSize, bool edgeLit)
{
    TEnergyCounters& counters = EnergyCountersOf(panel);
    const TModuleMemory& memory = panel.Memory();
    counters.Clear();
    const int count = RecordCount(counters, memory, address, recordSize);
    for (int i = 0; i < count; ++i) {
        const int32_t a = address + recordSize * i;
        // A free record is passed over and reading goes on, so counters behind a gap are still
        // found; in a remote sensor list the same byte stops the reading.
        if (memory.Data(a) == EndOfList)
            continue;
        if (TChannel* channel = CounterChannel(panel, memory.Data(a), memory.Data(a + 1), edgeLit))
            counters.Add(channel);
    }
}

void WriteCounterHead(TModuleMemory& memory, const TChannel& channel, int32_t address)
{
    memory.SetData(address, channel.Address());
    memory.SetData(address + 1, channel.Id());
}

TEnergyCounterSettings* CounterSettings(TChannel* channel)
{
    // The result is null for a channel without counter settings, so callers test it before they
    // use factor and unit.
    auto* settings = dynamic_cast<IEnergyCounterSettings*>(channel);
    return settings ? &settings->GetEnergyCounterSettings() : nullptr;
}

} // namespace

void WriteRemoteSensors(TModule& module, int32_t address, TRemoteSensorRecord record)
{
    WriteRemoteList(module.Memory(), RemoteSensorsOf(module), address, record, [](const TRemoteSensor& entry) {
        // Reading only compares this byte with 0xFF to restore ShowControls; it gets the channel
        // from the remote module, not from the address stored here.
        return entry.ShowControls ? entry.Sensor->Address() : EndOfList;
    });
}

void ReadRemoteSensors(TModule& module, int32_t address, TRemoteSensorRecord record)
{
    ReadRemoteList(module, RemoteSensorsOf(module), address, record,
                   [&module](TModule& remote, uint8_t second) -> std::unique_ptr<TRemoteSensor> {
                       auto* sensor = dynamic_cast<ITemperatureSensor*>(&remote);
                       if (!sensor) {
                           // A module that has no temperature sensor interface costs only its own
                           // record: the case is logged and the remaining records are still read.
                           module.LogWrite(QStringLiteral("ReadRemoteSensors"),
                                           Tr("Quorix.Core", "Remote module %s does not support ITemperatureSensor"),
                                           {remote.FullCaption()});
                           return nullptr;
                       }
                       TChannel* channel = sensor->GetTemperatureSensor();
                       return channel ? std::make_unique<TRemoteSensor>(TRemoteSensor{channel, second != EndOfList})
                                      : nullptr;
                   });
}

void WriteRemoteAnalogSensors(TModule& module, int32_t address, TRemoteSensorRecord record)
{
    // The internal id must be stored, because AnalogSensor finds the channel by it when the list
    // is read.
    WriteRemoteList(module.Memory(), RemoteAnalogSensorsOf(module), address, record,
                    [](const TRemoteSensor& entry) { return entry.Sensor->InternalId(); });
}

void ReadRemoteAnalogSensors(TModule& module, int32_t address, TRemoteSensorRecord record)
{
    ReadRemoteList(module, RemoteAnalogSensorsOf(module), address, record,
                   [](TModule& remote, uint8_t second) -> std::unique_ptr<TRemoteSensor> {
                       TChannel* channel = AnalogSensor(remote, second);
                       // ShowControls is always false here, as the second byte holds the internal
                       // id and leaves no room for it.
                       return channel ? std::make_unique<TRemoteSensor>(TRemoteSensor{channel, false}) : nullptr;
                   });
}

void WriteEnergyCounters(TModule& module, int32_t address)
{
    TModuleMemory& memory = module.Memory();
    int i = 0;
    for (TChannel* channel : EnergyCountersOf(module)) {
        const int32_t a = address + CounterRecordSize * i++;
        WriteCounterHead(memory, *channel, a);
        memory.WriteString(channel->GetCaption(), a + 2, CaptionLength, 0);
    }
}

void ReadEnergyCounters(TModule& module, int32_t address)
{
    ReadCounterList(module, address, CounterRecordSize, false);
}

void WriteEnergyCountersV2(TModule& module, int32_t address)
{
    const TEnergyCounters& counters = EnergyCountersOf(module);
    // The check precedes the first write, so a raise leaves the image unchanged. Four is the most
    // that one code byte can hold at two bits per counter.
    if (counters.HasLimit() && counters.Limit() > MaxV2Counters)
        throw Exception(Tr("Quorix.Core", "Serializing function can only support 4 energy counters"));
    TModuleMemory& memory = module.Memory();
    const int positions = counters.HasLimit() ? counters.Limit() : MaxV2Counters;
    // The id bytes are cleared before WriteEnergyCounters sets those of the used positions; in the
    // reverse order the new ids would be lost.
    for (int i = 0; i < positions; ++i)
        memory.SetData(address + CounterRecordSize * i + 1, 0);
    WriteEnergyCounters(module, address);
    // Both code bytes are built afresh: two bits per position, so that a code never reaches a
    // neighbour's bits. The wind-speed unit has no 2-bit code and is stored as 0.
    uint8_t factors = 0;
    uint8_t units = 0;
    int i = 0;
    for (TChannel* channel : counters) {
        if (const TEnergyCounterSettings* settings = CounterSettings(channel)) {
            // For the second counter i is 1, so factor 2 becomes 2 << 2 = 8. Unit type 0 is stored
            // as code 1, and type 3 wraps to (3 + 1) & 3 = 0.
            factors |= uint8_t((uint8_t(settings->Factor()) & 0x03) << (2 * i));
            units |= uint8_t(((uint8_t(settings->UnitType()) + 1) & 0x03) << (2 * i));
        }
        // A counter without settings leaves its bits 0 but still uses up its position, which keeps
        // the codes in step with the records.
        ++i;
    }
    // Continues after the last counter. Two counters of unit type 0 give 1 + 4 + 48 + 192 = 245;
    // the factor bits of free positions stay 0.
    for (; i < MaxV2Counters; ++i)
        units |= uint8_t(FreeUnitCode << (2 * i));
    memory.SetData(address + V2FactorsOffset, factors);
    memory.SetData(address + V2UnitsOffset, units);
}

void ReadEnergyCountersV2(TModule& module, int32_t address)
{
    // The two code bytes are not read back: the list refers to the channel, whose own settings
    // hold factor and unit.
    ReadCounterList(module, address, CounterRecordSize, false);
}

void WriteEnergyCountersEdgeLit(TModule& module, int32_t address)
{
    const TEnergyCounters& counters = EnergyCountersOf(module);
    TModuleMemory& memory = module.Memory();
    const int positions = RecordCount(counters, memory, address, EdgeLitCounterRecordSize);
    // The defaults go in first, so that free positions and counters without settings end up with
    // factor 0 and the free unit code; the second loop then overwrites the others.
    for (int i = 0; i < positions; ++i) {
        const int32_t a = address + EdgeLitCounterRecordSize * i;
        memory.SetData(a + 2, 0);
        memory.SetData(a + 3, FreeUnitCode);
    }
    int i = 0;
    for (TChannel* channel : counters) {
        const int32_t a = address + EdgeLitCounterRecordSize * i++;
        WriteCounterHead(memory, *channel, a);
        if (const TEnergyCounterSettings* settings = CounterSettings(channel)) {
            memory.SetData(a + 2, uint8_t(settings->Factor()));
            // Each code has a whole byte here, so unit type 3 is stored as 4 and does not wrap to
            // 0 as in the V2 form.
            memory.SetData(a + 3, uint8_t(uint8_t(settings->UnitType()) + 1));
        }
        memory.WriteString(channel->GetCaption(), a + 4, CaptionLength, 0);
    }
}

void ReadEnergyCountersEdgeLit(TModule& module, int32_t address)
{
    ReadCounterList(module, address, EdgeLitCounterRecordSize, true);
}

} // namespace Quorix
