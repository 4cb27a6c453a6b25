/*
 * Turns the present settings of a module, channel or alarm into short command packets. Values are
 * read from the objects when a routine is called, so a setting has to be changed before its packet
 * is built. Features that a module or channel may lack are reached through interfaces, and the
 * options such an interface reports decide the command and its form. LowPriority builds the
 * packets here, except the counter-value packet, which has a builder of its own.
 */
#include "Quorix/Core/Blocks/SettingPackets.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Programs/Alarm.h"
#include "Quorix/Core/Programs/Capabilities.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/Core/Programs/SolarCalendar.h"
#include "Quorix/EnergyCounter/Settings.h"
#include "Quorix/Exception.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Packets.h"
#include "Quorix/Translate.h"
#include "Quorix/Commands/Commands.h"

#include <QCoreApplication>

namespace Quorix {

namespace {

constexpr uint8_t BroadcastAddress = 0x00;

// A null object raises the exception too, since dynamic_cast then yields null. The message is
// looked up in the Quorix.Core context, so callers mark their text with QT_TRANSLATE_NOOP in that
// same context for it to be found.
template <typename I, typename T>
I& Capability(T* object, const char* message)
{
    if (auto* intf = dynamic_cast<I*>(object))
        return *intf;
    throw Exception(Tr("Quorix.Core", message));
}

std::unique_ptr<TPacket> LowPriority(uint8_t address, std::initializer_list<uint8_t> data)
{
    return BuildPacket(TPriority::yqLow, address, data);
}

} // namespace

void Tx_ClockRequest(TModule& module)
{
    const bool broadcast = module.TypeId() == TModuleType::KMQ11 || module.TypeId() == TModuleType::KMQ19;
    // The packet is a temporary that is destroyed at the end of this statement, so it lives just
    // long enough for Send.
    module.Send(*LowPriority(broadcast ? BroadcastAddress : module.MainAddress(), {Cmd::ClockRequest}));
}

std::unique_ptr<TPacket> Tx_SunriseSunsetEnable(TModule& module)
{
    const TSolarCalendar& calendar = GetSolarCalendarFromInterface(&module);
    // Sunrise alone gives 1, sunset alone 2 and both 3. With both off the packet is still built,
    // with 0.
    const uint8_t flags = uint8_t((calendar.Sunrise() ? 0x01 : 0) | (calendar.Sunset() ? 0x02 : 0));
    return LowPriority(module.MainAddress(), {Cmd::EnableSunriseSunset, 0xFF, flags});
}

std::unique_ptr<TPacket> Tx_AlarmClock(TModule& module, const TAlarm& alarm, int number)
{
    const QTime& wakeUp = alarm.WakeUpTime().Time();
    const QTime& bed = alarm.BedTime().Time();
    // Times go out in plain binary: alarm 1 with wake-up at 6:30 and bed time at 22:15, enabled,
    // gives 1, 6, 30, 22, 15, 1 after the command. A disabled alarm still carries its times. An
    // invalid QTime reports -1 for hour and minute, which becomes 255.
    return LowPriority(alarm.Global() ? BroadcastAddress : module.MainAddress(),
                       {Cmd::SetAlarmClock, uint8_t(number), uint8_t(wakeUp.hour()), uint8_t(wakeUp.minute()),
                        uint8_t(bed.hour()), uint8_t(bed.minute()), uint8_t(alarm.Enabled() ? 1 : 0)});
}

std::unique_ptr<TPacketArray> GetAlarmClockPackets(TModule& module)
{
    auto packets = std::make_unique<TPacketArray>(true);
    // The address is chosen for each alarm by itself, so a global alarm 1 and a local alarm 2 go
    // to different addresses.
    packets->Add(Tx_AlarmClock(module, GetAlarm1FromInterface(&module), 1));
    packets->Add(Tx_AlarmClock(module, GetAlarm2FromInterface(&module), 2));
    return packets;
}

std::unique_ptr<TPacket> Tx_ChannelAutoSendInterval(TChannel& channel)
{
    IAutoSendInterval& intf =
        Capability<IAutoSendInterval>(&channel, QT_TRANSLATE_NOOP("Quorix.Core",
                                                                   "Channel does not support auto-send interval"));
    const TAutoIntervalOptions options = intf.GetAutoIntervalOptions();
    // Without aitPacketE5 the light-value command is used, whatever other options are set.
    const uint8_t command = options.Contains(TAutoIntervalOption::aitPacketE5) ? Cmd::TemperatureRequest : Cmd::LightValueRequest;
    const auto interval = uint8_t(intf.GetAutoSendInterval());
    // The longer form names the channel and goes to the channel's own address; the shorter one
    // names none and goes to the module's main address.
    if (options.Contains(TAutoIntervalOption::aitWithChannelParameter))
        return LowPriority(channel.Address(), {command, channel.InternalId(), interval});
    return LowPriority(channel.Parent().MainAddress(), {command, interval});
}

std::unique_ptr<TPacket> Tx_ModuleAutoSendInterval(TModule& module)
{
    IAutoSendInterval& intf =
        Capability<IAutoSendInterval>(&module, QT_TRANSLATE_NOOP("Quorix.Core",
                                                                  "Module does not support auto-send interval"));
    const TAutoIntervalOptions options = intf.GetAutoIntervalOptions();
    const auto interval = uint8_t(intf.GetAutoSendInterval());
    // The order of the tests decides when both options are set: E5 wins over AA. A module with
    // neither gets the energy-counter request.
    if (options.Contains(TAutoIntervalOption::aitPacketE5))
        return LowPriority(module.MainAddress(), {Cmd::TemperatureRequest, interval});
    if (options.Contains(TAutoIntervalOption::aitPacketAA))
        return LowPriority(module.MainAddress(), {Cmd::LightValueRequest, interval});
    return LowPriority(module.MainAddress(), {Cmd::EnergyCounterStatusRequest, 0xFF, interval});
}

void Tx_SelectActiveProgram(TModule& module)
{
    // Takes the program that the collection holds at this moment, so a change of program must come
    // before the call.
    Tx_SelectProgram(module, GetProgramsFromInterface(&module).GetProgramCollection().ActiveProgram());
}

void Tx_SelectProgram(TModule& module, TProgram program)
{
    module.Send(*LowPriority(module.MainAddress(), {Cmd::SelectProgram, uint8_t(program)}));
}

void Tx_SetCounterValue(TChannel& channel, double value)
{
    TModule& module = channel.Parent();
    // Module type and build go to the builder along with the value. A channel without
    // IEnergyCounterSettings passes null here and does not raise the exception that Capability
    // would.
    module.Send(*BuildSetCounterValuePacket(module.TypeId(), uint16_t(module.Build()),
                                            dynamic_cast<IEnergyCounterSettings*>(&channel), module.MainAddress(),
                                            uint8_t(channel.ChannelIdx()), value));
}

void SetSensorMode(TChannel& channel, TSensorMode mode)
{
    // Changes the mode through the interface alone; no packet is built here.
    Capability<ISensorMode>(&channel, QT_TRANSLATE_NOOP("Quorix.Core",
                                                        "Module does not support sensor mode"))
        .SetSensorMode(mode);
}

} // namespace Quorix
