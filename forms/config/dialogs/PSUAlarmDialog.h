#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace Quorix {

class TAlarmSettings;
class TChannel;
class TPSUAlarm;

// "PSU Alarm": the name, supply, condition and levels of one power-supply alarm. "&Ok" stores them
// in the alarm; "&Cancel" leaves it untouched. The bus: none.
class TPSUAlarmDialog : public QDialog
{
public:
    TPSUAlarmDialog();

    // Loads the dialog from the alarm channel, which must offer IPSUAlarm and IAlarmSettings.
    void SetAlarmChannel(TChannel* channel);

private:
    bool TimePassed() const;
    void ComparatorChanged();
    void UpdateOk();
    void Store();

    TChannel* FChannel = nullptr;
    TPSUAlarm* FAlarm = nullptr;
    TAlarmSettings* FSettings = nullptr;
    QLineEdit* FName;
    QCheckBox* FEnabled;
    QComboBox* FSupply;
    QComboBox* FComparator;
    QSpinBox* FActivation;
    QLabel* FYears;
    QSpinBox* FDeactivation;
    QComboBox* FUnit;
    QLabel* FUnitLabel;
    QPushButton* FOk;
};

} // namespace Quorix
