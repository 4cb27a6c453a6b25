#pragma once

#include "forms/config/framework/ConfigForm.h"

class QTimer;

namespace Quorix {

class TAutoSendFrame;
class TKMMETEO;
class TMeteoStatusPage;

// The window of the weather station (KMMETEO): live status with the sensor names, one alarm tab per
// alarm output, calibration and auto-send, programs. The bus: the module's status request when the
// window opens, every three seconds a sensor-status request while online, "&Reset min/max" and the
// auto-send frame's own commands. Save is written by hand because it has no control behind it: each
// close stores the calibration gain 128, whatever the module held.
class TConfigFormMETEO : public TConfigForm
{
public:
    static constexpr int StatusInterval = 3000;

    TConfigFormMETEO(QWidget* owner, TModule& module, const TApplicationSettings& settings);

protected:
    void Save() override;
    void StatusChanged(const TStatusSource&) override;

private:
    void StatusTick();

    TKMMETEO& FMeteo;
    TMeteoStatusPage* FStatus;
    TAutoSendFrame* FAutoSend;
    QTimer* FStatusTimer;
    TChannelLinkHolder FTemperatureLink;
};

} // namespace Quorix
