#pragma once

#include "forms/common/LinkHolder.h"
#include "forms/operate/OperationFrame.h"

#include <QDialog>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;

namespace Quorix {

class ISensorMode;
class TSensor;
class TTemperatureSensorWithOutputs;

// "Adjust Temperature": a new target in half degrees from 0 to 60.
class TTemperatureDialog : public QDialog
{
public:
    explicit TTemperatureDialog(QWidget* parent = nullptr);

    double Temperature() const;
    // Shown at the nearest half degree, the step that the sensors work in.
    void SetTemperature(double value);

private:
    QDoubleSpinBox* FValue;
};

// The temperature frame of a panel thermostat ("TGlassSensor") or of a temperature sensor module
// ("TSensor"): the sensor's temperature, target, mode and outputs, which follow its status, and the
// buttons that change its mode, target and heating or cooling at once.
class TTemperatureOperationFrame : public TBaseOperationDialog
{
public:
    // sensor: a TTemperatureSensorWithOutputs or a TSensor; raises Exception for another channel.
    TTemperatureOperationFrame(QWidget* parent, TChannel& sensor);
    ~TTemperatureOperationFrame() override;

    // The sensor is going away: the frame lets go of it and acts no more.
    void ReleaseSensor();

private:
    void UpdateDisplay();
    void NextMode();
    void SetTarget();
    void SetHeating(bool heating);

    TChannel* FSensor;
    TSensor* FModuleSensor = nullptr;                // the "TSensor" frame
    TTemperatureSensorWithOutputs* FPanel = nullptr; // the "TGlassSensor" frame
    ISensorMode* FSensorMode = nullptr;
    TChannelLinkHolder FLink;
    QLabel* FTemperature;
    QLabel* FTarget;
    QLabel* FMode;
    QLabel* FHeater;
    QLabel* FCooler;
    QPushButton* FHeating;
    QPushButton* FCooling;
    QCheckBox* FLockLocal = nullptr;
};

} // namespace Quorix
