#pragma once

#include "Quorix/Exception.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Quorix {

// The exception class of the bus layer.
class EBusError : public Exception
{
public:
    using Exception::Exception;
};

// Packet priority; the ordinal is not the wire byte (see PriorityByte).
enum class TPriority : uint8_t { yqLow = 0, yqHigh = 1, yqFirmware = 2, yq3rdParty = 3 };

constexpr int MaxPacketSize = 14;
constexpr int MaxDataSize = 8;
constexpr uint8_t PacketStx = 0x0F;
constexpr uint8_t PacketEtx = 0x04;

using TRawPacket = std::array<uint8_t, MaxPacketSize>;

// The frame checksum: the two's complement of the 8-bit sum of bytes 0 to lastIndex.
uint8_t CalculateChecksum(const uint8_t* bytes, int lastIndex);

// The process-wide checksum routine that building and parsing frames call; the installation
// core installs CalculateChecksum here at start-up.
using TChecksumRoutine = uint8_t (*)(const uint8_t* bytes, int lastIndex);
extern TChecksumRoutine ChecksumRoutine;

uint8_t PriorityByte(TPriority priority);

// One bus frame: start byte, priority byte, address, RTR/length byte, 0 to 8 data bytes,
// checksum and end byte, held as its raw bytes.
class TPacket
{
public:
    TPacket();

    // Data byte i (0 to 7); not checked against DataSize.
    uint8_t Data(int i) const;
    void SetData(int i, uint8_t value);

    int Size() const { return DataSize() + 6; }
    TPriority Priority() const { return TranslatePriority(FRaw[1]); }
    void SetPriority(TPriority value) { FRaw[1] = PriorityByte(value); }
    uint8_t Address() const { return FRaw[2]; }
    void SetAddress(uint8_t value) { FRaw[2] = value; }
    bool Rtr() const { return (FRaw[3] & 0x40) != 0; }
    void SetRtr(bool value);
    uint8_t DataSize() const { return FRaw[3] & 0x0F; }
    void SetDataSize(uint8_t value);
    uint8_t Command() const { return DataSize() == 0 ? 0 : FRaw[4]; }
    void SetCommand(uint8_t value);
    bool HasCommand() const { return DataSize() != 0; }

    // Writes start byte, checksum and end byte and returns the whole raw frame.
    TRawPacket Finalize();
    std::unique_ptr<TPacket> Clone() const;
    void CopyFrom(const TPacket& packet);
    QString ToString() const;

    const TRawPacket& Raw() const { return FRaw; }
    TRawPacket& Raw() { return FRaw; }

    static TPriority TranslatePriority(uint8_t value);

private:
    TRawPacket FRaw{};
};

// A list of packets that owns them or only refers to them, as chosen at creation.
class TPacketArray
{
public:
    explicit TPacketArray(bool ownsObjects) : FOwnsObjects(ownsObjects) {}
    ~TPacketArray();
    TPacketArray(const TPacketArray&) = delete;
    TPacketArray& operator=(const TPacketArray&) = delete;

    // Appends the packet itself; an owning array takes it over.
    void Add(TPacket* packet);
    void Add(std::unique_ptr<TPacket> packet);
    // Appends clones of every packet of `packets` in order and frees that array. Both forms
    // that hand over packets need an owning array.
    void AddRange(std::unique_ptr<TPacketArray> packets);

    TPacket* Packet(int idx) const;
    int Count() const { return int(FList.size()); }

private:
    bool FOwnsObjects;
    std::vector<TPacket*> FList;
};

} // namespace Quorix
