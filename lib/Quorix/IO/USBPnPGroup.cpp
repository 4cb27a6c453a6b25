/*
 * Merges the ports of several USB products into one list, each entry carrying its product's
 * connection method. The group holds one watcher per product; Enumerate fills the list, and
 * afterwards WatcherChanged rebuilds it whenever a watcher reports a change. Until Enumerate is
 * called the watchers have no callback, so the list stays empty.
 */
#include "Quorix/IO/USBPnPGroup.h"

#include "Quorix/IO/USB.h"

#include <array>

namespace Quorix {

namespace {

struct TInterfaceProduct
{
    uint16_t ProductId;
    TConnectionMethod ConnectionMethod;
};

// The watched products, in the order in which their ports are listed.
constexpr std::array<TInterfaceProduct, 5> InterfaceProducts{{
    {0x0B1B, TConnectionMethod::cnDirectCable},       // plain USB interface
    {0x0516, TConnectionMethod::cnDirectCableSarnik}, // Sarnik gateway
    {0x0517, TConnectionMethod::cnDirectCableQ55},    // Q55 interface module
    {0x0518, TConnectionMethod::cnDirectCableQ54},    // Q54 interface module
    {0x0B1C, TConnectionMethod::cnDirectCable},       // newer plain USB interface
}};

} // namespace

TUSBPnPGroup::TUSBPnPGroup(TUSBPortSource* source)
{
    if (!source) {
        FOwnSource = std::make_unique<TSystemUSBPortSource>();
        source = FOwnSource.get();
    }
    // The first watcher to register on an idle source sets it going. A source passed in must
    // outlive the group, because the watchers unregister from it when destroyed.
    for (const TInterfaceProduct& product : InterfaceProducts)
        FWatchers.push_back({std::make_unique<TUSBPnP>(*source, HardwareId(product.ProductId)), product.ConnectionMethod});
}

TUSBPnPGroup::~TUSBPnPGroup()
{
    HookWatchers(false);
}

QString TUSBPnPGroup::HardwareId(uint16_t productId)
{
    return QString::asprintf("VID_%04X&PID_%04X", UsbVendorId, productId);
}

void TUSBPnPGroup::Enumerate()
{
    // On a repeated call, watchers left hooked would fire OnChange once each, five times before
    // the final one.
    HookWatchers(false);
    for (const TWatcher& watcher : FWatchers)
        watcher.PnP->Refresh();
    RebuildList();
    HookWatchers(true);
    if (OnChange)
        OnChange(this);
}

void TUSBPnPGroup::HookWatchers(bool hook)
{
    for (const TWatcher& watcher : FWatchers) {
        if (hook)
            watcher.PnP->OnChange = [this](TUSBPnP*) { WatcherChanged(); };
        else
            watcher.PnP->OnChange = nullptr;
    }
}

void TUSBPnPGroup::RebuildList()
{
    // Invalidates the references handed out by Item.
    FList.clear();
    for (const TWatcher& watcher : FWatchers) {
        for (const QString& port : watcher.PnP->Ports())
            FList.emplace_back(port, watcher.ConnectionMethod);
    }
}

void TUSBPnPGroup::WatcherChanged()
{
    RebuildList();
    if (OnChange)
        OnChange(this);
}

} // namespace Quorix
