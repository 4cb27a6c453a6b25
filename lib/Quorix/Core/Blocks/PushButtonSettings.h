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

// The two 16-character lines of one text page of the LCD push-button panel.
struct TLcdPage
{
    QString Line1;
    QString Line2;
};

using TLcdPages = std::vector<TLcdPage>;

} // namespace Quorix
