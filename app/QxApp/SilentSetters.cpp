/*
 * Sets the values of controls while their signals are blocked, and marks or unmarks spin edits
 * that need attention. The setters put back the blocking state they found, so a control that was
 * already blocked stays so. SetCheckedSilently has the widest reach: ExclusivePartners gives it
 * the other objects that one check can make emit.
 */
#include "app/QxApp/SilentSetters.h"

#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

#include <utility>
#include <vector>

namespace Quorix {

namespace {

// The buttons whose state changes with this one: its group, or its auto-exclusive siblings.
std::vector<QObject*> ExclusivePartners(QAbstractButton& button)
{
    std::vector<QObject*> partners;
    // The group object is silenced along with its buttons, because it emits signals of its own
    // when one of them changes.
    if (QButtonGroup* group = button.group()) {
        partners.push_back(group);
        for (QAbstractButton* other : group->buttons())
            partners.push_back(other);
    } else if (button.autoExclusive() && button.parentWidget() != nullptr) {
        // Qt makes auto-exclusive buttons exclude each other among the children of one parent, so
        // deeper descendants do not count.
        for (QAbstractButton* other : button.parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
            if (other->autoExclusive())
                partners.push_back(other);
    }
    return partners;
}

// Searches the whole window, so the label need not share the spin edit's parent; null when no
// label has it as buddy.
QLabel* WarningLabelOf(QAbstractSpinBox& spinEdit)
{
    for (QLabel* label : spinEdit.window()->findChildren<QLabel*>())
        if (label->buddy() == &spinEdit)
            return label;
    return nullptr;
}

} // namespace

void SetCheckedSilently(QAbstractButton& button, bool checked)
{
    // Each object once, with the state it had, restored in reverse order.
    std::vector<std::pair<QObject*, bool>> silenced;
    const auto silence = [&silenced](QObject* object) {
        // The button turns up again among its own partners; a second entry would record the block
        // just set as its earlier state.
        for (const auto& s : silenced)
            if (s.first == object)
                return;
        silenced.emplace_back(object, object->blockSignals(true));
    };
    silence(&button);
    for (QObject* partner : ExclusivePartners(button))
        silence(partner);
    // This call also unchecks the partner that was checked, so the blocks must all be in place
    // before it.
    button.setChecked(checked);
    for (auto s = silenced.rbegin(); s != silenced.rend(); ++s)
        s->first->blockSignals(s->second);
}

void SetTextSilently(QLineEdit& edit, const QString& text)
{
    const QSignalBlocker blocker(&edit);
    edit.setText(text);
}

void SetComboIndexSilently(QComboBox& combo, int index)
{
    // An index of -1, which Qt reads as no selection, raises too, as does every index on an empty
    // list.
    if (index < 0 || index >= combo.count())
        throw ERangeError(Format(Tr("QxApp", "List index out of bounds (%d)"), {index}));
    const QSignalBlocker blocker(&combo);
    combo.setCurrentIndex(index);
}

void SetTrackBarPositionSilently(QAbstractSlider& trackBar, int position)
{
    const QSignalBlocker blocker(&trackBar);
    trackBar.setValue(position);
}

// Qt clamps a value outside the spin edit's range, so the value set can differ from the one
// passed, with no signal to tell.
void SetSpinEditValueSilently(QSpinBox& spinEdit, int value)
{
    const QSignalBlocker blocker(&spinEdit);
    spinEdit.setValue(value);
}

void RefreshSpinEditSilently(QDoubleSpinBox& spinEdit)
{
    const QSignalBlocker blocker(&spinEdit);
    spinEdit.setValue(spinEdit.value());
}

void ShowSpinEditWarning(QAbstractSpinBox& spinEdit, const QString& text)
{
    // Starts from the palette in use, so that only the Base colour changes.
    QPalette palette = spinEdit.palette();
    palette.setColor(QPalette::Base, SpinEditWarningColor);
    spinEdit.setPalette(palette);
    if (QLabel* label = WarningLabelOf(spinEdit))
        label->setText(text);
}

void ClearSpinEditWarning(QAbstractSpinBox& spinEdit)
{
    // A default palette sets no colours, so the spin edit inherits them again; other colours set
    // on it directly go as well.
    spinEdit.setPalette(QPalette());
    if (QLabel* label = WarningLabelOf(spinEdit))
        label->clear();
}

} // namespace Quorix
