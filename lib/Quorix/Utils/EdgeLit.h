#pragma once

#include "Quorix/Utils/Numbers.h"

#include <cstdint>

// Bit fields of the edge-lit panels' action parameter bytes. A getter takes the byte and returns
// the field; a setter returns the byte with only that field replaced. Setters of multi-bit fields
// do not mask the value: the caller passes a value that fits the field.
//
//   colour byte:            bit 7 blink, bits 5..6 priority, bits 0..4 palette colour number
//   page/edge byte:         bits 4..7 page, bits 0..3 left, top, right, bottom edge lit
//   unlock/key-press byte:  bit 7 key press, bits 0..4 page (bits 5..6 are kept)
namespace Quorix {

namespace EdgeLitDetail {
constexpr bool Flag(uint8_t b, int bit) { return IsBitSet(b, uint8_t(1u << bit)); }
constexpr uint8_t WithFlag(uint8_t b, int bit, bool v) { return SetBit(b, bit, v); }
constexpr uint8_t Field(uint8_t b, int shift, uint8_t mask) { return uint8_t((b >> shift) & mask); }
constexpr uint8_t WithField(uint8_t b, int shift, uint8_t mask, uint8_t v)
{
    return uint8_t((b & ~(mask << shift)) | (v << shift));
}
} // namespace EdgeLitDetail

constexpr bool GetEdgeLitBlink(uint8_t b) { return EdgeLitDetail::Flag(b, 7); }
constexpr uint8_t SetEdgeLitBlink(uint8_t b, bool v) { return EdgeLitDetail::WithFlag(b, 7, v); }
constexpr uint8_t GetEdgeLitPriority(uint8_t b) { return EdgeLitDetail::Field(b, 5, 0x03); }
constexpr uint8_t SetEdgeLitPriority(uint8_t b, uint8_t v) { return EdgeLitDetail::WithField(b, 5, 0x03, v); }
constexpr uint8_t GetEdgeLitColorNumber(uint8_t b) { return EdgeLitDetail::Field(b, 0, 0x1F); }
constexpr uint8_t SetEdgeLitColorNumber(uint8_t b, uint8_t v) { return EdgeLitDetail::WithField(b, 0, 0x1F, v); }

constexpr uint8_t GetEdgeLitPage(uint8_t b) { return EdgeLitDetail::Field(b, 4, 0x0F); }
constexpr uint8_t SetEdgeLitPage(uint8_t b, uint8_t v) { return EdgeLitDetail::WithField(b, 4, 0x0F, v); }
constexpr bool GetEdgeLitLeftEdge(uint8_t b) { return EdgeLitDetail::Flag(b, 0); }
constexpr uint8_t SetEdgeLitLeftEdge(uint8_t b, bool v) { return EdgeLitDetail::WithFlag(b, 0, v); }
constexpr bool GetEdgeLitTopEdge(uint8_t b) { return EdgeLitDetail::Flag(b, 1); }
constexpr uint8_t SetEdgeLitTopEdge(uint8_t b, bool v) { return EdgeLitDetail::WithFlag(b, 1, v); }
constexpr bool GetEdgeLitRightEdge(uint8_t b) { return EdgeLitDetail::Flag(b, 2); }
constexpr uint8_t SetEdgeLitRightEdge(uint8_t b, bool v) { return EdgeLitDetail::WithFlag(b, 2, v); }
constexpr bool GetEdgeLitBottomEdge(uint8_t b) { return EdgeLitDetail::Flag(b, 3); }
constexpr uint8_t SetEdgeLitBottomEdge(uint8_t b, bool v) { return EdgeLitDetail::WithFlag(b, 3, v); }

constexpr uint8_t GetUnlockKeyPressPage(uint8_t b) { return EdgeLitDetail::Field(b, 0, 0x1F); }
constexpr uint8_t SetUnlockKeyPressPage(uint8_t b, uint8_t v) { return EdgeLitDetail::WithField(b, 0, 0x1F, v); }
constexpr bool GetUnlockKeyPress(uint8_t b) { return EdgeLitDetail::Flag(b, 7); }
constexpr uint8_t SetUnlockKeyPress(uint8_t b, bool v) { return EdgeLitDetail::WithFlag(b, 7, v); }

} // namespace Quorix
