/*
 * Shows a stored auto-send code as one of several radio buttons and turns the checked button back
 * into a code. Two free functions do the translation; the dialog reads the code from the interface
 * when it is built and writes it back in accept, so cancelling changes nothing. The options of the
 * interface decide which buttons are visible and whether a sleep time can be edited. The buttons
 * sit in an array indexed by choice, and the enabled state of the other controls is derived from
 * the one that is checked.
 */
#include "forms/config/dialogs/AutoSendIntervalDialog.h"

#include "forms/common/DialogButtons.h"

#include "Quorix/Format.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Translate.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace Quorix {

namespace {

const char* const IntervalContext = "PacketAutoSendIntervalDialog";
// Both the lowest code read as a number of seconds and the minimum of the seconds field, so a
// stored "Every" code is read back as "Every".
constexpr int AutoSendFirstSeconds = 10;

} // namespace

// The tests run from the outside in, which leaves 5 to 9 for the last two returns. With multiple
// steps, code 8 gives 8 - 4 = 4, which is ascChange12; this depends on the order of the enum
// values.
TAutoSendChoice AutoSendChoiceOfCode(int code, bool multipleSteps)
{
    if (code <= 0)
        return TAutoSendChoice::ascNone;
    if (code <= 4)
        return TAutoSendChoice::ascNever;
    if (code >= AutoSendFirstSeconds)
        return TAutoSendChoice::ascEvery;
    if (!multipleSteps)
        return TAutoSendChoice::ascEveryChange;
    return TAutoSendChoice(code - 4);
}

// Not an exact inverse: codes 2 to 4 are shown as never and stored as 1, and codes 6 to 9 become 5
// when there are no multiple steps. The default branch serves ascEveryChange to ascChange25, so
// ascChange12 gives 4 + 4 = 8. The seconds are used unchanged and must be 10 or more to be read
// back as "Every".
int AutoSendCodeOfChoice(TAutoSendChoice choice, int seconds)
{
    switch (choice) {
    case TAutoSendChoice::ascNone: return 0;
    case TAutoSendChoice::ascNever: return 1;
    case TAutoSendChoice::ascEvery: return seconds;
    default: return int(choice) + 4;
    }
}

TPacketAutoSendIntervalDialog::TPacketAutoSendIntervalDialog(QWidget* owner, IAutoSendInterval& intf)
    : QDialog(owner), FIntf(intf), FEvery(new QSpinBox)
{
    setObjectName(QStringLiteral("TPacketAutoSendIntervalDialog"));
    setWindowTitle(Tr(IntervalContext, "Auto-send interval"));
    const TAutoIntervalOptions options = intf.GetAutoIntervalOptions();
    const bool multipleSteps = options.Contains(TAutoIntervalOption::aitMultipleChangeSteps);
    FAdjustableSleepTime = options.Contains(TAutoIntervalOption::aitAdjustableSleepTime);
    QString suffix;
    // An adjustable sleep time takes precedence over a fixed one: its value has a field of its own
    // below, so the caption names no number.
    if (FAdjustableSleepTime)
        suffix = QLatin1Char(' ') + Tr(IntervalContext, "with minimum sleep time interval");
    else if (options.Contains(TAutoIntervalOption::aitSleepTime))
        suffix = QLatin1Char(' ') + Format(Tr(IntervalContext, "with minimum sleep time interval of %d seconds"),
                                           {intf.GetAutoSendIntervalOptionValue(TAutoIntervalOption::aitSleepTime)});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Tr(IntervalContext, "Transmit the current values on the bus:")));
    // The group makes the buttons exclusive and gives one signal for all of them, including
    // "Every", which sits in a row of its own.
    auto* group = new QButtonGroup(this);
    auto add = [&](TAutoSendChoice choice, const QString& caption, const char* name) {
        QRadioButton* button = AddChoice(choice, caption, QLatin1String(name));
        group->addButton(button);
        layout->addWidget(button);
    };
    add(TAutoSendChoice::ascNever, Tr(IntervalContext, "Never (default)"), "rbNever");
    add(TAutoSendChoice::ascEveryChange, Tr(IntervalContext, "Every time it changes") + suffix, "rbEveryChange");
    add(TAutoSendChoice::ascChange3, Tr(IntervalContext, "When 3.125% changes") + suffix, "rbChange3");
    add(TAutoSendChoice::ascChange6, Tr(IntervalContext, "When 6.25% changes") + suffix, "rbChange6");
    add(TAutoSendChoice::ascChange12, Tr(IntervalContext, "When 12.5% changes") + suffix, "rbChange12");
    add(TAutoSendChoice::ascChange25, Tr(IntervalContext, "When 25% changes") + suffix, "rbChange25");
    // Without the percentage steps "Every" takes the place of the first of them.
    for (int c = int(TAutoSendChoice::ascChange3); c <= int(TAutoSendChoice::ascChange25); ++c)
        FChoices[c]->setVisible(multipleSteps);
    auto* every = new QHBoxLayout;
    group->addButton(AddChoice(TAutoSendChoice::ascEvery, Tr(IntervalContext, "Every"), QStringLiteral("rbEvery")));
    every->addWidget(FChoices[int(TAutoSendChoice::ascEvery)]);
    FEvery->setObjectName(QStringLiteral("seEvery"));
    FEvery->setRange(AutoSendFirstSeconds, 255);
    every->addWidget(FEvery);
    every->addWidget(new QLabel(Tr(IntervalContext, "sec.")));
    every->addStretch();
    layout->addLayout(every);

    if (FAdjustableSleepTime) {
        auto* sleep = new QHBoxLayout;
        FSleepTime = new QSpinBox;
        FSleepTime->setObjectName(QStringLiteral("seSleepTime"));
        FSleepTime->setRange(0, 255);
        FSleepTime->setValue(intf.GetAutoSendIntervalOptionValue(TAutoIntervalOption::aitAdjustableSleepTime));
        sleep->addWidget(new QLabel(Tr(IntervalContext, "Sleep time interval:")));
        sleep->addWidget(FSleepTime);
        sleep->addWidget(new QLabel(Tr(IntervalContext, "sec.")));
        sleep->addStretch();
        layout->addLayout(sleep);
        FSleepTimeWarning = new QLabel(Tr(IntervalContext,
                                          "Changes to the sleep time interval require synchronisation to take effect"));
        FSleepTimeWarning->setObjectName(QStringLiteral("lblSleepTimeWarning"));
        FSleepTimeWarning->setVisible(false);
        layout->addWidget(FSleepTimeWarning);
        // Connected after the stored value is set, so opening the dialog does not trigger it. The
        // comparison is with the stored value, so the warning disappears again when the user
        // returns to it.
        connect(FSleepTime, &QSpinBox::valueChanged, this, [this](int value) {
            FSleepTimeWarning->setVisible(
                value != FIntf.GetAutoSendIntervalOptionValue(TAutoIntervalOption::aitAdjustableSleepTime));
        });
    }
    layout->addLayout(CreateOkCancelRow(*this, Tr(IntervalContext, "Ok"), Tr(IntervalContext, "Cancel")));
    // The row is returned without its buttons, so Ok is looked up by object name. UpdateControls
    // uses the pointer unchecked, so this name must match the one given by CreateOkCancelRow.
    FOk = findChild<QPushButton*>(QStringLiteral("btnOk"));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    const int code = intf.GetAutoSendInterval();
    const TAutoSendChoice choice = AutoSendChoiceOfCode(code, multipleSteps);
    if (choice != TAutoSendChoice::ascNone)
        FChoices[int(choice)]->setChecked(true);
    // A stored code above 255 is clamped by the spin box: 300 shows as 255, and Ok then stores
    // 255.
    if (choice == TAutoSendChoice::ascEvery)
        FEvery->setValue(code);
    // Connected after the stored choice is checked, hence the direct call that follows for the
    // first state.
    connect(group, &QButtonGroup::buttonToggled, this, [this] { UpdateControls(); });
    UpdateControls();
}

QRadioButton* TPacketAutoSendIntervalDialog::AddChoice(TAutoSendChoice choice, const QString& caption,
                                                       const QString& name)
{
    auto* button = new QRadioButton(caption);
    button->setObjectName(name);
    FChoices[int(choice)] = button;
    return button;
}

// Looks at all seven entries without a null test, so each button has to be created, even if it is
// hidden, before this is first called.
TAutoSendChoice TPacketAutoSendIntervalDialog::Checked() const
{
    for (int c = 0; c < 7; ++c)
        if (FChoices[c]->isChecked())
            return TAutoSendChoice(c);
    return TAutoSendChoice::ascNone;
}

void TPacketAutoSendIntervalDialog::UpdateControls()
{
    FEvery->setEnabled(Checked() == TAutoSendChoice::ascEvery);
    FOk->setEnabled(Checked() != TAutoSendChoice::ascNone);
}

// Without a choice the dialog stays open and nothing is written, even if accept is called by a
// route other than the disabled Ok button. FSleepTime exists only if the sleep time is adjustable,
// so the same flag guards its use here.
void TPacketAutoSendIntervalDialog::accept()
{
    if (Checked() == TAutoSendChoice::ascNone)
        return;
    FIntf.SetAutoSendInterval(AutoSendCodeOfChoice(Checked(), FEvery->value()));
    if (FAdjustableSleepTime)
        FIntf.SetAutoSendIntervalOptionValue(TAutoIntervalOption::aitAdjustableSleepTime, FSleepTime->value());
    QDialog::accept();
}

} // namespace Quorix
