#pragma once

#include "forms/config/framework/ConfigForm.h"

#include <cstdint>

class QSpinBox;

namespace Quorix {

class TEdgeLit;

// The colour timer of an edge-lit panel: the duration of its "set color" actions as hours,
// minutes and seconds (0 to 23 h 59 min 59 sec). A stored duration the boxes cannot show is kept
// until the user edits one of them. Sends nothing.
// Written by hand: three boxes make one stored value (seconds), which no row of the page builder
// holds; it saves only after an edit of one of them.
class TColorTimerPage : public TConfigPart
{
public:
    explicit TColorTimerPage(QWidget* parent = nullptr);

    void ModuleAssigned() override;
    void Load() override;
    void Save() override;

private:
    TEdgeLit* FPanel = nullptr;
    QSpinBox* FHours;
    QSpinBox* FMinutes;
    QSpinBox* FSeconds;
    bool FEdited = false;
};

} // namespace Quorix
