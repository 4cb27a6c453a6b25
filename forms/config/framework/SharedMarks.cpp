/*
 * Keeps a label's mark as a dynamic property on the label itself, so that its picture can be drawn
 * again later. Showing a mark stores it and paints at once; painting a window repeats this for its
 * marked labels. Without pictures a label is blank but keeps its mark.
 */
#include "forms/config/framework/SharedMarks.h"

#include "forms/config/framework/ConfigForm.h"

#include "app/QxMod/ModResource.h"
#include "app/QxMod/OptionIcons.h"
#include "app/QxMod/SharedPictures.h"

#include <QLabel>
#include <QVariant>

namespace Quorix {

namespace {

// The label's mark, kept on the label until the window's pictures are known.
const char* const SharedMarkProperty = "quorixSharedMark";

void PaintMark(QLabel& label, const TModResource* resources)
{
    if (!resources) {
        label.setPixmap({});
        return;
    }
    switch (TSharedMark(label.property(SharedMarkProperty).toInt())) {
    case TSharedMark::smWarning: label.setPixmap(resources->imgWarning.Pixmap(SharedPicture::Warning)); return;
    case TSharedMark::smInformation: label.setPixmap(resources->ilOptions.Pixmap(OptionIcon::Information)); return;
    }
}

} // namespace

void ShowSharedMark(QLabel& label, TSharedMark mark)
{
    label.setProperty(SharedMarkProperty, int(mark));
    PaintMark(label, ResourcesOf(label));
}

void PaintSharedMarks(QWidget& window, const TModResource* resources)
{
    // Unmarked labels are passed over: their missing property would read as 0, which is smWarning.
    for (QLabel* label : window.findChildren<QLabel*>())
        if (label->property(SharedMarkProperty).isValid())
            PaintMark(*label, resources);
}

} // namespace Quorix
