#include "forms/main/RibbonPage.h"

#include <QAction>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QToolButton>

#include <algorithm>

namespace Quorix {

namespace {
constexpr int Margin = 2;
constexpr int Spacing = 6;
// The commands' pictures are drawn to scale: the ribbon shows them large, above their text.
constexpr QSize LargeIcon(32, 32);
} // namespace

TRibbonPage::TRibbonPage(const char* name, QWidget* parent)
    : QWidget(parent), FOverflow(new QToolButton(this)), FOverflowMenu(new QMenu(FOverflow))
{
    setObjectName(QLatin1String(name));
    FOverflow->setObjectName(QStringLiteral("btnRibbonOverflow"));
    FOverflow->setAutoRaise(true);
    FOverflow->setIcon(style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, this));
    FOverflow->setPopupMode(QToolButton::InstantPopup);
    // The chevron says it already, as on a toolbar.
    FOverflow->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    FOverflow->setMenu(FOverflowMenu);
    FOverflow->hide();
    connect(FOverflowMenu, &QMenu::aboutToShow, this, [this] { FillOverflowMenu(); });
}

QGroupBox* TRibbonPage::AddGroup(const QString& title, std::initializer_list<QAction*> actions)
{
    auto* box = new QGroupBox(title, this);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(4, 2, 4, 2);
    TGroup group{box, {}};
    for (QAction* action : actions) {
        auto* button = new QToolButton(box);
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIconSize(LargeIcon);
        button->setAutoRaise(true);
        button->setObjectName(QStringLiteral("btn") + action->objectName().mid(3));
        layout->addWidget(button);
        group.Buttons.push_back(button);
    }
    FGroups.push_back(group);
    updateGeometry();
    Arrange();
    return box;
}

int TRibbonPage::GroupWidth(const TGroup& group, std::size_t buttons)
{
    // Worked out from the buttons' own hints, not by hiding them to ask the group: arranging then
    // changes nothing that would make the page arrange again.
    const int spacing = group.Box->layout()->spacing();
    int width = 0;
    for (std::size_t i = 0; i < buttons; ++i)
        width += group.Buttons[i]->sizeHint().width() + (i > 0 ? spacing : 0);
    const QMargins margins = group.Box->contentsMargins() + group.Box->layout()->contentsMargins();
    width += margins.left() + margins.right();
    // The title is never cut.
    QStyleOptionGroupBox option;
    option.initFrom(group.Box);
    option.text = group.Box->title();
    const QFontMetrics& metrics = group.Box->fontMetrics();
    const QSize title(metrics.horizontalAdvance(option.text) + metrics.horizontalAdvance(QLatin1Char(' ')),
                      metrics.height());
    return std::max(width, group.Box->style()->sizeFromContents(QStyle::CT_GroupBox, &option, title, group.Box).width());
}

QSize TRibbonPage::sizeHint() const
{
    // Every button shown.
    int width = Margin;
    int height = FOverflow->sizeHint().height();
    for (const TGroup& group : FGroups) {
        width += GroupWidth(group, group.Buttons.size()) + Spacing;
        height = std::max(height, group.Box->sizeHint().height());
    }
    return {width - Spacing + Margin, height + 2 * Margin};
}

QSize TRibbonPage::minimumSizeHint() const
{
    // Down to the overflow button alone.
    return {FOverflow->sizeHint().width() + 2 * Margin, sizeHint().height()};
}

bool TRibbonPage::event(QEvent* event)
{
    // A group's size changed (the connection group's title, a language): arrange again.
    if (event->type() == QEvent::LayoutRequest)
        Arrange();
    return QWidget::event(event);
}

void TRibbonPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Arrange();
}

void TRibbonPage::Arrange()
{
    const int height = this->height() - 2 * Margin;
    const int right = width() - Margin;
    const int overflowWidth = FOverflow->sizeHint().width();
    const bool allFit = sizeHint().width() - Margin <= right;
    // Without room for all, the groups share what is left of the overflow button.
    const int limit = allFit ? right : right - overflowWidth - Spacing;
    int x = Margin;
    bool room = true;
    for (const TGroup& group : FGroups) {
        std::size_t shown = room ? group.Buttons.size() : 0;
        while (shown > 0 && x + GroupWidth(group, shown) > limit)
            --shown;
        room = room && shown == group.Buttons.size();
        for (std::size_t i = 0; i < group.Buttons.size(); ++i)
            group.Buttons[i]->setVisible(i < shown);
        group.Box->setVisible(shown > 0);
        if (shown > 0) {
            const int w = GroupWidth(group, shown);
            group.Box->setGeometry(x, Margin, w, height);
            x += w + Spacing;
        }
    }
    FOverflow->setVisible(!allFit);
    if (!allFit)
        FOverflow->setGeometry(right - overflowWidth, Margin, overflowWidth, height);
}

void TRibbonPage::FillOverflowMenu()
{
    FOverflowMenu->clear();
    for (const TGroup& group : FGroups) {
        bool titled = false;
        for (const QToolButton* button : group.Buttons) {
            if (button->isVisibleTo(this))
                continue;
            if (!titled)
                FOverflowMenu->addSection(group.Box->title());
            titled = true;
            FOverflowMenu->addAction(button->defaultAction());
        }
    }
}

} // namespace Quorix
