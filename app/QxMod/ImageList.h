#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

#include <vector>

namespace Quorix {

// A list of pictures of one size, by position. A position may hold no picture (a null icon). A
// picture may carry a name, by which windows that place it find it.
class TImageList
{
public:
    TImageList(int width, int height) : FWidth(width), FHeight(height) {}

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    int Count() const { return int(FIcons.size()); }

    // Appends the picture and returns its position.
    int Add(const QIcon& icon, const QString& name = {});
    void Clear();

    // The picture at the position; a null icon outside the list and for -1.
    QIcon Icon(int index) const;
    // The picture drawn at the list's size; a null pixmap where Icon is null.
    QPixmap Pixmap(int index) const;
    // The name of the picture at the position; empty for none.
    QString Name(int index) const;
    // The position of the first picture of that name; -1 for none.
    int IndexOf(const QString& name) const;

private:
    int FWidth;
    int FHeight;
    std::vector<QIcon> FIcons;
    std::vector<QString> FNames;
};

// Fills the list from the pictures of a folder of the program's icons (resources/icons): a file
// name starts with the picture's position, the rest is its name ("17-relays.svg"); positions
// without a file stay empty.
void LoadImageList(TImageList& list, const QString& folder);

// The picture of a folder of the program's icons by its file name without ".svg"; null when the
// folder has no such file.
QIcon IconResource(const QString& folder, const QString& name);

} // namespace Quorix
