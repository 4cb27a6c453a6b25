#pragma once

#include "ModelFixture.h"

#include "Quorix/Core/Module/Module.h"
#include "Quorix/IO/Packet.h"
#include "support/OnlineInstallation.h"
#include "support/PacketHelpers.h"

#include <QStringList>

#include <vector>

// The frames of a packet list as TOnlineInstallation describes them ("FB 20: E4 01 2C").
inline QStringList DescribedPackets(const Quorix::TPacketArray& packets)
{
    QStringList frames;
    for (int i = 0; i < packets.Count(); ++i)
        frames << QuorixTest::TOnlineInstallation::Describe(*packets.Packet(i));
    return frames;
}

// Sensor models in an installation (ModelFixture) that receive frames from their main address.
class SensorFixture : public ModelFixture
{
protected:
    static void Receive(Quorix::TModule& module, std::vector<uint8_t> data)
    {
        module.TranslatePacket(QuorixTest::Frame(Quorix::TPriority::yqLow, module.MainAddress(), std::move(data)));
    }
};
