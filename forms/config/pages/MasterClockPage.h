#pragma once

#include "forms/config/framework/BoundPart.h"

class QCheckBox;
class QLabel;
class QSpinBox;

namespace Quorix {

class TMasterClock;

// The master-clock page: switches the module's master-clock role (into the model at each click,
// followed by the installation's master-clock advice) and, where the module has one, its daily
// update time (on the window's save). Sends nothing to the bus.
class TMasterClockFrame : public TBoundPart
{
public:
    explicit TMasterClockFrame(QWidget* parent = nullptr);

    void Load() override;

protected:
    void BindFields() override;

private:
    void EnabledClicked();

    TMasterClock* FMasterClock = nullptr;
    QCheckBox* FEnabled;
    QWidget* FUpdateTime;
    QSpinBox* FHour;
    QSpinBox* FMinute;
    QLabel* FEvery17Hours;
};

} // namespace Quorix
