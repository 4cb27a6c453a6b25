#pragma once

#include "forms/config/framework/ConfigForm.h"

namespace Quorix {

// The window of the thermostat controller with display (KMQ14): PIN code, unit and language, the
// LCD screen, the programs of the sensors and zones, the master clock and the alarm times. The bus:
// only the sensor-zone packet of its sensor page.
class TConfigFormTC : public TConfigForm
{
public:
    TConfigFormTC(QWidget* owner, TModule& module, const TApplicationSettings& settings);
};

} // namespace Quorix
