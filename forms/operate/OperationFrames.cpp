/*
 * Maps an operation key to a newly created frame and tells which keys start unfolded. Keys known
 * to ButtonFrameInfo share one generic button frame, while the others are compared one by one with
 * fixed names. Both functions work from the same key strings, so a renamed key has to change in
 * each of them.
 */
#include "forms/operate/OperationFrames.h"

#include "forms/operate/ChannelFrames.h"
#include "forms/operate/ColorFrame.h"
#include "forms/operate/ModuleFrames.h"
#include "forms/operate/TemperatureFrames.h"

#include "Quorix/Core/Models/PanelThermostat.h"
#include "Quorix/Core/Models/TemperatureSensors.h"
#include "Quorix/Exception.h"
#include "Quorix/Translate.h"

namespace Quorix {

namespace {
// Returns the first match in list order: of a relay and two sensors of class T, the first sensor.
// The result is typed as TChannel, so the frame casts it again.
template <typename T>
TChannel& FirstCheckedOf(const TChannelArray& checked)
{
    for (TChannel* channel : checked)
        if (dynamic_cast<T*>(channel))
            return *channel;
    throw Exception(Tr("QxOperate", "No suitable sensor found"));
}
} // namespace

TBaseOperationDialog* CreateOperationFrame(const QString& key, QWidget* parent, TModule& module,
                                           const TChannelArray& checked)
{
    // Asked first, so a key found here never reaches the comparisons below.
    if (const TButtonFrameInfo* info = ButtonFrameInfo(key))
        return new TButtonOperationFrame(parent, *info);
    if (key == QLatin1String("ISimulatableInput"))
        return new TPressOperationDialog(parent);
    if (key == QLatin1String("IDimable"))
        return new TDimmerOperationDialog(parent);
    if (key == QLatin1String("IBlindPosition"))
        return new TBlindPositionOperationDialog(parent);
    if (key == QLatin1String("IProgramSteps"))
        return new TActiveProgramOperationDialog(parent, module);
    if (key == QLatin1String("IClockAlarms"))
        return new TClockAlarmOperationDialog(parent, module);
    if (key == QLatin1String("ISunriseSunset"))
        return new TSunriseSunsetOperationDialog(parent, module);
    if (key == QLatin1String("TGlassSensor"))
        return new TTemperatureOperationFrame(parent, FirstCheckedOf<TTemperatureSensorWithOutputs>(checked));
    if (key == QLatin1String("TSensor"))
        return new TTemperatureOperationFrame(parent, FirstCheckedOf<TSensor>(checked));
    // One class serves both keys; the flag is true only for TRGBWDimmer.
    if (key == QLatin1String("TRGBDimmer") || key == QLatin1String("TRGBWDimmer"))
        return new TRGBOperationDialog(parent, key == QLatin1String("TRGBWDimmer"));
    return nullptr;
}

bool OperationOpensExpanded(const QString& key)
{
    // Built on the first call and kept. A key that is not listed, such as IClockAlarms, starts
    // folded.
    static const QStringList expanded{
        QStringLiteral("ISimulatableInput"), QStringLiteral("ISimulatableRelay"), QStringLiteral("IDimable"),
        QStringLiteral("IBlindOperation"),   QStringLiteral("IBlindMode"),        QStringLiteral("TGlassSensor"),
        QStringLiteral("TSensor"),
    };
    return expanded.contains(key);
}

} // namespace Quorix
