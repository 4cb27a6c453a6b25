#include "forms/common/HintImageFrame.h"

#include "app/QxMod/WindowPictures.h"

namespace Quorix {

// There is no help window to open: the marker always shows its own text, never a promise of one.
THintImageFrame::THintImageFrame(QWidget* parent, bool visible, const QString& message) : QLabel(parent)
{
    setObjectName(QStringLiteral("THintImageFrame"));
    setPixmap(WindowPixmap(WindowPicture::Information));
    setCursor(Qt::WhatsThisCursor);
    setToolTip(message);
    setVisible(visible);
}

void THintImageFrame::UpdateVisibility(bool visible)
{
    setVisible(visible);
}

void THintImageFrame::SetHintMessage(const QString& message)
{
    setToolTip(message);
}

} // namespace Quorix
