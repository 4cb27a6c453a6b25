#include "app/QxApp/NoticeLine.h"

#include <QLabel>

#include <algorithm>

namespace Quorix {

TNoticeLine::~TNoticeLine()
{
    delete FLabel;
}

void TNoticeLine::Show(const QString& text)
{
    if (!FEdit.isVisible())
        return;
    if (!FLabel) {
        FLabel = new QLabel(FEdit.window());
        FLabel->setObjectName(QStringLiteral("lblEditNotice"));
        FLabel->setWordWrap(true);
        FLabel->setAutoFillBackground(true);
        FLabel->setFrameShape(QFrame::Box);
        FLabel->setForegroundRole(QPalette::ToolTipText);
        FLabel->setBackgroundRole(QPalette::ToolTipBase);
        FLabel->setMargin(2);
        FLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    FLabel->setText(text);
    Place();
    FLabel->show();
    FLabel->raise();
}

void TNoticeLine::Hide()
{
    if (FLabel)
        FLabel->hide();
}

void TNoticeLine::Place()
{
    if (!FLabel)
        return;
    QWidget* window = FLabel->parentWidget();
    const QPoint top = FEdit.mapTo(window, QPoint(0, 0));
    const int width = std::min(std::max(FEdit.width(), 260), window->width());
    FLabel->setFixedWidth(width);
    FLabel->adjustSize();
    int y = top.y() + FEdit.height();
    if (y + FLabel->height() > window->height())
        y = std::max(0, top.y() - FLabel->height());
    FLabel->move(std::clamp(top.x(), 0, std::max(0, window->width() - width)), y);
}

const QWidget* TNoticeLine::Shown() const
{
    return FLabel && FLabel->isVisible() ? FLabel.data() : nullptr;
}

} // namespace Quorix
