#pragma once

#include "forms/config/framework/ConfigForm.h"
#include "forms/config/windows/GlassPanelTabs.h"

#include <array>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTimer;

namespace Quorix {

class TKMQ42;
class TPirParamArray;

// The glass panel with four touch buttons and a motion and light sensor (KMQ42, KMQ42_2, KMQ42_20):
// the glass panel's touch and thermostat pages, the dark/light output with the panel's live light
// value, the motion pages, the motion sensitivity, auto-send and programs. The bus: every
// LightValueInterval a light-value request to the panel (dropped offline), and what the touch
// pages and the auto-send frame send.
class TConfigFormQ42 : public TConfigForm
{
public:
    static constexpr int LightValueInterval = 3000;

    TConfigFormQ42(QWidget* owner, TModule& module, const TApplicationSettings& settings);

protected:
    // The activation level must lie beyond the deactivation level on the side of the output mode.
    bool GetIsValid() override;
    void Load() override;
    void Save() override;
    void StatusChanged(const TStatusSource&) override;

private:
    struct TLevel
    {
        QLabel* Caption;
        QSpinBox* Value;
        QPushButton* UseCurrent;
        // The value as loaded and the array it came from: only a changed or moved value is stored,
        // so a stored value the field cannot show is kept.
        int Loaded = 0;
        TPirParamArray* From = nullptr;
    };

    QWidget* MakeDarkLightTab();
    QWidget* MakeSensitivityTab();
    QTabWidget* MakePirTabs(const TApplicationSettings& settings);
    // The labels of the two levels follow the output mode.
    void ApplyOutputMode();
    TPirParamArray& DarkArray() const;
    TPirParamArray& LightArray() const;
    // Value 1 goes with the dark array in dark mode, with the light array in light mode.
    TPirParamArray& ArrayOfLevel(int level, bool dark) const;
    void StoreLevel(TLevel& level, TPirParamArray& to);
    void BindFields();
    void SendLightValueRequest();

    TKMQ42& FPanel;
    TGlassTouchTabs FTouch;
    QTabWidget* FPages;
    QTabWidget* FPirPages = nullptr;
    QWidget* FDarkLightTab = nullptr;
    QRadioButton* FOneButtonMode;
    QRadioButton* FOnWhenDark;
    QRadioButton* FOnWhenLight;
    std::array<TLevel, 2> FLevels{};
    QComboBox* FReactionTime;
    QComboBox* FTimeout;
    QLabel* FCurrentValue;
    QFrame* FSwatch;
    QTimer* FUpdateTimer;
};

} // namespace Quorix
