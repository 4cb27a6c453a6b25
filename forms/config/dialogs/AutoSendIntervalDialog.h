#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace Quorix {

class IAutoSendInterval;

// The radio buttons of the interval dialog, in the order of their codes.
enum class TAutoSendChoice : int { ascNone = -1, ascNever, ascEveryChange, ascChange3, ascChange6, ascChange12,
                                   ascChange25, ascEvery };

// The button that shows a stored interval code: 0 (or below) none, 1 to 4 never, 5 every change,
// 6 to 9 the percentage steps (every change without multipleSteps), 10 and above every that many
// seconds.
TAutoSendChoice AutoSendChoiceOfCode(int code, bool multipleSteps);
// The code a button stores: 1, 5 to 9, or the seconds of "Every".
int AutoSendCodeOfChoice(TAutoSendChoice choice, int seconds);

// "Auto-send interval": how often a module or channel sends its values. "Ok" stores the choice
// (and the adjustable sleep time) in the interface; nothing is sent here.
class TPacketAutoSendIntervalDialog : public QDialog
{
public:
    TPacketAutoSendIntervalDialog(QWidget* owner, IAutoSendInterval& intf);

    void accept() override;

private:
    QRadioButton* AddChoice(TAutoSendChoice choice, const QString& caption, const QString& name);
    TAutoSendChoice Checked() const;
    void UpdateControls();

    IAutoSendInterval& FIntf;
    bool FAdjustableSleepTime;
    QRadioButton* FChoices[7] = {};
    QSpinBox* FEvery;
    QSpinBox* FSleepTime = nullptr;
    QLabel* FSleepTimeWarning = nullptr;
    QPushButton* FOk = nullptr;
};

} // namespace Quorix
