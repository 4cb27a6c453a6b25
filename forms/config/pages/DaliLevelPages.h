#pragma once

#include "forms/config/framework/ConfigForm.h"
#include "forms/config/framework/FieldBinder.h"
#include "forms/config/framework/PageRows.h"

class QGroupBox;
class QGridLayout;

namespace Quorix {

class TDaliChannel;
class THintImageFrame;

// A sub-page of the DALI device page: its rows show device after device as the user picks one in
// the tree; Save writes the rows the user edited into the device shown.
// Not a bound page of the window: the device page hosts it, shows it and saves it.
class TDaliDevicePart : public TConfigPart
{
public:
    explicit TDaliDevicePart(QWidget* parent = nullptr);

    // Shows the device's values; nullptr shows nothing.
    void SetDevice(TDaliChannel* channel);
    TDaliChannel* Channel() const { return FChannel; }

    void Save() override;
    bool GetIsValid() override;
    void ShowError() override;

protected:
    // Shows the device's values in the rows, forgetting the user's edits.
    virtual void ShowDevice();
    TFieldBinder& Binder() { return FBinder; }

    TDaliChannel* FChannel = nullptr;

private:
    TFieldBinder FBinder;
};

// The rows of the dimmer parameter page that "T" tests.
enum class TDaliTestedLevel { tlMinimum, tlMaximum, tlPowerOn, tlSystemFailure };

// "DALI Parameter" of a dimming device: minimum, maximum, power-on and system-failure level, fade
// time and fade rate. Sends at once: the rows' "T" (set dim value).
class TDaliParametersLevelFrame : public TDaliDevicePart
{
public:
    explicit TDaliParametersLevelFrame(QWidget* parent = nullptr);

protected:
    // "T" of a level row, at the slider's position.
    virtual void TestLevel(TDaliTestedLevel row, int position);
    QGroupBox* Box() const { return FBox; }
    // The grid of the box's rows.
    QGridLayout& Grid() const { return *FGrid; }

private:
    QGroupBox* FBox;
    QGridLayout* FGrid;
};

// "Scene Light Levels [0..100%], MASK": the 16 scene levels of a dimming device. Sends at once:
// each scene's "T" (set dim value).
class TDaliSceneLightLevelFrame : public TDaliDevicePart
{
public:
    explicit TDaliSceneLightLevelFrame(QWidget* parent = nullptr);

protected:
    // The box without its scenes (AddScenes makes them, below what the grid holds then).
    TDaliSceneLightLevelFrame(QWidget* parent, const QString& boxCaption);
    // The scene rows; the returned builder has made them (a second column goes beside them).
    TPageRows AddScenes();
    // "T" of a scene, at the slider's position.
    virtual void TestScene(int scene, int position);
    QGridLayout& Grid() const { return *FGrid; }

private:
    QGridLayout* FGrid;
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

// The box of a DALI sub-page with its hint marker at the top right; the returned widget below the
// marker holds the box's rows in a grid.
QWidget& CreateDaliBox(TConfigPart& page, QGroupBox& box, const QString& hint);
// The hint marker of the box.
THintImageFrame& DaliBoxHint(QGroupBox& box);

} // namespace Quorix
