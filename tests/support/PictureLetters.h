#pragma once

#include <QImage>
#include <QPoint>
#include <QString>

#include <functional>
#include <vector>

namespace QuorixTest {

// The number of 8-connected groups of pure white pixels: glyphs that touch make one group.
inline int LitGroups(const QImage& picture)
{
    const int w = picture.width();
    std::vector<bool> seen(std::size_t(w * picture.height()));
    const auto lit = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < picture.height() && (picture.pixel(x, y) & RGB_MASK) == RGB_MASK;
    };
    int groups = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < w; ++x) {
            if (!lit(x, y) || seen[std::size_t(y * w + x)])
                continue;
            ++groups;
            std::vector<QPoint> open{{x, y}};
            seen[std::size_t(y * w + x)] = true;
            while (!open.empty()) {
                const QPoint p = open.back();
                open.pop_back();
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (lit(p.x() + dx, p.y() + dy) && !seen[std::size_t((p.y() + dy) * w + p.x() + dx)]) {
                            seen[std::size_t((p.y() + dy) * w + p.x() + dx)] = true;
                            open.push_back({p.x() + dx, p.y() + dy});
                        }
            }
        }
    return groups;
}

// Whether no two neighbouring letters of the text touch as drawn: the text has as many groups of
// lit pixels as its letters drawn one by one.
inline bool LettersApart(const std::function<QImage(const QString&)>& draw, const QString& text)
{
    int groups = 0;
    for (const QChar letter : text)
        groups += LitGroups(draw(QString(letter)));
    return LitGroups(draw(text)) == groups;
}

} // namespace QuorixTest
