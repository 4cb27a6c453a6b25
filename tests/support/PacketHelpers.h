#pragma once

#include "Quorix/IO/Packet.h"

#include <QByteArray>

#include <initializer_list>
#include <vector>

namespace QuorixTest {

// Bytes from a text of blank-separated hexadecimal pairs ("0F F8 21 02").
inline std::vector<uint8_t> Bytes(const char* hex)
{
    const QByteArray raw = QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
    return {raw.begin(), raw.end()};
}

// The parts one after the other.
inline std::vector<uint8_t> JoinBytes(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> out;
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// A finalized frame: priority, address, data bytes.
inline Quorix::TPacket Frame(Quorix::TPriority priority, uint8_t address, std::vector<uint8_t> data, bool rtr = false)
{
    Quorix::TPacket p;
    p.SetPriority(priority);
    p.SetAddress(address);
    p.SetDataSize(uint8_t(data.size()));
    for (std::size_t i = 0; i < data.size(); ++i)
        p.SetData(int(i), data[i]);
    p.SetRtr(rtr);
    p.Finalize();
    return p;
}

// The bytes of a finalized frame as they go over the wire.
inline QByteArray WireBytes(const Quorix::TPacket& packet)
{
    return QByteArray(reinterpret_cast<const char*>(packet.Raw().data()), packet.Size());
}

} // namespace QuorixTest
