#pragma once

#include "forms/config/framework/BoundPart.h"
#include "forms/config/framework/PageRows.h"

#include <array>
#include <functional>

class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace Quorix {

class TAutoSendFrame;
class TFieldBinder;
class TTemperatureSensorWithOutputs;

// The thermostat of a panel: the last channel of the module that is one; none when it has none.
TTemperatureSensorWithOutputs* FindPanelThermostat(TModule& module);

// A temperature spin edit in half degrees with one decimal.
QDoubleSpinBox* HalfDegreeSpin(const QString& name, const QString& hint = {});

// The temporary mode's sleep time (minutes) as days, hours and minutes. Each part replaces only its
// own share of the minutes, so the parts the user left keep theirs.
std::array<TProperty<int>, 3> SleepTimeParts(const std::function<int()>& get, const std::function<void(int)>& set);
void BindSleepTime(TFieldBinder& binder, QSpinBox* days, QSpinBox* hours, QSpinBox* minutes,
                   std::function<int()> get, std::function<void(int)> set);

// A radio button with its object name.
QRadioButton* ThermostatRadio(const QString& caption, const char* name);
// Binds a pair of radio buttons to one flag: yes is checked while it holds, no otherwise.
void BindRadioPair(TFieldBinder& binder, QRadioButton* yes, QRadioButton* no, std::function<bool()> get,
                   std::function<void(bool)> set);

// The base of the pages that edit a panel's thermostat channel: finds the channel when the module is
// assigned ("Could not find temperature channel" without one) and, at idle time, disables the page's
// control panel with a warning while the thermostat has no bus address or BlockedReason says why.
class TThermostatPart : public TBoundPart
{
public:
    explicit TThermostatPart(QWidget* parent = nullptr);

    TTemperatureSensorWithOutputs& Thermostat() const { return *FThermostat; }
    void ModuleAssigned() override;
    void UpdateActions() override;
    QLabel* Warning() const { return FWarning; }

protected:
    // The controls the address rule disables (none: the page keeps no such rule).
    void SetControlPanel(QWidget* panel) { FControlPanel = panel; }
    // Why the controls are disabled although the thermostat has an address; empty when they are not.
    virtual QString BlockedReason() const { return {}; }

private:
    TTemperatureSensorWithOutputs* FThermostat = nullptr;
    QWidget* FControlPanel = nullptr;
    QLabel* FWarning;
};

// The thermostat's name.
class TTemperatureGeneralFrame : public TThermostatPart
{
public:
    explicit TTemperatureGeneralFrame(QWidget* parent = nullptr);

protected:
    void BindFields() override;
};

// The set temperatures per mode and the ranges of heater and cooler, with "Copy to" other panels.
// The bus: none; "Copy to" changes the chosen panels and serialises each of them.
// Laid out by hand: each column of temperatures has its thermometer picture beside it, and the two
// columns share the "Copy to" button; no row kind draws a picture beside a group of rows.
class TTempSensorPresetFrame : public TThermostatPart
{
public:
    explicit TTempSensorPresetFrame(QWidget* parent = nullptr);

    // Saves the page, asks for the panels and copies ranges and set temperatures into their thermostats.
    void CopyTo();

protected:
    void BindFields() override;

private:
    // Top to bottom: range max., the four modes, range min.
    std::array<QDoubleSpinBox*, 6> FHeater{};
    std::array<QDoubleSpinBox*, 6> FCooler{};
    // The thermometers beside the two columns.
    QLabel* FHeaterPicture;
    QLabel* FCoolerPicture;
    QPushButton* FCopyTo;
};

// Hysteresis, boost, switching time, calibration, pump delays, safeguards, temporary mode and
// auto-send. The bus: the auto-send frame's own commands.
class TTemperatureAdvancedFrame : public TThermostatPart
{
public:
    explicit TTemperatureAdvancedFrame(QWidget* parent = nullptr);

protected:
    void BindFields() override;

private:
    TAutoSendFrame* FAutoSend;
    // The rows the address rule disables.
    QWidget* FSettings;
};

} // namespace Quorix
