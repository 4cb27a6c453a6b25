/*
 * Builds bus frames in place in a fixed 14-byte array and keeps lists of them. The low nibble of
 * byte 3 decides where a frame ends, so the data size must be set before the command byte is
 * written or the frame is finalized. Finalize adds start byte, checksum and end byte; a later
 * change needs another Finalize. Packet lists hold raw pointers and delete them only when created
 * as owning.
 */
#include "Quorix/IO/Packet.h"

namespace Quorix {

// Adding the result to the summed bytes gives 0 modulo 256: for 0F F8 01 00 the sum 0x108 is cut
// to 08, and the checksum is F8.
uint8_t CalculateChecksum(const uint8_t* bytes, int lastIndex)
{
    uint8_t sum = 0;
    for (int i = 0; i <= lastIndex; ++i)
        sum = uint8_t(sum + bytes[i]);
    return uint8_t(~sum + 1);
}

TChecksumRoutine ChecksumRoutine = CalculateChecksum;

uint8_t PriorityByte(TPriority priority)
{
    switch (priority) {
    case TPriority::yqLow: return 0xFB;
    case TPriority::yqHigh: return 0xF8;
    case TPriority::yqFirmware: return 0xF9;
    case TPriority::yq3rdParty: return 0xFA;
    }
    throw Exception(QStringLiteral("Invalid packet priority"));
}

TPriority TPacket::TranslatePriority(uint8_t value)
{
    switch (value) {
    case 0xFB: return TPriority::yqLow;
    case 0xF8: return TPriority::yqHigh;
    case 0xF9: return TPriority::yqFirmware;
    case 0xFA: return TPriority::yq3rdParty;
    default: throw Exception(QStringLiteral("Invalid packet priority"));
    }
}

TPacket::TPacket()
{
    // The zeroed raw bytes hold no valid priority, and Priority() would raise on them.
    SetPriority(TPriority::yqHigh);
}

static void CheckDataIndex(int i)
{
    if (i < 0 || i >= MaxDataSize)
        throw EBusError(QStringLiteral("Invalid data index %1.").arg(i));
}

uint8_t TPacket::Data(int i) const
{
    CheckDataIndex(i);
    return FRaw[4 + i];
}

void TPacket::SetData(int i, uint8_t value)
{
    CheckDataIndex(i);
    FRaw[4 + i] = value;
}

void TPacket::SetRtr(bool value)
{
    if (value)
        FRaw[3] |= 0x40;
    else
        FRaw[3] &= 0x0F;
}

void TPacket::SetDataSize(uint8_t value)
{
    if (value > MaxDataSize)
        throw EBusError(QStringLiteral("Invalid value for DataSize."));
    FRaw[3] = uint8_t((FRaw[3] & 0xF0) | value);
}

void TPacket::SetCommand(uint8_t value)
{
    if (DataSize() == 0)
        throw EBusError(QStringLiteral("Packet does not have a command byte."));
    FRaw[4] = value;
}

TRawPacket TPacket::Finalize()
{
    // With 2 data bytes the size is 8: bytes 0 to 5 are summed, the checksum goes to index 6 and
    // the end byte to index 7.
    const int size = Size();
    FRaw[0] = PacketStx;
    FRaw[size - 2] = ChecksumRoutine(FRaw.data(), size - 3);
    FRaw[size - 1] = PacketEtx;
    return FRaw;
}

std::unique_ptr<TPacket> TPacket::Clone() const
{
    auto copy = std::make_unique<TPacket>();
    copy->CopyFrom(*this);
    return copy;
}

void TPacket::CopyFrom(const TPacket& packet)
{
    // Runs before the copy so that a source whose length nibble exceeds 8 raises here instead of
    // being copied past the array.
    SetDataSize(packet.DataSize());
    std::copy_n(packet.FRaw.begin(), packet.Size(), FRaw.begin());
}

QString TPacket::ToString() const
{
    static const char digits[] = "0123456789ABCDEF";
    const int size = Size();
    QString text(size * 3 - 1, u' ');
    for (int i = 0; i < size; ++i) {
        text[i * 3] = QLatin1Char(digits[FRaw[i] >> 4]);
        text[i * 3 + 1] = QLatin1Char(digits[FRaw[i] & 0x0F]);
    }
    return text;
}

TPacketArray::~TPacketArray()
{
    if (FOwnsObjects)
        for (TPacket* p : FList)
            delete p;
}

void TPacketArray::Add(TPacket* packet)
{
    FList.push_back(packet);
}

void TPacketArray::Add(std::unique_ptr<TPacket> packet)
{
    // A referring array would lose the only owner of the packet.
    if (!FOwnsObjects)
        throw Exception(QStringLiteral("Only an owning packet array takes over packets"));
    Add(packet.release());
}

void TPacketArray::AddRange(std::unique_ptr<TPacketArray> packets)
{
    if (!packets)
        return;
    if (!FOwnsObjects)
        throw Exception(QStringLiteral("Only an owning packet array takes over packets"));
    // Clones are needed because an owning source array deletes its own packets once this call is
    // over.
    for (TPacket* p : packets->FList)
        FList.push_back(p->Clone().release());
}

TPacket* TPacketArray::Packet(int idx) const
{
    if (idx < 0 || idx >= Count())
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(idx));
    return FList[std::size_t(idx)];
}

} // namespace Quorix
