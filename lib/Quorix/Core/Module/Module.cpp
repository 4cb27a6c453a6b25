/*
 * Carries the behaviour that module models share: it turns the model into a memory image and back,
 * sends address and settings packets, and tidies links when addresses change. SetBuild has to come
 * before any image work, because it sizes the memory and Serialize does nothing while the build is
 * 0. Deserialize fills the model through DoDeserialize and by default serialises it again; if the
 * reading fails, FImageRefused keeps Serialize away from the image. A slot change made with
 * SetAddress arrives in AddressesChanged, which runs the model's hook before it removes actions
 * and notifies the links.
 */
#include "Quorix/Core/Module/Module.h"

#include "Quorix/Commands/Commands.h"

#include "Quorix/CapParameters.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Blocks/EnergyCounters.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Core/Module/ModuleTypes.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/Core/Blocks/RemoteSensors.h"
#include "Quorix/Core/Blocks/SettingPackets.h"
#include "Quorix/Core/Module/Transfer.h"
#include "Quorix/Exception.h"
#include "Quorix/IO/BusWrapper.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Interfaces/Time.h"
#include "Quorix/Memory.h"
#include "Quorix/Packets.h"
#include "Quorix/Utils/Address.h"
#include "Quorix/Utils/Numbers.h"
#include "Quorix/Translate.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>

namespace Quorix {

namespace {

// The types whose last memory byte marks changes of the configuration.
bool IsChangeMarkerType(TModuleType type)
{
    using M = TModuleType;
    switch (type) {
    case M::KMQ04_20: case M::KMQ06_20: case M::KMQ19: case M::KMQ30: case M::KMQ31: case M::KMQ32:
    case M::KMQ33: case M::KMQ36_20: case M::KMQ37: case M::KMQ16_20: case M::KMQ17_20: case M::KMQ38:
    case M::KMQ42: case M::KMQ46: case M::KMQ48: case M::KMQ49: case M::KMQ50: case M::KMQ51:
    case M::KMQ52: case M::KMQ53: case M::KMQ30_2: case M::KMQ31_2: case M::KMQ32_2: case M::KMQ38_2:
    case M::KMQ42_2: case M::KMQ54: case M::KMQ55: case M::KMKP: case M::KMIN: case M::KMQ56:
    case M::KMDALI: case M::KMQ58_20: case M::KMQ59_20: case M::KMPIR_20: case M::KMQ60_20: case M::KMQ48_20:
    case M::KMQ49_20: case M::KMQ50_20: case M::KMQ51_20: case M::KMQ61_20: case M::KMQ30_20: case M::KMQ31_20:
    case M::KMQ32_20: case M::KMQ33_20: case M::KMQ35_20: case M::KMDALI_20: case M::KMQ42_20: case M::KMQ29_20:
        return true;
    default:
        return false;
    }
}


} // namespace

QString ImageRefusedMessage()
{
    return Tr("Quorix.Core", "The memory of this module could not be read by this version. Its configuration window "
                             "cannot open; the memory stays as the module gave it.");
}

TModule::TModule() : TModule(TModuleType::UNUSED) {}

TModule::TModule(TModuleType typeId)
    : FTypeId(typeId),
      FAddresses(std::make_unique<TBusAddresses>()),
      FNewAddresses(std::make_unique<TBusAddresses>()),
      FChannels(std::make_unique<TChannels>(*this)),
      FTransfer(std::make_unique<TTransfer>()),
      FMemory(std::make_unique<TModuleMemory>()),
      FModuleLinks(std::make_unique<TModuleLinks>(
          this, [this](const QString& tag, const QString& message) { LogWrite(tag, QStringLiteral("%s"), {message}); })),
      FTimeout(std::make_unique<QTimer>()),
      FTestModes(TTestModeFactory::Provide(typeId))
{
    FAddresses->OnChange = [this](uint8_t fromAddress, uint8_t toAddress) { AddressesChanged(fromAddress, toAddress); };
    // In this constructor the virtual calls inside SetBuild reach TModule's own versions, so
    // GetMemorySize gives 0 here. A derived model gets its real memory size and write protection
    // only when SetBuild is called again after construction.
    SetBuild(0);
    FTimeout->setInterval(DefaultTransferTimeout);
    QObject::connect(FTimeout.get(), &QTimer::timeout, [this] { TimeoutElapsed(); });
}

TModule::~TModule()
{
    // The links go first, while the addresses and the caption that their log callback reads still
    // exist. Once FQuorix is null, Send and LogWrite do nothing for whatever is destroyed after
    // this.
    FModuleLinks.reset();
    FMemory.reset();
    FChannels.reset();
    FQuorix = nullptr;
}

void TModule::SetBuild(int value)
{
    // BeforeSetBuild still sees the old FBuild. The new one is stored before GetMemorySize and
    // WriteProtect run, so that overrides of them can depend on the build, and the memory has its
    // size before bytes of it are protected.
    BeforeSetBuild(value);
    FBuild = value;
    FMemory->SetSize(GetMemorySize());
    WriteProtect();
    FTransfer->SetInitialTransferSpeed(FBuild >= FirstBulkTransferBuild ? TTransferSpeed::tsBulk
                                                                        : TTransferSpeed::tsSingle);
}

void TModule::SetTerminatorStatus(bool value)
{
    if (CanSetTerminator())
        FTerminator = value;
}

void TModule::SetCaption(const QString& value)
{
    // An empty caption falls back to the name of the type, so FTypeId must be right by then. A
    // FCaptionSize of 0 means no limit; with a size of 4, "Kitchen" is kept as "Kitc".
    const QString caption = value.isEmpty() ? QString(ModuleTypeInfo(FTypeId).Name) : value;
    FCaption = FCaptionSize > 0 ? caption.left(FCaptionSize) : caption;
}

QString TModule::FullCaption() const
{
    return Format(Tr("Quorix.Core", "%s. %s"), {FAddresses->ToString(true), FCaption});
}

QString TModule::FullCaptionWithSerial() const
{
    if (FDynamicAddress)
        return Format(Tr("Quorix.Core", "%s. %s (%.4x)"), {FormatAddress(MainAddress()), FCaption, FSerial});
    return Format(Tr("Quorix.Core", "%s. %s"), {FormatAddress(MainAddress()), FCaption});
}

uint8_t TModule::MainAddress() const
{
    return FAddresses->MainAddress();
}

void TModule::SetMainAddress(uint8_t value)
{
    // SetAddress would fire OnChange for an equal address too, so the unchanged case ends here.
    // Otherwise AddressesChanged has already run when the links get their status notice.
    if (value == MainAddress())
        return;
    FAddresses->SetMainAddress(value);
    FModuleLinks->NotifyLinksStatusChanged();
}

void TModule::Send(const TPacket& packet)
{
    if (FQuorix)
        FQuorix->BusWrapper().Send(packet);
}

void TModule::RequestStatus()
{
    // Without a main address there is nobody to ask, so neither the packet nor the flag is set.
    const uint8_t mainAddress = MainAddress();
    if (mainAddress == EmptyAddress)
        return;
    Send(*BuildPacket(TPriority::yqLow, mainAddress, {0xFA, 0xFF}));
    FRequestedModuleStatus = true;
}

void TModule::RequestSensorStatus() {}

void TModule::ApplyNewAddresses()
{
    if (FDynamicAddress)
        ChangeAddress(*FNewAddresses);
}

void TModule::ChangeAddress(const TBusAddresses& newAddresses)
{
    // A module with a fixed address only has its list updated, which fires OnChange for each slot.
    // For a dynamic address only packets are sent: FAddresses keeps the old values here, and the
    // write packet is addressed to the old main address.
    FDetected = false;
    if (!FDynamicAddress) {
        FAddresses->CopyFrom(newAddresses);
        return;
    }
    const auto writeAddress = WriteAddressPacket(newAddresses.MainAddress(), FSerial);
    if (MainAddress() == EmptyAddress && newAddresses.MainAddress() != EmptyAddress) {
        Send(*writeAddress);
        SendSubAddressPackets(newAddresses);
    } else {
        SendSubAddressPackets(newAddresses);
        Send(*writeAddress);
    }
}

void TModule::ChangeSerial(int newSerial)
{
    Send(*WriteAddressPacket(MainAddress(), newSerial));
}

void TModule::ChangeMainAddressAndSerial(const TBusAddresses& newAddresses, int newSerial)
{
    Send(*WriteAddressPacket(newAddresses.MainAddress(), newSerial));
}

std::unique_ptr<TPacket> TModule::WriteAddressPacket(uint8_t newMainAddress, int newSerial) const
{
    // The first serial in the packet is the current FSerial and the last one the new serial, so
    // FSerial must not be changed before the packet is built. The same holds for the main address:
    // the packet goes to the present one and carries the new one as data.
    return BuildPacket(TPriority::yqFirmware, MainAddress(),
                       {Cmd::WriteAddress, uint8_t(FTypeId), GetByte1(FSerial), GetByte0(FSerial), newMainAddress, GetByte1(newSerial),
                        GetByte0(newSerial)});
}

void TModule::SendSubAddressPackets(const TBusAddresses& newAddresses)
{
    const auto slot = [&](int i) { return i < newAddresses.Count() ? newAddresses.Address(i) : EmptyAddress; };
    // Slot 0 is not a sub-address, and four of the others fit in a packet, rounded up. Six slots
    // give (5 + 3) / 4 = 2 packets: slots 1-4, then slot 5 with three times EmptyAddress. A list
    // with only the main address gives 3 / 4 = 0 packets.
    const int packets = (newAddresses.Count() - 1 + 3) / 4;
    for (int k = 0; k < packets; ++k) {
        const uint8_t command = k == 0 ? Cmd::WriteSubaddress : k == 1 ? Cmd::WriteSubaddress2 : Cmd::WriteSubaddress3;
        Send(*BuildPacket(TPriority::yqFirmware, newAddresses.MainAddress(),
                          {command, uint8_t(FTypeId), GetByte1(FSerial), GetByte0(FSerial), slot(4 * k + 1), slot(4 * k + 2),
                           slot(4 * k + 3), slot(4 * k + 4)}));
    }
}

int TModule::GetMemorySize() const
{
    // A size of 0 stands for a module without memory, for which Serialize returns at once.
    return 0;
}

int TModule::GetTruncatedMemorySize() const
{
    return GetMemorySize();
}

bool TModule::CanSkipRead(int addr) const
{
    // The tail from the truncated size on need not be read, and Serialize write-protects the same
    // range. By default the truncated size equals the full one, so no address inside the memory is
    // skipped.
    return addr >= GetTruncatedMemorySize();
}

std::vector<int32_t> TModule::ProgramStatusAddresses() const
{
    return {};
}

bool TModule::CanSetTerminator() const
{
    return true;
}

bool TModule::HasChangeMarker() const
{
    return IsChangeMarkerType(FTypeId);
}

void TModule::Serialize()
{
    Serialize(FBuild);
}

void TModule::Serialize(int targetBuild)
{
    const int size = FMemory->Size();
    // A refused image is left exactly as it was read: rebuilding it from a model that was filled
    // only in part would lose what the module holds.
    if (size == 0 || FBuild == 0 || FImageRefused)
        return;
    // A model that fails half-way leaves the image as it was, not cleared for the next write.
    const TModuleMemory::TWorkState before = FMemory->SaveWorkState();
    FMemory->Clear();
    try {
        DoSerialize(targetBuild);
    } catch (const Exception& e) {
        // The caller is not told of this failure. The protection and change count below still run,
        // now on the restored image; other kinds of exception restore it as well but are passed
        // on.
        LogWrite(QStringLiteral("Serialize"), Tr("Quorix.Core", "Failed to serialize: %s"), {e.Message()});
        FMemory->RestoreWorkState(before);
    } catch (...) {
        FMemory->RestoreWorkState(before);
        throw;
    }
    WriteProtect();
    // Without truncation this range is empty: a memory of 1024 bytes gives 1024 to 1023.
    FMemory->WriteProtect(GetTruncatedMemorySize(), size - 1, true);
    const int marker = size - 1;
    // The marker stays protected until the changes are counted, and it is opened only if there are
    // some, so it is written only together with another change and never on its own.
    if (HasChangeMarker())
        FMemory->SetWriteProtected(marker, true);
    FMemory->CalculateNumChanged();
    if (HasChangeMarker() && FMemory->HasChanges()) {
        FMemory->SetWriteProtected(marker, false);
        // The complement differs from the snapshot in every bit, 0x0F becoming 0xF0, so the marker
        // always shows as changed. Starting from the snapshot and not the current byte gives the
        // same value however often Serialize runs before the snapshot changes.
        FMemory->SetData(marker, uint8_t(~FMemory->SnapshotData(marker)));
    }
}

void TModule::Deserialize()
{
    Deserialize(FBuild, false);
}

bool TModule::Deserialize(int targetBuild, bool skipSerialize)
{
    bool failed = false;
    try {
        DoDeserialize(targetBuild);
    } catch (const Exception& e) {
        // The model may be partly filled at this point. The channel loop below still runs, but the
        // result is false and the image stays untouched.
        LogWrite(QStringLiteral("Deserialize"), Tr("Quorix.Core", "Failed to deserialize: %s"), {e.Message()});
        failed = true;
    }
    for (TChannel* channel : *FChannels) {
        auto* responseTime = dynamic_cast<IResponseTime*>(channel);
        // A virtual channel keeps a disabled response time, while any other value is brought to 65
        // ms. This comes before Serialize so that the image receives the adjusted value.
        if (responseTime && channel->Options().Contains(TChannelOption::coVirtual)
            && responseTime->GetResponseTime() != TResponseTime::rtDisabled)
            responseTime->SetResponseTime(TResponseTime::rt65ms);
    }
    // Must be set before Serialize, which tests it. A later successful reading clears it and so
    // allows the image to be written again.
    FImageRefused = failed;
    if (!skipSerialize)
        Serialize(targetBuild);
    return !failed;
}

void TModule::FactoryDefaults()
{
    for (TChannel* channel : *FChannels)
        channel->FactoryDefaults();
    FLayer = 0;
    if (CanSetTerminator())
        FTerminator = false;
    if (auto* programs = dynamic_cast<IPrograms*>(this)) {
        TProgramCollection& collection = programs->GetProgramCollection();
        collection.SolarCalendar().Reset();
        collection.SetActiveProgram(TProgram::prgSummer);
        collection.GetAlarm(0).Reset();
        collection.GetAlarm(1).Reset();
        // Alarm 1 gets its own times, 8:00 and 23:00, after its reset; alarm 0 keeps what Reset
        // gives it.
        collection.GetAlarm(1).WakeUpTime().SetTo(8, 0);
        collection.GetAlarm(1).BedTime().SetTo(23, 0);
        collection.ProgramStepGroup().ClearAllProgramSteps();
    }
    if (auto* time = dynamic_cast<ITime*>(this))
        time->GetTimeCollection().SetDaylightSavigns(true);
    if (auto* touch = dynamic_cast<ICapParameters*>(this)) {
        // The parameters are filled in a local copy, so they take effect only through
        // SetCapParameters.
        TCapParameters parameters = touch->GetCapParameters();
        TCapParameterProvider::Provide(*this, FTypeId, TTouchSensitivity::tsNormal, parameters);
        touch->SetCapParameters(parameters);
    }
    SetCaption(QString());
    // The model's own defaults come after the common ones and can therefore override them, the
    // caption included.
    DoFactoryDefaults();
    // The defaults replace the whole model, so a refused image no longer has to be preserved.
    // Without this reset the Serialize that follows would return without writing.
    FImageRefused = false;
    Serialize();
}

std::unique_ptr<TPacketArray> TModule::GetApplyPackets()
{
    auto packets = std::make_unique<TPacketArray>(true);
    for (TChannel* channel : *FChannels) {
        packets->AddRange(channel->GetApplyPackets());
        if (dynamic_cast<IAutoSendInterval*>(channel))
            packets->Add(Tx_ChannelAutoSendInterval(*channel));
    }
    // This branch already brings the alarm clock and sunrise packets. A class that implemented
    // IAlarms or ISolarCalendar besides IPrograms would add them a second time below.
    if (dynamic_cast<IPrograms*>(this)) {
        packets->AddRange(GetAlarmClockPackets(*this));
        packets->Add(Tx_SunriseSunsetEnable(*this));
    }
    if (dynamic_cast<IAlarms*>(this))
        packets->AddRange(GetAlarmClockPackets(*this));
    if (dynamic_cast<ISolarCalendar*>(this))
        packets->Add(Tx_SunriseSunsetEnable(*this));
    if (dynamic_cast<IAutoSendInterval*>(this))
        packets->Add(Tx_ModuleAutoSendInterval(*this));
    return packets;
}

int TModule::SendApplyPackets()
{
    const std::unique_ptr<TPacketArray> packets = GetApplyPackets();
    // An override may return null, which counts as no packets. SettingsSent is called even then.
    const int count = packets ? packets->Count() : 0;
    for (int i = 0; i < count; ++i)
        Send(*packets->Packet(i));
    SettingsSent();
    return count;
}

bool TModule::HasChanges() const
{
    return FMemory->HasChanges() || HasUnsentSettings();
}

void TModule::DoTranslatePacket(const TPacket&) {}
void TModule::HandleModuleType(const TPacket&) {}
void TModule::HandleModuleStatus(const TPacket&) {}

TChannel* TModule::GetChannelById(uint8_t address, int id, TActionType actionType) const
{
    return FChannels->GetChannelById(address, id, actionType);
}

bool TModule::HasActions() const
{
    for (const TChannel* channel : *FChannels)
        if (channel->Actions().Count() > 0)
            return true;
    return false;
}

void TModule::ClearActions()
{
    for (TChannel* channel : *FChannels)
        channel->Actions().Clear();
}

TChannel* TModule::GetChannelByChannelIdx(int idx) const
{
    for (TChannel* channel : *FChannels)
        if (channel->ChannelIdx() == idx)
            return channel;
    return nullptr;
}

void TModule::EnumChannelsByFlag(const TChannelNotifyEvent& notifyProc, uint8_t address, uint8_t flags)
{
    // A channel matches when all bits of its id are set in flags: id 0x04 matches flags 0x0C,
    // while id 0x03 does not match 0x01.
    for (TChannel* channel : *FChannels)
        if (channel->Address() == address && !channel->Options().Contains(TChannelOption::coLocal)
            && (channel->Id() & flags) == channel->Id())
            notifyProc(this, channel);
}

void TModule::LogWrite(const QString& tag, const QString& fmt, std::initializer_list<FormatArg> args)
{
    // The message is formatted first and then inserted as an argument, so a percent sign in the
    // finished text is not taken for a placeholder. Without an installation nothing is logged.
    if (FQuorix)
        FQuorix->LogWrite(Format(Tr("Quorix.Core", "%s - %s - %s"), {FullCaption(), tag, Format(fmt, args)}));
}

void TModule::AssignTo(TModule& dest) const
{
    CopyModuleTo(dest);
    for (TChannel* channel : *FChannels) {
        // The copies are plain TChannel objects whatever the class of the source channel, and they
        // pass into the ownership of the destination's list under the same channel index.
        auto copy = std::make_unique<TChannel>(*dest.FChannels);
        channel->AssignTo(*copy);
        dest.FChannels->AddNew(std::move(copy), channel->ChannelIdx());
    }
}

void TModule::Assign(const TModule& source)
{
    source.CopyModuleTo(*this);
    // Channels are paired by position, not by id, and those beyond the shorter list stay as they
    // are.
    const int count = std::min(source.FChannels->Count(), FChannels->Count());
    for (int i = 0; i < count; ++i)
        source.FChannels->Item(i)->AssignTo(*FChannels->Item(i));
}

void TModule::CopyModuleTo(TModule& dest) const
{
    // The type and build go first, because SetBuild sizes the destination's memory before the
    // image is copied into it, and SetCaption looks up the type name for an empty caption.
    dest.FTypeId = FTypeId;
    dest.SetBuild(FBuild);
    dest.FSerial = FSerial;
    dest.FMemory->AssignImage(*FMemory);
    dest.FAddresses->SetCount(FAddresses->Count());
    // SetInitialAddress does not fire OnChange, so copying neither removes actions nor notifies
    // links of the destination.
    for (int i = 0; i < FAddresses->Count(); ++i)
        dest.FAddresses->SetInitialAddress(i, FAddresses->Address(i));
    dest.SetCaption(FCaption);
    dest.FLayer = FLayer;
    dest.FRemark = FRemark;
    dest.FTerminator = FTerminator;
    // The refusal travels with the image, so that a copy does not rebuild it either.
    dest.FImageRefused = FImageRefused;
}

void TModule::RemoveReferencesTo(const TModule& module)
{
    const auto belongs = [&module](const TChannel* channel) { return channel && &channel->Parent() == &module; };
    const auto removeSensors = [&](TRemoteSensors& sensors) {
        // Runs from the end, because a deletion moves the later items down and a forward loop
        // would skip one. An entry without a sensor belongs to no module and stays.
        for (int i = sensors.Count() - 1; i >= 0; --i)
            if (belongs(sensors.Item(i)->Sensor))
                sensors.Delete(i);
    };
    if (auto* remoteSensors = dynamic_cast<IRemoteSensors*>(this))
        removeSensors(remoteSensors->GetRemoteSensors());
    if (auto* remoteAnalogSensors = dynamic_cast<IRemoteAnalogSensors*>(this))
        removeSensors(remoteAnalogSensors->GetRemoteAnalogSensors());
    if (auto* energyCounters = dynamic_cast<IEnergyCounters*>(this)) {
        TEnergyCounters& counters = energyCounters->GetEnergyCounters();
        for (int i = counters.Count() - 1; i >= 0; --i)
            if (belongs(counters.Item(i)))
                counters.Delete(i);
    }
}

void TModule::WriteProtect() {}
void TModule::BeforeSetBuild(int) {}
void TModule::DoAddressesChanged() {}
void TModule::DoFactoryDefaults() {}
void TModule::DoDeserialize(int) {}
void TModule::DoSerialize(int) {}

void TModule::RemoveActionsOfDisabledChannels()
{
    // Each subject module is serialised once, after all its links to these channels have gone.
    std::vector<TModule*> subjects;
    for (TChannel* channel : *FChannels) {
        if (channel->Address() != EmptyAddress)
            continue;
        TChannelActions& actions = channel->Actions();
        // The loop ends only because Delete takes the action out of this channel's list. The
        // subject module is noted beforehand, since the action cannot be asked for it afterwards.
        while (actions.Count() > 0) {
            TChannelAction* action = actions.GetAction(actions.Count() - 1);
            TModule* subject = &action->Subject().Parent();
            if (std::find(subjects.begin(), subjects.end(), subject) == subjects.end())
                subjects.push_back(subject);
            action->Delete();
        }
    }
    for (TModule* subject : subjects)
        subject->Serialize();
}

void TModule::AddressesChanged(uint8_t fromAddress, uint8_t toAddress)
{
    // The hook runs first so that the model can update its channels; the removal below goes by
    // each channel's current address. The links are notified last, when the actions of channels
    // without an address have gone. The two addresses can be equal, since SetAddress fires in that
    // case too.
    DoAddressesChanged();
    if (toAddress == EmptyAddress)
        RemoveActionsOfDisabledChannels();
    FModuleLinks->NotifyLinksAddressChanged(fromAddress, toAddress);
}

} // namespace Quorix
