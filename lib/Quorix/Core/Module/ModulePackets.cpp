// What the module base does with a received packet before the model and the channels see it.

#include "Quorix/Core/Module/Module.h"

#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/Core/Installation/ProjectLinks.h"
#include "Quorix/Core/Programs/Capabilities.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/Exception.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Interfaces/MasterClock.h"
#include "Quorix/Interfaces/Time.h"
#include "Quorix/Translate.h"
#include "Quorix/Commands/Commands.h"

#include <QCoreApplication>
#include <QDate>

namespace Quorix {

namespace {


bool IsBootloaderReply(uint8_t command)
{
    return command == Cmd::BootloaderStarted || command == Cmd::MemoryBlockStatus || command == Cmd::WriteConfirmation;
}

} // namespace

// Qt counts Monday as 1 and Sunday as 7, so the result runs from 0 for Monday to 6 for Sunday. An
// invalid date has day 0 and gives -1, outside that range.
TWeekday DateToWeekday(const QDate& date)
{
    return TWeekday(date.dayOfWeek() - 1);
}

// The command is byte 0 and counts too, so count is one more than the highest index the caller
// reads: 5 allows Data(4). A shorter packet throws before the calling handler has changed
// anything.
void TModule::CheckDataSize(const TPacket& packet, int count)
{
    if (packet.DataSize() < count)
        throw EBusError(Format(Tr("Quorix.Core", "Frame too short: %s"), {packet.ToString()}));
}

void TModule::TranslatePacket(const TPacket& packet)
{
    const uint8_t address = packet.Address();
    if (address == 0) {
        HandleBroadcast(packet);
        return;
    }
    if (!packet.HasCommand() || !FAddresses->Contains(address))
        return;
    if (address == MainAddress()) {
        DoTranslatePacket(packet);
        const uint8_t command = packet.Command();
        // Any other command from the main address is taken to mean that the firmware runs again,
        // except a type reply, which leaves the flag as it is.
        if (IsBootloaderReply(command))
            SetInBootloader(true);
        else if (command != Cmd::ModuleType)
            SetInBootloader(false);
        switch (command) {
        case Cmd::ModuleSubtype3:
        case Cmd::ModuleSubtype2:
        case Cmd::ModuleSubtype:
            // Returns without the notification at the end; for a matching reply the handler tells
            // the installation's links itself.
            HandleModuleSubtype(packet);
            return;
        case Cmd::DaylightSavingsStatus:
            HandleDaylightSavings(packet);
            break;
        case Cmd::Date:
            HandleDate(packet);
            break;
        case Cmd::MemoryDump:
            CaptureMemoryDump();
            break;
        case Cmd::MemoryBlock:
            if (!FWriteProtected)
                HandleMemoryBlock(packet);
            break;
        case Cmd::RealtimeClockStatus:
            HandleClockStatus(packet);
            break;
        case Cmd::InputSwitchStatus:
            HandleProgramStatus(packet);
            HandleModuleStatus(packet);
            TranslateChannelPackets(packet);
            break;
        case Cmd::MemoryData:
            if (!FWriteProtected)
                HandleMemoryData(packet);
            break;
        case Cmd::ModuleType:
            ModuleTypeReceived(packet);
            break;
        default:
            TranslateChannelPackets(packet);
            break;
        }
    } else {
        TranslateChannelPackets(packet);
    }
    // Comes last so that observers find the module already updated; a handler that throws skips
    // it.
    FModuleLinks->NotifyLinksPacketReceived(packet);
}

void TModule::HandleModuleSubtype(const TPacket& packet)
{
    CheckDataSize(packet, 8);
    // The serial number comes high byte first: 0x12 and 0x34 give 0x1234. A reply with another
    // type or serial number must not overwrite this module's addresses.
    if (packet.Data(1) != uint8_t(FTypeId) || (packet.Data(2) << 8 | packet.Data(3)) != FSerial)
        return;
    const uint8_t command = packet.Command();
    // Each reply brings four addresses in bytes 4 to 7, and the command tells where they go: slots
    // 1 to 4, 5 to 8 or 9 to 12. Slot 0 is left alone.
    const int first = command == Cmd::ModuleSubtype3 ? 9 : command == Cmd::ModuleSubtype2 ? 5 : 1;
    for (int i = 0; i < 4 && first + i < FAddresses->Count(); ++i)
        FAddresses->SetAddress(first + i, packet.Data(4 + i));
    // In a module with two addresses the loop reads only byte 4. If that left a sensor address in
    // slot 1 empty, byte 7 supplies it.
    if (FAddresses->Count() > 1 && FAddresses->AddressType(1) == TAddressType::atSensor
        && FAddresses->Address(1) == EmptyAddress && packet.Data(7) != EmptyAddress)
        FAddresses->SetAddress(1, packet.Data(7));
    if (FQuorix)
        FQuorix->Links().CallModuleDetected(this, false);
}

void TModule::SetInBootloader(bool value)
{
    // TranslatePacket calls this for nearly every packet from the main address, so the links hear
    // only of a real change.
    if (FInBootloader == value)
        return;
    FInBootloader = value;
    FModuleLinks->NotifyLinksStatusChanged();
}

void TModule::ModuleTypeReceived(const TPacket& packet)
{
    FDetected = true;
    HandleModuleType(packet);
}

void TModule::TranslateChannelPackets(const TPacket& packet)
{
    for (TChannel* channel : *FChannels)
        if (channel->Address() == packet.Address())
            channel->TranslatePacket(packet);
}

void TModule::HandleBroadcast(const TPacket& packet)
{
    if (!packet.HasCommand())
        return;
    switch (packet.Command()) {
    case Cmd::RealtimeClockStatus:
    case Cmd::Date:
    case Cmd::DaylightSavingsStatus:
        // A broadcast carries address 0 and not its sender's, so only the module chosen as master
        // clock takes the time from it.
        if (!IsModuleMasterClock(this))
            return;
        if (packet.Command() == Cmd::RealtimeClockStatus)
            HandleClockStatus(packet);
        else if (packet.Command() == Cmd::Date)
            HandleDate(packet);
        else
            HandleDaylightSavings(packet);
        FModuleLinks->NotifyLinksPacketReceived(packet);
        return;
    case Cmd::PowerUp:
        CheckDataSize(packet, 2);
        // The main address of the module that powered up travels in the data, because the packet
        // itself is addressed to 0.
        if (packet.Data(1) != MainAddress())
            return;
        // A power-up that ends a bootloader session is passed to the observers; after any other
        // one the status is asked for again.
        if (FInBootloader) {
            SetInBootloader(false);
            FModuleLinks->NotifyLinksPacketReceived(packet);
        } else {
            RequestStatus();
        }
        return;
    case Cmd::ModuleType:
        ModuleTypeReceived(packet);
        return;
    default:
        return;
    }
}

void TModule::HandleDaylightSavings(const TPacket& packet)
{
    if (!dynamic_cast<ITime*>(this))
        return;
    CheckDataSize(packet, 2);
    SetReportedDaylightSaving(*this, packet.Data(1) != 0);
    FModuleLinks->NotifyTimeChanged();
}

void TModule::HandleDate(const TPacket& packet)
{
    auto* time = dynamic_cast<ITime*>(this);
    if (!time)
        return;
    CheckDataSize(packet, 5);
    TTimeCollection& clock = time->GetTimeCollection();
    // The year comes high byte first: 0x07 and 0xE8 give 2024. An impossible date, such as 31
    // February, leaves the clock unchanged.
    const QDate date(packet.Data(3) << 8 | packet.Data(4), packet.Data(2), packet.Data(1));
    if (date.isValid())
        clock.SetDateTime(QDateTime(date, clock.DateTime().time()));
    FModuleLinks->NotifyTimeChanged();
}

void TModule::HandleProgramStatus(const TPacket& packet)
{
    auto* programs = dynamic_cast<IPrograms*>(this);
    if (!programs)
        return;
    const int index = programs->GetProgramStatusPacketNum();
    // Byte 0 is the command, so an index below 1 names no status byte. A packet too short for the
    // index is passed over without an exception.
    if (index < 1 || index >= packet.DataSize())
        return;
    SetProgramStatusBits(*this, packet.Data(index));
}

void TModule::HandleClockStatus(const TPacket& packet)
{
    auto* time = dynamic_cast<ITime*>(this);
    if (!time)
        return;
    CheckDataSize(packet, 4);
    const uint8_t weekday = packet.Data(1);
    const uint8_t hour = packet.Data(2);
    const uint8_t minute = packet.Data(3);
    // Checked before anything changes: a bad frame leaves the clock as it was.
    if (hour > 23 || minute > 59 || weekday > uint8_t(TWeekday::wdSunday))
        throw Exception(Tr("Quorix.Core", "Invalid argument to time encode"));
    TTimeCollection& clock = time->GetTimeCollection();
    const QTime old = clock.DateTime().time();
    // The packet carries neither date, seconds nor milliseconds, so those keep their old values:
    // 14:05 received at 14:03:27 gives 14:05:27.
    clock.SetDateTime(QDateTime(clock.DateTime().date(), QTime(hour, minute, old.second(), old.msec())));
    clock.SetDayOfWeek(TWeekday(weekday));
    FModuleLinks->NotifyTimeChanged();
}

} // namespace Quorix
