#pragma once

#include "forms/config/framework/BoundPart.h"

#include <functional>

class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace Quorix {

class TDaliColorLevelList;
class TDimChannel;
class TModule;

// "Copy" of a dim channel's page: the channel picker in multi-select mode on the dim channels of the
// modules that eligible accepts, the source excepted; each chosen channel gets the source's level
// range, fade time and rate, scene levels and, with controlVoltage, its minimum control voltage.
// Every module changed but own is serialised at once; own is left to its window.
void CopyDimChannelSettings(QWidget& owner, TModule& own, const TDimChannel& source,
                            const std::function<bool(const TModule&)>& eligible, bool controlVoltage);

// The multi-step presets of a dim channel: levels of its scene list from the first entry on,
// ended by a 0 % entry; 255 marks the entries after it. Each edit goes into the list at once.
// Laid out by hand: a list edited through its buttons and dialogs is no row kind.
class TScenesMultistepDimmer : public QFrame
{
public:
    explicit TScenesMultistepDimmer(QWidget* parent = nullptr);

    void SetExponentialCurve(bool value) { FExponentialCurve = value; }
    // Not owned; set before Load.
    void SetScenes(TDaliColorLevelList* scenes) { FScenes = scenes; }
    void Load();

private:
    // A percentage from the user, 1 to 100; false when cancelled or refused.
    bool AskPercentage(int& percentage);
    int SelectedItem() const;
    void Add();
    void Replace();
    void Remove();
    void Clear();
    void Reset();
    void UpdateButtons();

    TDaliColorLevelList* FScenes = nullptr;
    bool FExponentialCurve = false;
    QTreeWidget* FPresets;
    QPushButton* FAdd;
    QPushButton* FClear;
    QPushButton* FRemove;
    QPushButton* FReplace;
    QPushButton* FReset;
};

// One dim channel of a generation-20 dimmer: name, level range, fade rate and time on a "Config"
// tab and the multi-step presets on a second, each edit written into the model at once; "Copy"
// gives all of it to other dim channels, serialising each module it changed. Sends nothing.
class TConfigFormDimmerV2 : public TBoundPart
{
public:
    explicit TConfigFormDimmerV2(TDimChannel& dimmer, QWidget* parent = nullptr);

    void Load() override;

protected:
    void BindFields() override;

private:
    void CopyToOtherChannels();

    TDimChannel& FDimmer;
    QTabWidget* FTabs;
    QWidget* FConfig;
    TScenesMultistepDimmer* FPresets;
};

} // namespace Quorix
