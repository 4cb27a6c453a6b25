/*
 * Checks that the silent setters change Qt controls without a change signal, and that the controls
 * signal again afterwards. Most tests connect a counter first, call the setters and then compare
 * both the new values and the count, because a setter that did nothing would also leave the count
 * at zero. Controls that change as a side effect, such as the radio button that loses its check,
 * are watched as well. The last test covers the warning colour and text of a spin box.
 */
#include "app/QxApp/SilentSetters.h"

#include "support/ExceptionMessage.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QWidget>

using namespace Quorix;

namespace {

// Counts every change signal of the controls it watches.
struct TChangeCounter
{
    // One template serves signals with different arguments, because Qt lets a slot take fewer
    // arguments than the signal sends. The lambda keeps a pointer to this counter, so the counter
    // must stay in place while a watched control can still change.
    template <typename Control, typename Signal>
    void Watch(Control* control, Signal signal)
    {
        QObject::connect(control, signal, [this] { ++Changes; });
    }
    int Changes = 0;
};

} // namespace

TEST(SilentSetters, ValuesChangeWithoutSignals)
{
    QWidget window;
    TChangeCounter counter;
    auto* check = new QCheckBox(&window);
    counter.Watch(check, &QCheckBox::toggled);
    // The check box is watched through two signals, so one ordinary change of it counts twice.
    counter.Watch(check, &QCheckBox::stateChanged);
    auto* edit = new QLineEdit(&window);
    counter.Watch(edit, &QLineEdit::textChanged);
    auto* slider = new QSlider(&window);
    counter.Watch(slider, &QSlider::valueChanged);
    auto* spin = new QSpinBox(&window);
    counter.Watch(spin, &QSpinBox::valueChanged);

    SetCheckedSilently(*check, true);
    SetTextSilently(*edit, QStringLiteral("Kitchen"));
    SetTrackBarPositionSilently(*slider, 40);
    SetSpinEditValueSilently(*spin, 7);
    EXPECT_TRUE(check->isChecked());
    EXPECT_EQ(edit->text(), QStringLiteral("Kitchen"));
    EXPECT_EQ(slider->value(), 40);
    EXPECT_EQ(spin->value(), 7);
    EXPECT_EQ(counter.Changes, 0);

    // The controls speak again afterwards.
    check->setChecked(false);
    spin->setValue(8);
    // The 3 is toggled and stateChanged from the check box plus valueChanged from the spin box.
    EXPECT_EQ(counter.Changes, 3);
}

TEST(SilentSetters, ComboChangesItsSelectionWithoutOpeningItsDialog)
{
    QComboBox combo;
    combo.addItems({QStringLiteral("Off"), QStringLiteral("On"), QStringLiteral("Choose...")});
    int dialogsOpened = 0;
    // Index 2 stands for an entry that opens a dialog. The items are added before this connection,
    // so the selection made while filling the box is not seen here.
    QObject::connect(&combo, &QComboBox::currentIndexChanged, [&](int index) {
        if (index == 2)
            ++dialogsOpened;
    });
    SetComboIndexSilently(combo, 2);
    EXPECT_EQ(combo.currentIndex(), 2);
    EXPECT_EQ(dialogsOpened, 0);

    // An editable combo box shows its text in a line edit, which must follow the selection
    // although the signals are held back.
    combo.setEditable(true);
    SetComboIndexSilently(combo, 1);
    EXPECT_EQ(combo.currentText(), QStringLiteral("On"));

    // With three items, 3 is the first index past the end. It and -1 must throw and leave the
    // selection at 1, although QComboBox itself takes -1 as no selection.
    EXPECT_EQ(QuorixTest::MessageOf([&] { SetComboIndexSilently(combo, 3); }), QStringLiteral("List index out of bounds (3)"));
    EXPECT_THROW(SetComboIndexSilently(combo, -1), ERangeError);
    EXPECT_EQ(combo.currentIndex(), 1);
}

TEST(SilentSetters, RadioButtonsThatAreUncheckedStaySilentToo)
{
    // Radio buttons exclude each other in two ways: by having the same parent, or by belonging to
    // a QButtonGroup. Both are set up because checking one button also unchecks another, which
    // would send its own toggled signal.
    QWidget siblings;
    auto* first = new QRadioButton(&siblings);
    auto* second = new QRadioButton(&siblings);
    first->setChecked(true);

    QWidget grouped;
    QButtonGroup group;
    auto* third = new QRadioButton(&grouped);
    auto* fourth = new QRadioButton(&grouped);
    group.addButton(third, 3);
    group.addButton(fourth, 4);
    third->setChecked(true);

    TChangeCounter counter;
    for (QRadioButton* radio : {first, second, third, fourth})
        counter.Watch(radio, &QRadioButton::toggled);
    counter.Watch(&group, &QButtonGroup::idToggled);

    SetCheckedSilently(*second, true);
    SetCheckedSilently(*fourth, true);
    EXPECT_FALSE(first->isChecked());
    EXPECT_TRUE(second->isChecked());
    EXPECT_FALSE(third->isChecked());
    EXPECT_TRUE(fourth->isChecked());
    EXPECT_EQ(counter.Changes, 0);
    // No object may stay blocked after the call, including the group and the buttons that were
    // unchecked indirectly.
    for (QObject* object : std::initializer_list<QObject*>{first, second, third, fourth, &group})
        EXPECT_FALSE(object->signalsBlocked());
}

TEST(SilentSetters, RefreshShowsTheValueInItsFormat)
{
    QDoubleSpinBox spin;
    spin.setDecimals(1);
    spin.setValue(2.5);
    int changes = 0;
    QObject::connect(&spin, &QDoubleSpinBox::valueChanged, [&] { ++changes; });
    QLineEdit* text = spin.findChild<QLineEdit*>();
    ASSERT_NE(text, nullptr);
    // This puts text into the inner line edit that differs from the one-decimal format, so the
    // refresh has something to rewrite.
    text->setText(QStringLiteral("2.50000"));
    RefreshSpinEditSilently(spin);
    // The expected text comes from the spin box itself, so the test does not depend on the decimal
    // separator of the locale.
    EXPECT_EQ(text->text(), spin.textFromValue(2.5));
    EXPECT_EQ(changes, 0);
}

TEST(SpinEditWarning, ColourAndLabelComeAndGo)
{
    QWidget window;
    auto* spin = new QDoubleSpinBox(&window);
    auto* label = new QLabel(&window);
    // The warning functions are given only the spin box, and the buddy link set here ties the
    // label to it.
    label->setBuddy(spin);
    // The normal colour depends on the style and palette in use, so it is read before the warning
    // and not written as a constant.
    const QColor normal = spin->palette().color(QPalette::Base);

    ShowSpinEditWarning(*spin, QStringLiteral("Above the maximum"));
    EXPECT_EQ(spin->palette().color(QPalette::Base), SpinEditWarningColor);
    EXPECT_EQ(label->text(), QStringLiteral("Above the maximum"));

    ClearSpinEditWarning(*spin);
    EXPECT_EQ(spin->palette().color(QPalette::Base), normal);
    EXPECT_TRUE(label->text().isEmpty());
}
