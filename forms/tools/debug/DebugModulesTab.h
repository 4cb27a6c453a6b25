#pragma once

#include "forms/tools/debug/DebugButtons.h"

#include "Quorix/Firmware/History.h"

#include <QWidget>

#include <functional>

class QGridLayout;

namespace Quorix {

class TDaliChannel;
class TDebugOutput;
class TQuorix;

// Shows the DALI colour picker modally with the device and its scene 0 colour.
using TShowDaliColorPicker = std::function<void(QWidget* owner, TDaliChannel& device)>;

// "Modules": test modules for the open installation, listings of the module models, and the tests
// of the DALI gateway's addressing and colour picker. ModulesChanged runs after modules were added.
class TDebugModulesTab : public QWidget
{
public:
    TDebugModulesTab(QWidget* parent, TQuorix& installation, const TFirmwareHistoryTable& histories,
                     TDebugOutput& output, TShowDaliColorPicker showDaliColorPicker);

    std::function<void()> ModulesChanged;

private:
    void Created(int count);
    void GiveAllModulesEmptyAddress();
    void TestDaliColorPicker();

    TQuorix& FInstallation;
    const TFirmwareHistoryTable& FHistories;
    TShowDaliColorPicker FShowDaliColorPicker;
    QGridLayout* FButtons;
};

} // namespace Quorix
