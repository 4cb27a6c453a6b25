#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/ActionLinks/ModuleActionTable.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/Dali.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/Core/Module/Transfer.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Memory.h"
#include "support/Catalogues.h"
#include "support/Work.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace Quorix;

namespace {

constexpr int GatewayBuild = 0x2526;

// An installation with one DALI gateway: 64 devices (every seventh a colour device), each in two
// of the 16 groups, and a full actions block of 632 links between the devices, serialised into
// its image.
struct TGatewayInstallation
{
    TGatewayInstallation()
    {
        QuorixTest::CreateCatalogues();
        auto module = TModule::CreateNew<TKMDALI_20>();
        for (int i = 0; i < module->Addresses().Count(); ++i)
            module->Addresses().SetAddress(i, uint8_t(0x40 + i));
        module->SetSerial(0x1234);
        module->SetBuild(GatewayBuild);
        module->FactoryDefaults();
        Gateway = static_cast<TKMDALI_20*>(Quorix.Modules().Add(std::move(module)));
        for (int i = 0; i < 64; ++i) {
            TDaliChannel& device = Gateway->Device(i);
            device.SetDeviceType(i % 7 == 0 ? TDaliDeviceType::dtColorControl : TDaliDeviceType::dtLedModule);
            device.SetCaption(QStringLiteral("Lamp %1").arg(i));
            for (int s = 0; s < 16; ++s)
                device.Scenes().Item(s) = {uint8_t(s * 15), uint8_t(s), uint8_t(i), 0, 0};
            device.JoinGroup(i % 16);
            device.JoinGroup((i + 5) % 16);
        }
        for (int k = 0; k < TDali::ActionLimit; ++k) {
            const int subject = k % 64;
            const int initiator = (subject + 1 + k / 64) % 64;
            // "Goto scene": the second byte names the subject.
            Gateway->Device(subject).Actions().Add(&Gateway->Device(initiator), 52 + k / 64)->SetParameters({0xFF, 0xFF, 0, 0});
        }
        Gateway->Serialize();
    }

    TQuorix Quorix;
    TKMDALI_20* Gateway = nullptr;
};

// The image into the model (the read's deserialise, without the normalising write).
void BM_DeserializeDaliGateway(benchmark::State& state)
{
    TGatewayInstallation installation;
    for (auto _ : state)
        installation.Gateway->Deserialize(GatewayBuild, true);
    QuorixBench::SetWork(state, "links", CountModuleActions(*installation.Gateway));
    state.counters["logged"] = double(installation.Quorix.Log().size());
}
BENCHMARK(BM_DeserializeDaliGateway)->Unit(benchmark::kMillisecond);

// The model into the image.
void BM_SerializeDaliGateway(benchmark::State& state)
{
    TGatewayInstallation installation;
    for (auto _ : state)
        installation.Gateway->Serialize();
    QuorixBench::SetWork(state, "links", CountModuleActions(*installation.Gateway));
}
BENCHMARK(BM_SerializeDaliGateway)->Unit(benchmark::kMillisecond);

// A full write asks for every device's settings; the apply packets that follow the write.
void BM_DaliGatewayApplyPackets(benchmark::State& state)
{
    TGatewayInstallation installation;
    TModule& gateway = *installation.Gateway;
    int count = 0;
    for (auto _ : state) {
        gateway.Transfer().StartWrite(0, gateway.Memory().Size() - 1, true);
        gateway.ModuleLinks().NotifyTransferStart(gateway.Transfer());
        const auto packets = gateway.GetApplyPackets();
        benchmark::DoNotOptimize(count = packets->Count());
    }
    QuorixBench::SetWork(state, "packets", count);
}
BENCHMARK(BM_DaliGatewayApplyPackets)->Unit(benchmark::kMillisecond);

} // namespace
