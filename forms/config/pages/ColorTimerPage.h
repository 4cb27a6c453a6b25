#pragma once

#include "forms/config/framework/BoundPart.h"

namespace Quorix {

class TEdgeLit;

// The colour timer of an edge-lit panel: the duration of its "set color" actions as hours,
// minutes and seconds (0 to 23 h 59 min 59 sec). A stored duration the boxes cannot show is kept
// until the user edits one of them. Sends nothing.
class TColorTimerPage : public TBoundPart
{
public:
    explicit TColorTimerPage(QWidget* parent = nullptr);

    void ModuleAssigned() override;

protected:
    void BindFields() override;

private:
    TEdgeLit* FPanel = nullptr;
};

} // namespace Quorix
