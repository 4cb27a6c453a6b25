#include "app/QxMod/ImageList.h"

namespace Quorix {

int TImageList::Add(const QIcon& icon)
{
    FIcons.push_back(icon);
    return Count() - 1;
}

QIcon TImageList::Icon(int index) const
{
    if (index < 0 || index >= Count())
        return {};
    return FIcons[std::size_t(index)];
}

QPixmap TImageList::Pixmap(int index) const
{
    const QIcon icon = Icon(index);
    return icon.isNull() ? QPixmap() : icon.pixmap(FWidth, FHeight);
}

} // namespace Quorix
