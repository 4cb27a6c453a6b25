#pragma once

#include "forms/tools/debug/DebugButtons.h"

#include "Quorix/Firmware/History.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QGridLayout;

namespace Quorix {

class TDebugOutput;
class TModule;
class TQuorix;

// "Cool sheez": tools for one module of the installation (the current module, chosen in
// "Module:"), listings of the models, the edge-lit picture editor and a test of the crash
// reporting.
class TDebugCoolTab : public QWidget
{
public:
    TDebugCoolTab(QWidget* parent, TQuorix& installation, const TFirmwareHistoryTable& histories,
                  TDebugOutput& output, std::function<void(QWidget* owner)> showEdgeLitEditor);

    // Lists the installation's modules again; the current module stays chosen.
    void FillModules();
    TModule* CurrentModule() const { return FModule; }

private:
    void ChooseModule(int index);
    void ChangeBuild();

    TQuorix& FInstallation;
    const TFirmwareHistoryTable& FHistories;
    std::function<void(QWidget* owner)> FShowEdgeLitEditor;
    QComboBox* FModules;
    QComboBox* FBuilds;
    QGridLayout* FButtons;
    TModule* FModule = nullptr;
};

} // namespace Quorix
