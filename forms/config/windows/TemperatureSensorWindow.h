#pragma once

#include "forms/config/framework/ConfigForm.h"

class QLineEdit;
class QTimer;

namespace Quorix {

// The window of the temperature sensor module (KMQ12): its thermostat's name and set temperatures,
// auto-send with the differential sensor's address (shown only), alarm thresholds, adjustments,
// safeguards and temporary mode. The bus: a status request
// of the thermostat when the window loads online, and every five seconds a sensor-status request
// while online (the first offline tick stops it for good); the auto-send page's own commands.
class TConfigFormTS : public TConfigForm
{
public:
    static constexpr int StatusInterval = 5000;

    TConfigFormTS(QWidget* owner, TModule& module, const TApplicationSettings& settings);

protected:
    void Load() override;

private:
    bool Online() const;
    void StatusTick();

    QTimer* FStatusTimer;
    // The differential sensor's address, shown as the module keeps it; never written back.
    QLineEdit* FDifferentialAddress;
};

} // namespace Quorix
