/*
 * Takes modules into and out of their bootloaders by sending request packets and moving a state on
 * as the answers arrive through a module link. On entry, the answer to the request is checked and
 * its value sent back; the module's report that the bootloader started then makes the state
 * active. On exit, a power-up or a timeout leads to a module type request, whose answer tells
 * whether the firmware runs again. The master holds one such object per processor and reports when
 * all of them have reached the same state.
 */
#include "Quorix/Firmware/SepBootloader.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/Exception.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Packets.h"
#include "Quorix/Translate.h"

#include <QTimer>

#include <algorithm>

namespace Quorix {

namespace {

// Data bytes of a bootloader answer: command, type, value (2), processor identification (2), and
// on two-processor modules the processor number.
constexpr int BootloaderAnswerSize = 6;
constexpr int BootloaderAnswerWithProcessorSize = 7;

// The processor model a bootloader answer identifies, read the way the expected model is
// identified: PIC processors carry revision bits in the high byte.
TMicroControllerModel IdentifiedProcessor(TMicroControllerModel expected, uint8_t low, uint8_t high)
{
    // For the masked models only the top bits of the high byte count: with 0x6047 expected, a low
    // byte of 0x47 and a high byte of 0x65 give 0x6047. The first group has to match in both
    // bytes.
    switch (expected) {
    case 0x2B30:
    case 0x4004:
    case 0x4204:
    case 0x4504:
    case 0x6704: return TMicroControllerModel(low + high * 0x100);
    case 0x6047:
    case 0x6061: return TMicroControllerModel(low + (high & 0x60) * 0x100);
    case 0xE059: return TMicroControllerModel(low + (high & 0xE0) * 0x100);
    default: throw Exception(Tr("Quorix.Firmware.SepBootloader", "Processor not supported"));
    }
}

} // namespace

TSingleBootloader::TSingleBootloader(TModule* module, TMicroControllerModel processor, int processorNumber)
    : FModule(module), FModuleLink(std::make_unique<TModuleLink>()), FProcessor(processor),
      FProcessorNumber(processorNumber), FExitBootloaderTimer(std::make_unique<QTimer>())
{
    FModuleLink->OnReceive = [this](const TPacket& packet) { Receive(packet); };
    // The module keeps a plain pointer to the link, and the link's callback captured this. The
    // destructor therefore takes the link out again, and the module must outlive this object.
    FModule->ModuleLinks().Add(FModuleLink.get());
    FExitBootloaderTimer->setInterval(DefaultExitTimeout);
    QObject::connect(FExitBootloaderTimer.get(), &QTimer::timeout, FExitBootloaderTimer.get(),
                     [this] { RequestModuleType(); });
}

TSingleBootloader::~TSingleBootloader()
{
    FModule->ModuleLinks().Remove(FModuleLink.get());
}

void TSingleBootloader::EnterBootloader()
{
    if (FState == TBootloaderState::bostTrying || FState == TBootloaderState::bostActive)
        return;
    const uint8_t address = FModule->MainAddress();
    // Where a type has several processors, the request names the one meant. Sending leaves the
    // state alone; Entered sets it when the module reports back.
    if (ModuleTypeInfo(FModule->TypeId()).MultiProcessor)
        FModule->Send(*BuildBootloaderRequestForProcessorPacket(address, uint8_t(FProcessorNumber)));
    else
        FModule->Send(*BuildBootloaderRequestPacket(address));
}

void TSingleBootloader::ExitBootloader(bool multiMode)
{
    if (FState == TBootloaderState::bostInactive || FState == TBootloaderState::bostLeaving)
        return;
    // Set before sending, because module type answers are heeded only in this state.
    FState = TBootloaderState::bostLeaving;
    if (multiMode)
        FModule->Send(*BuildExitBootloaderByTypePacket(FModule->TypeId()));
    else
        FModule->Send(*BuildExitBootloaderPacket(FModule->MainAddress()));
    // Covers a module that sends no power-up message: after the timeout its type is requested
    // anyway.
    FExitBootloaderTimer->start();
}

void TSingleBootloader::RequestModuleType()
{
    // Stopping the timer makes a timeout ask once, and keeps it from asking again after a power-up
    // has already led here.
    FExitBootloaderTimer->stop();
    FModule->Send(*BuildModuleTypeRequestPacket(FModule->MainAddress()));
}

void TSingleBootloader::Receive(const TPacket& packet)
{
    if (!packet.HasCommand())
        return;
    switch (packet.Command()) {
    case Cmd::BootloaderInfo:
        HandleBootloaderAnswer(packet);
        break;
    case Cmd::BootloaderStarted:
        Entered();
        break;
    case Cmd::PowerUp:
        RequestModuleType();
        break;
    case Cmd::ModuleType:
        // A type answer in another state says nothing about leaving the bootloader and is ignored.
        if (FState == TBootloaderState::bostLeaving)
            HandleModuleType(packet);
        break;
    default:
        break;
    }
}

void TSingleBootloader::HandleBootloaderAnswer(const TPacket& packet)
{
    // Makes sure that the bytes up to index 5 can be read below.
    if (packet.DataSize() < BootloaderAnswerSize)
        throw Exception(Tr("Quorix.Firmware.SepBootloader", "Invalid bootloader answer"));
    if (packet.Data(1) != uint8_t(FModule->TypeId())) {
        // Noted before the throw, so that AnswerRefused tells of it even if the exception is
        // handled elsewhere. A wrong processor below is noted the same way but raises nothing.
        FAnswerRefused = true;
        throw Exception(Tr("Quorix.Firmware.SepBootloader", "Module TypeID not recognised"));
    }
    const TMicroControllerModel identified = IdentifiedProcessor(FProcessor, packet.Data(4), packet.Data(5));
    if (identified != FProcessor) {
        FAnswerRefused = true;
        return;
    }
    if (ModuleTypeInfo(FModule->TypeId()).MultiProcessor && packet.DataSize() >= BootloaderAnswerWithProcessorSize
        && packet.Data(6) != FProcessorNumber)
        return; // the other processor's bootloader
    // The value comes high byte first, so 0x12 and 0x34 give 0x1234, while the processor
    // identification above comes low byte first. It goes back unchanged in the enter packet.
    const uint16_t value = uint16_t(packet.Data(2) << 8 | packet.Data(3));
    FModule->Send(*BuildEnterBootloaderPacket(FModule->MainAddress(), FModule->TypeId(), value, FProcessor));
}

void TSingleBootloader::HandleModuleType(const TPacket& packet)
{
    // At firmware priority the answer comes from the bootloader: the module did not start.
    if (packet.Priority() == TPriority::yqFirmware) {
        Entered();
        return;
    }
    // A temporary module of the same type decodes the answer, which leaves FModule untouched. It
    // takes over the address before it is given the packet.
    std::unique_ptr<TModule> reported = TModuleFactory::CreateModule(FModule->TypeId());
    if (!reported)
        return;
    reported->SetMainAddress(FModule->MainAddress());
    reported->TranslatePacket(packet);
    // A build of 0 is taken as the bootloader still running, so the state returns to active.
    if (reported->Build() == 0) {
        Entered();
        return;
    }
    const bool wasInactive = FState == TBootloaderState::bostInactive;
    // The state changes before the callback, since the master's handler compares the states of all
    // its modules. OnExited is called only on a real change.
    FState = TBootloaderState::bostInactive;
    if (!wasInactive && OnExited)
        OnExited(this);
}

void TSingleBootloader::Entered()
{
    // Also reached from a failed exit, so OnEntered can be called more than once. The state is set
    // first for the master's check.
    FState = TBootloaderState::bostActive;
    if (OnEntered)
        OnEntered(this);
}

TMasterBootloader::TMasterBootloader() = default;
TMasterBootloader::~TMasterBootloader() = default;

void TMasterBootloader::Add(TModule* module, TMicroControllerModel processor, int processorNumber)
{
    auto single = std::make_unique<TSingleBootloader>(module, processor, processorNumber);
    // Each module's event tests the whole list, so with two modules the first to enter triggers
    // nothing and the second calls OnAllEntered. The lambdas hold this, so the master must stay at
    // its address.
    single->OnEntered = [this](TSingleBootloader*) {
        if (All(TBootloaderState::bostActive) && OnAllEntered)
            OnAllEntered(this);
    };
    single->OnExited = [this](TSingleBootloader*) {
        if (All(TBootloaderState::bostInactive) && OnAllExited)
            OnAllExited(this);
    };
    FList.push_back(std::move(single));
}

TBootloaderState TMasterBootloader::State() const
{
    // The result rests on the order of the enum's values; an empty list gives bostLeaving.
    TBootloaderState lowest = TBootloaderState::bostLeaving;
    for (const auto& single : FList)
        lowest = std::min(lowest, single->State());
    return lowest;
}

bool TMasterBootloader::AnswerRefused() const
{
    return std::any_of(FList.begin(), FList.end(), [](const auto& single) { return single->AnswerRefused(); });
}

void TMasterBootloader::EnterAll()
{
    // Active modules send no request, so no entry event would follow; the handler is called
    // directly instead.
    if (State() == TBootloaderState::bostActive) {
        if (OnAllEntered)
            OnAllEntered(this);
        return;
    }
    for (const auto& single : FList)
        single->EnterBootloader();
}

void TMasterBootloader::ExitAll()
{
    // Read once before the loop, so all modules are told to leave in the same way.
    const bool multiMode = MultiMode();
    for (const auto& single : FList)
        single->ExitBootloader(multiMode);
}

void TMasterBootloader::RequestModuleTypes()
{
    for (const auto& single : FList)
        if (single->State() == TBootloaderState::bostLeaving)
            single->RequestModuleType();
}

bool TMasterBootloader::All(TBootloaderState state) const
{
    return std::all_of(FList.begin(), FList.end(), [state](const auto& single) { return single->State() == state; });
}

} // namespace Quorix
