#pragma once

#include "forms/operate/OperationFrame.h"

#include "Quorix/Enums.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QSlider;
class QSpinBox;
class QTimer;

namespace Quorix {

// The level that "Set dim value" sends for a percentage on the module type: the dimming curve on
// the DALI gateways and the phase dimmer of generation 20, 0 to 254 on the generation-20 LED and
// universal dimmers, the percentage itself elsewhere.
uint8_t DimLevelFor(TModuleType type, int percentage);

// One button of a channel frame and the state it sets; a mouse-down button acts as soon as a
// mouse button goes down on it.
struct TOperationButton
{
    const char* Caption;
    int State;
    bool OnMouseDown = false;
};

// A channel frame made of buttons that each set the frame's state and operate: on / off, lock,
// blinds, blind mode, inhibit, channel program steps, force, forced and inhibited blinds, and the
// analog sensor mode. Its object name is the frame's class name.
struct TButtonFrameInfo
{
    const char* ClassName;
    const char* Title;
    const char* Description;
    std::vector<TOperationButton> Buttons;
    std::function<bool(TChannel& channel)> Supported;
    std::function<void(const TChannelArray& channels, int state)> Execute;
    // The disambiguation of a title that a button shares in English, so that each has its own
    // translation.
    const char* TitleMeaning = nullptr;
};

// The button frame of an operation key, or nullptr for a key that has another kind of frame.
const TButtonFrameInfo* ButtonFrameInfo(const QString& key);

class TButtonOperationFrame : public TBaseOperationDialog
{
public:
    TButtonOperationFrame(QWidget* parent, const TButtonFrameInfo& info);

    void ExecuteOperation(const TChannelArray& channels) override;
    bool ChannelSupported(TChannel& channel) const override;
    int State() const { return FState; }

private:
    const TButtonFrameInfo& FInfo;
    int FState = 0;
};

// "Simulate button": pressed on mouse down, long pressed after a second held, released on mouse up.
class TPressOperationDialog : public TBaseOperationDialog
{
public:
    explicit TPressOperationDialog(QWidget* parent);

    void ExecuteOperation(const TChannelArray& channels) override;
    bool ChannelSupported(TChannel& channel) const override;
    // 0 released, 1 pressed, 2 long pressed.
    int State() const { return FState; }
    // How long a press is held before it counts as a long press (ms).
    void SetLongPressDelay(int ms);

private:
    void SetStateAndOperate(int state);

    QTimer* FTimer;
    int FState = 0;
};

class TDimmerOperationDialog : public TBaseOperationDialog
{
public:
    explicit TDimmerOperationDialog(QWidget* parent);

    void ExecuteOperation(const TChannelArray& channels) override;
    bool ChannelSupported(TChannel& channel) const override;

private:
    void OperateAt(int percentage);

    QSlider* FTrackBar;
    QSpinBox* FValue;
    int FOperateValue = 50;
};

class TBlindPositionOperationDialog : public TBaseOperationDialog
{
public:
    explicit TBlindPositionOperationDialog(QWidget* parent);

    void ExecuteOperation(const TChannelArray& channels) override;
    bool ChannelSupported(TChannel& channel) const override;

private:
    QSpinBox* FPosition;
};

} // namespace Quorix
