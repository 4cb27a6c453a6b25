/*
 * Supplies template packets, converts byte texts between numbers and the chosen notation, and sets
 * out the checksum arithmetic as lines of text. The checksum shown is the two's complement of the
 * low byte of a running sum over the raw bytes. Those bytes come from finalising the caller's own
 * packet, not a copy.
 */
#include "forms/packetlog/PacketCreatorTexts.h"

#include "Quorix/Format.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Translate.h"

namespace Quorix {

namespace {
TPacket CreatorFrame(uint8_t address, bool rtr, std::initializer_list<uint8_t> data)
{
    TPacket packet;
    packet.SetPriority(TPriority::yqLow);
    packet.SetAddress(address);
    packet.SetRtr(rtr);
    packet.SetDataSize(uint8_t(data.size()));
    int i = 0;
    for (const uint8_t byte : data)
        packet.SetData(i++, byte);
    return packet;
}
} // namespace

TPacket CreatorTemplate(int index, uint8_t address)
{
    switch (index) {
    // The scan template is a remote request without data; the two write templates carry data and
    // leave RTR off.
    case 0: return CreatorFrame(address, true, {});
    case 1: return CreatorFrame(address, false, {0xFC, 0x12, 0x34, 0x12});
    case 2: return CreatorFrame(address, false, {0xCA, 0x12, 0x34, 0x12, 0x34, 0x56, 0x78});
    default: return TPacket();
    }
}

QString CreatorByteText(int value, bool decimal)
{
    return decimal ? QString::number(value) : QString::number(value, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

int CreatorByteValue(const QString& text, bool decimal)
{
    bool ok = false;
    const int value = text.toInt(&ok, decimal ? 10 : 16);
    // A failed conversion counts as 0, so an empty box stands for a zero byte, as does 1F when
    // read as decimal.
    return ok ? value : 0;
}

std::vector<TChecksumLine> ChecksumCalculation(TPacket& packet)
{
    const TRawPacket raw = packet.Finalize();
    const int size = packet.Size();
    std::vector<TChecksumLine> lines;
    lines.push_back({Tr("QxPacketLog", "Raw packet:"), true, false});
    QStringList bytes;
    for (int i = 0; i < size; ++i)
        bytes << Format(QStringLiteral("%.2x"), {unsigned(raw[std::size_t(i)])});
    lines.push_back({bytes.join(QLatin1Char(' ')), false, false});
    lines.push_back({QString(), false, false});
    lines.push_back({Tr("QxPacketLog", "Calculation:"), true, false});
    uint32_t sum = 0;
    lines.push_back({Format(QStringLiteral("%.8x"), {unsigned(sum)}), false, false});
    // Start byte to the last byte before the checksum.
    for (int i = 0; i <= size - 3; ++i) {
        sum += raw[std::size_t(i)];
        lines.push_back(
            {Format(QStringLiteral("+ %.2x = %.8x"), {unsigned(raw[std::size_t(i)]), unsigned(sum)}), false, false});
    }
    // A sum of 1A5 is negated to FFFFFE5A, cut to 5A and raised to 5B; A5 and 5B add up to 100,
    // whose low byte is 0.
    const uint32_t negated = ~sum;
    const uint32_t low = negated & 0xFF;
    const uint32_t plusOne = low + 1;
    lines.push_back({Format(QStringLiteral("negate = %.8x"), {unsigned(negated)}), false, false});
    lines.push_back({Format(QStringLiteral("and ff = %.8x"), {unsigned(low)}), false, false});
    lines.push_back({Format(QStringLiteral("+ 1 = %.8x"), {unsigned(plusOne)}), false, true});
    // If the low byte of the sum is 0, the line above reaches 100, and this mask brings it back to
    // 00.
    lines.push_back({Format(Tr("QxPacketLog", "Checksum = %.2x"), {unsigned(plusOne & 0xFF)}), true, false});
    return lines;
}

} // namespace Quorix
