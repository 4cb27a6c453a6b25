#pragma once

#include "forms/operate/OperationFrame.h"

class QComboBox;
class QGroupBox;
class QRadioButton;

namespace Quorix {

class IPrograms;
class TAlarm;
class TModule;
class TSolarCalendar;

// The frames that act on the module itself, at once, when the user changes something: the active
// program, the two clock alarms and sunrise / sunset. Each changes the model and sends the change;
// the memory image follows the next time the module is serialised. Each raises Exception when the
// module lacks what it operates.
class TActiveProgramOperationDialog : public TBaseOperationDialog
{
public:
    TActiveProgramOperationDialog(QWidget* parent, TModule& module);

private:
    TModule& FModule;
    IPrograms& FPrograms;
    QComboBox* FProgram;
};

// An enabled / disabled pair of one switch of the module.
struct TSwitchPair
{
    QGroupBox* Box;
    QRadioButton* Enabled;
    QRadioButton* Disabled;
};

class TClockAlarmOperationDialog : public TBaseOperationDialog
{
public:
    TClockAlarmOperationDialog(QWidget* parent, TModule& module);

private:
    void AlarmClicked(int number, bool enabled);

    TModule& FModule;
    TAlarm* FAlarm1;
    TAlarm* FAlarm2;
    TSwitchPair FPairs[2];
};

class TSunriseSunsetOperationDialog : public TBaseOperationDialog
{
public:
    TSunriseSunsetOperationDialog(QWidget* parent, TModule& module);

private:
    void SwitchClicked(bool sunset, bool enabled);

    TModule& FModule;
    TSolarCalendar* FSolarCalendar;
    TSwitchPair FSunrise;
    TSwitchPair FSunset;
};

} // namespace Quorix
