#pragma once

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QSize>

#include <algorithm>
#include <cstdlib>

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

namespace QuorixTest {

// Both icons draw the same picture at that size.
inline bool SamePicture(const QIcon& a, const QIcon& b, QSize size = {16, 16})
{
    const auto image = [size](const QIcon& icon) {
        return icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    return !a.isNull() && !b.isNull() && image(a) == image(b);
}

// The window's image shows the icon in that rectangle: the rectangle looks like the icon drawn
// over the colour of its top left pixel (a corner the pictures leave empty), within a small
// tolerance for smoothing.
inline bool PictureDrawnAt(const QImage& window, const QRect& rect, const QIcon& icon,
                           QIcon::Mode mode = QIcon::Normal)
{
    const QImage shown = window.copy(rect).convertToFormat(QImage::Format_ARGB32);
    QImage expected(rect.size(), QImage::Format_ARGB32);
    expected.fill(shown.pixel(0, 0));
    {
        QPainter painter(&expected);
        painter.drawPixmap(0, 0, icon.pixmap(rect.size(), mode));
    }
    for (int y = 0; y < rect.height(); ++y)
        for (int x = 0; x < rect.width(); ++x) {
            const QRgb a = shown.pixel(x, y);
            const QRgb b = expected.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) > 24 || std::abs(qGreen(a) - qGreen(b)) > 24
                || std::abs(qBlue(a) - qBlue(b)) > 24)
                return false;
        }
    return true;
}

} // namespace QuorixTest
