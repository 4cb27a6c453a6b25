#pragma once

#include "Quorix/ObserverList.h"

#include <QString>
#include <QTime>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class QIODevice;

namespace Quorix {

class TModuleMemory;

using TRawMemory = std::vector<uint8_t>;

// Protection flags of one memory byte; the ordinal is the bit in the flag byte.
enum class TMemoryFlag : uint8_t { mfReadProtect = 0, mfWriteProtect = 1, mfClearProtect = 2 };

using TMemoryChangeEvent = std::function<void(TModuleMemory& sender, int32_t addr, uint8_t value)>;

// Told about every write of one address of a memory image.
class TMemoryListener
{
public:
    TMemoryListener(int32_t addr, TMemoryChangeEvent onChange) : OnChange(std::move(onChange)), FAddr(addr) {}

    int32_t Addr() const { return FAddr; }
    // A free byte for the owner; the image never uses it.
    uint8_t Value() const { return FValue; }
    void SetValue(uint8_t value) { FValue = value; }

    TMemoryChangeEvent OnChange;

private:
    int32_t FAddr;
    uint8_t FValue = 0;
};

// The image of a module's memory: the work bytes as edited here, the snapshot bytes last read
// from or confirmed by the module, per-byte protection flags and snapshot verification bits,
// the count of changed bytes and the listeners of single addresses.
//
// Every per-address accessor raises ERangeError for an address outside 0 .. Size() - 1.
class TModuleMemory
{
public:
    TModuleMemory() = default;
    explicit TModuleMemory(int32_t size);
    TModuleMemory(const TModuleMemory&) = delete;
    TModuleMemory& operator=(const TModuleMemory&) = delete;

    int32_t Size() const { return FSize; }
    // A different size resizes every array (new bytes unprotected and unverified) and clears.
    void SetSize(int32_t value);

    uint8_t Data(int32_t addr) const;
    void SetData(int32_t addr, uint8_t value);
    uint8_t SnapshotData(int32_t addr) const;
    // Stores a byte the module reported and marks it verified.
    void SetSnapshotData(int32_t addr, uint8_t value);
    bool SnapshotVerified(int32_t addr) const;
    // Not write-protected and either unverified or different from the snapshot.
    bool Changed(int32_t addr) const;
    // The writable bytes of fromAddr .. toAddr count as changed until the module confirms them
    // again (SetSnapshotData); nothing when toAddr < fromAddr.
    void UnverifySnapshot(int32_t fromAddr, int32_t toAddr);

    bool WriteProtected(int32_t addr) const { return HasFlag(addr, TMemoryFlag::mfWriteProtect); }
    void SetWriteProtected(int32_t addr, bool protect) { SetFlag(addr, TMemoryFlag::mfWriteProtect, protect); }
    bool ReadProtected(int32_t addr) const { return HasFlag(addr, TMemoryFlag::mfReadProtect); }
    void SetReadProtected(int32_t addr, bool protect) { SetFlag(addr, TMemoryFlag::mfReadProtect, protect); }
    bool ClearProtected(int32_t addr) const { return HasFlag(addr, TMemoryFlag::mfClearProtect); }
    void SetClearProtected(int32_t addr, bool protect) { SetFlag(addr, TMemoryFlag::mfClearProtect, protect); }

    // The range forms apply to fromAddr .. toAddr inclusive and do nothing when toAddr < fromAddr.
    void WriteProtect(int32_t addr, bool protect) { SetWriteProtected(addr, protect); }
    void WriteProtect(int32_t fromAddr, int32_t toAddr, bool protect)
    {
        SetFlags(fromAddr, toAddr, TMemoryFlag::mfWriteProtect, protect);
    }
    void ReadProtect(int32_t addr, bool protect) { SetReadProtected(addr, protect); }
    void ReadProtect(int32_t fromAddr, int32_t toAddr, bool protect)
    {
        SetFlags(fromAddr, toAddr, TMemoryFlag::mfReadProtect, protect);
    }
    void ClearProtect(int32_t addr, bool protect) { SetClearProtected(addr, protect); }
    void ClearProtect(int32_t fromAddr, int32_t toAddr, bool protect)
    {
        SetFlags(fromAddr, toAddr, TMemoryFlag::mfClearProtect, protect);
    }

    // The image owns its listeners; removing one frees it (after a running notification).
    TMemoryListener* AddListener(std::unique_ptr<TMemoryListener> listener);
    void RemoveListener(TMemoryListener* listener);
    int ListenerCount() const { return FListeners.Count(); }

    // The work bytes and the protection flags: a change that fails half-way puts them back.
    struct TWorkState
    {
        TRawMemory Data;
        std::vector<uint8_t> Flags;
    };
    TWorkState SaveWorkState() const { return {FWorkData, FFlags}; }
    // Raises Exception for a state of another size and changes nothing; listeners hear of every
    // byte that changes back.
    void RestoreWorkState(const TWorkState& state);

    // Takes the size, the work bytes and the verified snapshot bytes of source, as SetData and
    // SetSnapshotData would (listeners hear of each); flags and the count of changed bytes stay.
    void AssignImage(const TModuleMemory& source);
    // Equal sizes and, at every address, equal work bytes, equal verification and, where verified,
    // equal snapshot bytes: what a stored image keeps. A snapshot byte no longer verified (a write
    // of every byte that was cut off) is not kept, whatever value it still holds.
    bool HasSameImage(const TModuleMemory& other) const;

    // Every byte that is not clear-protected becomes 0xFF and writable.
    void Clear();
    void Fill(int32_t addrFrom, int32_t addrTo, uint8_t filler);

    void CalculateNumChanged();
    int32_t BytesChanged() const { return FNumChanged; }
    bool HasChanges() const { return FNumChanged > 0; }
    double PctChanged() const;
    int32_t SnapshotUnverifiedAmount() const { return FSnapshotUnverifiedAmount; }

    // Typed access: little-endian unless msb is set; every byte goes through Data/SetData.
    void WriteWord(int32_t addr, uint16_t value, bool msb);
    uint16_t ReadWord(int32_t addr, bool msb) const;
    void WriteLongWord(int32_t addr, uint32_t value, bool msb);
    uint32_t ReadLongWord(int32_t addr, bool msb) const;
    void WriteFlag(int32_t addr, bool value, uint8_t mask);
    void WriteTime(int32_t addrHour, int32_t addrMin, const QTime& time);
    QTime ReadTime(int32_t addrHour, int32_t addrMin) const;

    // Texts: one byte per character (its code minus offset), padded with the filler; a character
    // whose byte the field cannot hold is written as "?" (StorableText with the offset).
    void WriteString(const QString& s, int32_t address, int maxLength, int offset);
    void WriteStringWithFill(const QString& s, int32_t address, int maxLength, int offset, uint8_t filler);
    // Writes at most maxLength characters of s from the 1-based position startIdx.
    void WritePartialString(const QString& s, int32_t address, int startIdx, int maxLength);
    // Reads up to maxLength bytes, ending at 0xFF; each byte becomes the character byte + offset.
    QString ReadString(int32_t address, int maxLength, int offset) const;
    // As above with offset 0; a text that starts with a 0x00 byte gives defaultText.
    QString ReadString(int32_t address, int maxLength, const QString& defaultText) const;

    void WriteArray(int32_t addr, std::span<const uint8_t> value);
    void WritePartialArray(int32_t addr, std::span<const uint8_t> value, int length);
    TRawMemory ReadArray(int32_t addr, int size) const;
    void ReadIntoArray(int32_t addr, std::span<uint8_t> readArray, int size) const;

    // The stored text forms: two upper-case hexadecimal digits per byte, high nibble first.
    QString Serialize() const;
    QString SerializeSnapshot() const;
    QString SerializeSnapshotVerification() const;
    // Reads stored texts back: the work bytes only, or work bytes with the snapshot bytes whose
    // verification bit is set. A longer text (a larger image of the module, written by another
    // version) is read up to the image's size. A shorter text, one of an odd length, or one with a
    // character other than 0-9 and A-F raises Exception and changes nothing.
    void Deserialize(const QString& workText);
    void Deserialize(const QString& workText, const QString& snapshotText, const QString& verificationText);

    // The raw memory file: exactly the Size() work bytes, no header. Loading sets the work bytes
    // only (no listener, flag, snapshot or count changes); a source with fewer bytes raises
    // Exception and changes nothing; bytes beyond Size() are not read.
    void SaveToStream(QIODevice& stream) const;
    void LoadFromStream(QIODevice& stream);
    void SaveToFile(const QString& fileName) const;
    void LoadFromFile(const QString& fileName);

private:
    [[noreturn]] void RaiseRangeError(int32_t addr) const;
    void CheckAddr(int32_t addr) const;
    bool HasFlag(int32_t addr, TMemoryFlag flag) const;
    void SetFlag(int32_t addr, TMemoryFlag flag, bool on);
    void SetFlags(int32_t fromAddr, int32_t toAddr, TMemoryFlag flag, bool on);
    bool IsVerified(int32_t addr) const { return (FSnapshotVerificationArray[addr >> 3] >> (addr & 7)) & 1; }
    void MarkSnapshotVerified(int32_t addr);
    void NotifyListeners(int32_t addr, uint8_t value);

    TObserverList<TMemoryListener, std::unique_ptr<TMemoryListener>> FListeners;
    int32_t FSize = 0;
    TRawMemory FWorkData;
    TRawMemory FSnapshotData;
    std::vector<uint8_t> FFlags;
    int32_t FNumChanged = 0;
    TRawMemory FSnapshotVerificationArray;
    int32_t FSnapshotUnverifiedAmount = 0;
};

} // namespace Quorix
