/*
 * Edits one power-supply alarm. SetAlarmChannel looks up the alarm and its settings in a channel,
 * keeps pointers to them and loads the controls, so the channel must stay alive while the dialog
 * is in use. While the user edits, ComparatorChanged switches between a level with a unit and a
 * time in years, and UpdateOk decides whether the input may be confirmed. Nothing reaches the
 * alarm before the accepted signal runs Store.
 */
#include "forms/config/dialogs/PSUAlarmDialog.h"

#include "forms/common/DialogButtons.h"

#include "app/QxApp/Choices.h"
#include "app/QxApp/EditRules.h"
#include "app/QxApp/SilentSetters.h"

#include "Quorix/Alarm/Settings.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Models/PowerSupplyManager.h"
#include "Quorix/Exception.h"
#include "Quorix/Translate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace Quorix {

namespace {

constexpr TTextContext PsuAlarmText("PSUAlarmDialog");

// The comparator list's entries carry their alarm type; peak detection has none.
std::vector<TChoice> PsuComparatorChoices()
{
    using A = TPSUAlarmType;
    // The enum value travels as the entry's data, so selection and storing depend neither on the
    // order of the list nor on the language.
    return {{PsuAlarmText("Current power usage is equal to the activation level"), int(A::psuAlarmTypeLargerThan)},
            {PsuAlarmText("Current power usage is less than the activation level"), int(A::psuAlarmTypeSmallerThan)},
            {PsuAlarmText("Time passed"), int(A::psuAlarmTypeWarrantyExpired)}};
}

std::vector<TChoice> PsuSupplyChoices()
{
    using C = TPSUChannel;
    return {{PsuAlarmText("PSU 1"), int(C::psuChannel1)},
            {PsuAlarmText("PSU 2"), int(C::psuChannel2)},
            {PsuAlarmText("PSU out"), int(C::psuChannelOut)}};
}

std::vector<TChoice> PsuUnitChoices()
{
    using U = TPSUAlarmUnit;
    // Years is not offered here; Store sets that unit itself when the comparator is the time
    // condition.
    return {{QStringLiteral("V"), int(U::psuAlarmUnitVolt)},
            {QStringLiteral("A"), int(U::psuAlarmUnitAmpere)},
            {QStringLiteral("W"), int(U::psuAlarmUnitWatt)}};
}

QSpinBox* PsuLevelSpin(const char* name)
{
    auto* spin = new QSpinBox;
    spin->setObjectName(QString::fromLatin1(name));
    // The range is that of a byte, so the uint8_t casts in Store lose nothing.
    spin->setRange(0, 255);
    return spin;
}

QComboBox* PsuCombo(const char* name, const std::vector<TChoice>& choices)
{
    auto* combo = new QComboBox;
    combo->setObjectName(QString::fromLatin1(name));
    // The list is filled before the constructor connects any signal, so the first selection
    // triggers no handler.
    FillChoices(*combo, choices);
    return combo;
}

} // namespace

// CustomizeWindowHint with just the title hint leaves out the close button of the title bar. The
// dialog has no owner window.
TPSUAlarmDialog::TPSUAlarmDialog()
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::CustomizeWindowHint),
      FName(new QLineEdit), FEnabled(new QCheckBox(PsuAlarmText("Enabled"))),
      FSupply(PsuCombo("cbSupply", PsuSupplyChoices())), FComparator(PsuCombo("cbComparator", PsuComparatorChoices())),
      FActivation(PsuLevelSpin("txtActivation")), FYears(new QLabel(PsuAlarmText("Years"))),
      FDeactivation(PsuLevelSpin("txtDeactivation")), FUnit(PsuCombo("cbUnit", PsuUnitChoices())),
      FUnitLabel(new QLabel(QStringLiteral("?")))
{
    setObjectName(QStringLiteral("TPSUAlarmDialog"));
    setWindowTitle(PsuAlarmText("PSU Alarm"));
    FName->setObjectName(QStringLiteral("txtName"));
    FEnabled->setObjectName(QStringLiteral("chkEnabled"));
    FYears->setObjectName(QStringLiteral("lblYears"));
    FUnitLabel->setObjectName(QStringLiteral("lblUnit"));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(PsuAlarmText("Alarm name")), 0, 0);
    grid->addWidget(FName, 0, 1, 1, 2);
    grid->addWidget(FEnabled, 1, 1, 1, 2);
    grid->addWidget(new QLabel(PsuAlarmText("PSU channel")), 2, 0);
    grid->addWidget(FSupply, 2, 1, 1, 2);
    grid->addWidget(new QLabel(PsuAlarmText("This condition is activated")), 3, 0);
    grid->addWidget(FComparator, 3, 1, 1, 2);
    grid->addWidget(new QLabel(PsuAlarmText("Activation level:")), 4, 0);
    grid->addWidget(FActivation, 4, 1);
    grid->addWidget(FYears, 4, 2);
    grid->addWidget(new QLabel(PsuAlarmText("Deactivation level:")), 5, 0);
    grid->addWidget(FDeactivation, 5, 1);
    grid->addWidget(FUnitLabel, 5, 2);
    grid->addWidget(FUnit, 6, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(CreateOkCancelRow(*this, PsuAlarmText("&Ok"), PsuAlarmText("&Cancel")));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Relies on the button row containing a button named btnOk. It has to be found before the
    // signals are connected, since UpdateOk uses FOk without a check.
    FOk = findChild<QPushButton*>(QStringLiteral("btnOk"));

    connect(FComparator, &QComboBox::currentIndexChanged, this, [this] { ComparatorChanged(); });
    // The unit label stands beside the deactivation level and repeats the chosen unit. UpdateOk
    // follows because a missing unit blocks OK for the two power comparators.
    connect(FUnit, &QComboBox::currentIndexChanged, this, [this] {
        FUnitLabel->setText(FUnit->currentIndex() >= 0 ? FUnit->currentText() : QStringLiteral("?"));
        UpdateOk();
    });
    connect(FActivation, &QSpinBox::valueChanged, this, [this] { UpdateOk(); });
    connect(FDeactivation, &QSpinBox::valueChanged, this, [this] { UpdateOk(); });
    // accepted is emitted on OK but not on Cancel, and Store has finished by the time a modal call
    // returns.
    connect(this, &QDialog::accepted, this, [this] { Store(); });
}

void TPSUAlarmDialog::SetAlarmChannel(TChannel* channel)
{
    // A null channel makes both casts null as well, so it raises the same exception as a channel
    // of the wrong kind.
    auto* alarm = dynamic_cast<IPSUAlarm*>(channel);
    auto* settings = dynamic_cast<IAlarmSettings*>(channel);
    if (!alarm || !settings)
        throw Exception(PsuAlarmText("The channel is not a power-supply alarm."));
    // The three pointers are set together and only after both checks, so a failed call leaves the
    // previous channel in place, and Store can test FChannel alone.
    FChannel = channel;
    FAlarm = &alarm->GetPSUAlarm();
    FSettings = &settings->GetAlarmSettings();

    AttachNameRules(*FName, channel->CaptionSize());
    SetTextSilently(*FName, channel->GetCaption());
    SetCheckedSilently(*FEnabled, FSettings->Enabled());
    {
        // Selecting entries would otherwise run ComparatorChanged and UpdateOk while the levels
        // still hold old values.
        const QSignalBlocker silentSupply(FSupply);
        const QSignalBlocker silentComparator(FComparator);
        const QSignalBlocker silentUnit(FUnit);
        // A stored value that no entry shows leaves its list without a selection.
        SelectChoice(*FSupply, int(FAlarm->Channel()));
        SelectChoice(*FComparator, int(FSettings->AlarmType()));
        SelectChoice(*FUnit, int(FSettings->AlarmUnit()));
    }
    SetSpinEditValueSilently(*FActivation, FSettings->ActivationLevel());
    SetSpinEditValueSilently(*FDeactivation, FSettings->DeactivationLevel());
    // The blocked signals did not run their handlers, so the label is set here and
    // ComparatorChanged brings visibility and the OK button up to date.
    FUnitLabel->setText(FUnit->currentIndex() >= 0 ? FUnit->currentText() : QStringLiteral("?"));
    ComparatorChanged();
}

bool TPSUAlarmDialog::TimePassed() const
{
    // Without a selection currentData() converts to 0, which could pass for a real alarm type, so
    // the index is tested first.
    return FComparator->currentIndex() >= 0 &&
           FComparator->currentData().toInt() == int(TPSUAlarmType::psuAlarmTypeWarrantyExpired);
}

void TPSUAlarmDialog::ComparatorChanged()
{
    // A time condition has one value, in years, so the unit controls give way to the years label.
    // The deactivation level is disabled but keeps its number, and Store still writes it.
    const bool timePassed = TimePassed();
    FDeactivation->setEnabled(!timePassed);
    FUnit->setVisible(!timePassed);
    FUnitLabel->setVisible(!timePassed);
    FYears->setVisible(timePassed);
    UpdateOk();
}

void TPSUAlarmDialog::UpdateOk()
{
    // OK stays enabled for the time condition and when no comparator is selected, as no rule on
    // levels applies there.
    bool ok = true;
    if (FComparator->currentIndex() >= 0) {
        const auto type = TPSUAlarmType(FComparator->currentData().toInt());
        // A power comparator needs a unit: without one the alarm would get none.
        const bool unit = FUnit->currentIndex() >= 0;
        // The deactivation level must lie on the far side of the activation level, or be equal to
        // it. With activation at 100, the larger-than type accepts 80 and rejects 120, while the
        // smaller-than type accepts 120 and rejects 80.
        if (type == TPSUAlarmType::psuAlarmTypeLargerThan)
            ok = unit && FDeactivation->value() <= FActivation->value();
        else if (type == TPSUAlarmType::psuAlarmTypeSmallerThan)
            ok = unit && FDeactivation->value() >= FActivation->value();
    }
    FOk->setEnabled(ok);
}

void TPSUAlarmDialog::Store()
{
    // If no channel was loaded, confirming the dialog changes nothing.
    if (!FChannel)
        return;
    FChannel->SetCaption(FName->text());
    FSettings->SetEnabled(FEnabled->isChecked());
    FSettings->SetActivationLevel(uint8_t(FActivation->value()));
    FSettings->SetDeactivationLevel(uint8_t(FDeactivation->value()));
    // A list without a selection keeps the stored value.
    if (FComparator->currentIndex() >= 0)
        FSettings->SetAlarmType(TPSUAlarmType(FComparator->currentData().toInt()));
    // The hidden unit list may still have a selection from before, so the time condition is tested
    // first and overrides it.
    if (TimePassed())
        FSettings->SetAlarmUnit(TPSUAlarmUnit::psuAlarmUnitYears);
    else if (FUnit->currentIndex() >= 0)
        FSettings->SetAlarmUnit(TPSUAlarmUnit(FUnit->currentData().toInt()));
    // As with the other lists, an unknown stored supply survives unless the user picks an entry.
    if (FSupply->currentIndex() >= 0)
        FAlarm->SetChannel(TPSUChannel(FSupply->currentData().toInt()));
}

} // namespace Quorix
