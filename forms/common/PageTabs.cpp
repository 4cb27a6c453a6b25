/*
 * Walks from a widget up to its window, asking at each step whether a tab control's page is what
 * hides it, either to judge reachability or to select those pages.
 */
#include "forms/common/PageTabs.h"

#include <QStackedWidget>
#include <QTabWidget>

namespace Quorix {

namespace {

// The page control of which the widget is a page, when it is one.
QTabWidget* PagesOf(const QWidget& page)
{
    // QTabWidget keeps its pages in an inner QStackedWidget, so the control is the page's
    // grandparent.
    auto* stack = qobject_cast<QStackedWidget*>(page.parentWidget());
    auto* pages = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    return pages && pages->indexOf(&page) >= 0 ? pages : nullptr;
}

} // namespace

bool ReachableByTabs(const QWidget& widget)
{
    for (const QWidget* w = &widget; !w->isWindow(); w = w->parentWidget()) {
        // isHidden() is true just for a widget hidden itself, not for one whose parent is hidden,
        // so each level is judged separately.
        if (!w->isHidden())
            continue;
        const QTabWidget* pages = PagesOf(*w);
        const int tab = pages ? pages->indexOf(w) : -1;
        if (tab < 0 || !pages->isTabVisible(tab) || !pages->isTabEnabled(tab))
            return false;
    }
    return !widget.window()->isHidden();
}

void BringTabsForward(QWidget& widget)
{
    for (QWidget* w = &widget; !w->isWindow(); w = w->parentWidget())
        if (QTabWidget* pages = PagesOf(*w))
            pages->setCurrentWidget(w);
}

} // namespace Quorix
