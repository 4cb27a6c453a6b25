/*
 * Applies a state to the child widgets of a control, one level per walk; enabling repeats the walk
 * inside each child, showing does not.
 */
#include "app/QxApp/ControlTrees.h"

#include <QWidget>

namespace Quorix {

namespace {

template <typename Apply>
void ForEachChildControl(QWidget& parent, Apply apply)
{
    for (QWidget* child : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow())
            apply(*child);
}

} // namespace

void SetControlsEnabled(QWidget& parent, bool enabled)
{
    ForEachChildControl(parent, [enabled](QWidget& child) {
        child.setEnabled(enabled);
        // Qt passes a disabled state down by itself, but enabling a parent leaves out descendants
        // disabled on their own; the recursion reaches those.
        SetControlsEnabled(child, enabled);
    });
}

void SetControlTreeEnabled(QWidget& control, bool enabled)
{
    SetControlsEnabled(control, enabled);
    control.setEnabled(enabled);
}

void SetChildControlsVisible(QWidget& control, bool visible)
{
    ForEachChildControl(control, [visible](QWidget& child) { child.setVisible(visible); });
}

} // namespace Quorix
