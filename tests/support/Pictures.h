#pragma once

#include <QIcon>
#include <QImage>
#include <QSize>

#include <algorithm>

namespace QuorixTest {

// The picture drawn at the size holds something to see: a pixmap of exactly that size with opaque
// pixels of more than one colour.
inline bool PictureVisible(const QIcon& icon, QSize size)
{
    const QImage image = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
    if (image.size() != size)
        return false;
    int opaque = 0;
    QRgb first = 0;
    bool varied = false;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) < 128)
                continue;
            if (opaque++ == 0)
                first = p;
            varied = varied || p != first;
        }
    }
    return opaque >= std::min(size.width(), size.height()) && varied;
}

} // namespace QuorixTest
