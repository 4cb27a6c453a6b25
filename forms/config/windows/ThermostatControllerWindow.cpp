/*
 * Builds the tabbed settings window of a thermostat controller. Four pages are defined here; the
 * constructor lists them in a table together with the sensor and zone program pages, and one loop
 * adds each as a tab and declares it as a part. The pages defined here fetch the controller in
 * BindFields and tie their controls to its getters and setters, so what they share is the module.
 * Three of them are plain rows, while the LCD page builds its sliders itself and keeps their
 * percentage labels in step.
 */
#include "forms/config/windows/ThermostatControllerWindow.h"

#include "forms/common/TimeBox.h"
#include "forms/config/framework/BoundPart.h"
#include "forms/config/framework/PageRows.h"
#include "forms/config/pages/ThermostatProgramPages.h"

#include "Quorix/Core/Models/ThermostatController.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QAbstractButton>
#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

namespace Quorix {

namespace {

constexpr TTextContext TcText("ConfigFormTC");

// The pointer must not be null, and a module of another type makes the reference cast throw
// std::bad_cast. The result is the module itself, so accessors may keep it after BindFields
// returns.
TKMQ14& ControllerOf(TModule* module)
{
    return dynamic_cast<TKMQ14&>(*module);
}

// Security, unit and language, battery warning. The PIN is masked until the user reveals it.
class TControllerGeneralPage : public TBoundPart
{
public:
    TControllerGeneralPage() { setObjectName(QStringLiteral("TControllerGeneralPage")); }

protected:
    void BindFields() override
    {
        TKMQ14& tc = ControllerOf(Module());
        TPageRows rows(*this, Binder());
        TPageRows security = rows.Group(nullptr, TcText("Security"));
        MaskPin(*static_cast<QLineEdit*>(security
                                             .Text("txtPinCode", TcText("PIN Code:"), TKMQ14::PinCodeLength,
                                                   Prop(tc, &TKMQ14::PinCode, &TKMQ14::SetPinCode))
                                             .Control()));
        TPageRows general = rows.Group(nullptr, TcText("General"));
        // The number beside each caption is the value exchanged with the property, so it has to
        // stay with its caption when entries are moved or added.
        general.Choice("cbTemperatureUnit", TcText("Temperature unit:"),
                       {{TcText("Celsius"), 0}, {TcText("Fahrenheit"), 1}},
                       Prop(tc, &TKMQ14::TemperatureUnit, &TKMQ14::SetTemperatureUnit));
        general.Choice("cbLanguage", TcText("Language"),
                       {{TcText("English"), 0},
                        {TcText("French"), 1},
                        {TcText("Dutch"), 2},
                        {TcText("Spanish"), 3},
                        {TcText("German"), 4}},
                       Prop(tc, &TKMQ14::Language, &TKMQ14::SetLanguage));
        TPageRows battery = rows.Group(nullptr, TcText("Battery"));
        battery.Flag("chkLowBattery", TcText("Show low battery warning"),
                     Prop(tc, &TKMQ14::LowBatteryWarning, &TKMQ14::SetLowBatteryWarning));
        rows.StretchBelow();
    }

private:
    static void MaskPin(QLineEdit& pin)
    {
        pin.setEchoMode(QLineEdit::Password);
        // Accepts from zero to four digits, so an empty PIN and leading zeros such as "0042" pass.
        // The validator checks typed input only; text set by code is not filtered.
        pin.setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), &pin));
        QAction* reveal = pin.addAction(QIcon(), QLineEdit::TrailingPosition);
        reveal->setObjectName(QStringLiteral("actShowPin"));
        reveal->setText(TcText("Show"));
        reveal->setToolTip(TcText("Show the PIN code"));
        reveal->setCheckable(true);
        // The line edit is both the context object and the captured reference, so the connection
        // ends with it. The action starts unchecked, in line with the Password mode set above.
        QObject::connect(reveal, &QAction::toggled, &pin, [&pin](bool shown) {
            pin.setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
        });
    }
};

// The contrast and the day and night backlight timers, each level a track bar with its percentage.
// Laid out by hand: a backlight line holds two values (a level with its percentage, then its time),
// which no row kind draws.
class TControllerLcdPage : public TBoundPart
{
public:
    // The sliders and time boxes are created in the initializer list, the labels in the body:
    // PercentLabel appends to FPercentLabels, which is declared last and not yet constructed while
    // the initializers before it run.
    TControllerLcdPage()
        : FContrast(LevelBar("tbContrast")), FDayLevel(LevelBar("tbDayLevel")), FNightLevel(LevelBar("tbNightLevel")),
          FDayTime(NamedTimeBox(QStringLiteral("tpDayTime"))),
          FNightTime(NamedTimeBox(QStringLiteral("tpNightTime")))
    {
        setObjectName(QStringLiteral("TControllerLcdPage"));
        auto* contrast = new QGridLayout;
        contrast->addWidget(new QLabel(TcText("Contrast:")), 0, 0);
        contrast->addWidget(FContrast, 0, 1);
        contrast->addWidget(PercentLabel("lblContrast", FContrast), 0, 2);
        auto* timers = new QGroupBox(TcText("LCD Backlight Timer"));
        auto* rows = new QGridLayout(timers);
        // Adds one line across five grid columns: caption, level, percentage, "at" and time. Row 0
        // is the day timer and row 1 the night timer.
        const auto addTimer = [&](int row, const char* label, QSlider* level, TTimeBox* time) {
            rows->addWidget(new QLabel(TcText("Set backlight to: ")), row, 0);
            rows->addWidget(level, row, 1);
            rows->addWidget(PercentLabel(label, level), row, 2);
            rows->addWidget(new QLabel(TcText("at")), row, 3);
            rows->addWidget(time, row, 4);
        };
        addTimer(0, "lblDayLevel", FDayLevel, FDayTime);
        addTimer(1, "lblNightLevel", FNightLevel, FNightTime);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(contrast);
        layout->addWidget(timers);
        layout->addStretch();
    }

    // Labels are otherwise written only on valueChanged, which a slider does not emit when set to
    // the value it already has. A stored level of 0 on a new slider, itself at 0, would leave its
    // label empty, so every label is filled in after the values are loaded.
    void Load() override
    {
        TBoundPart::Load();
        for (auto& [bar, label] : FPercentLabels)
            ShowPercent(*bar, *label);
    }

protected:
    void BindFields() override
    {
        TKMQ14& tc = ControllerOf(Module());
        // The upper bound is the number ShowPercent divides by; change both together, or a full
        // bar no longer reads 100.
        Binder().Bind(FContrast, 0, TKMQ14::ContrastBase, [&tc] { return tc.Contrast(); },
                      [&tc](int v) { tc.SetContrast(v); });
        for (auto [bar, time, timer] : {std::tuple{FDayLevel, FDayTime, &tc.DayTimer()},
                                        std::tuple{FNightLevel, FNightTime, &tc.NightTimer()}}) {
            // Each lambda gets its own copy of the pointer. Before C++20 a structured binding
            // cannot be captured by its plain name, and a reference to it would dangle once the
            // pass ends.
            Binder().Bind(bar, 0, TKMQ14::ContrastBase, [timer = timer] { return timer->Value(); },
                          [timer = timer](int v) { timer->SetValue(v); });
            Binder().Bind(time, [timer = timer] { return timer->Time(); }, [timer = timer](const QTime& v) { timer->SetTime(v); });
        }
    }

private:
    static QSlider* LevelBar(const char* name)
    {
        auto* bar = new QSlider(Qt::Horizontal);
        bar->setObjectName(QString::fromLatin1(name));
        bar->setMinimumWidth(200);
        return bar;
    }
    static void ShowPercent(const QSlider& bar, QLabel& label)
    {
        // Rounds to the nearest whole percent. The factor 100.0 makes the division floating point:
        // a bar at two thirds of ContrastBase gives 66.67 and shows 67, where integer division
        // would give 66.
        label.setText(PercentText(int(std::lround(bar.value() * 100.0 / TKMQ14::ContrastBase))));
    }
    QLabel* PercentLabel(const char* name, QSlider* bar)
    {
        auto* label = new QLabel;
        label->setObjectName(QString::fromLatin1(name));
        // Reserves the width of the text for 100, so the slider beside it does not change size as
        // digits come and go.
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(PercentText(100)));
        connect(bar, &QSlider::valueChanged, label, [bar, label] { ShowPercent(*bar, *label); });
        FPercentLabels.emplace_back(bar, label);
        return label;
    }

    QSlider* FContrast;
    QSlider* FDayLevel;
    QSlider* FNightLevel;
    TTimeBox* FDayTime;
    TTimeBox* FNightTime;
    std::vector<std::pair<QSlider*, QLabel*>> FPercentLabels;
};

// The master clock option.
class TControllerClockPage : public TBoundPart
{
public:
    TControllerClockPage() { setObjectName(QStringLiteral("TControllerClockPage")); }

protected:
    void BindFields() override
    {
        TKMQ14& tc = ControllerOf(Module());
        TPageRows rows(*this, Binder());
        rows.Note(TcText("Every 17 hours, the clock of all modules is synchronized with the master clock."));
        rows.Flag("chkMasterClock", TcText("Master clock"), Prop(tc, &TKMQ14::SyncClock, &TKMQ14::SetSyncClock));
        rows.StretchBelow();
    }
};

// Alarm 1 with its wake-up and bed times (only while it is enabled) and the alarm group.
class TControllerAlarmsPage : public TBoundPart
{
public:
    TControllerAlarmsPage() { setObjectName(QStringLiteral("TControllerAlarmsPage")); }

protected:
    void BindFields() override
    {
        TKMQ14& tc = ControllerOf(Module());
        TPageRows rows(*this, Binder());
        rows.Note(TcText("These alarms can be used as relative times for program steps. Changes made in an alarm "
                         "group will be applied to every member."));
        auto* enabled = static_cast<QAbstractButton*>(
            rows.Flag("chkAlarmEnabled", TcText("Alarm 1 enabled"),
                      Prop(tc, &TKMQ14::AlarmsEnabled, &TKMQ14::SetAlarmsEnabled))
                .Control());
        // Reads the check box and not the module's property, so it answers with what the user
        // sees, saved or not. The flag row therefore has to be created before the rows that use
        // it.
        const auto whileEnabled = [enabled] { return enabled->isChecked(); };
        TPageRows alarm = rows.Group(nullptr, TcText("Alarm 1"));
        alarm.Time("tpWakeup", TcText("Wakeup time:"), Prop(tc, &TKMQ14::WakeupTime, &TKMQ14::SetWakeupTime))
            .EnabledWhen(whileEnabled);
        alarm.Time("tpBedtime", TcText("Bedtime:"), Prop(tc, &TKMQ14::BedTime, &TKMQ14::SetBedTime))
            .EnabledWhen(whileEnabled);
        // Not tied to the check box above: group membership can be changed while alarm 1 is off.
        rows.Flag("chkAlarmGroup", TcText("Member of alarm group 1"),
                  Prop(tc, &TKMQ14::SyncAlarms, &TKMQ14::SetSyncAlarms));
        rows.StretchBelow();
    }
};

} // namespace

TConfigFormTC::TConfigFormTC(QWidget* owner, TModule& module, const TApplicationSettings& settings)
    : TConfigForm(owner, module, settings)
{
    setObjectName(QStringLiteral("TConfigFormTC"));
    auto* pages = new QTabWidget;
    pages->setObjectName(QStringLiteral("pcMain"));
    SetHeadPageControl(pages);
    // The order here is the tab order. addTab gives each page a Qt parent that deletes it, so the
    // bare new needs no matching delete.
    const std::pair<TConfigPart*, QString> tabs[] = {
        {new TControllerGeneralPage, TcText("General")}, {new TControllerLcdPage, TcText("LCD Screen")},
        {new TSensorProgramsPage, TcText("Sensors")},    {new TZoneProgramsPage, TcText("Zones")},
        {new TControllerClockPage, TcText("Clock")},     {new TControllerAlarmsPage, TcText("Alarms")},
    };
    for (const auto& [page, caption] : tabs) {
        pages->addTab(page, caption);
        DeclarePart(page, page);
    }
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages);
}

} // namespace Quorix
