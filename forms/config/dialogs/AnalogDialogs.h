#pragma once

#include "forms/common/LinkHolder.h"

#include <QDialog>

#include <cstdint>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace Quorix {

class TAnalogInChannel;

// "Configuration point": one data point of an analog input, a measured value and its readout.
class TAnalogSensorConfigurationPointDialog : public QDialog
{
public:
    TAnalogSensorConfigurationPointDialog(QWidget* owner, TAnalogInChannel& channel);

    // The measured value as a raw count (rounded, halves to even).
    int32_t MeasureRaw() const;
    void SetMeasureRaw(int32_t raw);
    double Readout() const;
    void SetReadout(double value);

private:
    TAnalogInChannel& FChannel;
    QDoubleSpinBox* FMeasure;
    QDoubleSpinBox* FReadout;
};

// "Sensor calibration": the offset that makes the input read the value the installer measured,
// entered in readout or measurement units; "Reset" asks for an offset of 0.
class TAnalogSensorCalibrationForm : public QDialog
{
public:
    TAnalogSensorCalibrationForm(QWidget* owner, TAnalogInChannel& channel);

    // The raw offset: the last raw value minus the raw value of the entered value; 0 after "Reset".
    int16_t Offset() const;
    void Reset();

private:
    void ApplyUnit();
    void ShowCurrent();

    TAnalogInChannel& FChannel;
    bool FResetRequested = false;
    QDoubleSpinBox* FMeasure;
    QComboBox* FUnit;
    QLabel* FCurrent;
    QLabel* FRange;
    TChannelLinkHolder FChannelLink;
};

// The raw values, readouts and measured values of an input's conversion printed as tables, for
// service. A print stops after MaxLines lines and says so.
class TAnalogDebugDialog : public QDialog
{
public:
    static constexpr int MaxLines = 10000;

    TAnalogDebugDialog(QWidget* owner, TAnalogInChannel& channel);

    void PrintRaw();
    void PrintReadout();
    void PrintMeasure();
    QString Text() const;

private:
    QString RawLine(int32_t raw) const;
    void AddLines(QStringList lines, bool stopped);

    TAnalogInChannel& FChannel;
    QPlainTextEdit* FMemo;
    QSpinBox* FRawFrom;
    QSpinBox* FRawTo;
    QDoubleSpinBox* FReadoutFrom;
    QDoubleSpinBox* FReadoutTo;
    QDoubleSpinBox* FMeasureFrom;
    QDoubleSpinBox* FMeasureTo;
};

// "Default sleep time": minutes, 1 to 65279.
class TPacketDefaultSleepTimeDialog : public QDialog
{
public:
    explicit TPacketDefaultSleepTimeDialog(QWidget* owner);

    int SleepTime() const;
    void SetSleepTime(int minutes);

private:
    QSpinBox* FSleepTime;
};

} // namespace Quorix
