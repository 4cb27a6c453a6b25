#include "Quorix/Oled/BmpLayout.h"

#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace Quorix {

namespace {

constexpr int64_t BmpFileHeaderSize = 14;
constexpr int64_t BmpCoreHeaderSize = 12; // the old header: 16-bit sizes, no compression
constexpr int64_t BmpInfoHeaderSize = 40;

enum BmpCompression : uint32_t { bcNone = 0, bcBitFields = 3, bcAlphaBitFields = 6 };

// The uncompressed codings the image reader takes, with the bit counts it takes them for.
bool BmpCodingIsKnown(uint32_t compression, int bits)
{
    switch (compression) {
    case bcNone: return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case bcBitFields:
    case bcAlphaBitFields: return bits == 16 || bits == 32;
    default: return false;
    }
}

} // namespace

std::optional<TBmpLayout> CheckBmpLayout(const QByteArray& bytes)
{
    const int64_t size = bytes.size();
    if (size < BmpFileHeaderSize + BmpCoreHeaderSize || !bytes.startsWith("BM"))
        return std::nullopt;
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const auto u16 = [data](int64_t at) { return int64_t(qFromLittleEndian<quint16>(data + at)); };
    const auto u32 = [data](int64_t at) { return int64_t(qFromLittleEndian<quint32>(data + at)); };
    const auto s32 = [data](int64_t at) { return int64_t(qFromLittleEndian<qint32>(data + at)); };

    if (u32(2) > size)
        return std::nullopt;
    const int64_t pixelOffset = u32(10);
    const int64_t headerSize = u32(BmpFileHeaderSize);
    const bool core = headerSize == BmpCoreHeaderSize;
    if ((!core && headerSize < BmpInfoHeaderSize) || BmpFileHeaderSize + headerSize > size)
        return std::nullopt;

    const int64_t width = core ? u16(18) : s32(18);
    const int64_t height = core ? u16(20) : s32(22);
    const int bits = int(core ? u16(24) : u16(28));
    const uint32_t compression = core ? uint32_t(bcNone) : uint32_t(u32(30));
    if (width <= 0 || height == 0 || !BmpCodingIsKnown(compression, bits))
        return std::nullopt;
    const int64_t rows = std::abs(height);
    if (width > INT32_MAX || rows > INT32_MAX)
        return std::nullopt;

    // The colour masks of the 40-byte header follow it; the larger headers hold them.
    int64_t masks = 0;
    if (headerSize == BmpInfoHeaderSize)
        masks = compression == bcBitFields ? 12 : compression == bcAlphaBitFields ? 16 : 0;
    int64_t colours = 0;
    if (bits <= 8) {
        const int64_t used = core ? 0 : u32(46);
        colours = (used ? used : int64_t(1) << bits) * (core ? 3 : 4);
    }
    // The reader takes the pixels from the offset, or from the end of the colour table where the
    // offset points into the headers.
    const int64_t pixelStart = std::max(pixelOffset, BmpFileHeaderSize + headerSize + masks + colours);
    if (pixelStart > size)
        return std::nullopt;
    const int64_t stride = (width * bits + 31) / 32 * 4;
    if (stride * rows > size - pixelStart)
        return std::nullopt;
    return TBmpLayout{int(width), int(rows)};
}

} // namespace Quorix
