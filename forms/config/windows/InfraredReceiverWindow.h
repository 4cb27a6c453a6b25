#pragma once

#include "forms/config/framework/ConfigForm.h"
#include "forms/config/framework/FieldBinder.h"

#include <QDialog>

class QAction;
class QCheckBox;
class QPushButton;
class QTreeWidget;

namespace Quorix {

class TIrButton;
class TIrSensor;
class TKMQ10;
class TPushButton;

// The infrared receiver (KMQ10): which push button each of the 40 remote keys presses (the first
// eight press the module's own sensors), and how each sensor's LED gives feedback. Every edit goes
// into the model when its dialog closes with OK; one of another module's button into that module's
// image too (framework/OtherModules). Sends nothing. Its tabs are laid out by hand: each
// is a list with its commands, and the settings are edited in the dialogs below.
class TConfigFormIR : public TConfigForm
{
public:
    TConfigFormIR(QWidget* owner, TModule& module, const TApplicationSettings& settings);

protected:
    // The lists again, now with the channels' pictures.
    void Load() override;

private:
    TIrButton* SelectedEntry() const;
    TIrSensor* SelectedSensor() const;
    void RepaintEntries();
    void RepaintSensors();
    void HideUnassigned();
    void UpdateEnabling();
    void Assign();
    void Unassign();
    void Properties();
    void EditSensor();

    TKMQ10& FModule;
    QTreeWidget* FEntries;
    QTreeWidget* FSensors;
    QAction* FAssign;
    QAction* FUnassign;
    QAction* FProperties;
    QAction* FEditSensor;
    QCheckBox* FHideModuleNames;
    QCheckBox* FHideUnassigned;
};

// "IR Button Properties": the name and response time of the push button an entry presses, as a
// button row. OK writes what the user edited; a button of another module than the receiver is kept
// in that module's image.
class TIrButtonPropertyDialog : public QDialog
{
public:
    TIrButtonPropertyDialog(QWidget* owner, TIrButton& irButton, const TModule& receiver);

    void done(int result) override;

private:
    TPushButton& FChannel;
    const TModule& FReceiver;
    // The row has no gate.
    TFieldBinder FBinder{[](int) { return true; }};
};

// "IR Sensor Properties": the LED feedback of one sensor.
class TIrSensorDialog : public QDialog
{
public:
    TIrSensorDialog(QWidget* owner, TIrSensor& sensor);

    void done(int result) override;

private:
    void UpdateEnabling();

    TIrSensor& FSensor;
    QCheckBox* FBoxes[3];
};

} // namespace Quorix
