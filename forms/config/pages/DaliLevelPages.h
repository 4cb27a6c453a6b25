#pragma once

#include "forms/config/framework/ConfigForm.h"

#include <array>
#include <memory>
#include <vector>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QSlider;

namespace Quorix {

class TDaliChannel;
class TDaliLevelRow;
class THintImageFrame;

// A sub-page of the DALI device page: it is loaded once (its level lists filled) and then shows
// device after device; Save writes the edited rows into the device shown.
// Written by hand: its rows change device as the user picks one in the tree, and a level row is a
// mask box, a slider, a list and a test button together (TDaliLevelRow).
class TDaliDevicePart : public TConfigPart
{
public:
    using TConfigPart::TConfigPart;

    // Shows the device's values; nullptr shows nothing.
    void SetDevice(TDaliChannel* channel);
    TDaliChannel* Channel() const { return FChannel; }

    void Load() override;
    void Save() override;

protected:
    virtual void ShowDevice();
    // A level row of the page, filled, shown and saved with it.
    TDaliLevelRow* AddRow(TDaliLevelRow* row);

    TDaliChannel* FChannel = nullptr;

private:
    std::vector<TDaliLevelRow*> FRows;
};

// "DALI Parameter" of a dimming device: minimum, maximum, power-on and system-failure level, fade
// time and fade rate. Sends at once: the rows' "T" (set dim value).
class TDaliParametersLevelFrame : public TDaliDevicePart
{
public:
    explicit TDaliParametersLevelFrame(QWidget* parent = nullptr);
    ~TDaliParametersLevelFrame() override;

    void Load() override;
    void Save() override;

protected:
    void ShowDevice() override;
    QGroupBox* Box() const { return FBox; }
    QGridLayout* Grid() const { return FGrid; }
    TDaliLevelRow& PowerOnRow() const { return *FPowerOn; }
    TDaliLevelRow& SystemFailureRow() const { return *FSystemFailure; }

private:
    struct TFadeRow
    {
        QSlider* Slider = nullptr;
        QComboBox* Combo = nullptr;
        bool Edited = false;
    };
    void AddFadeRow(TFadeRow& fade, int row, const QString& caption, const QString& name, const QString& hint,
                    const QString& unit);

    QGroupBox* FBox;
    QGridLayout* FGrid;
    TDaliLevelRow* FPowerOn;
    TDaliLevelRow* FSystemFailure;
    TFadeRow FFadeTime;
    TFadeRow FFadeRate;
};

// "Scene Light Levels [0..100%], MASK": the 16 scene levels of a dimming device. Sends at once:
// each scene's "T" (set dim value).
class TDaliSceneLightLevelFrame : public TDaliDevicePart
{
public:
    explicit TDaliSceneLightLevelFrame(QWidget* parent = nullptr);

protected:
    TDaliSceneLightLevelFrame(QWidget* parent, const QString& boxCaption);
    QGridLayout* Grid() const { return FGrid; }
    TDaliLevelRow& SceneRow(int scene) const { return *FScenes[std::size_t(scene)]; }

private:
    QGridLayout* FGrid;
    std::array<TDaliLevelRow*, 16> FScenes{};
};

// "DALI Parameter" of a relay device: power-on and system-failure state. Sends nothing.
class TDaliRelayParametersFrame : public TDaliDevicePart
{
public:
    explicit TDaliRelayParametersFrame(QWidget* parent = nullptr);
};

// "Scene Light Levels On, Off, MASK": the 16 scene states of a relay device. Sends nothing.
class TDaliRelaySceneFrame : public TDaliDevicePart
{
public:
    explicit TDaliRelaySceneFrame(QWidget* parent = nullptr);
};

// The box of a DALI sub-page with its hint marker at the top right; the grid holds its rows.
QGridLayout& CreateDaliBox(TConfigPart& page, QGroupBox& box, const QString& hint);
// The hint marker of the box.
THintImageFrame& DaliBoxHint(QGroupBox& box);

} // namespace Quorix
