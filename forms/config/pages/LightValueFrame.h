#pragma once

#include <QFrame>

#include <functional>

class QLabel;

namespace Quorix {

// The module's current light value as a page reads it: the models keep it up to date from their
// status frames, the page asks for it when it shows it.
using TLightValueSource = std::function<int()>;

// Light values run from 0 (light) to 1023 (dark).
constexpr int PirMaxLightValue = 1023;

// Where the arrow and the value label of the light value bar sit for a value, on a bar with top
// barTop and height barHeight.
struct TLightValuePlaces
{
    int ArrowTop;
    int LabelTop;
};
TLightValuePlaces LightValuePlaces(int value, int barTop, int barHeight);

// "Current light value:": a vertical bar from light at the bottom to dark at the top, with an arrow
// and the value beside it.
class TLightValueFrame : public QFrame
{
public:
    explicit TLightValueFrame(QWidget* parent = nullptr);

    void UpdateLightValue(int value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* FValue;
    int FArrowTop = 0;
};

} // namespace Quorix
