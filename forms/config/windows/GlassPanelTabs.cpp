/*
 * Builds the touch and thermostat tabs that the glass panel windows have in common.
 * TGlassTouchTabs creates its pages on construction, and the window then places them on tabs and
 * declares what Parts returns. Two flags go through the window's binder, while the cycle-button
 * flag is written to the model as its radio toggles and is read back by Load.
 * MakeGlassTemperatureTabs picks the alarm page by firmware and hands its pages over through the
 * caller's list.
 */
#include "forms/config/windows/GlassPanelTabs.h"

#include "forms/common/Labels.h"
#include "forms/common/Named.h"
#include "forms/config/framework/ConfigForm.h"
#include "forms/config/framework/PageRows.h"
#include "forms/config/pages/LedBacklightPages.h"
#include "forms/config/pages/PanelThermostatPages.h"
#include "forms/config/pages/PushButtonPages.h"
#include "forms/config/pages/ThermostatAlarmPages.h"
#include "forms/config/pages/ThermostatLocalControlPages.h"

#include "Quorix/Core/Models/GlassPanels.h"
#include "Quorix/Translate.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace Quorix {

namespace {

// The texts were the glass panel window's first.
// From this firmware on the thermostat has four alarms, each with its own mode.
constexpr int GlassFirstAlarmModesBuild = 0x1409;

constexpr TTextContext GlassTabText("ConfigFormGP");

} // namespace

// ControlTab must stay declared before FControlRows and FControlChoice, which are constructed on
// it.
TGlassTouchTabs::TGlassTouchTabs(TConfigForm& window, TGlassPanel& panel)
    : Buttons(new TPushButtonConfigForm(TButtonKind::bkPanelKey)), Modes(new TButtonModeFrame(TButtonKind::bkPanelKey)),
      Feedback(new TLedFeedbackFrame(TButtonKind::bkPanelKey)), Backlight(new TBacklightFrame(TButtonKind::bkPanelKey)),
      ControlTab(Named(new QWidget, "tsControl")),
      NormalOperation(ThermostatRadio(GlassTabText("Normal operation"), "radioNormalOperation")),
      SensorControl(ThermostatRadio(GlassTabText("Mode cycle button"), "radioSensorControl")),
      IlluminationTab(Named(new QWidget, "tsIllumination")), PreferencesTab(Named(new QWidget, "tsPreferences")),
      FPanel(panel),
      FControlRows(new QVBoxLayout(ControlTab)), FControlChoice(new QButtonGroup(ControlTab))
{
    // Ticked before the handler below is connected, so building the tab writes nothing to the
    // model.
    NormalOperation->setChecked(true);
    // The stretch goes in first because AddControlChoice inserts in front of the last layout item.
    FControlRows->addStretch(1);
    AddControlChoice(NormalOperation,
                     GlassTabText("Button 4 works like any other button (activates actions assigned to it) (default)."));
    // The text is kept so that a window can hide it together with its radio.
    SensorControlText = AddControlChoice(
        SensorControl, GlassTabText("Button 4 cycles the temperature sensor between anti-frost, night, day and comfort "
                                    "mode. In the tab \"Illumination\" the LEDs can be configured to show the "
                                    "thermostat mode."));

    // The lambdas below keep this reference after the constructor returns, so the panel's
    // thermostat has to outlive the window's binder rows.
    TGlassPanelThermostat& thermostat = panel.PanelThermostat();
    TPageRows illumination(*IlluminationTab, window.Binder());
    illumination.Group("gbModeFeedback", GlassTabText("Temperature sensor feedback"))
        .Flag("chkModeFeedback", GlassTabText("Enable sensor feedback"),
              {[&thermostat] { return thermostat.ModeFeedback; },
               [&thermostat](bool value) { thermostat.ModeFeedback = value; }});
    illumination.StretchBelow();
    // The row object creates the check box, so it is fetched by its object name. The name must
    // match the one given to Flag, or the pointer would be null.
    FModeFeedback = IlluminationTab->findChild<QCheckBox*>(QStringLiteral("chkModeFeedback"));
    TPageRows preferences(*PreferencesTab, window.Binder());
    preferences.Flag("chkKeyBeep", GlassTabText("Play touch click (recommended)"),
                     Prop(panel, &TGlassPanel::KeyBeep, &TGlassPanel::SetKeyBeep));
    preferences.StretchBelow();

    TPushButtonConfigForm* buttons = Buttons;
    Modes->OnNotify = [buttons] { buttons->RefreshResponseTimes(); };
    // Fires in both directions: ticking the radio stores true, and ticking another one in the
    // group, including one a window added, stores false. When Load causes the toggle, the flag is
    // only given the value it already had.
    QObject::connect(SensorControl, &QRadioButton::toggled, &window, [this, &window](bool checked) {
        FPanel.PanelThermostat().CycleButton = checked;
        window.ScheduleUpdate();
    });
    // clicked reports user action only. When code sets the box no signal comes, which is why Load
    // calls ApplyModeFeedback itself.
    QObject::connect(FModeFeedback, &QCheckBox::clicked, &window, [this] { ApplyModeFeedback(); });
}

// The group makes the new radio exclude the earlier ones. With one choice present the layout holds
// radio, text and stretch, so count is 3 and the new pair goes to positions 2 and 3, pushing the
// stretch to 4.
QLabel* TGlassTouchTabs::AddControlChoice(QRadioButton* radio, const QString& text)
{
    QLabel* label = CreateWrappedTextLabel(text);
    FControlChoice->addButton(radio);
    // Above the closing stretch.
    const int at = FControlRows->count() - 1;
    FControlRows->insertWidget(at, radio);
    FControlRows->insertWidget(at + 1, label);
    return label;
}

std::vector<TConfigPart*> TGlassTouchTabs::Parts() const
{
    return {Buttons, Modes, Feedback, Backlight};
}

void TGlassTouchTabs::ApplyModeFeedback()
{
    // The relation is inverse: ticked sensor feedback greys out the "Feedback mode" page.
    Feedback->setEnabled(!FModeFeedback->isChecked());
}

void TGlassTouchTabs::Load()
{
    const TGlassPanelThermostat& thermostat = FPanel.PanelThermostat();
    (thermostat.CycleButton ? SensorControl : NormalOperation)->setChecked(true);
    ApplyModeFeedback();
}

QTabWidget* MakeGlassTemperatureTabs(const TConfigForm& window, TGlassPanel& panel, bool localControl,
                                     std::vector<TConfigPart*>& parts)
{
    auto* temperature = new QTabWidget;
    temperature->setObjectName(QStringLiteral("pctrlTemperature"));
    auto* general = new TTemperatureGeneralFrame;
    auto* presets = new TTempSensorPresetFrame;
    auto* advanced = new TTemperatureAdvancedFrame;
    temperature->addTab(general, GlassTabText("General"));
    temperature->addTab(presets, GlassTabText("Presets"));
    TThermostatPart* alarms = nullptr;
    // Build 0x1409 and later get the page with alarm modes. The older page works on two alarms and
    // receives pointers to them in the model.
    if (window.ReachesBuild(GlassFirstAlarmModesBuild)) {
        alarms = new TTemperatureAlarmV2Frame;
    } else {
        auto* old = new TTemperatureAlarmV1Frame;
        old->SetAlarms(&panel.PanelThermostat().HighAlarm1, &panel.PanelThermostat().HighAlarm2);
        alarms = old;
    }
    temperature->addTab(alarms, GlassTabText("Alarms"));
    temperature->addTab(advanced, GlassTabText("Advanced"));
    parts.insert(parts.end(), {general, presets, alarms, advanced});
    if (localControl) {
        auto* local = new TTemperatureLocalControlSlimFrame;
        // Passes the flag's address, so the page can see a change made later by the "Mode cycle
        // button" radio.
        local->SetModeCycleEnabled(&panel.PanelThermostat().CycleButton);
        temperature->addTab(local, GlassTabText("Local control"));
        parts.push_back(local);
    }
    return temperature;
}

} // namespace Quorix
