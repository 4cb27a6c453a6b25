#pragma once

#include "Quorix/RLEncoder.h"

#include <QString>

#include <array>
#include <cstdint>

// The factory pictures of the edge-lit OLED panels: each page shows the labels of its four buttons
// in a small built-in 5 x 7 pixel type, stored in the encoded form at the length the modules ship
// it with.
namespace Quorix {

class TEdgeLitOledPicture;

// Set A (TKMQ51, TKMQ51_20): line 4 left, line 0 middle, line 4 right and line 8 middle, "Ch. %d".
// Set B (TKMQ33_20): line 1 left " Ch.%d", line 1 right "Ch.%d ", line 7 right and line 7 left.
enum class TEdgeLitFactoryPictureSet : uint8_t { fpsA = 0, fpsB = 1 };

// The encoded lengths of pages 1 to 8.
const std::array<int, 8>& EdgeLitFactoryPictureLengths(TEdgeLitFactoryPictureSet set);

// The factory picture of page p (0 to 7): the texts set into the picture's lines, the encoded
// bytes with their length and the bitmap decoded from them.
void SetEdgeLitFactoryPicture(TEdgeLitOledPicture& picture, TEdgeLitFactoryPictureSet set, int page);

// Encoded bytes that decode to the same picture, made exactly length bytes long by splitting runs
// and moving groups from runs into the literal records before them. Raises Exception when the
// picture needs more than length bytes.
TEncodedData EncodeOledPictureToLength(const QImage& bitmap, int length);

} // namespace Quorix
