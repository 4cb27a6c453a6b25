#pragma once

#include "forms/config/framework/ConfigForm.h"

#include "Quorix/Core/Channel/Channel.h"

class QAction;
class QIcon;
class QSlider;
class QTimer;
class QTreeWidget;

namespace Quorix {

class IBacklightIntensity;
class TFeedbackIntensity;

// The picture of an LED or a backlight, on or off.
QIcon LedPicture(bool on);

// The module's feedback and backlight intensity: a slider between "Minimum" and "Maximum" that is
// saved only when the user moved it, so a stored value the slider cannot show stays as it was.
class TIntensityBox : public QWidget
{
public:
    TIntensityBox(int minimum, int maximum);

    QSlider* Slider() const { return FSlider; }
    void Show(int value);
    bool Edited() const { return FEdited; }

private:
    QSlider* FSlider;
    bool FEdited = false;
};

// Per button with an LED: whether the LED gives feedback of its linked output or monitors chosen
// channels, and which blink speeds blink (else stay on); and the module's LED intensity. Modes and
// types go into the channels at once; the intensity at save. Sends nothing.
class TLedFeedbackFrame : public TConfigPart
{
public:
    // The firmware that has an LED intensity.
    static constexpr int FirstIntensityBuild = 0x1204;

    explicit TLedFeedbackFrame(QWidget* parent = nullptr);

    void ModuleAssigned() override;
    void Load() override;
    void Save() override;
    void UpdateActions() override;

    // The preview's next step of 100 ms.
    void AdvancePreview();
    // The rows again, with the channels' present names.
    void Repaint();

private:
    TChannel* Selected() const;
    void Edit();
    void ApplyToAll();
    void Reset();
    void ResetAll();

    TChannelArray FChannels;
    TFeedbackIntensity* FFeedbackIntensity = nullptr;
    int FTimer = 0;
    QTreeWidget* FList;
    QAction* FEdit;
    QAction* FApplyToAll;
    QAction* FResetAll;
    QAction* FReset;
    TIntensityBox* FIntensity;
    QTimer* FBlinkPreview;
};

// The backlight of each button, on or off, and the module's backlight intensity. The switches go
// into the channels at once; the intensity at save. Sends nothing.
class TBacklightFrame : public TConfigPart
{
public:
    explicit TBacklightFrame(QWidget* parent = nullptr);

    // Raises "Module does not support Backlight Intensity".
    void ModuleAssigned() override;
    void Load() override;
    void Save() override;
    void UpdateActions() override;

private:
    void Repaint();
    void SetAll(bool on);
    void ToggleSelected();

    TChannelArray FChannelArray;
    IBacklightIntensity* FBacklightIntensity = nullptr;
    QTreeWidget* FList;
    QAction* FAllOn;
    QAction* FAllOff;
    QAction* FToggle;
    TIntensityBox* FIntensity;
};

} // namespace Quorix
