#pragma once

class QWidget;

namespace Quorix {

// Whether the user can bring the widget into view: it shows, or only pages of page controls whose
// tabs the user can choose hide it.
bool ReachableByTabs(const QWidget& widget);

// Shows the page that leads to the widget in every page control above it.
void BringTabsForward(QWidget& widget);

} // namespace Quorix
