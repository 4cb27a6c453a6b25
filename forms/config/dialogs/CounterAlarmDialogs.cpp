/*
 * Builds and runs two forms that edit the alarm of an energy counter: a small one tied to a given
 * alarm channel, and an extended one that also picks the channel and two delays. The base class
 * owns the widgets and the flow: a new condition or activation level goes through ApplyAuto, which
 * may rewrite the deactivation level, and then through Refresh, which rebuilds the description and
 * enables or disables OK. The loading code sets widgets with their signals blocked and runs those
 * steps itself once the values are in place. The alarm record is read in SetAlarmChannel and
 * written in accept, so cancelling leaves it as it was.
 */
#include "forms/config/dialogs/CounterAlarmDialogs.h"

#include "forms/common/DialogButtons.h"
#include "forms/common/Labels.h"
#include "forms/common/Named.h"
#include "forms/common/ScreenRoom.h"
#include "forms/config/dialogs/CounterSettingsDialogs.h"
#include "forms/config/rules/CounterRules.h"

#include "app/QxApp/EditRules.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Texts/AlarmTexts.h"
#include "Quorix/EnergyCounter/Channels.h"
#include "Quorix/EnergyCounter/Settings.h"
#include "Quorix/Exception.h"
#include "Quorix/Translate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace Quorix {

namespace {

const char* const CounterAlarmContext = "CounterAlarmDialog";
// The largest uint32_t, which a double holds exactly, so a level survives the trip through the
// spin box unchanged.
constexpr double MaxLevel = 4294967295.0;
// The captions of both level grids share one column width, so the edits line up.
constexpr int LabelColumnWidth = 210;

// Whole numbers only, since levels are read back as uint32_t. With keyboard tracking off,
// valueChanged waits until the entry is finished, so typing 250 does not run ApplyAuto for 2 and
// 25 on the way.
QDoubleSpinBox* LevelEdit(const char* name)
{
    auto* spin = Named(new QDoubleSpinBox, name);
    spin->setDecimals(0);
    spin->setRange(0, MaxLevel);
    spin->setKeyboardTracking(false);
    return spin;
}

QLabel* BoldLabel(const QString& text)
{
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// Entries are added in code order, so the row index is itself the delay code; AlarmFromControls
// depends on this, and sorting or inserting rows would change what is stored.
QComboBox* DelayList(const char* name)
{
    auto* combo = Named(new QComboBox, name);
    for (int code = 0; code < AlarmTimeCount; ++code)
        combo->addItem(AlarmTimeText(code));
    combo->setMaxVisibleItems(20);
    return combo;
}

IEnergyCounterAlarm& AlarmOf(TChannel& channel)
{
    auto* alarm = dynamic_cast<IEnergyCounterAlarm*>(&channel);
    if (!alarm)
        throw Exception(Tr(CounterAlarmContext, "Channel does not support IEnergyCounterAlarm"));
    return *alarm;
}

// Prefers the alarm's own caption and falls back to the channel's caption when the channel has no
// separate one.
QString AlarmCaptionOf(TChannel& channel)
{
    auto* caption = dynamic_cast<IEnergyCounterAlarmChannelCaption*>(&channel);
    return caption ? caption->GetAlarmCaption() : channel.GetCaption();
}

} // namespace

// Creates the widgets both forms share, and the alarm channel and delay lists only when extended
// is true. Those three pointers stay nullptr otherwise, and later code tests them to tell which
// controls exist.
TCounterAlarmDialogBase::TCounterAlarmDialogBase(bool extended)
    : FExtended(extended), FAlarmType(extended ? TAlarmConditionType::actExtended : TAlarmConditionType::actRegular),
      FComperator(Named(new QComboBox, "cbComperator")),
      FActivationCaption(new QLabel(Tr(CounterAlarmContext, "Activation level:"))),
      FActivation(LevelEdit("txtAlarmActivation")), FActivationUnit(Named(new QLabel, "lblActivationLevelUnit")),
      FName(Named(new QLineEdit, "txtAlarmName")),
      FCounterName(Named(CreatePlainLabel(QString()), "lblCounterChannelName")),
      FDeactivationPanel(Named(new QWidget, "pnlDeactivation")),
      FDeactivationCaption(new QLabel(Tr(CounterAlarmContext, "Deactivation level:"))),
      FDeactivation(LevelEdit("txtAlarmDeactivation")),
      FDeactivationUnit(Named(new QLabel, "lblDeactivationLevelUnit")),
      FAuto(Named(new QCheckBox(Tr(CounterAlarmContext, "Auto")), "chkAuto")),
      FDescription(Named(CreatePlainLabel(QString()), "lblAlarmLabel"))
{
    setWindowTitle(Tr(CounterAlarmContext, "Counter alarm"));
    FAuto->setChecked(true);
    // Matches the checked "Auto" box: the deactivation level can be typed only while "Auto" is
    // off. KeepStoredDeactivation and AutoClicked keep the two in step.
    FDeactivation->setEnabled(false);
    FDescription->setAlignment(Qt::AlignCenter);
    FDescription->setWordWrap(true);
    FDescription->setFrameShape(QFrame::StyledPanel);
    FDescription->setMinimumHeight(60);
    if (extended) {
        FAlarm = Named(new QComboBox, "cbAlarm");
        FActivationDelay = DelayList("cbActivationDelay");
        FDeactivationDelay = DelayList("cbDeactivationDelay");
    }

    // The row counter moves on only with the last widget of a row, so the optional alarm channel
    // row leaves no gap when it is absent.
    auto* grid = new QGridLayout;
    int row = 0;
    grid->addWidget(BoldLabel(Tr(CounterAlarmContext, "This condition is activated")), row++, 0, 1, 3);
    grid->addWidget(FComperator, row++, 0, 1, 3);
    grid->addWidget(FActivationCaption, row, 0);
    grid->addWidget(FActivation, row, 1);
    grid->addWidget(FActivationUnit, row++, 2);
    if (FAlarm) {
        grid->addWidget(new QLabel(Tr(CounterAlarmContext, "Alarm channel")), row, 0);
        grid->addWidget(FAlarm, row++, 1, 1, 2);
    }
    grid->addWidget(new QLabel(Tr(CounterAlarmContext, "Alarm name")), row, 0);
    grid->addWidget(FName, row++, 1, 1, 2);
    grid->addWidget(new QLabel(Tr(CounterAlarmContext, "Alarm is using counter channel")), row, 0);
    grid->addWidget(FCounterName, row++, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(0, LabelColumnWidth);
    grid->setColumnMinimumWidth(2, 40);

    // The deactivation rows sit in a panel of their own so that the extended form can hide them
    // together. The delay lists are in it too and disappear with it.
    auto* deactivation = new QGridLayout(FDeactivationPanel);
    deactivation->setContentsMargins(0, 0, 0, 0);
    row = 0;
    if (extended)
        deactivation->addWidget(BoldLabel(Tr(CounterAlarmContext, "This condition is deactivated")), row++, 0, 1, 3);
    deactivation->addWidget(FDeactivationCaption, row, 0);
    deactivation->addWidget(FDeactivation, row, 1);
    deactivation->addWidget(FDeactivationUnit, row++, 2);
    deactivation->addWidget(FAuto, row++, 1, 1, 2);
    if (extended) {
        deactivation->addWidget(new QLabel(Tr(CounterAlarmContext, "Activation delay:")), row, 0);
        deactivation->addWidget(FActivationDelay, row++, 1, 1, 2);
        deactivation->addWidget(new QLabel(Tr(CounterAlarmContext, "Deactivation delay:")), row, 0);
        deactivation->addWidget(FDeactivationDelay, row++, 1, 1, 2);
    }
    deactivation->setColumnStretch(1, 1);
    deactivation->setColumnMinimumWidth(0, LabelColumnWidth);
    deactivation->setColumnMinimumWidth(2, 40);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(FDeactivationPanel);
    layout->addWidget(FDescription);
    layout->addStretch(1);
    layout->addLayout(CreateOkCancelRow(*this, Tr(CounterAlarmContext, "&Ok"), Tr(CounterAlarmContext, "&Cancel")));
    // The button is looked up by object name, so this must come after the OK/Cancel row is
    // created, and the name must match the one given there. Refresh uses the pointer without a
    // check.
    FOk = findChild<QPushButton*>(QStringLiteral("btnOk"));
    setMinimumWidth(540);

    // The lambda makes a virtual call when the signal arrives, so the extended form's override
    // runs although the connection is made in the base constructor.
    connect(FComperator, &QComboBox::currentIndexChanged, this, [this] { ConditionChanged(); });
    connect(FActivation, &QDoubleSpinBox::valueChanged, this, [this] {
        ApplyAuto();
        Refresh();
    });
    connect(FDeactivation, &QDoubleSpinBox::valueChanged, this, [this] { Refresh(); });
    // Uses clicked, which Qt emits for user action but not for setChecked. KeepStoredDeactivation
    // can therefore clear the box without starting AutoClicked.
    connect(FAuto, &QCheckBox::clicked, this, [this] { AutoClicked(); });
    for (QComboBox* delay : {FActivationDelay, FDeactivationDelay})
        if (delay)
            connect(delay, &QComboBox::currentIndexChanged, this, [this] { Refresh(); });
}

// Each entry carries its flag as item data, because an extra stored flag breaks the match between
// row and flag: with count 2 and stored 5 the rows hold 0, 1 and 5, and row 2 is selected. Signals
// are blocked, so the caller has to bring the rest of the form up to date.
void TCounterAlarmDialogBase::FillConditions(int count, uint8_t stored)
{
    const QSignalBlocker silent(FComperator);
    FComperator->clear();
    for (int flag = 0; flag < count; ++flag)
        FComperator->addItem(CounterConditionText(FExtended, uint8_t(flag)), flag);
    if (stored >= count)
        FComperator->addItem(CounterConditionText(FExtended, stored), int(stored));
    FComperator->setCurrentIndex(FComperator->findData(int(stored)));
}

// Reads the flag from the item data, not the row index. An empty list yields 0.
uint8_t TCounterAlarmDialogBase::Condition() const
{
    return uint8_t(FComperator->currentData().toInt());
}

uint32_t TCounterAlarmDialogBase::Activation() const
{
    return uint32_t(FActivation->value());
}

uint32_t TCounterAlarmDialogBase::Deactivation() const
{
    return uint32_t(FDeactivation->value());
}

// Sets the level without emitting valueChanged, so callers run Refresh themselves when the
// description and OK button must follow. The spin box clamps a value outside its current range.
void TCounterAlarmDialogBase::SetDeactivation(uint32_t value)
{
    const QSignalBlocker silent(FDeactivation);
    FDeactivation->setValue(value);
}

TEnergyCounterAlarm TCounterAlarmDialogBase::AlarmFromControls(TAlarmConditionType type) const
{
    TEnergyCounterAlarm alarm(type);
    alarm.SetEnabled(true);
    alarm.SetOnValue(Activation());
    alarm.SetOffValue(Deactivation());
    alarm.SetConditionFlag(Condition());
    if (FActivationDelay) {
        // An empty list has index -1, which would turn into 255 as a uint8_t; the lower bound
        // makes it 0.
        alarm.SetActivationTime(uint8_t(std::max(0, FActivationDelay->currentIndex())));
        alarm.SetDeactivationTime(uint8_t(std::max(0, FDeactivationDelay->currentIndex())));
    }
    return alarm;
}

// Lets "Auto" compute a level first and compares it with the stored one. If they agree, the box
// stays checked; if "Auto" gives 90 and 80 is stored, the box is cleared, the edit is enabled and
// 80 is shown. The condition, activation level and range must already be loaded, because the
// computed level depends on them.
void TCounterAlarmDialogBase::KeepStoredDeactivation(uint32_t stored)
{
    ApplyAuto();
    if (Deactivation() == stored)
        return;
    FAuto->setChecked(false);
    FDeactivation->setEnabled(true);
    SetDeactivation(stored);
}

// Does nothing while "Auto" is off. The limits come from the edit's current range, so the range
// must be set beforehand. When no level can be derived, the current one stays.
void TCounterAlarmDialogBase::ApplyAuto()
{
    if (!FAuto->isChecked())
        return;
    if (const std::optional<uint32_t> value =
            AutoDeactivation(FExtended, Condition(), Activation(), uint32_t(FDeactivation->minimum()),
                             uint32_t(FDeactivation->maximum())))
        SetDeactivation(*value);
}

// Returns early until a counter channel is known, since the description is made from it. The alarm
// described is a temporary built from the controls, so the model is not touched.
void TCounterAlarmDialogBase::Refresh()
{
    if (!FCounterChannel)
        return;
    FDescription->setText(DescribeEnergyCounterAlarm(*FCounterChannel, AlarmFromControls(FAlarmType)));
    FOk->setEnabled(AlarmLevelsValid(FExtended, Condition(), Activation(), Deactivation()));
}

void TCounterAlarmDialogBase::ConditionChanged()
{
    // The level has to be updated before Refresh, which validates and describes whatever the
    // deactivation edit holds.
    ApplyAuto();
    Refresh();
}

// Checking the box locks the edit and recomputes the level. Unchecking it unlocks the edit and
// leaves the last level as a starting point, because ApplyAuto then returns at once.
void TCounterAlarmDialogBase::AutoClicked()
{
    FDeactivation->setEnabled(!FAuto->isChecked());
    ApplyAuto();
    Refresh();
}

TCounterAlarmDialog::TCounterAlarmDialog() : TCounterAlarmDialogBase(false)
{
    setObjectName(QStringLiteral("TCounterAlarmDialog"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

// Loads the form from a channel, which must not be null. The order matters: range first, as the
// spin boxes clamp to it, then condition and activation level, and the deactivation level last,
// because it is compared with what "Auto" derives from the others.
void TCounterAlarmDialog::SetAlarmChannel(TChannel* channel)
{
    // In this class FAlarm is the alarm record and hides the base class's combo box of the same
    // name. It points into the channel, so accept writes straight to the model.
    FAlarm = &AlarmOf(*channel).GetEnergyCounterAlarm();
    FCounterChannel = CounterOfAlarm(*channel);
    if (!FCounterChannel)
        throw Exception(Tr(CounterAlarmContext, "The alarm uses no counter channel"));
    FCounterSettings = &CounterSettingsOf(*FCounterChannel);
    FAlarmChannel = channel;
    FAlarmType = FAlarm->AlarmType();
    AttachNameRules(*FName, channel->CaptionSize());
    FName->setText(AlarmCaptionOf(*channel));
    FCounterName->setText(FCounterChannel == channel ? Tr(CounterAlarmContext, "(same as alarm name)")
                                                     : FCounterChannel->GetCaption());
    const QString unit = RegularAlarmUnitText(FCounterSettings->UnitType());
    FActivationUnit->setText(unit);
    FDeactivationUnit->setText(unit);
    // The levels a 16-bit period can stand for; power levels also fit 16 bits. The smallest is the
    // plain conversion: the clipped one reads 65535 for a level that rounds to 0, above the largest.
    const bool power = FCounterSettings->UnitType() == TEnergyCounterUnit::cuKilowatt;
    const double maximum = power ? FCounterSettings->PowerToPeriod(1) : FCounterSettings->PeriodToPower(1);
    const double minimum = std::min<double>(FCounterSettings->PeriodToPower(65535), maximum);
    for (QDoubleSpinBox* level : {FActivation, FDeactivation}) {
        const QSignalBlocker silent(level);
        level->setRange(minimum, maximum);
    }
    FillConditions(CounterConditionCount(false, 0), FAlarm->ConditionFlag());
    {
        const QSignalBlocker silent(FActivation);
        FActivation->setValue(FAlarm->OnValue());
    }
    KeepStoredDeactivation(FAlarm->OffValue());
    Refresh();
}

// Writes the controls into the record found by SetAlarmChannel, which must have run before. Both
// delays are stored as 0 because this form has no controls for them. The name is written only if
// isModified reports user input; setText clears that flag, so the loaded caption does not count as
// an edit.
void TCounterAlarmDialog::accept()
{
    FAlarm->SetEnabled(true);
    FAlarm->SetConditionFlag(Condition());
    FAlarm->SetOnValue(Activation());
    FAlarm->SetOffValue(Deactivation());
    FAlarm->SetActivationTime(0);
    FAlarm->SetDeactivationTime(0);
    // The name is the alarm's own: keep what the user typed rather than dropping it.
    if (auto* caption = dynamic_cast<IEnergyCounterAlarmChannelCaption*>(FAlarmChannel);
        caption && FName->isModified())
        caption->SetAlarmCaption(FName->text());
    QDialog::accept();
}

TCounterAlarmExtendedDialog::TCounterAlarmExtendedDialog() : TCounterAlarmDialogBase(true)
{
    setObjectName(QStringLiteral("TCounterAlarmExtendedDialog"));
    // A condition with two levels brings the deactivation rows.
    KeepOnScreenAsItGrows(*this);
    connect(FAlarm, &QComboBox::currentIndexChanged, this, [this](int index) { ChooseAlarmChannel(index); });
}

void TCounterAlarmExtendedDialog::SetCounterChannel(TChannel* channel)
{
    FCounterSettings = &CounterSettingsOf(*channel);
    FCounterChannel = channel;
    FCounterName->setText(channel->GetFullCaption());
}

// Offers the alarm channels of the counter's module that are not coupled, plus the one being
// edited, and leaves out address 255 in either case. If the given channel is null or not in the
// list, the first entry is selected. The levels are loaded from the selected channel's record, for
// a new alarm as well.
void TCounterAlarmExtendedDialog::SetAlarmChannel(TChannel* channel)
{
    FOriginalAlarmChannel = channel;
    FAlarmChannels.clear();
    for (TChannel* candidate : FCounterChannel->Parent().Channels()) {
        auto* alarm = dynamic_cast<IEnergyCounterAlarmChannel*>(candidate);
        if (alarm && candidate->Address() != 255 && (!alarm->GetCoupledChannel() || candidate == channel))
            FAlarmChannels.push_back(candidate);
    }
    // A new alarm of an input proposes the alarm outputs before the other inputs.
    const auto isOutput = [](const TChannel* c) { return c->InternalId() >= 9 && c->InternalId() <= 32; };
    // The partition is stable, so each group keeps its order: channels with ids 1, 2, 9, 10 become
    // 9, 10, 1, 2 and the first output is preselected.
    if (!channel && FCounterChannel->InternalId() >= 1 && FCounterChannel->InternalId() <= 8)
        std::stable_partition(FAlarmChannels.begin(), FAlarmChannels.end(), isOutput);
    if (FAlarmChannels.empty())
        throw Exception(Tr(CounterAlarmContext, "No more alarms can be added."));
    {
        const QSignalBlocker silent(FAlarm);
        for (std::size_t i = 0; i < FAlarmChannels.size(); ++i)
            FAlarm->addItem(AlarmCaptionOf(*FAlarmChannels[i]), int(i));
    }
    FAlarm->setEnabled(FAlarmChannels.size() > 1);
    const auto chosen = std::find(FAlarmChannels.begin(), FAlarmChannels.end(), channel);
    const int index = chosen == FAlarmChannels.end() ? 0 : int(chosen - FAlarmChannels.begin());
    {
        const QSignalBlocker silent(FAlarm);
        FAlarm->setCurrentIndex(index);
    }
    // The combo box was set with its signals blocked, so the choice is applied by hand. This also
    // sets FAlarmChannel, which the next statement dereferences.
    ChooseAlarmChannel(index);

    const TEnergyCounterAlarm& alarm = AlarmOf(*FAlarmChannel).GetEnergyCounterAlarm();
    FillConditions(CounterConditionCount(true, FCounterChannel->Parent().Build()), alarm.ConditionFlag());
    {
        // Blocked so that setting the activation level does not run ApplyAuto while the other
        // values are still missing.
        const QSignalBlocker silentActivation(FActivation);
        const QSignalBlocker silentOn(FActivationDelay);
        const QSignalBlocker silentOff(FDeactivationDelay);
        FActivation->setValue(alarm.OnValue());
        SetDeactivation(alarm.OffValue());
        FActivationDelay->setCurrentIndex(alarm.ActivationTime());
        FDeactivationDelay->setCurrentIndex(alarm.DeactivationTime());
    }
    ConditionChanged();
    // ConditionChanged has just let "Auto" replace the deactivation level. A stored level other
    // than 0 is put back if it differs; a stored 0 leaves the "Auto" result and the checked box in
    // place. The second Refresh is needed because SetDeactivation emits no signal.
    if (alarm.OffValue() != 0) {
        KeepStoredDeactivation(alarm.OffValue());
        Refresh();
    }
}

// Changes only the target channel and the name, replacing any name typed so far; levels, condition
// and delays stay as they are on the form. The range check covers the index -1 that a combo box
// reports for no selection.
void TCounterAlarmExtendedDialog::ChooseAlarmChannel(int index)
{
    if (index < 0 || index >= int(FAlarmChannels.size()))
        return;
    FAlarmChannel = FAlarmChannels[std::size_t(index)];
    AttachNameRules(*FName, FAlarmChannel->CaptionSize());
    FName->setText(AlarmCaptionOf(*FAlarmChannel));
}

// Adapts the form to the condition before the base class recomputes and validates. Flag 4 works
// with a lower and an upper bound, so the captions change. Flags 0 and 1 hide the deactivation
// panel, while its controls keep their values and are still read by AlarmFromControls.
void TCounterAlarmExtendedDialog::ConditionChanged()
{
    const uint8_t flag = Condition();
    const QString unit = ExtendedAlarmUnitText(FCounterSettings->UnitType());
    FActivationUnit->setText(unit);
    FDeactivationUnit->setText(unit);
    FActivationCaption->setText(flag == 4 ? Tr(CounterAlarmContext, "Lower level:")
                                          : Tr(CounterAlarmContext, "Activation level:"));
    FDeactivationCaption->setText(flag == 4 ? Tr(CounterAlarmContext, "Upper level:")
                                            : Tr(CounterAlarmContext, "Deactivation level:"));
    FDeactivationPanel->setVisible(flag >= 2);
    TCounterAlarmDialogBase::ConditionChanged();
}

void TCounterAlarmExtendedDialog::accept()
{
    // The original channel is cleared and uncoupled before anything is written. When the same
    // channel is kept, doing this later would erase the new settings; when the alarm moves, say
    // from channel 9 to 10, it frees channel 9.
    if (FOriginalAlarmChannel) {
        AlarmOf(*FOriginalAlarmChannel).GetEnergyCounterAlarm().Reset();
        dynamic_cast<IEnergyCounterAlarmChannel&>(*FOriginalAlarmChannel).SetCoupledChannel(nullptr);
    }
    TEnergyCounterAlarm& alarm = AlarmOf(*FAlarmChannel).GetEnergyCounterAlarm();
    const TEnergyCounterAlarm edited = AlarmFromControls(TAlarmConditionType::actExtended);
    alarm.SetEnabled(edited.Enabled());
    alarm.SetOnValue(edited.OnValue());
    alarm.SetOffValue(edited.OffValue());
    alarm.SetConditionFlag(edited.ConditionFlag());
    alarm.SetActivationTime(edited.ActivationTime());
    alarm.SetDeactivationTime(edited.DeactivationTime());
    // The coupling marks the channel as taken, so SetAlarmChannel no longer offers it for another
    // alarm. The cast to a reference succeeds because the list holds only channels that have this
    // interface.
    dynamic_cast<IEnergyCounterAlarmChannel&>(*FAlarmChannel).SetCoupledChannel(FCounterChannel);
    if (auto* caption = dynamic_cast<IEnergyCounterAlarmChannelCaption*>(FAlarmChannel))
        caption->SetAlarmCaption(FName->text());
    QDialog::accept();
}

} // namespace Quorix
