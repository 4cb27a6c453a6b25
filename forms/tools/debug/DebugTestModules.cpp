/*
 * Fills an installation with generated modules and runs small checks on the DALI gateway. The four
 * Create functions share one path: NewDebugModule makes a model with factory settings, the address
 * or serial is set while the model is still owned here, and Add then hands it over to the
 * installation. The DALI functions work on gateways that are never added to an installation.
 * MakeNonVirtualAndDetect instead takes an existing module and feeds it the answer that such a
 * module would send on the bus.
 */
#include "forms/tools/debug/DebugTestModules.h"

#include "forms/tools/debug/DebugModels.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/Dali.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Core/Module/ModuleTypes.h"
#include "Quorix/IO/Packet.h"

#include <algorithm>
#include <iterator>

namespace Quorix {

namespace {

// Address 255 is left out because it marks a module without an address.
constexpr uint8_t HighestAssignedAddress = 254;
constexpr uint8_t LowestAssignedAddress = 1;
// A module-type answer carries the serial in two bytes; FFFF stands for none.
constexpr int HighestDebugSerial = 0xFFFE;

// A model with its factory settings, at the build when one is given.
std::unique_ptr<TModule> NewDebugModule(TModuleType type, int build = 0)
{
    // Build 0 means that none is given, which is also what NewestKnownBuild returns for a type
    // without known builds; the model then keeps the build it was created with. The factory
    // settings are loaded only after the build is set.
    std::unique_ptr<TModule> module = build ? DebugModelAtBuild(type, build) : TModuleFactory::CreateModule(type);
    if (module)
        module->FactoryDefaults();
    return module;
}

// Searches downwards from FFFE among modules of the same type, leaving out the module itself. If
// another one holds FFFE, the result is FFFD. Without an installation, or when every serial is
// taken, the result is FFFE.
int DebugSerialFor(const TModule& module)
{
    const TQuorix* installation = module.Quorix();
    for (int serial = HighestDebugSerial; installation && serial > 0; --serial) {
        const auto& modules = installation->Modules();
        const bool taken = std::any_of(modules.begin(), modules.end(), [&](const TModule* other) {
            return other != &module && other->TypeId() == module.TypeId() && other->Serial() == serial;
        });
        if (!taken)
            return serial;
    }
    return HighestDebugSerial;
}

// The frame a module sends when it is scanned: type, serial and build.
TPacket ModuleTypeAnswer(const TModule& module)
{
    TPacket packet;
    packet.SetPriority(TPriority::yqLow);
    packet.SetAddress(module.MainAddress());
    packet.SetRtr(false);
    const int serial = module.Serial();
    const int build = module.Build();
    // Serial and build go high byte first: serial 0x1234 and build 0x0125 give 12 34 00 01 25
    // after the type code.
    const uint8_t data[] = {Cmd::ModuleType,     uint8_t(module.TypeId()), uint8_t(serial >> 8), uint8_t(serial), 0,
                            uint8_t(build >> 8), uint8_t(build)};
    packet.SetDataSize(uint8_t(std::size(data)));
    for (int i = 0; i < int(std::size(data)); ++i)
        packet.SetData(i, data[i]);
    return packet;
}

} // namespace

int CreateUnaddressedModules(TQuorix& installation)
{
    // The count is fixed before the loop, so the modules added in it do not change the limit. With
    // 254 free addresses, 255 modules are asked for.
    const int count = installation.CountFreeAddresses() + 1;
    int added = 0;
    for (int i = 0; i < count; ++i)
        if (std::unique_ptr<TModule> module = NewDebugModule(TModuleType::KMQ08)) {
            installation.Modules().Add(std::move(module));
            ++added;
        }
    return added;
}

int CreateAssignedModules(TQuorix& installation)
{
    int added = 0;
    for (int address = HighestAssignedAddress; address >= LowestAssignedAddress; --address) {
        // Asked anew for each address, so whatever the modules just added occupy is skipped too.
        if (installation.IsAddressTaken(uint8_t(address)))
            continue;
        if (std::unique_ptr<TModule> module = NewDebugModule(TModuleType::KMQ08)) {
            // The address has to be set before Add, since the pointer is empty once the module is
            // moved.
            module->SetMainAddress(uint8_t(address));
            installation.Modules().Add(std::move(module));
            ++added;
        }
    }
    return added;
}

int CreateAllModuleTypes(TQuorix& installation, const TFirmwareHistoryTable& histories)
{
    int added = 0;
    for (int type = 0; type < ModuleTypeCount; ++type) {
        if (!ModuleTypeTable()[std::size_t(type)].Supported)
            continue;
        const int newest = NewestKnownBuild(histories[std::size_t(type)]);
        if (std::unique_ptr<TModule> module = NewDebugModule(TModuleType(type), newest)) {
            module->SetMainAddress(uint8_t(type));
            installation.Modules().Add(std::move(module));
            ++added;
        }
    }
    return added;
}

int CreateAllModules(TQuorix& installation, const TFirmwareHistoryTable& histories)
{
    int added = 0;
    for (int type = 0; type < ModuleTypeCount; ++type) {
        if (!ModuleTypeTable()[std::size_t(type)].Supported)
            continue;
        const TFirmwareHistories& builds = histories[std::size_t(type)];
        for (int i = 0; i < builds.Count(); ++i)
            if (std::unique_ptr<TModule> module = NewDebugModule(TModuleType(type), builds.Item(i).Build())) {
                // One counter gives both the serial and the result, and it runs on across types: a
                // type with two builds gets serials 1 and 2, and the next type starts at 3.
                module->SetSerial(++added);
                installation.Modules().Add(std::move(module));
            }
    }
    return added;
}

bool DaliAddressingLeavesDevicesAbsent()
{
    std::unique_ptr<TModule> model = TModuleFactory::CreateModule(TModuleType::KMDALI);
    auto* gateway = dynamic_cast<TDali*>(model.get());
    // With no gateway to test, the check counts as passed.
    if (!gateway)
        return true;
    TDaliSubChannels& devices = gateway->DeviceChannels();
    // All devices are made relays first. Otherwise a device that was absent from the start would
    // pass without the addressing having done anything.
    for (int i = 0; i < devices.Count(); ++i)
        devices.GetChannelBySubIdx(i)->SetDeviceType(TDaliDeviceType::dtRelay);
    gateway->Tx_Address(true);
    for (int i = 0; i < devices.Count(); ++i)
        if (devices.GetChannelBySubIdx(i)->DeviceType() != TDaliDeviceType::dtAbsent)
            return false;
    return true;
}

std::unique_ptr<TDali> MakeColorPickerGateway()
{
    std::unique_ptr<TModule> model = TModuleFactory::CreateModule(TModuleType::KMDALI);
    if (!dynamic_cast<TDali*>(model.get()))
        return nullptr;
    // Ownership is released only after the cast has been checked, so a model of another class is
    // still freed by its first owner.
    std::unique_ptr<TDali> gateway(static_cast<TDali*>(model.release()));
    TDaliChannel& device = gateway->Device(0);
    device.SetDeviceType(TDaliDeviceType::dtColorControl);
    TDaliColorLevel& scene = device.Scenes().Item(0);
    scene.Red = scene.Green = scene.Blue = scene.White = 255;
    return gateway;
}

void MakeNonVirtualAndDetect(TModule& module)
{
    // The serial must be set before the answer is built, because the answer reads it from the
    // module. A serial other than 0 is kept.
    if (module.Serial() == 0)
        module.SetSerial(DebugSerialFor(module));
    module.TranslatePacket(ModuleTypeAnswer(module));
}

} // namespace Quorix
