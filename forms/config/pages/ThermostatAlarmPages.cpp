/*
 * Builds and binds the two pages on which a thermostat's four temperature alarms are set: one
 * gives each alarm a mode, a reference and a value, the other groups the alarm temperatures in
 * pairs that share a too-hot or too-cold choice. The constructors create the widgets and hand the
 * inner panel to SetControlPanel; BindFields later ties the controls to the settings of
 * Thermostat() through getter and setter lambdas. Those lambdas refer into the settings, or to the
 * flags given to SetAlarms, so both must outlive the bindings.
 */
#include "forms/config/pages/ThermostatAlarmPages.h"

#include "forms/common/HintImageFrame.h"
#include "forms/common/Labels.h"

#include "Quorix/Core/Models/PanelThermostat.h"
#include "Quorix/Translate.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Quorix {

namespace {

constexpr TTextContext TaText("ThermostatAlarmPages");

// The two radio buttons of an exclusive pair in a row of their own group.
QGroupBox* RadioGroup(const QString& caption, QRadioButton* first, QRadioButton* second)
{
    // The buttons come in without a parent; adding them to the layout makes them children of the
    // box, which also owns the button group.
    auto* box = new QGroupBox(caption);
    auto* rows = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    group->addButton(first);
    group->addButton(second);
    rows->addWidget(first);
    rows->addWidget(second);
    // This is the choice shown until a binding sets the pair, so callers pass the button that
    // stands for false first, for example FIndependent for DependentAlarms.
    first->setChecked(true);
    return box;
}

// The list order is the display order; what is bound is the enumerator's number, so entries can be
// moved without changing stored modes. The first two compare temperatures, and UpdateActions names
// them again to decide when a reference and a value are shown.
std::vector<TChoice> AlarmModeChoices()
{
    using M = TTemperatureAlarmMode;
    return {{TaText("Temperature below"), int(M::tmLow)},
            {TaText("Temperature above"), int(M::tmHigh)},
            {TaText("In frost/standby mode"), int(M::tmAntiFrost)},
            {TaText("In night/I mode"), int(M::tmNight)},
            {TaText("In day/II mode"), int(M::tmDay)},
            {TaText("In comfort/III mode"), int(M::tmComfort)},
            {TaText("In night/I, day/II or comfort/III mode"), int(M::tmNightDayComfort)},
            {TaText("In day/II or comfort/III mode"), int(M::tmDayComfort)}};
}

} // namespace

// ---- TTemperatureAlarmV2Frame ------------------------------------------------------------------

TTemperatureAlarmV2Frame::TTemperatureAlarmV2Frame(QWidget* parent)
    : TThermostatPart(parent),
      FIndependent(ThermostatRadio(TaText("Alarms can be active independently of each other"), "rbIndependent")),
      FDependent(ThermostatRadio(TaText("Only one alarm can be active at one time"), "rbDependent"))
{
    setObjectName(QStringLiteral("TTemperatureAlarmV2Frame"));
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("pnlAlarms"));
    auto* alarms = new QGridLayout(panel);
    alarms->setContentsMargins(0, 0, 0, 0);
    for (int k = 0; k < 4; ++k) {
        TAlarmLine& row = FAlarms[std::size_t(k)];
        // Names and captions count from 1, the array and the grid rows from 0: k = 2 fills
        // FAlarms[2], names its box cbMode3 and captions the group "Alarm 3".
        const QString number = QString::number(k + 1);
        row.Mode = new QComboBox;
        row.Mode->setObjectName(QStringLiteral("cbMode%1").arg(number));
        row.Reference = new QComboBox;
        row.Reference->setObjectName(QStringLiteral("cbReference%1").arg(number));
        row.Value = HalfDegreeSpin(QStringLiteral("txtValue%1").arg(number));
        // The unit has a label of its own on this line, so the spin box must not show one as well.
        row.Value->setSuffix({});
        row.Unit = new QLabel(QStringLiteral("°C"));
        auto* box = new QGroupBox(TaText("Alarm %1").arg(number));
        auto* line = new QHBoxLayout(box);
        line->addWidget(new QLabel(TaText("When? ")));
        line->addWidget(row.Mode, 1);
        line->addWidget(row.Reference, 1);
        line->addWidget(row.Value);
        line->addWidget(row.Unit);
        alarms->addWidget(box, k, 0);
    }
    auto* dependency = RadioGroup(TaText("Alarm dependency"), FIndependent, FDependent);
    // The cast is valid because RadioGroup gives its box a QVBoxLayout; another layout there would
    // break this and the same cast in the V1 page.
    auto* dependencyRows = static_cast<QVBoxLayout*>(dependency->layout());
    dependencyRows->insertWidget(0, CreateWrappedTextLabel(TaText("NOTE: These settings are only used if 'Temperature above'  "
                                                        "or 'Temperature below' is selected.")));
    auto* delay = CreateWrappedTextLabel(TaText("Changes in temperature alarm status have a delay of minimum 3 seconds, and "
                                      "(except for mode alarms) are influenced by the min. switching time (cfr. tab "
                                      "Advanced)."));
    // Index 1 puts the delay text after the note inserted at 0 and before the radio buttons, which
    // move down to 2 and 3.
    dependencyRows->insertWidget(1, delay);
    auto* order = new QHBoxLayout;
    order->addStretch();
    order->addWidget(new THintImageFrame(
        this, true,
        TaText("The temperature alarms are evaluated from last (alarm 4) to first (alarm 1). As soon as one alarm is "
               "pressed, the other alarms will no longer be checked")));
    dependencyRows->addLayout(order);
    alarms->addWidget(dependency, 4, 0);

    auto* layout = new QVBoxLayout(this);
    // The warning is laid out beside the panel, not in it, so disabling or hiding the panel does
    // not touch it.
    layout->addWidget(Warning());
    layout->addWidget(panel);
    layout->addStretch();
    SetControlPanel(panel);
}

void TTemperatureAlarmV2Frame::BindFields()
{
    TThermostatSettings& s = Thermostat().Settings();
    for (std::size_t k = 0; k < FAlarms.size(); ++k) {
        // The lambdas below refer to the alarm inside the settings, not to a copy, so they stay
        // usable after the loop has ended.
        TTemperatureAlarm_V2& alarm = s.Alarms_V2[k];
        const TAlarmLine& row = FAlarms[k];
        Binder().Bind(row.Mode, AlarmModeChoices(), [&alarm] { return int(alarm.Mode()); },
                      [&alarm](int v) { alarm.SetMode(TTemperatureAlarmMode(v)); });
        Binder().Bind(row.Reference, {{TaText("fixed temperature"), 0}, {TaText("current target +/- offset"), 1}},
                      [&alarm] { return alarm.Relative() ? 1 : 0; }, [&alarm](int v) { alarm.SetRelative(v != 0); });
        // The limits are the same for a fixed temperature and for an offset from the target;
        // picking another reference does not change them.
        Binder().Bind(row.Value, -32, 60, [&alarm] { return alarm.Value(); },
                      [&alarm](double v) { alarm.SetValue(v); });
    }
    // The button for true goes first, the reverse of the order given to RadioGroup; swapping the
    // two would store the opposite choice.
    BindRadioPair(Binder(), FDependent, FIndependent, [&s] { return s.DependentAlarms; },
                  [&s](bool v) { s.DependentAlarms = v; });
}

void TTemperatureAlarmV2Frame::UpdateActions()
{
    TThermostatPart::UpdateActions();
    for (const TAlarmLine& row : FAlarms) {
        // A combo box without a current entry has no data, and toInt would turn that into 0, which
        // may equal an enumerator; the validity test keeps the temperature controls hidden then.
        const QVariant mode = row.Mode->currentData();
        const bool temperature = mode.isValid() && (mode.toInt() == int(TTemperatureAlarmMode::tmLow) ||
                                                    mode.toInt() == int(TTemperatureAlarmMode::tmHigh));
        // The three follow one test so that no value or unit stands alone: with tmNight only the
        // mode remains beside "When?", with tmHigh all of them show.
        row.Reference->setVisible(temperature);
        row.Value->setVisible(temperature);
        row.Unit->setVisible(temperature);
    }
}

// ---- TTemperatureAlarmV1Frame ------------------------------------------------------------------

TTemperatureAlarmV1Frame::TTemperatureAlarmV1Frame(QWidget* parent)
    : TThermostatPart(parent), FAbsolute(ThermostatRadio(TaText("Absolute alarms"), "rbAbsolute")),
      FRelative(ThermostatRadio(TaText("Alarms relative to the target temperature"), "rbRelative")),
      FIndependent(ThermostatRadio(TaText("Alarms can be active independently of each other"), "rbIndependent")),
      FDependent(ThermostatRadio(TaText("Only one alarm can be active at one time"), "rbDependent"))
{
    setObjectName(QStringLiteral("TTemperatureAlarmV1Frame"));
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("pnlAlarms"));
    auto* layoutPanel = new QVBoxLayout(panel);
    layoutPanel->setContentsMargins(0, 0, 0, 0);
    layoutPanel->addWidget(RadioGroup(TaText("Reference"), FAbsolute, FRelative));
    auto* dependency = RadioGroup(TaText("Alarm dependency"), FIndependent, FDependent);
    static_cast<QVBoxLayout*>(dependency->layout())
        ->insertWidget(0, CreateWrappedTextLabel(TaText("Changes in temperature alarm status have a delay of minimum 3 seconds, "
                                              "and are influenced by the min. switching time (cfr. tab Advanced).")));
    layoutPanel->addWidget(dependency);
    auto* pairs = new QHBoxLayout;
    for (int p = 0; p < 2; ++p) {
        TAlarmPair& pair = FPairs[std::size_t(p)];
        // Pair p holds alarms 2p + 1 and 2p + 2: p = 0 gives 1 and 2, p = 1 gives 3 and 4.
        // BindFields counts the same alarms from 0 as 2 * p + i, so txtAlarm3 edits Alarms[2].
        const int first = 2 * p + 1;
        // A doubled ampersand shows as one.
        auto* box = new QGroupBox(TaText("Alarm %1 && %2").arg(first).arg(first + 1));
        auto* rows = new QGridLayout(box);
        for (int i = 0; i < 2; ++i) {
            // A reference to the pointer, so that the assignment below stores the spin box in the
            // pair, where BindFields finds it.
            QDoubleSpinBox*& spin = pair.Values[std::size_t(i)];
            spin = HalfDegreeSpin(QStringLiteral("txtAlarm%1").arg(first + i));
            rows->addWidget(new QLabel(TaText("Alarm %1:").arg(first + i)), i, 0);
            rows->addWidget(spin, i, 1);
        }
        pair.TooHot = ThermostatRadio(TaText("Too hot"), p == 0 ? "rbTooHot12" : "rbTooHot34");
        pair.TooCold = ThermostatRadio(TaText("Too cold"), p == 0 ? "rbTooCold12" : "rbTooCold34");
        // One group per pair, so that picking "Too hot" for alarms 1 and 2 leaves the choice for 3
        // and 4 alone.
        auto* group = new QButtonGroup(box);
        group->addButton(pair.TooHot);
        group->addButton(pair.TooCold);
        // This stays the shown choice when the pair has no flag, because BindFields then leaves
        // both buttons unbound.
        pair.TooCold->setChecked(true);
        rows->addWidget(new QLabel(TaText("Trigger when:")), 2, 0);
        rows->addWidget(pair.TooHot, 2, 1);
        rows->addWidget(pair.TooCold, 3, 1);
        pairs->addWidget(box);
    }
    layoutPanel->addLayout(pairs);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Warning());
    layout->addWidget(panel);
    layout->addStretch();
    SetControlPanel(panel);
}

void TTemperatureAlarmV1Frame::SetAlarms(bool* highAlarms12, bool* highAlarms34)
{
    // Keeps the pointers, not the flags' values. BindFields reads them while it binds, so they
    // must be set before that; a later call does not reach bindings already made. Either pointer
    // may be null.
    FHighAlarms = {highAlarms12, highAlarms34};
}

void TTemperatureAlarmV1Frame::BindFields()
{
    TThermostatSettings& s = Thermostat().Settings();
    for (std::size_t p = 0; p < FPairs.size(); ++p) {
        const TAlarmPair& pair = FPairs[p];
        for (std::size_t i = 0; i < 2; ++i) {
            double& alarm = s.Alarms[2 * p + i];
            Binder().Bind(pair.Values[i], -55, 63.5, [&alarm] { return alarm; }, [&alarm](double v) { alarm = v; });
        }
        // The pointer is copied into the lambdas because the variable ends with this statement,
        // while the flag itself is read and written in place. True means a high alarm, hence
        // TooHot first.
        if (bool* high = FHighAlarms[p])
            BindRadioPair(Binder(), pair.TooHot, pair.TooCold, [high] { return *high; }, [high](bool v) { *high = v; });
    }
    // The setter changes the flag alone and converts no temperature: an alarm of 25 stays 25,
    // whether it is absolute or relative to the target.
    BindRadioPair(Binder(), FRelative, FAbsolute, [&s] { return s.RelativeAlarms; },
                  [&s](bool v) { s.RelativeAlarms = v; });
    BindRadioPair(Binder(), FDependent, FIndependent, [&s] { return s.DependentAlarms; },
                  [&s](bool v) { s.DependentAlarms = v; });
}

} // namespace Quorix
