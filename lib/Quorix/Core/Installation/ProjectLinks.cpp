/*
 * Passes each installation event to the registered records by walking the list with a pointer to
 * the handler member that the event concerns. The public methods only choose the walker, the
 * member and the arguments. Call lets a handler's exception travel up, while CallContained catches
 * it inside the walk so that later records still get the event.
 */
#include "Quorix/Core/Installation/ProjectLinks.h"

#include <QDebug>

#include <exception>

namespace Quorix {

// The arguments are passed on as lvalues and not forwarded: each record in turn needs them, and a
// moved one would be spent after the first.
template <typename Handler, typename... Args>
void TProjectLinks::Call(Handler TProjectLink::*handler, Args&&... args)
{
    FLinks.Notify([&](TProjectLink& link) {
        // A copy, so that a handler may free its own record once it has removed it.
        const Handler call = link.*handler;
        // Calling an unset std::function throws std::bad_function_call, which would end the walk
        // here.
        if (call)
            call(args...);
    });
}

template <typename Handler, typename... Args>
void TProjectLinks::CallContained(const char* failure, Handler TProjectLink::*handler, Args&&... args)
{
    FLinks.Notify([&](TProjectLink& link) {
        // Copied for the same reason as in Call: the record may be gone before the handler
        // returns.
        const Handler call = link.*handler;
        if (!call)
            return;
        try {
            call(args...);
        } catch (const std::exception&) {
            // Only std::exception is contained; another thrown type still ends the walk. The text
            // goes through "%s" so that a percent sign in it is not read as a format.
            qDebug("%s", failure);
        }
    });
}

void TProjectLinks::CallModuleStatusChanged(TModule* module)
{
    CallContained("AAA", &TProjectLink::OnModuleStatusChanged, this, module);
}

void TProjectLinks::CallChannelStatusChanged(TChannel* channel)
{
    CallContained("AAA", &TProjectLink::OnChannelStatusChanged, this, channel);
}

void TProjectLinks::CallScanStart()
{
    Call(&TProjectLink::OnScanStart, this);
}

void TProjectLinks::CallScan(uint8_t addr, int progress, int count)
{
    Call(&TProjectLink::OnScan, this, addr, progress, count);
}

void TProjectLinks::CallScanComplete()
{
    Call(&TProjectLink::OnScanComplete, this);
}

void TProjectLinks::CallModuleDetected(TModule* module, bool isNew)
{
    Call(&TProjectLink::OnModuleDetected, this, module, isNew);
}

void TProjectLinks::CallBusStatusChanged(bool busActive, bool bufferFull)
{
    Call(&TProjectLink::OnBusStatusChanged, this, busActive, bufferFull);
}

void TProjectLinks::CallModuleDeleting(TModule* module)
{
    Call(&TProjectLink::OnModuleDeleting, this, module);
}

void TProjectLinks::CallLogUpdated()
{
    Call(&TProjectLink::OnLogUpdated, this);
}

void TProjectLinks::CallModuleMemoryTransferStart(TModule* module, TTransfer& transfer)
{
    Call(&TProjectLink::OnModuleTransferStart, module, transfer);
}

void TProjectLinks::CallModuleMemoryTransferStop(TModule* module)
{
    Call(&TProjectLink::OnModuleTransferStop, this, module);
}

void TProjectLinks::CallOpen()
{
    CallContained("OnOpen failed", &TProjectLink::OnOpen, this);
}

void TProjectLinks::CallClose()
{
    CallContained("OnClose failed", &TProjectLink::OnClose, this);
}

} // namespace Quorix
