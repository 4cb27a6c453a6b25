#pragma once

#include "forms/config/framework/BoundPart.h"

namespace Quorix {

// The master-clock page: switches the module's master-clock role (into the model at each click,
// followed by the installation's master-clock advice) and, where the module has one, its daily
// update time (on the window's save). Sends nothing to the bus.
class TMasterClockFrame : public TBoundPart
{
public:
    explicit TMasterClockFrame(QWidget* parent = nullptr);

protected:
    void BindFields() override;
};

} // namespace Quorix
