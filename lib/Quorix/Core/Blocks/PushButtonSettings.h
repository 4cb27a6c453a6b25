#pragma once

#include "Quorix/Enums.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Set.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace Quorix {

// The settings of a push button that the modules keep in their push-button blocks; the caption
// and the response time are the channel's own.
struct TPushButtonSettings
{
    bool Inverted = false;
    bool Backlight = false;
    TFeedbackMode FeedbackMode = TFeedbackMode::pfNormal;
    TFeedbackTypes FeedbackTypes;
    bool ProgramStepsEnabled = true;
    bool Locked = false;
    bool AutoReset = false;
    TPushButtonMode Mode = TPushButtonMode::pbmSingle;
    // Channel indexes from 1.
    int MultiModeFrom = 0;
    int MultiModeTo = 0;
};

// The two 16-character lines of one text page of the LCD push-button panel, and whether the
// panel shows the page.
struct TLcdPage
{
    QString Line1;
    QString Line2;
    bool Visible = true;
    // Shown whatever Visible says.
    bool AlwaysVisible = false;

    bool GetVisible() const { return AlwaysVisible || Visible; }
};

// The text pages of the LCD push-button panel, and how the display moves between them.
class TLcdPages : public std::vector<TLcdPage>
{
public:
    using std::vector<TLcdPage>::vector;

    // The display returns to the first page by itself.
    bool AutoReturn = true;
    bool ShowClock = false;
};

} // namespace Quorix
