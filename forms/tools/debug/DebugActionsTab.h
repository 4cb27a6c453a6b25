#pragma once

#include "Quorix/Enums.h"
#include "Quorix/Firmware/History.h"

#include <QWidget>

#include <functional>

namespace Quorix {

class TDebugOutput;
class TQuorix;

// "Actions": listings and checks of the action catalogue into the output box, its two file
// exports, and the removal of repeated action links from the installation.
class TDebugActionsTab : public QWidget
{
public:
    TDebugActionsTab(QWidget* parent, TQuorix& installation, const TFirmwareHistoryTable& histories,
                     TDebugOutput& output, std::function<TModuleType()> selectedType);
};

} // namespace Quorix
