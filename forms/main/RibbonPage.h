#pragma once

#include <QWidget>

#include <initializer_list>
#include <vector>

class QAction;
class QGroupBox;
class QMenu;
class QToolButton;

namespace Quorix {

// One page of the ribbon: titled groups of large buttons side by side. Where the page is narrower
// than its groups, the buttons that do not fit give way from the right and the overflow button at
// the page's end offers their commands, as a toolbar does: every command stays in reach at any
// width, and the ribbon never makes the window wider.
class TRibbonPage : public QWidget
{
public:
    explicit TRibbonPage(const char* name, QWidget* parent = nullptr);

    QGroupBox* AddGroup(const QString& title, std::initializer_list<QAction*> actions);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct TGroup
    {
        QGroupBox* Box;
        std::vector<QToolButton*> Buttons;
    };

    // The width of the group showing its first buttons.
    static int GroupWidth(const TGroup& group, std::size_t buttons);
    void Arrange();
    void FillOverflowMenu();

    std::vector<TGroup> FGroups;
    QToolButton* FOverflow;
    QMenu* FOverflowMenu;
};

} // namespace Quorix
