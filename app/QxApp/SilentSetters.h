#pragma once

#include <QColor>
#include <QString>

class QAbstractButton;
class QAbstractSlider;
class QAbstractSpinBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;

// Setters that change a control's value without a change signal, so that only the user's edits
// reach the handlers.
namespace Quorix {

// Check boxes and radio buttons (also in place of SetRadioCheckedSilently and
// SetCheckedWithoutClick). The buttons that an exclusive radio button unchecks stay silent too.
void SetCheckedSilently(QAbstractButton& button, bool checked);
void SetTextSilently(QLineEdit& edit, const QString& text);
// An editable combo box shows the item's text. Raises for an index outside the item list.
void SetComboIndexSilently(QComboBox& combo, int index);
void SetTrackBarPositionSilently(QAbstractSlider& trackBar, int position);
void SetSpinEditValueSilently(QSpinBox& spinEdit, int value);
// Sets the spin edit's own value again, so that its text shows the value in its format.
void RefreshSpinEditSilently(QDoubleSpinBox& spinEdit);

// The background of a spin edit whose value needs the user's attention.
inline const QColor SpinEditWarningColor = QColor(0xFF, 0xC8, 0xC8);

// Marks the spin edit with the warning colour and shows the text in the label whose buddy it is.
void ShowSpinEditWarning(QAbstractSpinBox& spinEdit, const QString& text);
// Takes the warning colour off and empties the label.
void ClearSpinEditWarning(QAbstractSpinBox& spinEdit);

} // namespace Quorix
