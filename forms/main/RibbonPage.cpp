/*
 * Measures and places the ribbon's groups by hand, without a layout for the page itself. AddGroup
 * appends to FGroups and FButtons and rebuilds FGiveWay; Arrange then uses Width to decide whether
 * labels wrap and which buttons hide, and places the boxes and the overflow button from the same
 * figures. A new group, a resize and a layout request all lead to Arrange. The overflow menu keeps
 * no list of its own: it is filled as it opens, from the button visibility that Arrange left
 * behind.
 */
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
// In pixels: Margin runs round the page, Spacing lies between groups. Width and Arrange both count
// with Spacing, so groups that measure as fitting are also placed as fitting.
constexpr int Margin = 2;
constexpr int Spacing = 6;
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
    // Filling only on opening picks up the current group titles and whatever the last Arrange hid.
    connect(FOverflowMenu, &QMenu::aboutToShow, this, [this] { FillOverflowMenu(); });
}

// commands needs at least one entry, because Height measures each group by its first button.
QGroupBox* TRibbonPage::AddGroup(const QString& title, std::initializer_list<TRibbonCommand> commands)
{
    auto* box = new QGroupBox(title, this);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(4, 2, 4, 2);
    // Recorded before the buttons are appended, so that FButtons.size() is still the index of the
    // group's first button.
    FGroups.push_back({box, FButtons.size(), commands.size()});
    for (const TRibbonCommand& command : commands) {
        auto* button = new TRibbonButton(command.Action, command.Rank, box);
        layout->addWidget(button, 0, Qt::AlignTop);
        FButtons.push_back(button);
    }
    // The order of giving way: by rank, the seldom first; within a rank from the right.
    FGiveWay.resize(FButtons.size());
    // Starts from the reversed page order; the stable sort keeps that order within a rank. With
    // ranks kept, seldom, usual, seldom for buttons 0 to 3, the list 3, 2, 1, 0 becomes 3, 1, 2,
    // 0.
    for (std::size_t i = 0; i < FGiveWay.size(); ++i)
        FGiveWay[i] = FGiveWay.size() - 1 - i;
    std::stable_sort(FGiveWay.begin(), FGiveWay.end(),
                     [this](std::size_t a, std::size_t b) { return FButtons[a]->Rank() > FButtons[b]->Rank(); });
    updateGeometry();
    Arrange();
    return box;
}

int TRibbonPage::GroupWidth(const TGroup& group, const TShown& shown, bool wrapped) const
{
    // Worked out from the buttons' own sizes, not by hiding them to ask the group: arranging then
    // changes nothing that would make the page arrange again.
    const int spacing = group.Box->layout()->spacing();
    int width = 0;
    bool any = false;
    for (std::size_t i = group.First; i < group.First + group.Count; ++i) {
        if (!shown[i])
            continue;
        // Spacing counts only between shown buttons: two shown ones of 60 with a hidden one
        // between them and a spacing of 6 take 60 + 6 + 60 = 126.
        width += FButtons[i]->SizeFor(wrapped).width() + (any ? spacing : 0);
        any = true;
    }
    if (!any)
        return 0;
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

int TRibbonPage::Width(const TShown& shown, bool wrapped) const
{
    int width = 0;
    for (const TGroup& group : FGroups)
        if (const int w = GroupWidth(group, shown, wrapped); w > 0)
            width += (width > 0 ? Spacing : 0) + w;
    // The overflow button takes room as soon as one button is hidden, so hiding a button narrower
    // than it need not make the page any narrower.
    if (std::find(shown.begin(), shown.end(), false) != shown.end())
        width += (width > 0 ? Spacing : 0) + FOverflow->sizeHint().width();
    return width;
}

int TRibbonPage::Height() const
{
    // The buttons keep room for two lines of text whether they show them or not, so that the page
    // keeps its height when its labels wrap.
    int height = FOverflow->sizeHint().height();
    for (const TGroup& group : FGroups) {
        const QMargins margins = group.Box->contentsMargins() + group.Box->layout()->contentsMargins();
        height = std::max(height, FButtons[group.First]->SizeFor(false).height() + margins.top() + margins.bottom());
    }
    return height;
}

QSize TRibbonPage::SizeFor(bool wrapped) const
{
    // With every button shown, no overflow button is counted.
    return {Width(TShown(FButtons.size(), true), wrapped) + 2 * Margin, Height() + 2 * Margin};
}

QSize TRibbonPage::minimumSizeHint() const
{
    return {FOverflow->sizeHint().width() + 2 * Margin, Height() + 2 * Margin};
}

bool TRibbonPage::event(QEvent* event)
{
    // A group's size changed (the connection group's title, a command's text): arrange again, and
    // let the ribbon know that the page may need another width.
    if (event->type() == QEvent::LayoutRequest) {
        Arrange();
        updateGeometry();
    }
    return QWidget::event(event);
}

void TRibbonPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Arrange();
}

void TRibbonPage::Arrange()
{
    // A page 300 wide leaves 296 for groups and overflow button.
    const int room = width() - 2 * Margin;
    TShown shown(FButtons.size(), true);
    // Wrapping is decided first, with everything shown on one line. If that fits, the loop below
    // does not run and nothing hides. Otherwise each pass hides the next button of FGiveWay and
    // measures again, until the rest fits or none is left.
    const bool wrapped = Width(shown, false) > room;
    for (std::size_t i = 0; wrapped && i < FGiveWay.size() && Width(shown, true) > room; ++i)
        shown[FGiveWay[i]] = false;
    for (std::size_t i = 0; i < FButtons.size(); ++i) {
        FButtons[i]->SetWrapped(wrapped);
        FButtons[i]->setVisible(shown[i]);
    }
    const int height = this->height() - 2 * Margin;
    int x = Margin;
    for (const TGroup& group : FGroups) {
        const int w = GroupWidth(group, shown, wrapped);
        // A box without shown buttons is hidden too and does not move x, so the next group closes
        // up to the left.
        group.Box->setVisible(w > 0);
        if (w > 0) {
            group.Box->setGeometry(x, Margin, w, height);
            x += w + Spacing;
        }
    }
    const bool overflow = std::find(shown.begin(), shown.end(), false) != shown.end();
    FOverflow->setVisible(overflow);
    // Placed from the page's right edge, not from x, so it stays at the end whatever room the
    // groups leave.
    if (overflow)
        FOverflow->setGeometry(width() - Margin - FOverflow->sizeHint().width(), Margin, FOverflow->sizeHint().width(),
                               height);
}

void TRibbonPage::FillOverflowMenu()
{
    // Clearing deletes the section headers, which the menu owns; the commands belong elsewhere and
    // are only taken out.
    FOverflowMenu->clear();
    for (const TGroup& group : FGroups) {
        bool titled = false;
        for (std::size_t i = group.First; i < group.First + group.Count; ++i) {
            // Asks about visibility relative to the page, so a button counts as hidden only
            // through itself or its box, even when the page is not on screen.
            if (FButtons[i]->isVisibleTo(this))
                continue;
            // The title goes in with the group's first hidden command, so a group showing all its
            // buttons gets no heading.
            if (!titled)
                FOverflowMenu->addSection(group.Box->title());
            titled = true;
            FOverflowMenu->addAction(FButtons[i]->defaultAction());
        }
    }
}

} // namespace Quorix
