#include "forms/main/PowerEvents.h"

#include <QDBusConnection>

namespace Quorix {

TPowerEvents::TPowerEvents(QObject* parent) : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (bus.isConnected())
        bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                    QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                    SLOT(PrepareForSleep(bool)));
}

void TPowerEvents::PrepareForSleep([[maybe_unused]] bool start)
{
    // Going to sleep and waking up alike end a bus session.
    if (OnPowerEvent)
        OnPowerEvent();
}

} // namespace Quorix
