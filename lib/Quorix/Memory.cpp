/*
 * Keeps a module's memory as two byte images, the work data and a snapshot of what the module
 * holds, with one verification bit per address telling whether the snapshot byte is known. SetData
 * changes the work image, SetSnapshotData records a byte and marks it verified, and Changed
 * compares the two. The typed readers and writers go through Data and SetData, which check the
 * address and, on a write, call the listeners; the whole-image operations touch the arrays
 * directly. FSnapshotUnverifiedAmount must stay equal to the number of addresses whose
 * verification bit is clear.
 */
#include "Quorix/Memory.h"

#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/SaveFile.h"
#include "Quorix/Translate.h"
#include "Quorix/Utils/Numbers.h"
#include "Quorix/Utils/Text.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>

namespace Quorix {

namespace {

// The flags of an address share one byte, so the values of TMemoryFlag must stay below 8.
constexpr uint8_t FlagBit(TMemoryFlag flag)
{
    return uint8_t(1u << uint8_t(flag));
}

// One bit per address, rounded up to whole bytes: 13 addresses need (13 + 7) / 8 = 2 bytes, and 0
// need none.
int32_t VerificationBytes(int32_t size)
{
    return (size + 7) / 8;
}

QString ToHexText(const TRawMemory& bytes)
{
    // fromRawData does not copy, so raw must not outlive bytes; toHex then makes the text's own
    // buffer.
    const QByteArray raw = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    return QString::fromLatin1(raw.toHex().toUpper());
}

// The byte at index of a stored text, as TEncodedStringStream reads it (checked by CheckStoredText first).
uint8_t HexByteAt(const QChar* text, int32_t index)
{
    // Two characters make a byte, high nibble first: "3F" gives 3 * 16 + 15 = 63.
    return uint8_t(HexCharToNibble(text[2 * index]) * 16 + HexCharToNibble(text[2 * index + 1]));
}

// Lower-case digits are refused, since ToHexText writes upper case only.
bool IsStoredHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
}

// A stored text holds at least the `bytes` bytes that an image of imageSize bytes needs, in the
// form Serialize writes; more are a larger image of the module, of which the first bytes are read.
// Anything else is a damaged file: a stray or missing digit shifts every later byte, and another
// character would be read as 0; either way a write would then send the module bytes it never held.
void CheckStoredText(const QString& text, int32_t bytes, int32_t imageSize, const char* what)
{
    // bytes and imageSize differ for the verification text: an image of 100 bytes needs 13
    // verification bytes, so 26 characters.
    if (text.size() < 2 * qsizetype(bytes))
        throw Exception(Format(Tr("Quorix.Memory", "The %s text has %d characters, but a memory image of %d bytes needs %d."),
                               {Tr("Quorix.Memory", what), text.size(), imageSize, 2 * qsizetype(bytes)}));
    if (text.size() % 2 != 0)
        throw Exception(Format(Tr("Quorix.Memory", "The %s text has an odd number of characters (%d), but each byte is two "
                                                   "digits."),
                               {Tr("Quorix.Memory", what), text.size()}));
    const auto bad = std::find_if_not(text.cbegin(), text.cend(), IsStoredHexDigit);
    if (bad != text.cend())
        throw Exception(Format(Tr("Quorix.Memory", "The %s text holds \"%s\" at position %d, which is not one of the digits "
                                                   "0-9 and A-F."),
                               {Tr("Quorix.Memory", what), QString(*bad), bad - text.cbegin() + 1}));
}

} // namespace

TModuleMemory::TModuleMemory(int32_t size)
{
    SetSize(size);
}

// An unchanged size returns at once and leaves the contents alone; a new one also resets the work
// data through Clear.
void TModuleMemory::SetSize(int32_t value)
{
    if (value == FSize)
        return;
    if (value < 0)
        throw ERangeError(Format(Tr("Quorix.Memory", "Invalid memory size %d."), {value}));
    FSize = value;
    FWorkData.resize(std::size_t(value), 0);
    FSnapshotData.resize(std::size_t(value), 0);
    FFlags.resize(std::size_t(value), 0);
    FSnapshotVerificationArray.resize(std::size_t(VerificationBytes(value)), 0);
    // Bits of addresses that no longer exist must not come back as verified when it grows again.
    if (value % 8 != 0)
        FSnapshotVerificationArray.back() &= uint8_t((1u << (value % 8)) - 1);
    // Recounted from the bits, after the trimming above, because addresses may have been added or
    // dropped on either side of the old count.
    FSnapshotUnverifiedAmount = 0;
    for (int32_t a = 0; a < value; ++a)
        FSnapshotUnverifiedAmount += !IsVerified(a);
    // Added work bytes arrive as 0 and become 0xFF here. Kept bytes are reset as well unless they
    // are clear-protected; the snapshot keeps its bytes.
    Clear();
}

[[noreturn]] void TModuleMemory::RaiseRangeError(int32_t addr) const
{
    throw ERangeError(Format(Tr("Quorix.Memory", "Memory index out of bounds error. An attempt was made to access module memory "
                                "at byte %d, but only %d bytes are available."),
                             {addr, FSize}));
}

void TModuleMemory::CheckAddr(int32_t addr) const
{
    if (addr < 0 || addr >= FSize)
        RaiseRangeError(addr);
}

uint8_t TModuleMemory::Data(int32_t addr) const
{
    CheckAddr(addr);
    return FWorkData[addr];
}

void TModuleMemory::SetData(int32_t addr, uint8_t value)
{
    CheckAddr(addr);
    FWorkData[addr] = value;
    // Listeners are called even when the byte already had this value.
    NotifyListeners(addr, value);
}

uint8_t TModuleMemory::SnapshotData(int32_t addr) const
{
    CheckAddr(addr);
    return FSnapshotData[addr];
}

// The work byte is left alone, so the address still counts as changed afterwards if the two
// differ.
void TModuleMemory::SetSnapshotData(int32_t addr, uint8_t value)
{
    CheckAddr(addr);
    FSnapshotData[addr] = value;
    MarkSnapshotVerified(addr);
    NotifyListeners(addr, value);
}

bool TModuleMemory::SnapshotVerified(int32_t addr) const
{
    CheckAddr(addr);
    return IsVerified(addr);
}

bool TModuleMemory::Changed(int32_t addr) const
{
    CheckAddr(addr);
    if (FFlags[addr] & FlagBit(TMemoryFlag::mfWriteProtect))
        return false;
    // An unverified byte counts as changed whatever its value, because equality with an unknown
    // snapshot proves nothing.
    return !IsVerified(addr) || FWorkData[addr] != FSnapshotData[addr];
}

void TModuleMemory::UnverifySnapshot(int32_t fromAddr, int32_t toAddr)
{
    if (toAddr < fromAddr)
        return;
    // Checking both ends first means that a bad range raises before any bit is cleared.
    CheckAddr(fromAddr);
    CheckAddr(toAddr);
    for (int32_t a = fromAddr; a <= toAddr; ++a) {
        // Write-protected bytes keep their verification. Bytes already unverified are skipped
        // because counting them again would make FSnapshotUnverifiedAmount too high.
        if ((FFlags[a] & FlagBit(TMemoryFlag::mfWriteProtect)) || !IsVerified(a))
            continue;
        ++FSnapshotUnverifiedAmount;
        // Address 13 lies in byte 13 >> 3 = 1 at bit 13 & 7 = 5.
        FSnapshotVerificationArray[a >> 3] &= uint8_t(~(1u << (a & 7)));
    }
}

bool TModuleMemory::HasFlag(int32_t addr, TMemoryFlag flag) const
{
    CheckAddr(addr);
    return (FFlags[addr] & FlagBit(flag)) != 0;
}

void TModuleMemory::SetFlag(int32_t addr, TMemoryFlag flag, bool on)
{
    CheckAddr(addr);
    if (on)
        FFlags[addr] |= FlagBit(flag);
    else
        FFlags[addr] &= uint8_t(~FlagBit(flag));
}

// Both ends are included, and a toAddr below fromAddr does nothing. Each address is checked as it
// is reached, so those before a bad one keep the new flag.
void TModuleMemory::SetFlags(int32_t fromAddr, int32_t toAddr, TMemoryFlag flag, bool on)
{
    for (int32_t a = fromAddr; a <= toAddr; ++a)
        SetFlag(a, flag, on);
}

void TModuleMemory::MarkSnapshotVerified(int32_t addr)
{
    // Without this test a second call for the same address would lower the count twice.
    if (IsVerified(addr))
        return;
    --FSnapshotUnverifiedAmount;
    FSnapshotVerificationArray[addr >> 3] |= uint8_t(1u << (addr & 7));
}

// The list takes the listener over; the returned pointer is what RemoveListener expects.
TMemoryListener* TModuleMemory::AddListener(std::unique_ptr<TMemoryListener> listener)
{
    return FListeners.Add(std::move(listener));
}

void TModuleMemory::RemoveListener(TMemoryListener* listener)
{
    FListeners.Remove(listener);
}

void TModuleMemory::NotifyListeners(int32_t addr, uint8_t value)
{
    if (FListeners.IsEmpty())
        return;
    FListeners.Notify([&](TMemoryListener& listener) {
        // A listener watches a single address and hears of both work and snapshot writes there;
        // the value passed does not say which of the two it was.
        if (listener.Addr() == addr && listener.OnChange)
            listener.OnChange(*this, addr, value);
    });
}

void TModuleMemory::RestoreWorkState(const TWorkState& state)
{
    if (int32_t(state.Data.size()) != FSize || int32_t(state.Flags.size()) != FSize)
        throw Exception(Format(Tr("Quorix.Memory", "The saved memory image holds %d bytes, but the memory image has %d."),
                               {int(state.Data.size()), FSize}));
    // Flags go first, so a listener called below already sees the restored ones. Only bytes that
    // differ are written and notified; the snapshot stays as it is.
    FFlags = state.Flags;
    for (int32_t a = 0; a < FSize; ++a)
        if (FWorkData[a] != state.Data[std::size_t(a)])
            SetData(a, state.Data[std::size_t(a)]);
}

// Copies work data and verified snapshot bytes, but not flags. Where the source is unverified,
// this image keeps its own snapshot byte and verification bit.
void TModuleMemory::AssignImage(const TModuleMemory& source)
{
    SetSize(source.FSize);
    const bool notify = ListenerCount() > 0;
    for (int32_t a = 0; a < FSize; ++a) {
        FWorkData[a] = source.FWorkData[a];
        if (notify)
            NotifyListeners(a, FWorkData[a]);
        if (!source.IsVerified(a))
            continue;
        FSnapshotData[a] = source.FSnapshotData[a];
        MarkSnapshotVerified(a);
        if (notify)
            NotifyListeners(a, FSnapshotData[a]);
    }
}

bool TModuleMemory::HasSameImage(const TModuleMemory& other) const
{
    if (FSize != other.FSize || FWorkData != other.FWorkData ||
        FSnapshotVerificationArray != other.FSnapshotVerificationArray)
        return false;
    if (FSnapshotData == other.FSnapshotData)
        return true;
    // Snapshot bytes may differ where they are unverified, as their values carry no meaning. The
    // verification arrays are equal by now, so testing this image's bit covers both. Flags are not
    // compared.
    for (int32_t a = 0; a < FSize; ++a)
        if (IsVerified(a) && FSnapshotData[a] != other.FSnapshotData[a])
            return false;
    return true;
}

// Clear-protected addresses keep their byte and also their write protection; the others become
// 0xFF and writable. The snapshot is untouched, so a cleared byte counts as changed unless its
// snapshot is a verified 0xFF.
void TModuleMemory::Clear()
{
    const bool notify = ListenerCount() > 0;
    for (int32_t a = 0; a < FSize; ++a) {
        if (FFlags[a] & FlagBit(TMemoryFlag::mfClearProtect))
            continue;
        FWorkData[a] = 0xFF;
        if (notify)
            NotifyListeners(a, 0xFF);
        FFlags[a] &= uint8_t(~FlagBit(TMemoryFlag::mfWriteProtect));
    }
}

void TModuleMemory::Fill(int32_t addrFrom, int32_t addrTo, uint8_t filler)
{
    // The range is checked before the loop so that one running past the end changes nothing. An
    // addrTo just below addrFrom is an empty range and writes nothing.
    if (addrFrom < 0 || addrTo >= FSize)
        RaiseRangeError(addrTo);
    for (int32_t a = addrFrom; a <= addrTo; ++a)
        SetData(a, filler);
}

void TModuleMemory::CalculateNumChanged()
{
    int32_t n = 0;
    // The same rule as Changed, without its range check for every byte.
    for (int32_t a = 0; a < FSize; ++a)
        n += !(FFlags[a] & FlagBit(TMemoryFlag::mfWriteProtect)) && (!IsVerified(a) || FWorkData[a] != FSnapshotData[a]);
    FNumChanged = n;
}

double TModuleMemory::PctChanged() const
{
    // Uses the count stored by CalculateNumChanged, so call that first to get a current
    // percentage; the test for 0 avoids dividing by an empty image's size.
    return FSize == 0 ? 0.0 : double(FNumChanged) / double(FSize) * 100.0;
}

void TModuleMemory::WriteWord(int32_t addr, uint16_t value, bool msb)
{
    const auto lo = uint8_t(value & 0xFF);
    const auto hi = uint8_t(value >> 8);
    // With msb, 0x1234 is stored as 0x12, 0x34; without it as 0x34, 0x12. ReadWord needs the same
    // msb to get the value back.
    SetData(addr, msb ? hi : lo);
    SetData(addr + 1, msb ? lo : hi);
}

uint16_t TModuleMemory::ReadWord(int32_t addr, bool msb) const
{
    const uint8_t first = Data(addr);
    const uint8_t second = Data(addr + 1);
    return msb ? uint16_t((first << 8) | second) : uint16_t((second << 8) | first);
}

void TModuleMemory::WriteLongWord(int32_t addr, uint32_t value, bool msb)
{
    for (int i = 0; i < 4; ++i) {
        // With msb the first byte takes shift 24 and the last 0, so 0x11223344 is stored as 0x11,
        // 0x22, 0x33, 0x44; without it the order is reversed.
        const int shift = msb ? 8 * (3 - i) : 8 * i;
        SetData(addr + i, uint8_t(value >> shift));
    }
}

uint32_t TModuleMemory::ReadLongWord(int32_t addr, bool msb) const
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const int shift = msb ? 8 * (3 - i) : 8 * i;
        value |= uint32_t(Data(addr + i)) << shift;
    }
    return value;
}

void TModuleMemory::WriteFlag(int32_t addr, bool value, uint8_t mask)
{
    const uint8_t b = Data(addr);
    // The masked bits are cleared first in either case, so when setting a flag listeners hear two
    // writes: the byte without the bits, then with them.
    SetData(addr, uint8_t(b & ~mask));
    if (value)
        SetData(addr, uint8_t(b | mask));
}

void TModuleMemory::WriteTime(int32_t addrHour, int32_t addrMin, const QTime& time)
{
    SetData(addrHour, uint8_t(time.hour()));
    SetData(addrMin, uint8_t(time.minute()));
}

QTime TModuleMemory::ReadTime(int32_t addrHour, int32_t addrMin) const
{
    const int hour = Data(addrHour);
    const int minute = Data(addrMin);
    // A cleared byte reads as 255, which QTime would reject as an invalid time; hour and minute
    // each fall back to 0 on their own.
    return QTime(hour > 23 ? 0 : hour, minute > 59 ? 0 : minute, 0);
}

void TModuleMemory::WriteString(const QString& s, int32_t address, int maxLength, int offset)
{
    WriteStringWithFill(s, address, maxLength, offset, 0xFF);
}

void TModuleMemory::WriteStringWithFill(const QString& s, int32_t address, int maxLength, int offset, uint8_t filler)
{
    // Filling first removes the tail of a longer old text and checks the whole field before any
    // character is written. With filler 0xFF the rest also ends the text for ReadString; a text
    // that fills the field has no end mark.
    Fill(address, address + maxLength - 1, filler);
    const QString text = StorableText(s, nullptr, offset);
    const int n = std::min<int>(maxLength, int(text.size()));
    for (int i = 0; i < n; ++i)
        SetData(address + i, uint8_t(text[i].unicode() - offset));
}

void TModuleMemory::WritePartialString(const QString& s, int32_t address, int startIdx, int maxLength)
{
    // startIdx counts from 1, and anything lower is taken as 1. With startIdx 17 and maxLength 16
    // the characters 17 to 32 are written; a start past the end writes an empty text, which fills
    // the field with 0xFF.
    const qsizetype start = std::max(startIdx, 1) - 1;
    const QString part = start < s.size() ? s.mid(start, std::max(maxLength, 0)) : QString();
    WriteString(part, address, maxLength, 0);
}

QString TModuleMemory::ReadString(int32_t address, int maxLength, int offset) const
{
    QString text;
    for (int i = 0; i < maxLength; ++i) {
        const uint8_t b = Data(address + i);
        if (b == 0xFF)
            break;
        // Adds back the offset that WriteStringWithFill subtracted, so both calls must use the
        // same one.
        text.append(QChar(char16_t(b + offset)));
    }
    return text;
}

QString TModuleMemory::ReadString(int32_t address, int maxLength, const QString& defaultText) const
{
    QString text = ReadString(address, maxLength, 0);
    // Only a leading 0 byte selects the default; a field starting with 0xFF gives an empty text.
    if (!text.isEmpty() && text[0].unicode() == 0)
        return defaultText;
    return text;
}

void TModuleMemory::WriteArray(int32_t addr, std::span<const uint8_t> value)
{
    for (std::size_t i = 0; i < value.size(); ++i)
        SetData(addr + int32_t(i), value[i]);
}

void TModuleMemory::WritePartialArray(int32_t addr, std::span<const uint8_t> value, int length)
{
    if (length < 0 || std::size_t(length) > value.size())
        throw ERangeError(Format(Tr("Quorix.Memory", "Cannot write %d bytes from an array of %d."), {length, int(value.size())}));
    WriteArray(addr, value.first(std::size_t(length)));
}

TRawMemory TModuleMemory::ReadArray(int32_t addr, int size) const
{
    // A negative size is clamped only to build the vector; ReadIntoArray still receives it and
    // raises ERangeError.
    TRawMemory result(std::size_t(std::max(size, 0)));
    ReadIntoArray(addr, result, size);
    return result;
}

void TModuleMemory::ReadIntoArray(int32_t addr, std::span<uint8_t> readArray, int size) const
{
    if (size < 0 || std::size_t(size) > readArray.size())
        throw ERangeError(Format(Tr("Quorix.Memory", "Cannot read %d bytes into an array of %d."), {size, int(readArray.size())}));
    for (int i = 0; i < size; ++i)
        readArray[std::size_t(i)] = Data(addr + i);
}

QString TModuleMemory::Serialize() const
{
    return ToHexText(FWorkData);
}

QString TModuleMemory::SerializeSnapshot() const
{
    return ToHexText(FSnapshotData);
}

QString TModuleMemory::SerializeSnapshotVerification() const
{
    return ToHexText(FSnapshotVerificationArray);
}

// Replaces the work data only; snapshot and verification bits stay. The text is checked in full
// first, so a damaged one changes nothing.
void TModuleMemory::Deserialize(const QString& workText)
{
    CheckStoredText(workText, FSize, FSize, QT_TRANSLATE_NOOP("Quorix.Memory", "memory"));
    // A project holds hundreds of images: the bytes go in directly, the listeners hear of each.
    const QChar* work = workText.constData();
    const bool notify = ListenerCount() > 0;
    for (int32_t a = 0; a < FSize; ++a) {
        FWorkData[a] = HexByteAt(work, a);
        if (notify)
            NotifyListeners(a, FWorkData[a]);
    }
}

void TModuleMemory::Deserialize(const QString& workText, const QString& snapshotText, const QString& verificationText)
{
    // All three texts are checked before the first byte is stored, so damage in the last one
    // cannot leave a half-loaded image.
    CheckStoredText(workText, FSize, FSize, QT_TRANSLATE_NOOP("Quorix.Memory", "memory"));
    CheckStoredText(snapshotText, FSize, FSize, QT_TRANSLATE_NOOP("Quorix.Memory", "snapshot"));
    CheckStoredText(verificationText, VerificationBytes(FSize), FSize,
                    QT_TRANSLATE_NOOP("Quorix.Memory", "snapshot verification"));
    const QChar* work = workText.constData();
    const QChar* snapshot = snapshotText.constData();
    const QChar* verification = verificationText.constData();
    const bool notify = ListenerCount() > 0;
    uint8_t bits = 0;
    for (int32_t a = 0; a < FSize; ++a) {
        if (a % 8 == 0)
            bits = HexByteAt(verification, a / 8);
        // Address 10 uses bit 2 of verification byte 1. Where the bit is clear, the stored
        // snapshot byte is ignored and the current snapshot state stays.
        if (bits & (1u << (a % 8))) {
            FSnapshotData[a] = HexByteAt(snapshot, a);
            MarkSnapshotVerified(a);
            if (notify)
                NotifyListeners(a, FSnapshotData[a]);
        }
        // The work byte follows the snapshot byte, so a listener's last call for an address
        // carries the work value.
        FWorkData[a] = HexByteAt(work, a);
        if (notify)
            NotifyListeners(a, FWorkData[a]);
    }
}

// Writes the raw work bytes alone, without snapshot, flags or a size header; LoadFromStream
// therefore needs an image already set to the right size.
void TModuleMemory::SaveToStream(QIODevice& stream) const
{
    if (stream.write(reinterpret_cast<const char*>(FWorkData.data()), FSize) != FSize)
        throw Exception(Format(Tr("Quorix.Memory", "Stream write error: %s"), {stream.errorString()}));
}

void TModuleMemory::LoadFromStream(QIODevice& stream)
{
    const QByteArray bytes = stream.read(FSize);
    if (bytes.size() != FSize)
        throw Exception(Format(Tr("Quorix.Memory", "Stream read error: the memory data holds %d bytes, but the memory image needs %d."),
                               {int(std::max<qsizetype>(bytes.size(), 0)), FSize}));
    // Copied only once all FSize bytes have arrived, so a short stream leaves the image as it was.
    // Listeners are not called, and further bytes stay unread in the stream.
    std::copy(bytes.begin(), bytes.end(), FWorkData.begin());
}

void TModuleMemory::SaveToFile(const QString& fileName) const
{
    SaveWholeFile(fileName, [this](QIODevice& file) { SaveToStream(file); });
}

void TModuleMemory::LoadFromFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(Format(Tr("Quorix.Memory", "Cannot open file \"%s\". %s"), {fileName, file.errorString()}));
    LoadFromStream(file);
}

} // namespace Quorix
