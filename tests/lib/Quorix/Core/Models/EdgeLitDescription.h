/*
 * Builds edge-lit panels, gives them settings that differ from the defaults, and turns a panel's
 * state into text. A panel made by CreateEdgeLitPanel starts at its factory values, FillEdgeLit
 * changes the settings shared by the family, and FillEdgeLitOled adds those of the OLED models.
 * DescribeEdgeLit then reads the panel back as lines, using casts to add what a particular model
 * has. A setting missing from the description goes unnoticed in a comparison, so a new one belongs
 * in both the filling and the describing code.
 */
#pragma once

#include "SensorDescription.h"

#include "Quorix/Core/Models/EdgeLit.h"
#include "Quorix/Core/Models/EdgeLitOled.h"
#include "Quorix/Core/Models/EdgeLitPir.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/ModuleFactory.h"

#include <QStringList>
#include <QTime>

#include <memory>

#include <string>

// What the edge-lit panels keep beyond the sensor description, so that two panels compare as a
// whole: touch registers, palettes, edge colours and the family's own settings.
namespace QuorixTest {

// A panel of the type from the factory in the installation at the address, with the build and
// its factory defaults.
template <typename T>
T* CreateEdgeLitPanel(Quorix::TQuorix& installation, Quorix::TModuleType type, int build, uint8_t address)
{
    // T must be a class that the module made for this type really has: the cast below gives null
    // otherwise, and the pointer is used straight away.
    auto created = Quorix::TModuleFactory::CreateModule(type);
    created->Addresses().SetMainAddress(address);
    // Ownership passes to the installation here, so the returned raw pointer must not be deleted
    // by the caller, and created is empty afterwards.
    auto* panel = dynamic_cast<T*>(installation.Modules().Add(std::move(created)));
    // The build goes in before the defaults, so FactoryDefaults runs with it already set.
    panel->SetBuild(build);
    panel->FactoryDefaults();
    return panel;
}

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
    // A local copy of the registers, dumped below as raw bytes with two hex digits each. Its size
    // comes from sizeof, so a register added to the struct appears in the text without a change
    // here, and a difference in any byte makes the panels differ.
    const TAdvancedCapParameters touch = panel.GetCapParameters();
    const auto* registers = reinterpret_cast<const uint8_t*>(&touch);
    lines << QStringLiteral("touch %1")
                 .arg(QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(registers), sizeof(touch)).toHex()));
    lines << QStringLiteral("panel beep=%1 dual=%2 colour time=%3 ambient=%4")
                 .arg(panel.KeyBeep())
                 .arg(int(panel.GetDualModeLongPressedTime()))
                 .arg(panel.ColorTime())
                 .arg(DescribeEdgeOption(panel.GetAmbientLightingParams()));
    for (int c = 0; c < panel.GetColorPalettes().Count(); ++c) {
        const TColorPalette& p = panel.GetColorPalettes().Item(c);
        lines << QStringLiteral("palette %1 %2 %3/%4/%5/%6").arg(c).arg(p.Name()).arg(p.Saturation()).arg(p.Red()).arg(p.Green()).arg(p.Blue());
    }
    // The casts from here on add lines just for panels that have the class or interface. A plain
    // panel skips them, so two different models can also differ in the number of lines.
    if (auto* q75 = dynamic_cast<TKMQ75*>(&panel))
        lines << QStringLiteral("feedback %1 %2 %3")
                     .arg(DescribeEdgeOption(q75->ContinuousFeedbackParams()), DescribeEdgeOption(q75->SlowFeedbackParams()),
                          DescribeEdgeOption(q75->FastFeedbackParams()));
    // The four strings are put in by one arg call, which fills %1 to %4 and leaves %5 for the
    // interval.
    if (auto* pir = dynamic_cast<TEdgeLitPIR*>(&panel))
        lines << QStringLiteral("motion panel edges %1 %2 %3 %4 interval=%5")
                     .arg(DescribeEdgeOption(pir->DarkAmbientLightParams()), DescribeEdgeOption(pir->ContinuousFeedbackParams()),
                          DescribeEdgeOption(pir->SlowFeedbackParams()), DescribeEdgeOption(pir->FastFeedbackParams()))
                     .arg(pir->GetAutoSendInterval());
    if (auto* oled = dynamic_cast<TEdgeLitOled*>(&panel)) {
        // Each arg call fills the lowest number still open, so the calls must stay in the order of
        // the placeholders; a new setting needs both a number and a call at the matching position.
        // The three priority flags stand side by side without a separator: low and mid on with
        // high off reads "prio=110". The thermostat's lock, key press and sleep timer are packed
        // the same way.
        lines << QStringLiteral("oled wake=%1 language=%2 clock=%3 pages=%4/%5 scroll=%6 edge=%7 time=%8 local=%9 "
                                "intensity=%10 group=%11 menu=%12 prio=%13%14%15 memo=%16 thermostat=%17%18%19 hide=%20")
                     .arg(oled->WakeUpTouch())
                     .arg(oled->Language())
                     .arg(oled->ShowClockPage())
                     .arg(int(oled->ScreensaverPage()))
                     .arg(int(oled->StartupPage()))
                     .arg(int(oled->ScrollEffect()))
                     .arg(oled->EdgeLitDuringScreensaver())
                     .arg(oled->ScreensaverTime())
                     .arg(oled->GetLocalSensorIsVisible())
                     .arg(int(oled->OledIntensity()))
                     .arg(oled->OnlyGroupNavigation())
                     .arg(oled->AllowShowMenu())
                     .arg(oled->EdgeLitDuringActionLowPrio())
                     .arg(oled->EdgeLitDuringActionMidPrio())
                     .arg(oled->EdgeLitDuringActionHighPrio())
                     .arg(oled->ShowMemoTextOnSpecificScreens())
                     .arg(oled->GetThermostat().Locked)
                     .arg(int(oled->GetThermostat().KeyPress))
                     .arg(oled->GetThermostat().SleepTimer)
                     .arg(oled->GetHideLocalControl());
        // Invisible pages are listed too, so a setting lost on a hidden page still shows up as a
        // difference.
        for (int p = 0; p < TEdgeLitOled::PageCount; ++p) {
            TEdgeLitOledPage& page = oled->Page(p);
            const TEdgeLitOledPicture& picture = page.Picture();
            // The picture is dumped up to its encoded length. Bytes left in the buffer beyond that
            // length don't count as a difference.
            lines << QStringLiteral("page %1 visible=%2 memo=%3 edges %4 %5 %6 picture %7")
                         .arg(p)
                         .arg(page.Visible())
                         .arg(page.ShowMemo())
                         .arg(DescribeEdgeOption(page.ContinuousFeedbackParams()), DescribeEdgeOption(page.SlowFeedbackParams()),
                              DescribeEdgeOption(page.FastFeedbackParams()))
                         .arg(QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(picture.EncodedBytes().data()),
                                                             picture.EncodedLength())
                                                      .toHex()));
        }
        // Linked sensors and counters are named by address and id instead of by pointer, so panels
        // in two separate installations can give the same text. The lines follow the order of the
        // lists, so the same links in another order compare as different.
        for (const auto& remote : oled->GetRemoteSensors())
            lines << QStringLiteral("remote %1 controls=%2").arg(remote->Sensor->Parent().MainAddress()).arg(remote->ShowControls);
        for (const auto& remote : oled->GetRemoteAnalogSensors())
            lines << QStringLiteral("analog %1.%2").arg(remote->Sensor->Parent().MainAddress()).arg(remote->Sensor->InternalId());
        for (TChannel* counter : oled->GetEnergyCounters())
            lines << QStringLiteral("counter %1.%2").arg(counter->Address()).arg(counter->Id());
    }
    // IBacklightIntensity and IFeedbackIntensity are looked up at run time on whatever panel is
    // passed, so a model that implements either one gets its line without being named here.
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
    // Add has to hand back a usable link, because its parameters are set on the result at once.
    // Initiator 0 drives the hub here, and initiator 1 drives the first button on the next line.
    panel.Hub().Actions().Add(initiator0, 12)->SetParameters({0xFF, 0xFF});
    panel.PushButtons().GetChannelBySubIdx(0)->Actions().Add(initiator1, 2)->SetParameters({0xFF, 0xFF});
    // The step is completed before it moves into the collection, since the local pointer is empty
    // after the move. It uses the same first button that got the caption and the link above.
    auto step = std::make_unique<TProgramStep_V2>();
    step->SetChannel(panel.PushButtons().GetChannelBySubIdx(0));
    step->SetActionIndex(250);
    step->SetTime(QTime(6, 15));
    step->SetWeeklyRecurrence(TWeeklyRecurrence::wrEveryDay);
    panel.GetProgramCollection().ProgramSteps().Add(std::move(step));
    // The registers are changed in a copy and written back as a whole. Without SetCapParameters
    // the panel would keep its old values; the registers not touched here keep theirs.
    TAdvancedCapParameters touch = panel.GetCapParameters();
    touch.Threshold3 = 0x21;
    touch.Config2 = 0x07;
    panel.SetCapParameters(touch);
    panel.SetKeyBeep(false);
    panel.SetLongPressedDelay(TLongPressedDelay::lpd2s);
    panel.SetDualModeLongPressedTime(TLongPressedTime::lpr3s);
    panel.SetColorTime(90);
    // Unlike the touch registers, the ambient colours are reached through a reference, so the
    // assignment changes the panel directly.
    panel.GetAmbientLightingParams() = {1, 2, 3, 4};
    // Palette entries count from 0, as in DescribeEdgeLit, and this one is changed in place.
    // Saturation comes first in the text, so the entry reads "palette 7 Amber 100/255/191/0".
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
    // Only the slow feedback changes. The continuous and fast colours keep their defaults, so a
    // mix-up between the three shows in the description.
    if (auto* q75 = dynamic_cast<TKMQ75*>(&panel))
        q75->SlowFeedbackParams() = {5, 6, 7, 8};
    if (auto* pir = dynamic_cast<TEdgeLitPIR*>(&panel)) {
        pir->DarkAmbientLightParams() = {9, 10, 11, 12};
        TPirParams& motion = pir->GetPirChannel(TEdgeLitPirOutput::elpirLightMotionOutput2);
        // The light threshold follows the dark one in the module.
        motion.GetArrayE(TPirParamsE::pirParamsDark).SetValue(600);
        // The two thresholds belong together: 588 is 12 below the dark value of 600, so whoever
        // changes one should check the other.
        motion.GetArrayE(TPirParamsE::pirParamsLight).SetValue(588);
        motion.GetArrayE(TPirParamsE::pirParamsLight).SetTimeout(30);
        // This goes to a different output than the thresholds above, so the settings of more than
        // one motion channel are exercised.
        pir->GetPirChannel(TEdgeLitPirOutput::elpirDarkOutput).GetParameter().SetExternalOverride(true);
    }
}

// Settings of an OLED panel away from the factory values: a second visible page with its memo and
// colours, a picture of page 3 that only the first page's bytes make, flags, pages and the
// thermostat's behaviour.
inline void FillEdgeLitOled(Quorix::TEdgeLitOled& panel)
{
    using namespace Quorix;
    // Pages count from 0, so Page(1) is the second page and Page(2) the third.
    TEdgeLitOledPage& second = panel.Page(1);
    second.SetVisible(true);
    second.SetShowMemo(true);
    second.FastFeedbackParams() = {3, 4, 5, 6};
    TEdgeLitOledPicture& third = panel.Page(2).Picture();
    const TEdgeLitOledPicture& first = panel.Page(0).Picture();
    // Bytes, length and bitmap are copied together because they describe one picture. With the old
    // length kept, the description would cut the bytes at the wrong place or run past them.
    third.EncodedBytes() = first.EncodedBytes();
    third.SetEncodedLength(first.EncodedLength());
    third.Bitmap() = first.Bitmap();
    panel.Page(2).SetVisible(true);
    panel.SetWakeUpTouch(false);
    panel.SetLanguage(1);
    panel.SetShowClockPage(true);
    panel.SetScreensaverPage(TScreenPage::spClock);
    panel.SetStartupPage(TScreenPage::spButtonPage2);
    panel.SetScrollEffect(TScreensaverScrollEffect::seSquare);
    panel.SetEdgeLitDuringScreensaver(false);
    panel.SetScreensaverTime(40);
    panel.SetLocalSensorVisibility(true);
    panel.SetOledIntensity(TOledIntensity::olLevel4);
    panel.SetOnlyGroupNavigation(true);
    panel.SetAllowShowMenu(false);
    // Just the middle of the three priority flags is set here, so swapping it with a neighbour
    // that is off would show in the text.
    panel.SetEdgeLitDuringActionMidPrio(true);
    panel.SetShowMemoTextOnSpecificScreens(true);
    // Replaces all the thermostat settings at once. The key press sits between two flags, and the
    // description prints it as its enum number.
    panel.GetThermostat() = {true, TKeyPress::keyLongPress, true};
    panel.SetHideLocalControl(true);
}

// Joins the lines into one string, so a single comparison covers the whole panel and a mismatch
// can still be traced to its line.
inline std::string DescribeEdgeLitText(Quorix::TEdgeLit& panel)
{
    return DescribeEdgeLit(panel).join(QLatin1Char('\n')).toStdString();
}

} // namespace QuorixTest
