/*
 * Registers one bus link and gives its connect and disconnect handlers the same lambda, which
 * posts the callback to the event loop.
 */
#include "forms/common/ConnectionFollower.h"

#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Module/Module.h"

#include <QPointer>
#include <QTimer>

namespace Quorix {

TConnectionFollower::TConnectionFollower(QObject* context, const TModule& module, std::function<void()> changed)
{
    TQuorix* installation = module.Quorix();
    if (!installation)
        return;
    // Both handlers outlive this constructor, so they watch context through a QPointer: once it is
    // destroyed, an event posts nothing.
    const auto later = [context = QPointer<QObject>(context), changed = std::move(changed)](TCustomBus*) {
        if (context)
            QTimer::singleShot(0, context, changed);
    };
    FLink = TBusLinkHolder(installation->BusWrapper());
    FLink.Link().OnConnect = later;
    FLink.Link().OnDisconnect = later;
}

} // namespace Quorix
