#pragma once

#include "Quorix/Enums.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;
class QRadioButton;
class QStackedWidget;

namespace Quorix {

class IButtonMode;
class IDualModeLongPressedTime;
class TChannel;

// "Mode Configuration": one input's mode, normal, dual (a long press acts as another input of the
// module) or multi (presses cycle through a range of inputs). OK checks the choice, writes it into
// the channel and frees every disabled response time that the choice now covers. Sends nothing.
class TMultiFunctionDialog : public QDialog
{
public:
    // Raises "Channel does not support ButtonMode", "Channel does not support IResponseTime" or
    // "Channel parent does not support IDualModeLongPressedTime".
    TMultiFunctionDialog(QWidget* owner, TChannel& channel);

    void done(int result) override;

private:
    void FillEnds();
    void ShowModePanel();
    bool CheckChoice();
    void Apply();
    TChannel* Chosen(const QComboBox& combo, const std::vector<TChannel*>& channels) const;

    TChannel& FChannel;
    IButtonMode& FButtonMode;
    IDualModeLongPressedTime& FDualModeLongPressedTime;
    std::vector<TChannel*> FChannels;
    std::vector<TChannel*> FChannelArrayDual;
    std::vector<TChannel*> FChannelArrayMultiFrom;
    std::vector<TChannel*> FChannelArrayMultiTo;
    QRadioButton* FSingle;
    QRadioButton* FDual;
    QRadioButton* FMulti;
    QStackedWidget* FPanels;
    QComboBox* FLongPressedTime;
    QComboBox* FLongPressedButton;
    QComboBox* FStartButton;
    QComboBox* FEndButton;
    QCheckBox* FAutoReset;
};

// "LED Feedback": whether a button's LED monitors chosen channels or shows its linked output, and
// which of the three blink speeds blink (else the LED stays on).
class TLedFeedbackDialog : public QDialog
{
public:
    explicit TLedFeedbackDialog(QWidget* owner);

    TFeedbackMode FeedbackMode() const;
    void SetFeedbackMode(TFeedbackMode value);
    TFeedbackTypes Feedback() const;
    void SetFeedback(TFeedbackTypes value);

private:
    void UpdateActions();

    QRadioButton* FMonitoring;
    QRadioButton* FBehaviour;
    QCheckBox* FBlink[3];
};

} // namespace Quorix
