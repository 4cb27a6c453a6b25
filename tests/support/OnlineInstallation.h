#pragma once

#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/IO/BusWrapper.h"
#include "support/LoopBus.h"
#include "support/UiThread.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace QuorixTest {

// An installation whose bus wrapper holds a connected loop bus: the frames the installation
// sends reach the bus, which keeps them.
class TOnlineInstallation
{
public:
    TOnlineInstallation()
    {
        auto bus = std::make_unique<TLoopBus>();
        Bus = bus.get();
        Installation.BusWrapper().Open(std::move(bus));
    }

    // Waits until the bus has written count frames; their data bytes as hexadecimal texts.
    QStringList Written(int count)
    {
        WaitUntil([&] { return int(Bus->Written.size()) >= count; }, 2000);
        QStringList frames;
        for (const Quorix::TPacket& p : Bus->Written)
            frames << Describe(p);
        return frames;
    }

    // "FB 21: FA FF": priority byte and address, then the data bytes.
    static QString Describe(const Quorix::TPacket& p)
    {
        QString text = QStringLiteral("%1 %2:").arg(p.Raw()[1], 2, 16, QLatin1Char('0')).arg(p.Address(), 2, 16, QLatin1Char('0'));
        for (int i = 0; i < p.DataSize(); ++i)
            text += QStringLiteral(" %1").arg(p.Data(i), 2, 16, QLatin1Char('0'));
        return text.toUpper();
    }

    Quorix::TQuorix Installation;
    TLoopBus* Bus = nullptr;
};

} // namespace QuorixTest
