#pragma once

#include "Quorix/Interfaces/Capabilities.h"

#include "Quorix/Set.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace Quorix {

// How a button's LED follows its state.
enum class TFeedbackMode : uint8_t { pfNormal = 0, pfMonitoring = 1 };
// The blink speeds a button's LED may use.
enum class TFeedbackType : uint8_t { pftNormal = 0, pftSlow = 1, pftFast = 2 };
using TFeedbackTypes = TSet<TFeedbackType, 3>;
// A button acts alone, as one of a pair, or for a range of channels.
enum class TPushButtonMode : uint8_t { pbmSingle = 0, pbmDual = 1, pbmMulti = 2 };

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
