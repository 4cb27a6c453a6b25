/*
 * Lets the user edit or inspect the conversion of an analog input, and enter a default sleep time.
 * The dialogs for the input keep a reference to the channel and leave the conversion between raw
 * counts, measured values and readouts to it, so the channel must outlive them. They write nothing
 * back to the channel: the caller reads the result through the getters once a dialog has been
 * accepted. The calibration form also follows the channel's status while it is open, and the debug
 * dialog only prints tables into its memo.
 */
#include "forms/config/dialogs/AnalogDialogs.h"

#include "forms/common/DialogButtons.h"
#include "forms/common/HintImageFrame.h"
#include "forms/common/Labels.h"
#include "forms/config/rules/AnalogTexts.h"

#include "app/QxApp/MessageBoxes.h"

#include "Quorix/Core/Models/AnalogInputs.h"
#include "Quorix/Format.h"
#include "Quorix/Rounding.h"
#include "Quorix/Translate.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Quorix {

namespace {

const char* const PointContext = "AnalogSensorConfigurationPointDialog";
const char* const CalibrationContext = "AnalogSensorCalibrationForm";
const char* const DebugContext = "AnalogDebugDialog";
const char* const SleepContext = "PacketDefaultSleepTimeDialog";
// The largest magnitude of a calibration offset.
constexpr int32_t AnalogLargestOffset = 32767;
// Readouts of an input stay within the signed 24-bit range of its thresholds and limits.
constexpr double AnalogLargestReadout = 8388607;

// The spin box has no parent yet; adding it to a layout of the dialog makes the dialog its owner.
// A box left out of the layouts would leak.
QDoubleSpinBox* NamedDoubleSpin(const char* name)
{
    auto* spin = new QDoubleSpinBox;
    spin->setObjectName(QLatin1String(name));
    return spin;
}

// Call this before setRange and setValue: a QDoubleSpinBox rounds its bounds and value to the
// decimals in force at that moment, so a maximum of 1.2345 set under the default of two decimals
// would become 1.23.
void SetMeasureSpin(QDoubleSpinBox& spin, TSensorType type)
{
    spin.setDecimals(MeasureDecimals(type));
    spin.setSingleStep(AnalogInSensorRange(type).Step);
}

// The step is one unit at the input's scale: with a ReadoutScale of 10 an arrow click changes the
// readout by 0.1. Here too the range and value have to follow.
void SetReadoutSpin(QDoubleSpinBox& spin, const TAnalogInChannel& channel)
{
    spin.setDecimals(channel.AnalogData().DecimalPoints());
    spin.setSingleStep(1 / ReadoutScale(channel));
}

QString GeneralNumber(double value)
{
    return Format(QStringLiteral("%g"), {value});
}

} // namespace

TAnalogSensorConfigurationPointDialog::TAnalogSensorConfigurationPointDialog(QWidget* owner, TAnalogInChannel& channel)
    : QDialog(owner), FChannel(channel), FMeasure(NamedDoubleSpin("txtMeasure")), FReadout(NamedDoubleSpin("txtReadout"))
{
    setObjectName(QStringLiteral("TAnalogSensorConfigurationPointDialog"));
    setWindowTitle(Tr(PointContext, "Configuration point"));
    const TSensorType type = channel.SensorType();
    SetMeasureSpin(*FMeasure, type);
    FMeasure->setRange(0, channel.RawToMeasure(channel.HighestRaw()));
    FMeasure->setValue(0);
    SetReadoutSpin(*FReadout, channel);
    FReadout->setRange(-AnalogLargestReadout, AnalogLargestReadout);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(Tr(PointContext, "Measurement:")), 0, 0);
    grid->addWidget(FMeasure, 0, 1);
    grid->addWidget(new QLabel(MeasureUnit(type)), 0, 2);
    grid->addWidget(new QLabel(Tr(PointContext, "Use increments of:")), 1, 0);
    auto* increments = new QLabel(MeasureStepText(type));
    increments->setObjectName(QStringLiteral("lblIncrements"));
    grid->addWidget(increments, 1, 1);
    grid->addWidget(new QLabel(Tr(PointContext, "Readout:")), 2, 0);
    grid->addWidget(FReadout, 2, 1);
    grid->addWidget(CreatePlainLabel(channel.UnitCharacter()), 2, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(CreateOkCancelRow(*this, Tr(PointContext, "Ok"), Tr(PointContext, "Cancel")));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Converts what the spin box holds, which is already rounded to the decimals of the sensor type. A
// raw value passed to SetMeasureRaw can therefore come back slightly different if one raw count is
// finer than the last decimal.
int32_t TAnalogSensorConfigurationPointDialog::MeasureRaw() const
{
    return FChannel.MeasureToRaw(FMeasure->value());
}

void TAnalogSensorConfigurationPointDialog::SetMeasureRaw(int32_t raw)
{
    FMeasure->setValue(FChannel.RawToMeasure(raw));
}

double TAnalogSensorConfigurationPointDialog::Readout() const
{
    return FReadout->value();
}

void TAnalogSensorConfigurationPointDialog::SetReadout(double value)
{
    FReadout->setValue(value);
}

TAnalogSensorCalibrationForm::TAnalogSensorCalibrationForm(QWidget* owner, TAnalogInChannel& channel)
    : QDialog(owner), FChannel(channel), FMeasure(NamedDoubleSpin("txtMeasure")), FUnit(new QComboBox),
      FCurrent(CreatePlainLabel(QString())), FRange(CreatePlainLabel(QString())), FChannelLink(channel.Links())
{
    setObjectName(QStringLiteral("TAnalogSensorCalibrationForm"));
    setWindowTitle(Tr(CalibrationContext, "Sensor calibration"));
    FUnit->setObjectName(QStringLiteral("cbCalibrationType"));
    FCurrent->setObjectName(QStringLiteral("lblCurrent"));
    FRange->setObjectName(QStringLiteral("lblRange"));
    // The order counts: ApplyUnit and Offset take index 1 for measurement units and any other
    // index for readout units. The items are added before the signal is connected, so ApplyUnit
    // does not run on a half-built form.
    FUnit->addItems({channel.UnitCharacter(), MeasureUnit(channel.SensorType())});
    auto* hint = new THintImageFrame(
        nullptr, true,
        Tr(CalibrationContext, "The entered value (positive or negative) will be added to the current "
                               "measurement/readout. Select in the dropdown to the right whether you want to enter "
                               "the value in measurement units (mV, mA, Hz or Ohm) or in readout units (eg. °C, "
                               "ppm, ...)"));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(Tr(CalibrationContext, "Measurement:")), 0, 0);
    grid->addWidget(FMeasure, 0, 1);
    grid->addWidget(FUnit, 0, 2);
    grid->addWidget(hint, 0, 3);
    grid->addWidget(new QLabel(Tr(CalibrationContext, "Current reading without offset:")), 1, 0);
    grid->addWidget(FCurrent, 1, 1, 1, 3);
    grid->addWidget(new QLabel(Tr(CalibrationContext, "Use a range between:")), 2, 0);
    grid->addWidget(FRange, 2, 1, 1, 3);
    auto* buttons = CreateOkCancelRow(*this, Tr(CalibrationContext, "Ok"), Tr(CalibrationContext, "Cancel"));
    auto* reset = new QPushButton(Tr(CalibrationContext, "Reset"));
    reset->setObjectName(QStringLiteral("btnReset"));
    reset->setToolTip(Tr(CalibrationContext, "Pressing this button will reset the offset to zero"));
    // Keeps Enter from pressing Reset while that button has the focus.
    reset->setAutoDefault(false);
    reset->setVisible(channel.AnalogData().CalibrationOffset() != 0);
    buttons->insertWidget(0, reset);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    ApplyUnit();
    ShowCurrent();
    connect(FUnit, &QComboBox::currentIndexChanged, this, [this] { ApplyUnit(); });
    connect(reset, &QPushButton::clicked, this, [this] { Reset(); });
    // The callback captures this, so it must not outlive the form. The link is held by a member,
    // which is destroyed before the base class deletes the labels that ShowCurrent writes to. A
    // status change refreshes the current reading only; the range and the entered value stay as
    // the last ApplyUnit left them.
    FChannelLink.Link().OnStatusChanged = [this](TChannel*) { ShowCurrent(); };
}

// Sets decimals, range, value and range text for the chosen unit, all worked out from the raw
// value of the moment. The value becomes the current reading again, so switching units discards
// what was typed instead of converting it.
void TAnalogSensorCalibrationForm::ApplyUnit()
{
    const int32_t r = FChannel.CurrentValue();
    const int32_t highest = FChannel.HighestRaw();
    if (FUnit->currentIndex() == 1) {
        SetMeasureSpin(*FMeasure, FChannel.SensorType());
        // The range is what an offset of at most 32767 can reach, kept within 0 and HighestRaw. A
        // raw value of 40000 gives 7233 to 72767, the upper end cut to HighestRaw if that is
        // lower; one of 32767 or less starts at 0.
        const double low = FChannel.RawToMeasure(r > AnalogLargestOffset - 1 ? r - AnalogLargestOffset : 0);
        const double high = FChannel.RawToMeasure(std::min(r + AnalogLargestOffset, highest));
        FMeasure->setRange(low, high);
        FMeasure->setValue(FChannel.RawToMeasure(r));
        FRange->setText(GeneralNumber(low) + Tr(CalibrationContext, " and ") + GeneralNumber(high) +
                        MeasureUnit(FChannel.SensorType()));
        return;
    }
    const TAnalogData& data = FChannel.AnalogData();
    SetReadoutSpin(*FMeasure, FChannel);
    int32_t lowRaw = std::max(0, r - AnalogLargestOffset);
    int32_t highRaw = std::min(highest, r + AnalogLargestOffset);
    // On a falling curve the higher raw value gives the lower readout, so the ends change places
    // and the range text still names the lower readout first.
    if (!data.UpwardsCurve())
        std::swap(lowRaw, highRaw);
    const double low = data.RawToReadout(lowRaw, 0);
    const double high = data.RawToReadout(highRaw, 0);
    // With a minimum above the maximum the spin box would accept nothing but the minimum, so the
    // ends are put in order here whatever the curve gives.
    FMeasure->setRange(std::min(low, high), std::max(low, high));
    FMeasure->setValue(data.RawToReadout(r, 0));
    FRange->setText(FixedNumber(low, data.DecimalPoints()) +
                    Tr(CalibrationContext, " and ") + ReadoutText(FChannel, high));
}

void TAnalogSensorCalibrationForm::ShowCurrent()
{
    const int32_t r = FChannel.CurrentValue();
    FCurrent->setText(ReadoutText(FChannel, FChannel.AnalogData().RawToReadout(r, 0)) + QStringLiteral(" (") +
                      MeasureText(FChannel, r) + QLatin1Char(')'));
}

// Reads the channel again, so the offset is taken against the raw value at the time of the call,
// not the one the form opened with. If that is 1000 and the entered value converts to 1200, the
// result is 1000 - 1200 = -200.
int16_t TAnalogSensorCalibrationForm::Offset() const
{
    if (FResetRequested)
        return 0;
    const int32_t entered = FUnit->currentIndex() == 1 ? FChannel.MeasureToRaw(FMeasure->value())
                                                       : FChannel.AnalogData().ReadoutToRaw(FMeasure->value());
    // The clamp keeps the result within int16_t: a difference of 40000 becomes 32767, where the
    // bare cast would wrap to -25536.
    return int16_t(std::clamp(FChannel.CurrentValue() - entered, -AnalogLargestOffset, AnalogLargestOffset));
}

// Closes the form as accepted, just as Ok does, so the caller gets the offset from Offset in both
// cases. The flag is not cleared again, and from then on Offset ignores the spin box. Any answer
// but yes leaves the form open and unchanged.
void TAnalogSensorCalibrationForm::Reset()
{
    if (AskConfirmation(Tr(CalibrationContext, "Do you wish to reset the calibration?"), false) != TModalResult::mrYes)
        return;
    FResetRequested = true;
    accept();
}

TAnalogDebugDialog::TAnalogDebugDialog(QWidget* owner, TAnalogInChannel& channel)
    : QDialog(owner), FChannel(channel), FMemo(new QPlainTextEdit), FRawFrom(new QSpinBox), FRawTo(new QSpinBox),
      FReadoutFrom(NamedDoubleSpin("txtReadoutFrom")), FReadoutTo(NamedDoubleSpin("txtReadoutTo")),
      FMeasureFrom(NamedDoubleSpin("txtMeasureFrom")), FMeasureTo(NamedDoubleSpin("txtMeasureTo"))
{
    setObjectName(QStringLiteral("TAnalogDebugDialog"));
    setWindowTitle(QStringLiteral("AnalogDebugDialog"));
    FMemo->setObjectName(QStringLiteral("mmDebug"));
    FMemo->setReadOnly(true);
    FMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    FRawFrom->setObjectName(QStringLiteral("txtRawFrom"));
    FRawTo->setObjectName(QStringLiteral("txtRawTo"));
    const TAnalogData& data = channel.AnalogData();
    for (QSpinBox* spin : {FRawFrom, FRawTo})
        spin->setRange(0, TAnalogData::HighestCurveRaw);
    FRawFrom->setValue(data.ReadoutToRaw(data.LowestReadout()));
    FRawTo->setValue(data.ReadoutToRaw(data.HighestReadout()));
    for (QDoubleSpinBox* spin : {FReadoutFrom, FReadoutTo}) {
        SetReadoutSpin(*spin, channel);
        spin->setRange(data.LowestReadout(), data.HighestReadout());
    }
    FReadoutFrom->setValue(data.LowestReadout());
    FReadoutTo->setValue(data.HighestReadout());
    // These two get a range but no value, so they start at the 0 of a new spin box.
    for (QDoubleSpinBox* spin : {FMeasureFrom, FMeasureTo}) {
        SetMeasureSpin(*spin, channel.SensorType());
        spin->setRange(0, channel.RawToMeasure(TAnalogData::HighestCurveRaw));
    }

    auto* grid = new QGridLayout;
    auto addRow = [&](int row, const QString& caption, QWidget* from, QWidget* to, const QString& unit,
                      const char* name, void (TAnalogDebugDialog::*print)()) {
        grid->addWidget(new QLabel(caption), row, 0);
        grid->addWidget(from, row, 1);
        grid->addWidget(to, row, 2);
        grid->addWidget(CreatePlainLabel(unit), row, 3);
        auto* button = new QPushButton(Tr(DebugContext, "Print"));
        button->setObjectName(QLatin1String(name));
        button->setAutoDefault(false);
        grid->addWidget(button, row, 4);
        // The handler takes the member pointer by value, because a click comes long after the
        // arguments of addRow are gone.
        connect(button, &QPushButton::clicked, this, [this, print] { (this->*print)(); });
    };
    grid->addWidget(new QLabel(Tr(DebugContext, "From")), 0, 1);
    grid->addWidget(new QLabel(Tr(DebugContext, "To")), 0, 2);
    const QString measureUnit = MeasureUnit(channel.SensorType());
    addRow(1, Tr(DebugContext, "Raw:"), FRawFrom, FRawTo, measureUnit, "btnPrintRaw", &TAnalogDebugDialog::PrintRaw);
    addRow(2, Tr(DebugContext, "Readout:"), FReadoutFrom, FReadoutTo, channel.UnitCharacter(), "btnPrintReadout",
           &TAnalogDebugDialog::PrintReadout);
    addRow(3, Tr(DebugContext, "Measurement:"), FMeasureFrom, FMeasureTo, measureUnit, "btnPrintMeasure",
           &TAnalogDebugDialog::PrintMeasure);
    auto* clear = new QPushButton(Tr(DebugContext, "Clear"));
    clear->setObjectName(QStringLiteral("btnClear"));
    clear->setAutoDefault(false);
    connect(clear, &QPushButton::clicked, FMemo, &QPlainTextEdit::clear);
    grid->addWidget(clear, 4, 4);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FMemo, 1);
    layout->addLayout(grid);
    resize(640, 480);
}

QString TAnalogDebugDialog::Text() const
{
    return FMemo->toPlainText();
}

// Converts the raw value to a readout and that readout back to raw. Where the two raw columns
// differ, the readout did not lead back to the value it came from.
QString TAnalogDebugDialog::RawLine(int32_t raw) const
{
    const TAnalogData& data = FChannel.AnalogData();
    const double readout = data.RawToReadout(raw, 0);
    const int32_t back = data.ReadoutToRaw(readout);
    return Format(QStringLiteral("\t%d/%s\t|\t%f\t|\t%d/%s"),
                  {raw, MeasureText(FChannel, raw), readout, back, MeasureText(FChannel, back)});
}

// Appends the whole table in one call. Earlier prints stay in the memo until Clear is pressed.
void TAnalogDebugDialog::AddLines(QStringList lines, bool stopped)
{
    if (stopped)
        lines << Format(Tr(DebugContext, "Printing stopped after %d lines"), {MaxLines});
    FMemo->appendPlainText(lines.join(QLatin1Char('\n')));
}

void TAnalogDebugDialog::PrintRaw()
{
    QStringList lines{QStringLiteral("\tRAW/MEASURE\t|\tREAD\t|\tRAW/MEASURE")};
    const int from = FRawFrom->value();
    const int to = FRawTo->value();
    int raw = from;
    // The heading is already in the list, so up to MaxLines value lines can follow it. From 0 to
    // 9999 prints all 10000 and leaves raw past the end; from 0 to 10000 leaves raw equal to the
    // end, which AddLines gets as stopped. A start above the end prints the heading alone.
    for (; raw <= to && lines.size() <= MaxLines; ++raw)
        lines << RawLine(raw);
    AddLines(std::move(lines), raw <= to);
}

// Walks the range in steps of 1/scale, both ends included: with a scale of 10, 1.0 to 1.5 becomes
// the steps 10 to 15 and prints six lines. Each readout goes to raw and back, the reverse of
// RawLine.
void TAnalogDebugDialog::PrintReadout()
{
    const TAnalogData& data = FChannel.AnalogData();
    const double scale = ReadoutScale(FChannel);
    QStringList lines{QStringLiteral("\tREAD\t|\tRAW/MEASURE\t|\tREAD")};
    // Counted in whole steps: a sum of decimal fractions drifts.
    const int64_t from = Round(FReadoutFrom->value() * scale);
    const int64_t to = Round(FReadoutTo->value() * scale);
    int64_t step = from;
    for (; step <= to && lines.size() <= MaxLines; ++step) {
        const double x = double(step) / scale;
        const int32_t raw = data.ReadoutToRaw(x);
        lines << Format(QStringLiteral("\t%f\t|\t%d/%s\t|\t%f"),
                        {x, raw, MeasureText(FChannel, raw), data.RawToReadout(raw, 0)});
    }
    AddLines(std::move(lines), step <= to);
}

// Has no loop of its own: the bounds are converted to raw values, written into the raw fields and
// printed from there. The raw fields keep these bounds afterwards.
void TAnalogDebugDialog::PrintMeasure()
{
    FRawFrom->setValue(FChannel.MeasureToRaw(FMeasureFrom->value()));
    FRawTo->setValue(FChannel.MeasureToRaw(FMeasureTo->value()));
    PrintRaw();
}

TPacketDefaultSleepTimeDialog::TPacketDefaultSleepTimeDialog(QWidget* owner) : QDialog(owner), FSleepTime(new QSpinBox)
{
    setObjectName(QStringLiteral("TPacketDefaultSleepTimeDialog"));
    setWindowTitle(Tr(SleepContext, "Default sleep time"));
    FSleepTime->setObjectName(QStringLiteral("seSleepTime"));
    FSleepTime->setRange(1, 65279);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(Tr(SleepContext, "Default sleep time:")));
    row->addWidget(FSleepTime);
    row->addWidget(new QLabel(Tr(SleepContext, "minute(s)")));
    row->addWidget(new THintImageFrame(
        nullptr, true,
        Tr(SleepContext, "Actions to set a sensor in a certain mode have a duration parameter. The value \"default "
                         "sleep time\" of this parameter refers to the value entered here")));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(CreateOkCancelRow(*this, Tr(SleepContext, "Ok"), Tr(SleepContext, "Cancel")));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

int TPacketDefaultSleepTimeDialog::SleepTime() const
{
    return FSleepTime->value();
}

// The spin box clamps to its range, so 0 becomes 1 and 70000 becomes 65279; SleepTime relies on
// this and checks nothing.
void TPacketDefaultSleepTimeDialog::SetSleepTime(int minutes)
{
    FSleepTime->setValue(minutes);
}

} // namespace Quorix
