#pragma once

#include "forms/main/RibbonButton.h"

#include <QWidget>

#include <initializer_list>
#include <vector>

class QAction;
class QGroupBox;
class QMenu;
class QToolButton;

namespace Quorix {

struct TRibbonCommand
{
    QAction* Action;
    TRibbonRank Rank;
};

// One page of the ribbon: titled groups of large buttons side by side. Where the page is narrower
// than its groups it gives way in this order: first every label wraps onto two lines (the
// buttons always keep room for two); then the commands leave for the overflow button at the
// page's end by rank, the seldom ones first, the kept ones last, the rightmost of a rank first.
// The overflow button offers what left as a toolbar's does: every command stays in reach at any
// width, and the ribbon never makes the window wider.
class TRibbonPage : public QWidget
{
public:
    explicit TRibbonPage(const char* name, QWidget* parent = nullptr);

    QGroupBox* AddGroup(const QString& title, std::initializer_list<TRibbonCommand> commands);

    // Every command shown, the labels on one line or wrapped.
    QSize SizeFor(bool wrapped) const;
    QSize sizeHint() const override { return SizeFor(false); }
    // Down to the overflow button alone.
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // A group's buttons are FButtons[First] to FButtons[First + Count - 1].
    struct TGroup
    {
        QGroupBox* Box;
        std::size_t First;
        std::size_t Count;
    };
    // Which buttons show, by the order of FButtons.
    using TShown = std::vector<bool>;

    // The width of the group showing the buttons; 0 when it shows none.
    int GroupWidth(const TGroup& group, const TShown& shown, bool wrapped) const;
    // The width of the groups showing the buttons, with the overflow button where one is hidden.
    int Width(const TShown& shown, bool wrapped) const;
    int Height() const;
    void Arrange();
    void FillOverflowMenu();

    std::vector<TGroup> FGroups;
    // Every button in page order, and the order in which they give way.
    std::vector<TRibbonButton*> FButtons;
    std::vector<std::size_t> FGiveWay;
    QToolButton* FOverflow;
    QMenu* FOverflowMenu;
};

} // namespace Quorix
