/*
 * Edits the two thresholds of an alarm condition, the one that activates it and the one that
 * deactivates it, for analog sensors and for weather station values. Both dialogs work on their
 * widgets: CopyFrom loads a condition, the user edits, accept() checks the levels against the
 * comparison, and ApplyTo writes the result into a condition. ApplyTo is not called from here, so
 * the caller does that after acceptance. Combo box indexes double as stored codes, which ties the
 * order of their items to the enums and time codes. The text functions describe the same levels in
 * words, and a separate form shows example weather values.
 */
#include "forms/config/dialogs/AlarmConditionDialogs.h"

#include "forms/common/DialogButtons.h"
#include "forms/common/Labels.h"
#include "forms/config/rules/AnalogTexts.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxExceptions/ExceptionHandler.h"

#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Models/AnalogModule.h"
#include "Quorix/Core/Models/WeatherStation.h"
#include "Quorix/Core/Texts/AlarmTexts.h"
#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/Rounding.h"
#include "Quorix/Translate.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Quorix {

namespace {

// The literals in the QT_TRANSLATE_NOOP calls repeat this context by hand, and the two must stay
// equal or the marked texts are not found when translated.
const char* const ConditionContext = "AlarmConditionDialog";
const char* const LegendContext = "MeteoAlarmConditionLegendForm";
// Stored analog limits are kept within a signed 24-bit number, -8388608 to 8388607;
// ClampToSigned24 applies both ends.
constexpr int32_t Signed24Max = 0x7FFFFF;
constexpr int32_t Signed24Min = -0x800000;
// Number of entries in an analog mode combo: the absolute value, the sensor's modes and the active
// mode threshold. The last index is derived from it, so it has to change together with ModeCount
// and the items added in SensorChanged.
constexpr int AnalogModeEntries = 6;

QComboBox* NamedCombo(const char* name)
{
    auto* combo = new QComboBox;
    combo->setObjectName(QLatin1String(name));
    return combo;
}

// Items are added in code order, so the current index is the time code itself, and ApplyTo stores
// it without a lookup.
QComboBox* ReactionTimeCombo(const char* name)
{
    QComboBox* combo = NamedCombo(name);
    for (int code = 0; code < AlarmTimeCount; ++code)
        combo->addItem(AlarmTimeText(code));
    combo->setMaxVisibleItems(20);
    return combo;
}

void FillComperators(QComboBox& combo)
{
    // The dialogs cast the index straight to TAlarmComperator, so the items must keep the order of
    // the enum values.
    combo.addItems({Tr(ConditionContext, "higher than or equal to"), Tr(ConditionContext, "lower than"),
                    Tr(ConditionContext, "Current power of the counter is between activation and deactivation levels")});
}

// "When "sensor" is lower than": the sentence of the deactivation section.
QString WhenSentence(const QString& what, TAlarmComperator comperator)
{
    // The comparison is turned round on purpose: a condition that activates at "higher than or
    // equal to" is left when the value is "lower than" the deactivation level.
    return Format(Tr(ConditionContext, "When \"%s\" is %s"),
                  {what, comperator == TAlarmComperator::mcGreaterOrEqual ? Tr(ConditionContext, "lower than")
                                                                          : Tr(ConditionContext, "higher than or equal to")});
}

QPushButton* UseCurrentButton(const char* name)
{
    auto* button = new QPushButton(Tr(ConditionContext, "Use current"));
    button->setObjectName(QLatin1String(name));
    button->setToolTip(Tr(ConditionContext, "Fill the input box with the current value"));
    // Push buttons in a dialog are auto-default otherwise, and Enter could then press this one
    // instead of OK.
    button->setAutoDefault(false);
    return button;
}

QDoubleSpinBox* LevelSpin(const char* name)
{
    auto* spin = new QDoubleSpinBox;
    spin->setObjectName(QLatin1String(name));
    // valueChanged waits until typing is finished, so a half-typed number is neither checked nor
    // marked as wrong.
    spin->setKeyboardTracking(false);
    return spin;
}

QString ActivationDelayHint()
{
    return Tr(ConditionContext, "Time during which the activation level has to be exceeded before the channel is pressed");
}

QString DeactivationDelayHint()
{
    return Tr(ConditionContext,
              "Time during which the deactivation level has to be exceeded before the channel is released");
}

// Range, step and decimals of a weather level; the spin boxes, the range tooltip and ApplyTo share
// them, so the three agree.
struct TMeteoKind
{
    double Low;
    double High;
    double Step;
    int Decimals;
};

TMeteoKind MeteoKind(TMeteoAlarmType type)
{
    switch (type) {
    case TMeteoAlarmType::matTemperature: return {-55, 63.5, 0.5, 1};
    case TMeteoAlarmType::matRain: return {0, 100, 0.1, 1};
    case TMeteoAlarmType::matLight: return {0, 65535, 1, 0};
    case TMeteoAlarmType::matWind: return {0, 120, 0.1, 1};
    }
    // Reached for a value outside the enum: the range is empty, so a spin box would stay at 0.
    return {0, 0, 1, 0};
}

} // namespace

int32_t ClampToSigned24(double value)
{
    // The inner clamp keeps the value in a range that can be rounded and converted without
    // overflow, the outer one brings it to 24 bits. For example 9000000.4 rounds to 9000000 and
    // ends as 8388607, while 1200 passes unchanged.
    return int32_t(std::clamp(double(Round(std::clamp(value, -1e12, 1e12))), double(Signed24Min), double(Signed24Max)));
}

// Standalone wording with a capital, unlike the lower-case combo items. The in-between case leaves
// the switch and shares the final return with unknown values.
QString ComperatorText(TAlarmComperator comperator)
{
    switch (comperator) {
    case TAlarmComperator::mcGreaterOrEqual: return Tr(ConditionContext, "Higher than or equal to");
    case TAlarmComperator::mcLessThan: return Tr(ConditionContext, "Lower than");
    case TAlarmComperator::mcInBetween: break;
    }
    return Tr(ConditionContext, "Current power of the counter is between activation and deactivation levels");
}

// The meaning of limit depends on the mode. For mode 0 it is a raw sensor value, converted by
// RawToReadout; for the others it is an offset in scaled readout units, so it is divided by
// ReadoutScale instead. At a scale of 10, a limit of 250 reads as an offset of 25.
QString AnalogLevelText(const TAnalogInChannel& sensor, uint8_t mode, int32_t limit)
{
    const TAnalogData& data = sensor.AnalogData();
    if (mode == 0)
        return ReadoutText(sensor, data.RawToReadout(limit, 0));
    // Modes count from 1 here while the sensor's NameMode and Mode count from 0, hence the minus
    // one. A number above ModeCount is taken as the active mode threshold.
    QString text = mode <= TAnalogInChannel::ModeCount
        ? sensor.NameMode(mode - 1) + QStringLiteral(" (") + ReadoutText(sensor, data.RawToReadout(int32_t(sensor.Mode(mode - 1)), 0)) + QLatin1Char(')')
        : Tr(ConditionContext, "Active mode threshold");
    // A zero offset is left out, so the text then names just the mode.
    if (limit != 0)
        text += Tr(ConditionContext, " offset ") + ReadoutText(sensor, limit / ReadoutScale(sensor));
    return text;
}

QString MeteoAlarmTypeText(TMeteoAlarmType type)
{
    switch (type) {
    case TMeteoAlarmType::matTemperature: return Tr(ConditionContext, "Temperature");
    case TMeteoAlarmType::matRain: return Tr(ConditionContext, "Rain");
    case TMeteoAlarmType::matLight: return Tr(ConditionContext, "Light");
    case TMeteoAlarmType::matWind: return Tr(ConditionContext, "Wind");
    }
    return QString();
}

QString MeteoUnitText(TMeteoAlarmType type)
{
    switch (type) {
    case TMeteoAlarmType::matTemperature: return QStringLiteral("°C");
    case TMeteoAlarmType::matRain: return QStringLiteral("mm/h");
    case TMeteoAlarmType::matLight: return QStringLiteral("lx");
    case TMeteoAlarmType::matWind: return QStringLiteral("km/h");
    }
    return QString();
}

QString MeteoLevelText(TMeteoAlarmType type, double value)
{
    // Light has no decimals: 1234.6 is shown as 1235 lx, while a temperature of 21.54 is shown
    // with one decimal as 21.5.
    if (type == TMeteoAlarmType::matLight)
        return Format(QStringLiteral("%u "), {int64_t(Round(value))}) + MeteoUnitText(type);
    return Format(QStringLiteral("%.1f "), {value}) + MeteoUnitText(type);
}

// Built from MeteoKind, so the tooltip cannot drift from the limits of the spin box; light gives
// "0 - 65535 lx".
QString MeteoRangeText(TMeteoAlarmType type)
{
    const TMeteoKind kind = MeteoKind(type);
    switch (type) {
    case TMeteoAlarmType::matLight:
        return Format(QStringLiteral("%d - %d %s"), {int64_t(kind.Low), int64_t(kind.High), MeteoUnitText(type)});
    case TMeteoAlarmType::matWind:
        return Format(QStringLiteral("%.1f  - %.1f %s"), {kind.Low, kind.High, MeteoUnitText(type)});
    default:
        return Format(QStringLiteral("%.1f - %.1f %s"), {kind.Low, kind.High, MeteoUnitText(type)});
    }
}

// The levels must differ strictly, so the condition has a gap between switching on and off. With
// "higher than or equal to", 30 and 25 pass, but 30 and 30 fail; with "lower than", 25 and 30
// pass. The in-between comparison accepts any pair.
bool MeteoLevelsValid(TAlarmComperator comperator, double activation, double deactivation)
{
    switch (comperator) {
    case TAlarmComperator::mcGreaterOrEqual: return activation > deactivation;
    case TAlarmComperator::mcLessThan: return activation < deactivation;
    case TAlarmComperator::mcInBetween: break;
    }
    return true;
}

// Builds the widgets, fills them for the first sensor and connects the signals last. The sensor
// objects stay with the module, which has to outlive the dialog.
TAnalogAlarmConditionDialog::TAnalogAlarmConditionDialog(QWidget* owner, TKMQ46& module)
    : QDialog(owner), FName(CreatePlainLabel(QString())), FSensor(NamedCombo("cbSensor")),
      FComperator(NamedCombo("cbComperator")), FWhen(CreatePlainLabel(QString())), FLevelInfo(new QLabel)
{
    setObjectName(QStringLiteral("TAnalogAlarmConditionDialog"));
    setWindowTitle(Tr(ConditionContext, "Alarm threshold settings"));
    const TAnalogInChannels& inputs = module.AnalogInputs();
    // FSensors and the items of the sensor combo are filled in the same order, so a combo index is
    // also an index into FSensors. Inputs that are not configured are left out of both.
    for (int i = 0; i < inputs.Count(); ++i)
        if (inputs.GetChannelBySubIdx(i)->IsConfigured())
            FSensors.push_back(inputs.GetChannelBySubIdx(i));
    // Without a configured input there is nothing to choose, and Sensor() would fail on every
    // call, so construction stops here and the caller has to handle the exception.
    if (FSensors.empty())
        throw Exception(Tr(ConditionContext, "Could not get sensor"));
    FName->setObjectName(QStringLiteral("lblAlarmName"));
    QFont bold = FName->font();
    bold.setBold(true);
    FName->setFont(bold);
    FWhen->setObjectName(QStringLiteral("lblWhenString"));
    FLevelInfo->setObjectName(QStringLiteral("lblLevelInfo"));
    FLevelInfo->setWordWrap(true);
    FSensor->setToolTip(Tr(ConditionContext, "Choose the sensor for this condition"));
    FComperator->setToolTip(Tr(ConditionContext, "Choose whether the activation threshold has to be exceeded or undershot"));
    FillComperators(*FComperator);
    for (TAnalogInChannel* sensor : FSensors)
        FSensor->addItem(sensor->GetCaption());

    // Creates the six widgets of one level. The braces fill TLevel by position, so the order here
    // must match the order of its fields.
    auto makeLevel = [](const char* mode, const char* value, const char* useCurrent, const char* time,
                        const QString& modeHint) {
        TLevel level{NamedCombo(mode), new QLabel(QStringLiteral("+")), LevelSpin(value), CreatePlainLabel(QString()),
                     UseCurrentButton(useCurrent), ReactionTimeCombo(time)};
        level.Mode->setToolTip(modeHint);
        level.Value->setToolTip(Tr(ConditionContext, "The value of the threshold (in case of an absolute value), or "
                                                     "the offset to be added to the mode threshold (in case of a mode "
                                                     "threshold)"));
        level.Time->setToolTip(Tr(ConditionContext, "Only after the threshold value has been continuously exceeded "
                                                    "during at least this duration, will this condition change from "
                                                    "FALSE to TRUE"));
        return level;
    };
    FActivation = makeLevel("cbActivationMode", "txtActivationLevel", "btnUseCurrentActivation",
                            "cbOffToOnReactionTime",
                            Tr(ConditionContext, "Choose the type of activation level. This can be an absolute value "
                                                 "(eg. 1000 lux), or it can relate to a mode. For more information "
                                                 "about modes, cfr. the general explanation in the tab Modes (under "
                                                 "the Sensor tab)"));
    FDeactivation = makeLevel("cbDeactivationMode", "txtDeactivationLevel", "btnUseCurrentDeactivation",
                              "cbOnToOffReactionTime",
                              Tr(ConditionContext, "Choose the type of deactivation level. This can be an absolute "
                                                   "value (eg. 1000 lux), or it can relate to a mode. For more "
                                                   "information about modes, cfr. the general explanation in the tab "
                                                   "Modes (under the Sensor tab)"));

    // Takes two grid rows, the level at row and its time at row + 1. The activation box starts at
    // 2, under the sensor and the comparison, and the deactivation box at 1, under the sentence.
    auto levelRow = [](QGridLayout* grid, int row, const QString& caption, TLevel& level) {
        grid->addWidget(new QLabel(caption), row, 0);
        auto* line = new QHBoxLayout;
        line->addWidget(level.Mode, 1);
        line->addWidget(level.Plus);
        line->addWidget(level.Value);
        line->addWidget(level.Unit);
        line->addWidget(level.UseCurrent);
        grid->addLayout(line, row, 1);
        grid->addWidget(new QLabel(Tr(ConditionContext, "During at least:")), row + 1, 0);
        grid->addWidget(level.Time, row + 1, 1, Qt::AlignLeft);
    };
    auto* on = new QGroupBox(Tr(ConditionContext, "This condition is activated"));
    auto* onGrid = new QGridLayout(on);
    onGrid->addWidget(new QLabel(Tr(ConditionContext, "When")), 0, 0);
    onGrid->addWidget(FSensor, 0, 1);
    onGrid->addWidget(new QLabel(Tr(ConditionContext, "Is")), 1, 0);
    onGrid->addWidget(FComperator, 1, 1);
    levelRow(onGrid, 2, Tr(ConditionContext, "Activation level:"), FActivation);
    auto* off = new QGroupBox(Tr(ConditionContext, "This condition is deactivated"));
    auto* offGrid = new QGridLayout(off);
    offGrid->addWidget(FWhen, 0, 0, 1, 2);
    levelRow(offGrid, 1, Tr(ConditionContext, "Deactivation level:"), FDeactivation);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FName);
    layout->addWidget(on);
    layout->addWidget(off);
    layout->addWidget(FLevelInfo);
    layout->addLayout(CreateOkCancelRow(*this));
    // The dialog follows its size hint, so it shrinks and grows as ModeChanged hides and shows
    // widgets.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    FLevelInfo->setText(Tr(ConditionContext, "Please make sure that the activation level is higher than the deactivation level"));
    // The first sensor was already selected while the items were added, before any signal was
    // connected, so the dependent widgets have to be filled by hand once.
    SensorChanged();
    UpdateSentence();
    connect(FSensor, &QComboBox::currentIndexChanged, this, [this] {
        SensorChanged();
        UpdateSentence();
    });
    connect(FComperator, &QComboBox::currentIndexChanged, this, [this] {
        ComperatorChanged();
        UpdateSentence();
    });
    // The lambdas keep a pointer to the level. That works because both levels are members and live
    // as long as the dialog that receives the signals.
    for (TLevel* level : {&FActivation, &FDeactivation}) {
        connect(level->Mode, &QComboBox::currentIndexChanged, this, [this, level] { ModeChanged(*level); });
        connect(level->UseCurrent, &QPushButton::clicked, this, [this, level] {
            // No mode threshold is subtracted, because ModeChanged shows this button for an
            // absolute level and hides it for the others. The spin box limits the reading to its
            // range.
            level->Value->setValue(Sensor().AnalogData().RawToReadout(Sensor().CurrentValue(), 0));
        });
    }
}

void TAnalogAlarmConditionDialog::SetAlarmName(const QString& name)
{
    FName->setText(name);
}

// Throws when no sensor is selected rather than returning a default, so the methods that use it
// need no null test.
TAnalogInChannel& TAnalogAlarmConditionDialog::Sensor() const
{
    const int index = FSensor->currentIndex();
    if (index < 0 || index >= int(FSensors.size()))
        throw Exception(Tr(ConditionContext, "Could not get sensor"));
    return *FSensors[std::size_t(index)];
}

// Turns the combo index into the stored mode: 0 is absolute, 1 to ModeCount name a mode, and the
// last entry, index 5 of 6, becomes ActiveModeThreshold. With no selection the index is -1 and the
// given error text is thrown, translated here.
uint8_t TAnalogAlarmConditionDialog::ModeOf(const TLevel& level, const char* error) const
{
    const int index = level.Mode->currentIndex();
    if (index >= 0 && index <= TAnalogInChannel::ModeCount)
        return uint8_t(index);
    if (index == AnalogModeEntries - 1)
        return ActiveModeThreshold;
    throw Exception(Tr(ConditionContext, error));
}

// Refits both levels to the chosen sensor: unit, decimals, step and the mode list with that
// sensor's thresholds. The modes return to "Absolute value" and the values to their start, so a
// typed level is lost when the sensor changes; the reaction times stay.
void TAnalogAlarmConditionDialog::SensorChanged()
{
    const TAnalogInChannel& sensor = Sensor();
    const TAnalogData& data = sensor.AnalogData();
    for (TLevel* level : {&FActivation, &FDeactivation}) {
        level->Unit->setText(sensor.UnitCharacter());
        level->Value->setDecimals(data.DecimalPoints());
        // One step is one unit of a stored offset, since LimitOf multiplies by the same scale.
        level->Value->setSingleStep(1 / ReadoutScale(sensor));
        // clear() reports index -1, for which ModeOf throws, so the signals are held back while
        // the list is rebuilt and ModeChanged is called once at the end.
        const QSignalBlocker quiet(level->Mode);
        level->Mode->clear();
        level->Mode->addItem(Tr(ConditionContext, "Absolute value"));
        for (int k = 0; k < TAnalogInChannel::ModeCount; ++k)
            level->Mode->addItem(sensor.NameMode(k) + QStringLiteral(" (") +
                                 ReadoutText(sensor, data.RawToReadout(int32_t(sensor.Mode(k)), 0)) + QLatin1Char(')'));
        level->Mode->addItem(Tr(ConditionContext, "Active mode threshold"));
        level->Mode->setCurrentIndex(0);
        ModeChanged(*level);
    }
}

// Sets which widgets a level shows and what range its value may take. It also restarts the value,
// so code that loads a value has to call this first and set the value afterwards.
void TAnalogAlarmConditionDialog::ModeChanged(TLevel& level)
{
    // The address of the level tells which of the two it is, for the error text alone; passing a
    // copy would name the wrong one.
    const uint8_t mode = ModeOf(level, &level == &FActivation ? QT_TRANSLATE_NOOP("AlarmConditionDialog", "Unknown activation mode")
                                                              : QT_TRANSLATE_NOOP("AlarmConditionDialog", "Unknown deactivation mode"));
    const TAnalogInChannel& sensor = Sensor();
    const TAnalogData& data = sensor.AnalogData();
    level.Value->setVisible(mode != ActiveModeThreshold);
    level.Unit->setVisible(mode != ActiveModeThreshold);
    // The plus sign stands between a named mode and its offset, so it shows for modes 1 to
    // ModeCount.
    level.Plus->setVisible(mode >= 1 && mode <= TAnalogInChannel::ModeCount);
    level.UseCurrent->setVisible(mode == 0);
    if (mode == 0) {
        level.Value->setRange(data.LowestReadout(), data.HighestReadout());
        level.Value->setValue(data.LowestReadout());
    } else if (mode == ActiveModeThreshold) {
        // Which mode is active is not known here, so there is no threshold to fit the range to. It
        // is as wide as 24 bits allow; the box is hidden in this mode and LimitOf stores 0.
        const double bound = Signed24Max / ReadoutScale(sensor);
        level.Value->setRange(-bound, bound);
        level.Value->setValue(0);
    } else {
        // The offset is limited so that threshold plus offset stays a possible readout. With
        // readouts from 0 to 1000 and a mode threshold of 300, the offset may run from -300 to
        // 700, and it starts at 0.
        const double threshold = data.RawToReadout(int32_t(sensor.Mode(mode - 1)), 0);
        level.Value->setRange(data.LowestReadout() - threshold, data.HighestReadout() - threshold);
        level.Value->setValue(0);
    }
}

// Changes the advice under the levels; the levels themselves are compared in accept().
void TAnalogAlarmConditionDialog::ComperatorChanged()
{
    FLevelInfo->setText(TAlarmComperator(FComperator->currentIndex()) == TAlarmComperator::mcGreaterOrEqual
                            ? Tr(ConditionContext, "Please make sure the activation level is higher than the deactivation level")
                            : Tr(ConditionContext, "Please make sure the deactivation level is higher than the activation level"));
}

void TAnalogAlarmConditionDialog::UpdateSentence()
{
    // The sentence quotes the sensor's combo text, so it has to be rebuilt after a change of the
    // sensor as well as of the comparison.
    FWhen->setText(WhenSentence(FSensor->currentText(), TAlarmComperator(FComperator->currentIndex())));
}

// Loads a stored level into the widgets, the reverse of LimitOf. It relies on the right sensor
// being selected already, because the conversion uses that sensor's scale and modes.
void TAnalogAlarmConditionDialog::CopyLevel(TLevel& level, uint8_t mode, int32_t limit, uint8_t time)
{
    // A stored mode above ModeCount selects the last entry, the active mode threshold.
    level.Mode->setCurrentIndex(mode <= TAnalogInChannel::ModeCount ? mode : AnalogModeEntries - 1);
    // Called directly, since the combo sends no signal when its index stays the same. It must come
    // before setValue, or the old range could cut the loaded value and the restart would overwrite
    // it.
    ModeChanged(level);
    const TAnalogInChannel& sensor = Sensor();
    level.Value->setValue(mode == 0 ? sensor.AnalogData().RawToReadout(limit, 0) : limit / ReadoutScale(sensor));
    // A time code past the end of the list is shown as the longest entry in the list's order, its
    // last item, instead of selecting nothing.
    level.Time->setCurrentIndex(std::min(int(time), AlarmTimeCount - 1));
}

// The sensor goes first, because selecting another one resets both levels. The levels come last,
// when their ranges can be worked out for that sensor.
void TAnalogAlarmConditionDialog::CopyFrom(const TAnalogAlarmCondition& condition)
{
    const auto found = std::find(FSensors.begin(), FSensors.end(), condition.Sensor);
    // A sensor that is no longer among the configured inputs leaves the selection as it was, and
    // the levels are then read with the scale of the selected sensor.
    if (found != FSensors.end())
        FSensor->setCurrentIndex(int(found - FSensors.begin()));
    FComperator->setCurrentIndex(int(condition.Comperator));
    ComperatorChanged();
    CopyLevel(FActivation, condition.ActivationMode, condition.ActivationLevel, condition.ActivationTime);
    CopyLevel(FDeactivation, condition.DeActivationMode, condition.DeActivationLevel, condition.DeActivationTime);
}

// Gives the number to store: a raw value for an absolute level, 0 for the active mode threshold,
// and otherwise the offset times the scale. At a scale of 10, an offset of 2.5 is stored as 25.
int32_t TAnalogAlarmConditionDialog::LimitOf(const TLevel& level, uint8_t mode) const
{
    if (mode == 0)
        return ClampToSigned24(Sensor().AnalogData().ReadoutToRaw(level.Value->value()));
    if (mode == ActiveModeThreshold)
        return 0;
    return ClampToSigned24(level.Value->value() * ReadoutScale(Sensor()));
}

// Puts a level into readout units so that levels of different modes can be compared. A mode
// threshold of 300 with an offset of -20 gives 280. It must not be called for ActiveModeThreshold,
// which has no sensor mode behind it; accept() sees to that.
double TAnalogAlarmConditionDialog::ReadoutOf(const TLevel& level, uint8_t mode) const
{
    const TAnalogInChannel& sensor = Sensor();
    // Going through the stored raw value and back compares what will be saved, including the
    // rounding, and not the typed number.
    if (mode == 0)
        return sensor.AnalogData().RawToReadout(LimitOf(level, mode), 0);
    return sensor.AnalogData().RawToReadout(int32_t(sensor.Mode(mode - 1)), 0) + level.Value->value();
}

void TAnalogAlarmConditionDialog::ApplyTo(TAnalogAlarmCondition& condition) const
{
    // The condition receives a pointer to the module's sensor and does not own it.
    condition.Sensor = &Sensor();
    condition.Comperator = TAlarmComperator(FComperator->currentIndex());
    condition.ActivationMode = ModeOf(FActivation, QT_TRANSLATE_NOOP("AlarmConditionDialog", "Unknown activation mode"));
    // LimitOf depends on the mode, so the mode is stored first and passed on from the condition.
    condition.ActivationLevel = LimitOf(FActivation, condition.ActivationMode);
    condition.ActivationTime = uint8_t(FActivation.Time->currentIndex());
    condition.DeActivationMode = ModeOf(FDeactivation, QT_TRANSLATE_NOOP("AlarmConditionDialog", "Unknown deactivation mode"));
    condition.DeActivationLevel = LimitOf(FDeactivation, condition.DeActivationMode);
    condition.DeActivationTime = uint8_t(FDeactivation.Time->currentIndex());
}

void TAnalogAlarmConditionDialog::accept()
{
    const uint8_t on = ModeOf(FActivation, QT_TRANSLATE_NOOP("AlarmConditionDialog", "Unknown activation mode"));
    const uint8_t off = ModeOf(FDeactivation, QT_TRANSLATE_NOOP("AlarmConditionDialog", "Unknown deactivation mode"));
    // A level tied to the active mode has no fixed value here, so the order of the two cannot be
    // checked and the dialog accepts the pair.
    if (on != ActiveModeThreshold && off != ActiveModeThreshold) {
        const double a = ReadoutOf(FActivation, on);
        const double d = ReadoutOf(FDeactivation, off);
        const auto comperator = TAlarmComperator(FComperator->currentIndex());
        // Equal levels are let through here, unlike in the weather dialog: with "higher than or
        // equal to", 20 against 25 is refused, but 25 against 25 passes. The in-between comparison
        // meets neither test.
        if (comperator == TAlarmComperator::mcGreaterOrEqual && a < d) {
            ShowError(Tr(ConditionContext, "Please make sure the activation level is higher than the deactivation level"));
            return;
        }
        if (comperator == TAlarmComperator::mcLessThan && a > d) {
            ShowError(Tr(ConditionContext, "Please make sure the deactivation level is higher than the activation level"));
            return;
        }
    }
    QDialog::accept();
}

// Builds the widgets, then starts the live reading, then runs TypeChanged and connects the
// signals. TypeChanged ends in CheckLevels, which uses FOk and the timer, so both must be ready by
// then.
TMeteoAlarmConditionDialog::TMeteoAlarmConditionDialog(QWidget* owner, TKMMETEO& module)
    : QDialog(owner), FModule(module), FName(CreatePlainLabel(QString())), FType(NamedCombo("cbAlarmType")),
      FComperator(NamedCombo("cbComperator")), FActivation(LevelSpin("sActivationLevel")),
      FDeactivation(LevelSpin("sDeactivationLevel")), FActivationTime(ReactionTimeCombo("cbOffToOnReactionTime")),
      FDeactivationTime(ReactionTimeCombo("cbOnToOffReactionTime")), FWhen(CreatePlainLabel(QString())),
      FCurrent(new QLabel), FError(new QLabel), FUpdate(new QTimer(this))
{
    setObjectName(QStringLiteral("TMeteoAlarmConditionDialog"));
    setWindowTitle(Tr(ConditionContext, "Alarm threshold settings"));
    FName->setObjectName(QStringLiteral("lblAlarmName"));
    QFont bold = FName->font();
    bold.setBold(true);
    FName->setFont(bold);
    FWhen->setObjectName(QStringLiteral("lblWhenString"));
    FCurrent->setObjectName(QStringLiteral("lblCurrentValue"));
    FError->setObjectName(QStringLiteral("lblErrorLevels"));
    FError->setStyleSheet(QStringLiteral("color: #b00000"));
    // The items follow the numeric order of TMeteoAlarmType, because AlarmType() casts the index
    // back.
    for (int t = 0; t < 4; ++t)
        FType->addItem(MeteoAlarmTypeText(TMeteoAlarmType(t)));
    FillComperators(*FComperator);
    FActivationTime->setToolTip(ActivationDelayHint());
    FDeactivationTime->setToolTip(DeactivationDelayHint());
    // Index 0 belongs to the activation level and index 1 to the deactivation level, in FUnits and
    // FUseCurrent alike.
    for (int i = 0; i < 2; ++i) {
        FUnits[std::size_t(i)] = new QLabel;
        FUseCurrent[std::size_t(i)] = UseCurrentButton(i == 0 ? "btnUseCurrentActivation" : "btnUseCurrentDeactivation");
    }

    auto levelRow = [](QGridLayout* grid, int row, const QString& caption, QDoubleSpinBox* spin, QLabel* unit,
                       QPushButton* useCurrent, QComboBox* time) {
        grid->addWidget(new QLabel(caption), row, 0);
        auto* line = new QHBoxLayout;
        line->addWidget(spin);
        line->addWidget(unit);
        line->addWidget(useCurrent);
        line->addStretch();
        grid->addLayout(line, row, 1);
        grid->addWidget(new QLabel(Tr(ConditionContext, "During at least:")), row + 1, 0);
        grid->addWidget(time, row + 1, 1, Qt::AlignLeft);
    };
    auto* on = new QGroupBox(Tr(ConditionContext, "This condition is activated"));
    auto* onGrid = new QGridLayout(on);
    onGrid->addWidget(new QLabel(Tr(ConditionContext, "When")), 0, 0);
    onGrid->addWidget(FType, 0, 1, Qt::AlignLeft);
    onGrid->addWidget(new QLabel(Tr(ConditionContext, "Is")), 1, 0);
    onGrid->addWidget(FComperator, 1, 1);
    levelRow(onGrid, 2, Tr(ConditionContext, "Activation level:"), FActivation, FUnits[0], FUseCurrent[0], FActivationTime);
    auto* off = new QGroupBox(Tr(ConditionContext, "This condition is deactivated"));
    auto* offGrid = new QGridLayout(off);
    offGrid->addWidget(FWhen, 0, 0, 1, 2);
    levelRow(offGrid, 1, Tr(ConditionContext, "Deactivation level:"), FDeactivation, FUnits[1], FUseCurrent[1],
             FDeactivationTime);
    auto* current = new QHBoxLayout;
    current->addWidget(new QLabel(Tr(ConditionContext, "Current:")));
    current->addWidget(FCurrent);
    current->addStretch();
    auto* buttons = CreateOkCancelRow(*this);
    // Found by name among the dialog's children, so this has to follow CreateOkCancelRow.
    FOk = findChild<QPushButton*>(QStringLiteral("btnOk"));
    auto* legend = new QPushButton(Tr(ConditionContext, "&Legend"));
    legend->setObjectName(QStringLiteral("btnLegend"));
    // Keeps Enter for OK, as with the "Use current" buttons.
    legend->setAutoDefault(false);
    buttons->insertWidget(0, legend);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FName);
    layout->addWidget(on);
    layout->addWidget(off);
    layout->addLayout(current);
    layout->addWidget(FError);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // "Use current" and the current value only for an installation online when the dialog opened.
    const bool online = module.Quorix() && module.Quorix()->Online();
    for (QPushButton* button : FUseCurrent)
        button->setEnabled(online);
    if (online) {
        FUpdate->setObjectName(QStringLiteral("tmrUpdateCurrValue"));
        connect(FUpdate, &QTimer::timeout, this, [this] { ShowCurrent(); });
        // The timer runs for an online installation alone, so CheckLevels uses its active state as
        // the sign that there is a reading to show.
        FUpdate->start(UpdateInterval);
    } else {
        FCurrent->setText(Tr(ConditionContext, "Not connected"));
    }
    // Sets ranges and start values for the first type; the connections come afterwards so that
    // this setup does not trigger them.
    TypeChanged();
    connect(FType, &QComboBox::currentIndexChanged, this, [this] { TypeChanged(); });
    connect(FComperator, &QComboBox::currentIndexChanged, this, [this] { CheckLevels(); });
    connect(FActivation, &QDoubleSpinBox::valueChanged, this, [this] { CheckLevels(); });
    connect(FDeactivation, &QDoubleSpinBox::valueChanged, this, [this] { CheckLevels(); });
    // Goes through the spin box, which limits the reading to its range and runs CheckLevels if the
    // value changed.
    connect(FUseCurrent[0], &QPushButton::clicked, this, [this] { FActivation->setValue(CurrentValue()); });
    connect(FUseCurrent[1], &QPushButton::clicked, this, [this] { FDeactivation->setValue(CurrentValue()); });
    connect(legend, &QPushButton::clicked, this, [this] {
        TMeteoAlarmConditionLegendForm form(this);
        ExecDialog(form);
    });
}

void TMeteoAlarmConditionDialog::SetAlarmName(const QString& name)
{
    FName->setText(name);
}

TMeteoAlarmType TMeteoAlarmConditionDialog::AlarmType() const
{
    // No selection, index -1, counts as the first type, so callers get a valid enum value.
    return TMeteoAlarmType(std::max(0, FType->currentIndex()));
}

// Fits both spin boxes to the chosen type and puts the levels back to their start values, so
// levels entered for another type are not carried over.
void TMeteoAlarmConditionDialog::TypeChanged()
{
    const TMeteoAlarmType type = AlarmType();
    const TMeteoKind kind = MeteoKind(type);
    for (QLabel* unit : FUnits)
        unit->setText(MeteoUnitText(type));
    for (QDoubleSpinBox* spin : {FActivation, FDeactivation}) {
        const QSignalBlocker quiet(spin);
        // The decimals come before the range, because a spin box rounds its limits to the decimals
        // it has. Coming from light with none, the upper temperature limit of 63.5 would otherwise
        // be rounded to a whole number.
        spin->setDecimals(kind.Decimals);
        spin->setSingleStep(kind.Step);
        spin->setRange(kind.Low, kind.High);
        spin->setToolTip(MeteoRangeText(type));
    }
    {
        // Setting the two values one by one would run the check on a mix of an old and a new
        // level, so the signals are held back and CheckLevels runs once below.
        const QSignalBlocker quietOn(FActivation);
        const QSignalBlocker quietOff(FDeactivation);
        // For the types with one decimal, 0.5 over 0 satisfies "higher than or equal to"; with
        // "lower than" selected the pair is marked until the user changes it.
        FActivation->setValue(0.5);
        FDeactivation->setValue(0);
    }
    CheckLevels();
}

bool TMeteoAlarmConditionDialog::LevelsValid() const
{
    return MeteoLevelsValid(TAlarmComperator(FComperator->currentIndex()), FActivation->value(), FDeactivation->value());
}

// Brings everything that depends on the inputs up to date: the colour of the boxes, the error
// text, the OK button, the deactivation sentence and the current value. It changes no level, so
// the handlers can call it freely.
void TMeteoAlarmConditionDialog::CheckLevels()
{
    const auto comperator = TAlarmComperator(FComperator->currentIndex());
    const bool valid = LevelsValid();
    for (QDoubleSpinBox* spin : {FActivation, FDeactivation})
        spin->setStyleSheet(valid ? QString() : QStringLiteral("QDoubleSpinBox { background-color: #ffd0d0; }"));
    // The in-between comparison has no invalid pair, so an error here concerns one of the two
    // directions.
    FError->setText(valid ? QString()
                    : comperator == TAlarmComperator::mcGreaterOrEqual
                        ? Tr(ConditionContext, "Please make sure the activation level is higher than the deactivation level")
                        : Tr(ConditionContext, "Please make sure the deactivation level is higher than the activation level"));
    FOk->setEnabled(valid);
    FWhen->setText(WhenSentence(FType->currentText(), comperator));
    // Shows the reading of a newly chosen type at once instead of waiting for the next tick of the
    // timer.
    if (FUpdate->isActive())
        ShowCurrent();
}

// Reads the sensor that belongs to the selected type, in the unit MeteoUnitText gives for it; an
// unknown type reads as 0.
double TMeteoAlarmConditionDialog::CurrentValue() const
{
    switch (AlarmType()) {
    case TMeteoAlarmType::matTemperature: return FModule.SensorTemperature().Temperature();
    case TMeteoAlarmType::matRain: return FModule.SensorRain().RainAmount();
    case TMeteoAlarmType::matLight: return FModule.SensorIlluminance().Illuminance();
    case TMeteoAlarmType::matWind: return FModule.SensorWindSpeed().WindSpeed();
    }
    return 0;
}

void TMeteoAlarmConditionDialog::ShowCurrent()
{
    FCurrent->setText(MeteoLevelText(AlarmType(), CurrentValue()));
}

void TMeteoAlarmConditionDialog::CopyFrom(const TMeteoAlarmCondition& condition)
{
    // The type goes first because it decides the ranges and resets both levels; set later, it
    // would cut or overwrite the loaded values.
    FType->setCurrentIndex(int(condition.AlarmType()));
    // Called directly as well, since choosing the type that is already selected sends no signal
    // and the old levels would remain.
    TypeChanged();
    FComperator->setCurrentIndex(int(condition.Comperator));
    FActivation->setValue(condition.ActivationLevel().GetValue());
    // A time code beyond the list falls back to its last entry, as in the analog dialog.
    FActivationTime->setCurrentIndex(std::min(int(condition.ActivationTime), AlarmTimeCount - 1));
    FDeactivation->setValue(condition.DeActivationLevel().GetValue());
    FDeactivationTime->setCurrentIndex(std::min(int(condition.DeActivationTime), AlarmTimeCount - 1));
}

void TMeteoAlarmConditionDialog::ApplyTo(TMeteoAlarmCondition& condition) const
{
    condition.SetAlarmType(AlarmType());
    condition.Comperator = TAlarmComperator(FComperator->currentIndex());
    const TMeteoKind kind = MeteoKind(AlarmType());
    // Holds the stored level to the range of its type: a wind level cannot leave here above 120 or
    // below 0.
    condition.ActivationLevel().SetValue(std::clamp(FActivation->value(), kind.Low, kind.High));
    condition.ActivationTime = uint8_t(FActivationTime->currentIndex());
    condition.DeActivationLevel().SetValue(std::clamp(FDeactivation->value(), kind.Low, kind.High));
    condition.DeActivationTime = uint8_t(FDeactivationTime->currentIndex());
}

void TMeteoAlarmConditionDialog::accept()
{
    // A typed level beyond its range is taken as the nearest end of the range.
    FActivation->interpretText();
    FDeactivation->interpretText();
    // Reading the typed text may have changed a level after OK was enabled, so the pair is judged
    // again. If it fails, the dialog stays open with the boxes and the error text marked by this
    // call.
    CheckLevels();
    if (LevelsValid())
        QDialog::accept();
}

namespace {

// A gradient bar with values marked on it and a label in every stretch between the marks.
class TLegendBar : public QWidget
{
public:
    // Takes the texts as they are to be drawn, in order from left to right. At least one label is
    // needed, because the bar's width is divided by their number, and there should be as many
    // marks as labels or one fewer.
    TLegendBar(QStringList marks, QStringList labels, QColor from, QColor to)
        : FMarks(std::move(marks)), FLabels(std::move(labels)), FFrom(from), FTo(to)
    {
        setMinimumSize(760, 96);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Leaves 10 pixels at either side and 18 above; the texts of the marks are drawn in the
        // top 16.
        const QRectF bar(10, 18, width() - 20, 16);
        QLinearGradient gradient(bar.topLeft(), bar.topRight());
        gradient.setColorAt(0, FFrom);
        gradient.setColorAt(1, FTo);
        painter.fillRect(bar, gradient);
        painter.drawRect(bar);
        // Stretches are equally wide whatever values the marks name, so the bar is not to scale.
        // At the minimum width of 760 the bar is 740 wide, and twelve labels get about 61.7 pixels
        // apiece.
        const double segment = bar.width() / FLabels.size();
        // Marks name where a stretch begins; one mark fewer than stretches leaves the first open.
        const int shift = int(FLabels.size() - FMarks.size());
        QFont small = font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        painter.setFont(small);
        for (int i = 0; i < FMarks.size(); ++i) {
            // With eleven marks and twelve labels shift is 1, so the first mark stands at 10 +
            // 61.7, where the second stretch begins. With equal counts shift is 0 and it stands at
            // the left edge.
            const double x = bar.left() + (i + shift) * segment;
            painter.drawLine(QPointF(x, bar.top() - 3), QPointF(x, bar.bottom() + 3));
            // A box of 60 pixels centred on the tick, so the text sits over its line; a wider text
            // would run into its neighbours.
            painter.drawText(QRectF(x - 30, 0, 60, 16), Qt::AlignCenter, FMarks[i]);
        }
        for (int i = 0; i < FLabels.size(); ++i)
            painter.drawText(QRectF(bar.left() + i * segment, bar.bottom() + 4, segment, height() - bar.bottom() - 4),
                             Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, FLabels[i]);
    }

private:
    QStringList FMarks;
    QStringList FLabels;
    QColor FFrom;
    QColor FTo;
};

// The layout makes the bar a child of the group, so the group deletes it and the caller keeps
// nothing to free.
QGroupBox* LegendGroup(const QString& title, TLegendBar* bar)
{
    auto* group = new QGroupBox(title);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(bar);
    return group;
}

} // namespace

// Holds fixed examples and takes nothing from the alarm condition, so opening it cannot change the
// levels being edited.
TMeteoAlarmConditionLegendForm::TMeteoAlarmConditionLegendForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("TMeteoAlarmConditionLegendForm"));
    setWindowTitle(Tr(LegendContext, "Alarm Condition Legend"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(Tr(LegendContext, "Below are some commonly used values to serve as an example to help you "
                                               "create your own conditions."));
    intro->setWordWrap(true);
    layout->addWidget(intro);
    // Three marks for three labels: drizzle starts at 0,1 on the left edge, rain at 1 and pour at
    // 30.
    layout->addWidget(LegendGroup(
        Tr(LegendContext, "Rainfall (in mm/h)"),
        new TLegendBar({QStringLiteral("0,1"), QStringLiteral("1"), QStringLiteral("30")},
                       {Tr(LegendContext, "Drizzle"), Tr(LegendContext, "Rain"), Tr(LegendContext, "Pour")},
                       QColor(0xd6, 0xea, 0xff), QColor(0x1f, 0x4e, 0x9c))));
    // Six marks for seven labels: moonlight is the open stretch below 1, and direct sunlight
    // begins at 50.000.
    layout->addWidget(LegendGroup(
        Tr(LegendContext, "Illuminance (in lux)"),
        new TLegendBar({QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("100"), QStringLiteral("1000"),
                        QStringLiteral("10.000"), QStringLiteral("50.000")},
                       {Tr(LegendContext, "Moonlight"), Tr(LegendContext, "Dark twilight"), Tr(LegendContext, "Twilight"),
                        Tr(LegendContext, "Dark day"), Tr(LegendContext, "Cloudy day"),
                        Tr(LegendContext, "Indirect sunlight"), Tr(LegendContext, "Direct sunlight")},
                       QColor(0x20, 0x20, 0x40), QColor(0xff, 0xf0, 0x80))));
    // The macro just marks the names for the translation files; the table holds the untranslated
    // text, and the loop below looks up the translation when the form opens.
    const char* const beaufort[] = {
        QT_TRANSLATE_NOOP("MeteoAlarmConditionLegendForm", "Light air"),
        QT_TRANSLATE_NOOP("MeteoAlarmConditionLegendForm", "Light breeze"),
        QT_TRANSLATE_NOOP("MeteoAlarmConditionLegendForm", "Gentle breeze"),
        QT_TRANSLATE_NOOP("MeteoAlarmConditionLegendForm", "Moderate breeze"),
        QT_TRANSLATE_NOOP("MeteoAlarmConditionLegendForm", "Fresh breeze"),
        QT_TRANSLATE_NOOP("MeteoAlarmConditionLegendForm", "Strong breeze"),
        QT_TRANSLATE_NOOP("MeteoAlarmConditionLegendForm", "Near gale"),
        QT_TRANSLATE_NOOP("MeteoAlarmConditionLegendForm", "Gale"),
        QT_TRANSLATE_NOOP("MeteoAlarmConditionLegendForm", "Severe gale"),
        QT_TRANSLATE_NOOP("MeteoAlarmConditionLegendForm", "Storm"),
        QT_TRANSLATE_NOOP("MeteoAlarmConditionLegendForm", "Violent storm"),
        QT_TRANSLATE_NOOP("MeteoAlarmConditionLegendForm", "Hurricane"),
    };
    QStringList winds;
    // The array starts at 0 and the scale at 1, so b = 0 gives 1 Bft. with "Light air" and b = 11
    // gives 12 Bft. with "Hurricane". The loop count must match the number of names.
    for (int b = 0; b < 12; ++b)
        winds << Format(Tr(LegendContext, "%d Bft."), {b + 1}) + QLatin1Char('\n') + Tr(LegendContext, beaufort[b]);
    // Eleven marks for twelve winds: 1 Bft. is the open stretch below 6 km/h, the mark 6 begins 2
    // Bft., and 118 begins 12 Bft.
    layout->addWidget(LegendGroup(
        Tr(LegendContext, "Wind speed (in km/h)"),
        new TLegendBar({QStringLiteral("6"), QStringLiteral("12"), QStringLiteral("20"), QStringLiteral("29"),
                        QStringLiteral("39"), QStringLiteral("50"), QStringLiteral("62"), QStringLiteral("75"),
                        QStringLiteral("89"), QStringLiteral("103"), QStringLiteral("118")},
                       winds, QColor(0xe8, 0xf8, 0xe8), QColor(0x9c, 0x1f, 0x1f))));
    layout->addWidget(CreateAcceptRow(*this, Tr(LegendContext, "Done"), QStringLiteral("btnDone")));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace Quorix
