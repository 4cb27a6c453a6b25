/*
 * Makes synthetic firmware images, held as bytes by address, and writes them as Intel HEX text.
 * SyntheticFirmware fills address ranges with a pattern and then, for the models it has a place
 * for, sets the bytes of the build number. HexText and HexTextDescending share the cutting of
 * bytes into data records and differ in the order they hand them to HexLines, which adds the
 * segment and end records. No state is kept between calls.
 */
#include "support/FirmwareImages.h"

#include "Quorix/Firmware.h"

#include <algorithm>

namespace QuorixTest {

using namespace Quorix;

namespace {

constexpr int64_t FlashBase = 0x08000000;

void AppendRecord(QByteArray& text, uint8_t type, uint16_t address, const std::vector<uint8_t>& data)
{
    text += HexRecord(type, address, data);
    text += "\r\n";
}

void SetWordBuild(THexBytes& bytes, int64_t high, int64_t low, uint16_t build)
{
    bytes[high] = uint8_t(build >> 8);
    bytes[low] = uint8_t(build);
}

void SetDigitsBuild(THexBytes& bytes, std::vector<int64_t> addresses, uint16_t build)
{
    // One hex digit per address, highest first: build 0x1409 is stored as 1, 4, 0, 9. More than
    // four addresses would make the shift negative.
    for (std::size_t i = 0; i < addresses.size(); ++i)
        bytes[addresses[i]] = uint8_t(build >> (12 - 4 * i) & 0xF);
}

// One data record: the upper 16 bits of its address and its line.
struct THexDataRecord
{
    int64_t Upper;
    QByteArray Line;
};

// The data records of up to 16 bytes along runs of addresses within one 64 KB segment.
std::vector<THexDataRecord> HexDataRecords(const THexBytes& bytes)
{
    std::vector<THexDataRecord> records;
    std::vector<uint8_t> data;
    int64_t start = 0;
    const auto flush = [&] {
        if (data.empty())
            return;
        records.push_back({start >> 16, HexRecord(0x00, uint16_t(start), data)});
        data.clear();
    };
    for (const auto& [address, value] : bytes) {
        // A record's address has 16 bits, so a run that goes on from 0xFFFF to 0x10000 is still
        // split there.
        if (!data.empty() && (address != start + int64_t(data.size()) || data.size() == 16 || address >> 16 != start >> 16))
            flush();
        if (data.empty())
            start = address;
        data.push_back(value);
    }
    // The loop flushes only when a further byte arrives, so the last run is still pending here.
    flush();
    return records;
}

// The records with an extended-address record wherever the segment changes, and the end record.
template <typename Records>
QByteArray HexLines(const Records& records)
{
    QByteArray text;
    // No segment is -1, so the first data record gets an extended-address record even in segment
    // 0.
    int64_t upper = -1;
    for (const THexDataRecord& record : records) {
        if (record.Upper != upper) {
            upper = record.Upper;
            AppendRecord(text, 0x04, 0, {uint8_t(upper >> 8), uint8_t(upper)});
        }
        text += record.Line + "\r\n";
    }
    AppendRecord(text, 0x01, 0, {});
    return text;
}

} // namespace

QByteArray HexRecord(uint8_t type, uint16_t address, const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> record{uint8_t(data.size()), uint8_t(address >> 8), uint8_t(address), type};
    record.insert(record.end(), data.begin(), data.end());
    int sum = 0;
    for (uint8_t b : record)
        sum += b;
    // The checksum brings the sum of all bytes to 0 modulo 256: 02 00 00 04 08 00 adds up to 0x0E,
    // so F2 follows.
    record.push_back(uint8_t(-sum));
    QByteArray line(":");
    for (uint8_t b : record)
        line += QByteArray::number(b, 16).rightJustified(2, '0').toUpper();
    return line;
}

QByteArray HexText(const THexBytes& bytes)
{
    return HexLines(HexDataRecords(bytes));
}

QByteArray HexTextDescending(const THexBytes& bytes)
{
    std::vector<THexDataRecord> records = HexDataRecords(bytes);
    // Whole records are reversed, while the bytes within each still ascend; HexLines then places
    // the segment records to suit the new order.
    std::reverse(records.begin(), records.end());
    return HexLines(records);
}

uint8_t PatternByte(int64_t address)
{
    // Only the low 24 bits of the address count, so FlashBase gives the same byte as address 0.
    // The result is never 0xFF, the value of erased flash.
    const auto value = uint8_t((address ^ (address >> 8) ^ (address >> 16)) * 13 + 1);
    return value == 0xFF ? 0x7F : value;
}

void FillPattern(THexBytes& bytes, int64_t from, int64_t to)
{
    for (int64_t address = from; address <= to; ++address)
        bytes[address] = PatternByte(address);
}

THexBytes SyntheticFirmware(TMicroControllerModel model, TModuleType type, uint16_t build)
{
    THexBytes bytes;
    if (HasRunWriteRanges(model)) {
        FillPattern(bytes, FlashBase, FlashBase + 0x0F); // below what the model keeps
        FillPattern(bytes, FlashBase + 0x1000, FlashBase + 0x10FF);
        FillPattern(bytes, FlashBase + 0x2000, FlashBase + 0x27F0);
        const bool highBuild = type == TModuleType::KMQ53_20 || type == TModuleType::KMQ53_21;
        if (highBuild)
            FillPattern(bytes, FlashBase + 0x4000, FlashBase + 0x40FF);
        // Each of these places lies in a range filled above, so the build must be written after
        // the pattern.
        const int64_t location = model != 0x6704 ? 0x101E : highBuild ? 0x401E : 0x201E;
        SetWordBuild(bytes, FlashBase + location, FlashBase + location + 1, build);
        return bytes;
    }
    FillPattern(bytes, 0x0000, 0x000F); // below what the model keeps
    // The large PIC keeps everything from 0x800 on; its image holds what it writes.
    const TFirmwareLayout layout = FirmwareLayout(model, type);
    for (const auto& range : model == 0xE059 ? layout.WriteRanges : layout.ReadRanges)
        FillPattern(bytes, range.AddrFrom(), range.AddrTo());
    switch (model) {
    case 0x6047: SetDigitsBuild(bytes, {0x200004, 0x200005, 0x200006, 0x200007}, build); break;
    case 0x2B30: SetDigitsBuild(bytes, {0x10000, 0x10002, 0x10004, 0x10006}, build); break;
    case 0x6061: SetWordBuild(bytes, 0xF003FE, 0xF003FF, build); break;
    // Low byte first here, unlike the case above: build 0x1409 puts 0x09 at 0x1F80A and 0x14 at
    // 0x1F80B.
    case 0xE059: SetWordBuild(bytes, 0x1F80B, 0x1F80A, build); break;
    default: break;
    }
    return bytes;
}

} // namespace QuorixTest
