#pragma once

#include "Quorix/EnergyCounter/Alarm.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace Quorix {

class TChannel;
class TEnergyCounterSettings;

// What both "Counter alarm" dialogs share: the condition, the activation and deactivation levels
// with "Auto", the alarm's name and the sentence that explains the alarm. Changes only the model,
// on "&Ok".
class TCounterAlarmDialogBase : public QDialog
{
protected:
    explicit TCounterAlarmDialogBase(bool extended);

    // The condition list (flags 0 to count - 1); a stored flag the list lacks gets an entry of its
    // own, so it is shown and kept.
    void FillConditions(int count, uint8_t stored);
    uint8_t Condition() const;
    uint32_t Activation() const;
    uint32_t Deactivation() const;
    void SetDeactivation(uint32_t value);
    // The levels the controls stand for, with the delays (0 when the dialog has none).
    TEnergyCounterAlarm AlarmFromControls(TAlarmConditionType type) const;
    // Unchecks "Auto" and shows the stored deactivation level when "Auto" gives another one.
    void KeepStoredDeactivation(uint32_t stored);
    void ApplyAuto();
    void Refresh();
    virtual void ConditionChanged();
    void AutoClicked();

    bool FExtended;
    TChannel* FCounterChannel = nullptr;
    TEnergyCounterSettings* FCounterSettings = nullptr;
    TAlarmConditionType FAlarmType;
    QComboBox* FComperator;
    QLabel* FActivationCaption;
    QDoubleSpinBox* FActivation;
    QLabel* FActivationUnit;
    QLineEdit* FName;
    QLabel* FCounterName;
    QWidget* FDeactivationPanel;
    QLabel* FDeactivationCaption;
    QDoubleSpinBox* FDeactivation;
    QLabel* FDeactivationUnit;
    QCheckBox* FAuto;
    QLabel* FDescription;
    QPushButton* FOk;
    // The extended dialog's alarm channel and delay lists; nullptr in the regular one.
    QComboBox* FAlarm = nullptr;
    QComboBox* FActivationDelay = nullptr;
    QComboBox* FDeactivationDelay = nullptr;
};

// "Counter alarm" of a 7-input module's counter: the input is its own alarm channel.
class TCounterAlarmDialog : public TCounterAlarmDialogBase
{
public:
    TCounterAlarmDialog();

    void SetAlarmChannel(TChannel* channel);
    void accept() override;

private:
    TChannel* FAlarmChannel = nullptr;
    TEnergyCounterAlarm* FAlarm = nullptr;
};

// "Counter alarm" of an 8-input module's counter: the alarm lives in a free alarm channel of the
// module, chosen in the dialog, with delays and conditions on the total. Set CounterChannel first.
class TCounterAlarmExtendedDialog : public TCounterAlarmDialogBase
{
public:
    TCounterAlarmExtendedDialog();

    void SetCounterChannel(TChannel* channel);
    // The alarm channel to edit, or nullptr for a new alarm. Raises "No more alarms can be added."
    // when the module has no free alarm channel with a bus address.
    void SetAlarmChannel(TChannel* channel);
    void accept() override;

private:
    void ChooseAlarmChannel(int index);
    void ConditionChanged() override;

    std::vector<TChannel*> FAlarmChannels;
    TChannel* FAlarmChannel = nullptr;
    TChannel* FOriginalAlarmChannel = nullptr;
};

} // namespace Quorix
