#pragma once

#include <vector>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QRadioButton;
class QString;
class QTabWidget;
class QVBoxLayout;
class QWidget;

namespace Quorix {

class TBacklightFrame;
class TButtonModeFrame;
class TConfigForm;
class TConfigPart;
class TGlassPanel;
class TLedFeedbackFrame;
class TPushButtonConfigForm;

// The touch-panel pages and controls that the glass panel windows share; each window puts them on
// its tabs in its own order. A button-mode change refreshes the push-button page's response times;
// "Mode cycle button" stores the panel's cycle-button flag at once and "Enable sensor feedback"
// enables or disables the "Feedback mode" page at once. The sensor-feedback and key-beep flags are
// rows of the window's own binder ("Illumination" and "Preferences" are tabs of the window, not
// pages). "Control" is laid out by hand, not rows: a choice whose every radio has its explaining
// text under it, a choice the windows add to, and which goes into the model as it is clicked.
class TGlassTouchTabs
{
public:
    TGlassTouchTabs(TConfigForm& window, TGlassPanel& panel);

    // "Control": a choice with its explaining text, below the others; the text is returned.
    QLabel* AddControlChoice(QRadioButton* radio, const QString& text);
    // The pages for the window to declare.
    std::vector<TConfigPart*> Parts() const;

    // The cycle-button flag (it goes into the model as it is clicked) and what the sensor feedback
    // enables; after the window's rows loaded.
    void Load();

    TPushButtonConfigForm* const Buttons;
    TButtonModeFrame* const Modes;
    TLedFeedbackFrame* const Feedback;
    TBacklightFrame* const Backlight;
    QWidget* const ControlTab;
    QRadioButton* const NormalOperation;
    QRadioButton* const SensorControl;
    QLabel* SensorControlText = nullptr;
    QWidget* const IlluminationTab;
    QWidget* const PreferencesTab;

private:
    void ApplyModeFeedback();

    TGlassPanel& FPanel;
    QCheckBox* FModeFeedback = nullptr;
    QVBoxLayout* FControlRows;
    QButtonGroup* FControlChoice;
};

// "Temperature Sensor" of a glass panel in its window (tabs of pages, no control of its own): "General", "Presets", "Alarms" (the page of
// the panel's firmware), "Advanced" and, with localControl, "Local control" (which reads the
// cycle-button flag). Its pages are appended to parts.
QTabWidget* MakeGlassTemperatureTabs(const TConfigForm& window, TGlassPanel& panel, bool localControl,
                                     std::vector<TConfigPart*>& parts);

} // namespace Quorix
