/*
 * Puts the shared warning picture on a label, or an empty picture when no resources are given.
 */
#include "forms/config/pages/WarningPicture.h"

#include "app/QxMod/ModResource.h"
#include "app/QxMod/SharedPictures.h"

#include <QLabel>

namespace Quorix {

void ShowWarningPicture(QLabel& label, const TModResource* resources)
{
    label.setPixmap(resources ? resources->imgWarning.Pixmap(SharedPicture::Warning) : QPixmap());
}

} // namespace Quorix
