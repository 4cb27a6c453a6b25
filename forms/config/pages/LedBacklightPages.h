#pragma once

#include "forms/config/framework/BoundPart.h"
#include "forms/config/pages/ButtonKind.h"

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

// The LED pages are laid out by hand, not rows: no row kind draws a list of the module's channels
// with its action bar, whose edits go into the channels at once; the intensity beside it is a
// slider between two captions, which no row kind draws either, bound to the page's binder.

// The module's feedback and backlight intensity: a slider between "Minimum" and "Maximum", a bound
// row of its page (saved only when the user moved it, so a stored value the slider cannot show
// stays as it was).
class TIntensityBox : public QWidget
{
public:
    TIntensityBox();

    QSlider* Slider() const { return FSlider; }

private:
    QSlider* FSlider;
};

// Per button with an LED: whether the LED gives feedback of its linked output or monitors chosen
// channels, and which blink speeds blink (else stay on); and the module's LED intensity. Modes and
// types go into the channels at once; the intensity at save. Sends nothing.
class TLedFeedbackFrame : public TBoundPart
{
public:
    // The firmware that has an LED intensity.
    static constexpr int FirstIntensityBuild = 0x1204;

    explicit TLedFeedbackFrame(TButtonKind kind = TButtonKind::bkPushButton, QWidget* parent = nullptr);

    void Load() override;
    void UpdateActions() override;

    // The preview's next step of 100 ms.
    void AdvancePreview();
    // The rows again, with the channels' present names.
    void Repaint();

protected:
    void BindFields() override;

private:
    TChannel* Selected() const;
    void Edit();
    void ApplyToAll();
    void Reset();
    void ResetAll();

    TChannelArray FChannels;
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
class TBacklightFrame : public TBoundPart
{
public:
    explicit TBacklightFrame(TButtonKind kind = TButtonKind::bkPushButton, QWidget* parent = nullptr);

    void Load() override;
    void UpdateActions() override;

protected:
    // Raises "Module does not support Backlight Intensity".
    void BindFields() override;

private:
    void Repaint();
    void SetAll(bool on);
    void ToggleSelected();

    TChannelArray FChannelArray;
    QTreeWidget* FList;
    QAction* FAllOn;
    QAction* FAllOff;
    QAction* FToggle;
    TIntensityBox* FIntensity;
};

} // namespace Quorix
