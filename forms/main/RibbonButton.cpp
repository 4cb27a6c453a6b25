#include "forms/main/RibbonButton.h"

#include "forms/common/CommandButtons.h"

#include <QAction>
#include <QActionEvent>
#include <QStyle>
#include <QStyleOptionToolButton>

#include <algorithm>

namespace Quorix {

namespace {

// The commands' pictures are drawn to scale: the ribbon shows them large, above their text.
constexpr QSize RibbonIcon(32, 32);

// The label on two lines, broken at the space that leaves the wider line narrowest; a label of one
// word stays on one line.
QString WrapLabel(const QFontMetrics& metrics, const QString& line)
{
    QString best = line;
    int narrowest = metrics.size(Qt::TextShowMnemonic, line).width();
    for (qsizetype space = line.indexOf(u' '); space >= 0; space = line.indexOf(u' ', space + 1)) {
        const QString wrapped = line.left(space) + u'\n' + line.mid(space + 1);
        const int width = metrics.size(Qt::TextShowMnemonic, wrapped).width();
        if (width < narrowest) {
            narrowest = width;
            best = wrapped;
        }
    }
    return best;
}

} // namespace

TRibbonButton::TRibbonButton(QAction* action, TRibbonRank rank, QWidget* parent) : QToolButton(parent), FRank(rank)
{
    setDefaultAction(action);
    setObjectName(QStringLiteral("btn") + action->objectName().mid(3));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(RibbonIcon);
    setAutoRaise(true);
    FLine = CommandButtonCaption(*action);
    ShowLabel();
}

void TRibbonButton::SetWrapped(bool wrapped)
{
    if (FWrapped == wrapped)
        return;
    FWrapped = wrapped;
    ShowLabel();
}

QSize TRibbonButton::SizeFor(bool wrapped) const
{
    // As QToolButton works out its size, with room for two lines of text whatever the label.
    QStyleOptionToolButton option;
    initStyleOption(&option);
    const QFontMetrics& metrics = fontMetrics();
    const QString label = wrapped ? WrapLabel(metrics, FLine) : FLine;
    const int space = metrics.horizontalAdvance(u' ') * 2;
    const int width = std::max(option.iconSize.width(), metrics.size(Qt::TextShowMnemonic, label).width() + space);
    const int height = option.iconSize.height() + 4 + metrics.size(Qt::TextShowMnemonic, QStringLiteral("X\nX")).height();
    option.rect.setSize({width, height});
    return style()->sizeFromContents(QStyle::CT_ToolButton, &option, {width, height}, this);
}

void TRibbonButton::actionEvent(QActionEvent* event)
{
    QToolButton::actionEvent(event);
    // The button took its command's new text on one line, without its accelerator.
    if (event->type() == QEvent::ActionChanged && event->action() == defaultAction()) {
        FLine = CommandButtonCaption(*defaultAction());
        ShowLabel();
    }
}

void TRibbonButton::ShowLabel()
{
    ShowButtonCaption(*this, FWrapped ? WrapLabel(fontMetrics(), FLine) : FLine, *defaultAction());
}

} // namespace Quorix
