#pragma once

#include "forms/config/framework/BoundPart.h"
#include "forms/config/pages/LightValueFrame.h"

#include <initializer_list>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace Quorix {

class THintImageFrame;
class TPirParamArray;
class TPirParams;

// The pages of the motion and light outputs, placed by the motion sensor windows and by the other
// modules with a motion detector. They send nothing to the bus; "Use current" copies the light
// value that the module last reported.

// "Cycling protection" exists from this build on.
constexpr int FirstCycleProtectionBuild = 0x2012;

// The dark and the light output: thresholds and reaction times (each shown in both groups) and
// timeouts; the light threshold must stay below the dark one.
// Laid out by hand: each threshold and reaction time stands in a sentence of its own group and again
// in the other output's group, kept in step, beside a diagram and the light bar; no row kind draws a
// value twice or a diagram.
class TConfigFormDarkLight : public TBoundPart
{
public:
    TConfigFormDarkLight();

    // The first array of each.
    void SetParams(TPirParams& dark, TPirParams& light, TLightValueSource lightValue);
    void SetArrays(TPirParamArray& dark, TPirParamArray& light, TLightValueSource lightValue);

    void StatusChanged(const TStatusSource&) override;
    void UpdateActions() override;

protected:
    void BindFields() override;

private:
    struct TGroup
    {
        QGroupBox* Box;
        QSpinBox* Value;
        QComboBox* ReactionTime;
        QComboBox* Timeout;
        QPushButton* UseCurrent;
        // "Is deactivated and will turn on ... output when" with the other output's fields.
        QWidget* Lower;
        QSpinBox* OtherValue;
        QComboBox* OtherReactionTime;
        QPushButton* OtherUseCurrent;
    };
    // The two bound copies of a threshold.
    struct TValueRows
    {
        TFieldRow* Field = nullptr;
        TFieldRow* Copy = nullptr;
        TPirParamArray* Array = nullptr;
    };
    TGroup MakeGroup(bool light);
    QWidget* MakeDiagram();
    void BindValue(QSpinBox* field, QSpinBox* copy, TPirParamArray& array, TValueRows& rows);
    // Whether the threshold takes part in the comparison of the two.
    static bool Compared(const TValueRows& rows);
    void BindReactionTime(QComboBox* field, QComboBox* copy, TPirParamArray& array);
    void UpdateDiagram();

    TPirParamArray* FDark = nullptr;
    TPirParamArray* FLight = nullptr;
    TLightValueSource FLightValue;
    TGroup FLightGroup;
    TGroup FDarkGroup;
    TValueRows FLightRows;
    TValueRows FDarkRows;
    TLightValueFrame* FBar;
    QLabel* FThresholdLight = nullptr;
    QLabel* FReactionLight = nullptr;
    QLabel* FThresholdDark = nullptr;
    QLabel* FReactionDark = nullptr;
    QLabel* FTimeoutLight = nullptr;
    QLabel* FTimeoutDark = nullptr;
};

// One motion output: its timeout and its two flags.
class TPirMotionFrame : public TBoundPart
{
public:
    TPirMotionFrame();

    // The first array.
    void SetParams(TPirParams& params);
    void SetArray(TPirParamArray& array);

protected:
    void BindFields() override;

private:
    TPirParamArray* FArray = nullptr;
};

// The visible controls of a light-dependent motion output: the dark threshold, the timeout, the two
// flags and the light value bar.
// Laid out by hand: the threshold stands in a sentence with its "Use current" button and a hint
// marker beside it, next to the light bar, and a derived page adds its own controls below; no row
// kind has a button or a marker beside its control.
class TLightDependentMotionBase : public TBoundPart
{
public:
    void StatusChanged(const TStatusSource&) override;
    void UpdateActions() override;

protected:
    TLightDependentMotionBase();

    // The threshold from valueArray, the timeout and flags from timeoutArray; typesWithSlowLight:
    // module types whose sensor waits a minute from dark to light. Bound read-only when saved
    // says no (another control writes the values).
    void BindVisible(TPirParamArray& valueArray, TPirParamArray& timeoutArray,
                     std::initializer_list<int> typesWithSlowLight, bool saved);
    QSpinBox* ValueField() const { return FValue; }
    QComboBox* TimeoutList() const { return FTimeout; }
    QCheckBox* ExternalOverride() const { return FExternalOverride; }
    // Below the visible controls, for a derived page's own rows.
    QLayout* Extra() const { return FExtra; }
    TLightValueSource FLightValue;

private:
    QSpinBox* FValue;
    QPushButton* FUseCurrent;
    THintImageFrame* FHint;
    QComboBox* FTimeout;
    QCheckBox* FExternalOverride;
    QCheckBox* FCycleProtection;
    TLightValueFrame* FBar;
    QLayout* FExtra;
};

// A light-dependent motion output of the first generation (its light and its dark array); with
// the debug setting ShowHiddenPIRSettings the grid "Advanced config:" edits both arrays in full.
// Laid out by hand: the advanced grid edits the light and the dark array side by side, a column
// each, which no row kind draws.
class TPirLightDependentMotionFrame : public TLightDependentMotionBase
{
public:
    explicit TPirLightDependentMotionFrame(bool showHiddenSettings);

    void SetParams(TPirParams& params, TLightValueSource lightValue);

protected:
    void BindFields() override;

private:
    struct TColumn
    {
        QComboBox* ReactionTime;
        QComboBox* Timeout;
        QComboBox* Mode;
        QCheckBox* ExternalOverride;
        QCheckBox* CycleProtect;
    };
    // The timeout list from code minTimeout on.
    void BindColumn(const TColumn& column, TPirParamArray& array, int minTimeout);

    bool FShowHidden;
    TPirParams* FParams = nullptr;
    QGroupBox* FGrid;
    TColumn FLightColumn;
    TColumn FDarkColumn;
    QSpinBox* FDarkValue;
};

// A light-dependent motion output of one array (generation 20 and the panels).
class TPirLightDependentMotionSlimFrame : public TLightDependentMotionBase
{
public:
    TPirLightDependentMotionSlimFrame();

    void SetArray(TPirParamArray& array, TLightValueSource lightValue);

protected:
    void BindFields() override;

private:
    TPirParamArray* FArray = nullptr;
};

// The absence output: its delay and its mode.
class TConfigFormPirAbsence : public TBoundPart
{
public:
    TConfigFormPirAbsence();

    // The first array.
    void SetParams(TPirParams& params);
    void SetArray(TPirParamArray& array);

protected:
    void BindFields() override;

private:
    TPirParamArray* FArray = nullptr;
};

} // namespace Quorix
