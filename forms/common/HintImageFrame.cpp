#include "forms/common/HintImageFrame.h"

#include "Quorix/Translate.h"

#include <QStyle>

namespace Quorix {

THintImageFrame::THintImageFrame(QWidget* parent, bool visible, const QString& designHint) : QLabel(parent)
{
    setObjectName(QStringLiteral("THintImageFrame"));
    setPixmap(style()->standardIcon(QStyle::SP_TitleBarContextHelpButton).pixmap(16, 16));
    setCursor(Qt::WhatsThisCursor);
    setToolTip(designHint);
    setVisible(visible);
}

void THintImageFrame::UpdateVisibility(bool visible)
{
    setVisible(visible);
}

void THintImageFrame::SetHintMessage(const QString& message)
{
    FType = 0;
    FHintSet = true;
    FHintMessage = message;
    setToolTip(message);
}

void THintImageFrame::showEvent(QShowEvent* event)
{
    if (!FHintSet) {
        FHintSet = true;
        FHintMessage = toolTip();
        setToolTip(Tr("ConfigFrm", "Click to show help for this item (opens a new window in your browser)\r\n\r\n"
                                   "Show/hide these help icons by pressing CTRL+F12"));
    }
    QLabel::showEvent(event);
}

} // namespace Quorix
