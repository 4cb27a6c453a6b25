#pragma once

#include <QString>

#include <functional>

class QAbstractButton;
class QComboBox;
class QLabel;
class QSlider;
class QToolButton;

namespace Quorix {

struct TRowCodec;

// What a level row offers: its list, whose items carry the levels (0 and 1 for off and on), and the
// slider's range.
struct TLevelScale
{
    std::function<void(QComboBox&)> Fill;
    int Lowest = 0;
    int Highest = 254;
    // Off or on: slider and list show 0 for level 0 and 1 for any other level; on is level 254.
    bool OffOn = false;
    // The list takes a typed percentage (the nearest level, not below Lowest) and shows a stored
    // level that no item holds as its text; another list shows such a level as its nearest end.
    bool Typed = false;
};

// DALI levels from lowest (0 or 1) to 254 as percentages, chosen or typed.
TLevelScale DaliLevelScale(int lowest);
// "Off" and "On".
TLevelScale OffOnScale();
// The 16 fade times and the 16 fade rates, "No fade" first.
TLevelScale FadeTimeScale();
TLevelScale FadeRateScale();
// The list that fill makes, levels 0 to highest.
TLevelScale ListScale(std::function<void(QComboBox&)> fill, int highest);

// The object names of a level row's parts (a part the row lacks needs none).
struct TLevelRowNames
{
    const char* Mask = nullptr;
    const char* Slider = nullptr;
    const char* List = nullptr;
    const char* Test = nullptr;
};

// The parts of a level row and how it reads.
struct TLevelRowOptions
{
    TLevelRowNames Names = {};
    // The row's label; with a mask, the mask's caption.
    QString Label = {};
    TLevelScale Scale = {};
    // Level 255 is "MASK": the box unticked, slider and list disabled, the list showing "MASK".
    bool Mask = false;
    // The level a masked row shows when the user ticks its box.
    int Unmasked = 0;
    bool Slider = true;
    // A text after the list ("%", "s").
    QString Unit = {};
    // "T" after the unit, when given: called with the slider's position (0 while masked).
    std::function<void(int position)> Test = {};
};

// The widgets of a level row; those it lacks are null.
struct TLevelParts
{
    QAbstractButton* Mask = nullptr;
    QSlider* Slider = nullptr;
    QComboBox* List = nullptr;
    QLabel* Unit = nullptr;
    QToolButton* Test = nullptr;
};

// The parts the options name, named, with the slider's range and the list filled.
TLevelParts MakeLevelParts(const TLevelRowOptions& options);
// How the parts show a level, read it back and report the user's moves: a slider move, a choice
// or a typed percentage moves the other parts silently; ticking the mask shows the level last
// loaded (a masked one as Unmasked), unticking it shows "MASK".
TRowCodec LevelCodec(const TLevelParts& parts, const TLevelRowOptions& options);

} // namespace Quorix
