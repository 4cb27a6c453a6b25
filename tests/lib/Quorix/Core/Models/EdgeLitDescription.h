#pragma once

#include "SensorDescription.h"

#include "Quorix/Core/Models/EdgeLit.h"
#include "Quorix/Core/Models/EdgeLitPir.h"

#include <QStringList>
#include <QTime>

#include <memory>

#include <string>

// What the edge-lit panels keep beyond the sensor description, so that two panels compare as a
// whole: touch registers, palettes, edge colours and the family's own settings.
namespace QuorixTest {

inline QString DescribeEdgeOption(const Quorix::TColorEdgeOption& option)
{
    return QStringLiteral("%1/%2/%3/%4")
        .arg(option.LeftEdgePaletteIndex)
        .arg(option.TopEdgePaletteIndex)
        .arg(option.RightEdgePaletteIndex)
        .arg(option.BottomEdgePaletteIndex);
}

inline QStringList DescribeEdgeLit(Quorix::TEdgeLit& panel)
{
    using namespace Quorix;
    QStringList lines = DescribeSensorModel(panel);
    const TAdvancedCapParameters touch = panel.GetCapParameters();
    const auto* registers = reinterpret_cast<const uint8_t*>(&touch);
    lines << QStringLiteral("touch %1")
                 .arg(QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(registers), sizeof(touch)).toHex()));
    lines << QStringLiteral("panel beep=%1 dual=%2 colour time=%3 ambient=%4")
                 .arg(panel.KeyBeep())
                 .arg(int(panel.GetDualModeLongPressedTime()))
                 .arg(panel.ColorTime())
                 .arg(DescribeEdgeOption(panel.AmbientLightingParams()));
    for (int c = 0; c < panel.GetColorPalettes().Count(); ++c) {
        const TColorPalette& p = panel.GetColorPalettes().Item(c);
        lines << QStringLiteral("palette %1 %2 %3/%4/%5/%6").arg(c).arg(p.Name()).arg(p.Saturation()).arg(p.Red()).arg(p.Green()).arg(p.Blue());
    }
    if (auto* q75 = dynamic_cast<TKMQ75*>(&panel))
        lines << QStringLiteral("feedback %1 %2 %3")
                     .arg(DescribeEdgeOption(q75->ContinuousFeedbackParams()), DescribeEdgeOption(q75->SlowFeedbackParams()),
                          DescribeEdgeOption(q75->FastFeedbackParams()));
    if (auto* pir = dynamic_cast<TEdgeLitPIR*>(&panel))
        lines << QStringLiteral("motion panel edges %1 %2 %3 %4 interval=%5")
                     .arg(DescribeEdgeOption(pir->DarkAmbientLightParams()), DescribeEdgeOption(pir->ContinuousFeedbackParams()),
                          DescribeEdgeOption(pir->SlowFeedbackParams()), DescribeEdgeOption(pir->FastFeedbackParams()))
                     .arg(pir->GetAutoSendInterval());
    if (auto* backlight = dynamic_cast<IBacklightIntensity*>(&panel))
        lines << QStringLiteral("backlight=%1").arg(backlight->GetBacklightIntensity());
    if (auto* feedback = dynamic_cast<IFeedbackIntensity*>(&panel))
        lines << QStringLiteral("feedback intensity=%1").arg(feedback->GetFeedbackIntensity().Value());
    return lines;
}

// Settings away from the factory values in every part of a panel's image: captions, links on the
// hub, a button and the output (initiators 0 and 1), a step of the first button, touch registers,
// palettes, edge colours, thermostat settings, caption and layer.
inline void FillEdgeLit(Quorix::TEdgeLit& panel, Quorix::TChannel* initiator0, Quorix::TChannel* initiator1)
{
    using namespace Quorix;
    panel.SetCaption(QStringLiteral("Hall panel"));
    panel.SetLayer(3);
    panel.PushButtons().GetChannelBySubIdx(0)->SetCaption(QStringLiteral("Lights"));
    panel.PushButtons().GetChannelBySubIdx(0)->SetResponseTime(TResponseTime::rt1s);
    panel.OpenCollector().SetCaption(QStringLiteral("Gate"));
    panel.Sensor().SetCaption(QStringLiteral("Hall"));
    panel.Sensor().Settings().Hysteresis = 1.0;
    panel.Hub().Actions().Add(initiator0, 12)->SetParameters({0xFF, 0xFF});
    panel.PushButtons().GetChannelBySubIdx(0)->Actions().Add(initiator1, 2)->SetParameters({0xFF, 0xFF});
    auto step = std::make_unique<TProgramStep_V2>();
    step->SetChannel(panel.PushButtons().GetChannelBySubIdx(0));
    step->SetActionIndex(250);
    step->SetTime(QTime(6, 15));
    step->SetWeeklyRecurrence(TWeeklyRecurrence::wrEveryDay);
    panel.GetProgramCollection().ProgramSteps().Add(std::move(step));
    TAdvancedCapParameters touch = panel.GetCapParameters();
    touch.Threshold3 = 0x21;
    touch.Config2 = 0x07;
    panel.SetCapParameters(touch);
    panel.SetKeyBeep(false);
    panel.SetLongPressedDelay(TLongPressedDelay::lpd2s);
    panel.SetDualModeLongPressedTime(TLongPressedTime::lpr3s);
    panel.SetColorTime(90);
    panel.AmbientLightingParams() = {1, 2, 3, 4};
    TColorPalette& entry = panel.GetColorPalettes().Item(7);
    entry.SetCanEdit(true);
    entry.SetName(QStringLiteral("Amber"));
    entry.SetRed(255);
    entry.SetGreen(191);
    entry.SetBlue(0);
    entry.SetSaturation(100);
    if (auto* feedback = dynamic_cast<IFeedbackIntensity*>(&panel))
        feedback->GetFeedbackIntensity().SetValue(9);
    if (auto* backlight = dynamic_cast<IBacklightIntensity*>(&panel))
        backlight->SetBacklightIntensity(6);
    if (auto* q75 = dynamic_cast<TKMQ75*>(&panel))
        q75->SlowFeedbackParams() = {5, 6, 7, 8};
    if (auto* pir = dynamic_cast<TEdgeLitPIR*>(&panel)) {
        pir->DarkAmbientLightParams() = {9, 10, 11, 12};
        TPirParams& motion = pir->GetPirChannel(TEdgeLitPirOutput::elpirLightMotionOutput2);
        // The light threshold follows the dark one in the module.
        motion.GetArrayE(TPirParamsE::pirParamsDark).SetValue(600);
        motion.GetArrayE(TPirParamsE::pirParamsLight).SetValue(588);
        motion.GetArrayE(TPirParamsE::pirParamsLight).SetTimeout(30);
        pir->GetPirChannel(TEdgeLitPirOutput::elpirDarkOutput).GetParameter().SetExternalOverride(true);
    }
}

inline std::string DescribeEdgeLitText(Quorix::TEdgeLit& panel)
{
    return DescribeEdgeLit(panel).join(QLatin1Char('\n')).toStdString();
}

} // namespace QuorixTest
