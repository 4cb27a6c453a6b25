#pragma once

#include <QIcon>
#include <QPixmap>

#include <vector>

namespace Quorix {

// A list of pictures of one size, by position. A position may hold no picture (a null icon).
class TImageList
{
public:
    TImageList(int width, int height) : FWidth(width), FHeight(height) {}

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    int Count() const { return int(FIcons.size()); }

    // Appends the picture and returns its position.
    int Add(const QIcon& icon);
    void Clear() { FIcons.clear(); }

    // The picture at the position; a null icon outside the list and for -1.
    QIcon Icon(int index) const;
    // The picture drawn at the list's size; a null pixmap where Icon is null.
    QPixmap Pixmap(int index) const;

private:
    int FWidth;
    int FHeight;
    std::vector<QIcon> FIcons;
};

} // namespace Quorix
