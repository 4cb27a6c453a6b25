/*
 * Looks up a window picture's icon by folder and name, and renders it at its recorded size.
 */
#include "app/QxMod/WindowPictures.h"

#include "app/QxMod/ImageList.h"

namespace Quorix {

QIcon WindowIcon(const TWindowPicture& picture)
{
    return IconResource(QLatin1String(picture.Folder), QLatin1String(picture.Name));
}

QPixmap WindowPixmap(const TWindowPicture& picture)
{
    return WindowIcon(picture).pixmap(picture.Width, picture.Height);
}

} // namespace Quorix
