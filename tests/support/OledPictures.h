#pragma once

#include <QImage>

#include <cstdint>
#include <functional>
#include <vector>

namespace QuorixTest {

// A 128 x 128 black and white picture (RGB32) whose group g (pixels 8g .. 8g + 7, first pixel
// in bit 7) is group(g).
inline QImage PictureFromGroups(const std::function<uint8_t(int)>& group)
{
    QImage image(128, 128, QImage::Format_RGB32);
    for (int g = 0; g < 2048; ++g) {
        const uint8_t bits = group(g);
        for (int b = 0; b < 8; ++b) {
            const int p = 8 * g + b;
            image.setPixel(p % 128, p / 128, bits & (0x80 >> b) ? 0xFFFFFFFF : 0xFF000000);
        }
    }
    return image;
}

// An all-white picture of the given size, as a line's small picture.
inline QImage WhiteIcon(int w, int h)
{
    QImage icon(w, h, QImage::Format_RGB32);
    icon.fill(0xFFFFFFFF);
    return icon;
}

// One entry per pixel, row x 128 + column: 1 where the picture is pure white.
inline std::vector<uint8_t> Pixels(const QImage& image)
{
    std::vector<uint8_t> pixels;
    pixels.reserve(std::size_t(image.width()) * std::size_t(image.height()));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            pixels.push_back((image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF);
    return pixels;
}

} // namespace QuorixTest
