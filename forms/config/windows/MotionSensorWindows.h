#pragma once

#include "forms/config/framework/ConfigForm.h"

#include <QPointer>

class QTabWidget;
class QTimer;

namespace Quorix {

// The windows of the motion and light sensors: dark/light, motion, light-dependent motion and
// absence outputs, temperature alarms where the module has the outdoor sensor, auto-send and
// programs. The bus: every LightValueInterval a light-value request to the module while online
// (dropped offline), and what the auto-send frames send.

// The first generation (KMQ35_10, KMQ40, KMQ41, KMQ35, KMQ41_2); no light-value request while the
// "Temperature" tab is the active one.
class TConfigFormPIR : public TConfigForm
{
public:
    static constexpr int LightValueInterval = 3000;

    TConfigFormPIR(QWidget* owner, TModule& module, const TApplicationSettings& settings);

private:
    void LightValueTick();

    QTabWidget* FPages;
    // Gone with its page on a module without the outdoor sensor.
    QPointer<QWidget> FTemperatureTab;
    QTimer* FLightValueTimer;
};

// Generation 20 (KMPIR_20 with an absence output, KMQ35_20 with the outdoor temperature sensor);
// the "Advanced" tab only with "Show advanced features".
class TConfigFormPIR_20 : public TConfigForm
{
public:
    static constexpr int LightValueInterval = 3000;

    TConfigFormPIR_20(QWidget* owner, TModule& module, const TApplicationSettings& settings);

protected:
    bool HasOwnAdvancedMode() const override { return true; }
    void ApplyAdvancedMode() override;

private:
    void LightValueTick();

    QTabWidget* FPages;
    QWidget* FAdvancedTab;
    QTimer* FLightValueTimer;
};

class TConfigFormQ35_20 : public TConfigFormPIR_20
{
public:
    using TConfigFormPIR_20::TConfigFormPIR_20;
};

} // namespace Quorix
