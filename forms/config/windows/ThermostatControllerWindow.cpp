#include "forms/config/windows/ThermostatControllerWindow.h"

#include "forms/config/framework/BoundPart.h"
#include "forms/config/pages/ThermostatProgramPages.h"

#include "Quorix/Core/Models/ThermostatController.h"
#include "Quorix/Translate.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

namespace Quorix {

namespace {

constexpr TTextContext TcText("ConfigFormTC");

TKMQ14& ControllerOf(TModule* module)
{
    return dynamic_cast<TKMQ14&>(*module);
}

QTimeEdit* HourMinuteEdit(const char* name)
{
    auto* edit = new QTimeEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    return edit;
}

QCheckBox* NamedCheck(const char* name, const QString& caption)
{
    auto* check = new QCheckBox(caption);
    check->setObjectName(QString::fromLatin1(name));
    return check;
}

// Security, unit and language, battery warning. The PIN is masked until the user reveals it.
class TControllerGeneralPage : public TBoundPart
{
public:
    TControllerGeneralPage()
        : FPin(new QLineEdit), FUnit(new QComboBox), FLanguage(new QComboBox),
          FLowBattery(NamedCheck("chkLowBattery", TcText("Show low battery warning")))
    {
        setObjectName(QStringLiteral("TControllerGeneralPage"));
        FPin->setObjectName(QStringLiteral("txtPinCode"));
        FPin->setEchoMode(QLineEdit::Password);
        FPin->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), FPin));
        QAction* reveal = FPin->addAction(QIcon(), QLineEdit::TrailingPosition);
        reveal->setObjectName(QStringLiteral("actShowPin"));
        reveal->setText(TcText("Show"));
        reveal->setToolTip(TcText("Show the PIN code"));
        reveal->setCheckable(true);
        connect(reveal, &QAction::toggled, FPin, [this](bool shown) {
            FPin->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
        });
        FUnit->setObjectName(QStringLiteral("cbTemperatureUnit"));
        FLanguage->setObjectName(QStringLiteral("cbLanguage"));

        auto* security = new QGroupBox(TcText("Security"));
        auto* securityRows = new QFormLayout(security);
        securityRows->addRow(TcText("PIN Code:"), FPin);
        auto* general = new QGroupBox(TcText("General"));
        auto* generalRows = new QFormLayout(general);
        generalRows->addRow(TcText("Temperature unit:"), FUnit);
        generalRows->addRow(TcText("Language"), FLanguage);
        auto* battery = new QGroupBox(TcText("Battery"));
        auto* batteryRows = new QVBoxLayout(battery);
        batteryRows->addWidget(FLowBattery);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(security);
        layout->addWidget(general);
        layout->addWidget(battery);
        layout->addStretch();
    }

protected:
    void BindFields() override
    {
        TKMQ14& tc = ControllerOf(Module());
        Binder().Bind(FPin, TKMQ14::PinCodeLength, [&tc] { return tc.PinCode(); },
                      [&tc](const QString& v) { tc.SetPinCode(v); });
        Binder().Bind(FUnit, {{TcText("Celsius"), 0}, {TcText("Fahrenheit"), 1}},
                      [&tc] { return int(tc.TemperatureUnit()); },
                      [&tc](int v) { tc.SetTemperatureUnit(TTemperatureUnit(v)); });
        Binder().Bind(FLanguage,
                      {{TcText("English"), 0},
                       {TcText("French"), 1},
                       {TcText("Dutch"), 2},
                       {TcText("Spanish"), 3},
                       {TcText("German"), 4}},
                      [&tc] { return int(tc.Language()); }, [&tc](int v) { tc.SetLanguage(uint8_t(v)); });
        Binder().Bind(FLowBattery, [&tc] { return tc.LowBatteryWarning(); },
                      [&tc](bool v) { tc.SetLowBatteryWarning(v); });
    }

private:
    QLineEdit* FPin;
    QComboBox* FUnit;
    QComboBox* FLanguage;
    QCheckBox* FLowBattery;
};

// The contrast and the day and night backlight timers, each level a track bar with its percentage.
class TControllerLcdPage : public TBoundPart
{
public:
    TControllerLcdPage()
        : FContrast(LevelBar("tbContrast")), FDayLevel(LevelBar("tbDayLevel")), FNightLevel(LevelBar("tbNightLevel")),
          FDayTime(HourMinuteEdit("tpDayTime")), FNightTime(HourMinuteEdit("tpNightTime"))
    {
        setObjectName(QStringLiteral("TControllerLcdPage"));
        auto* contrast = new QGridLayout;
        contrast->addWidget(new QLabel(TcText("Contrast:")), 0, 0);
        contrast->addWidget(FContrast, 0, 1);
        contrast->addWidget(PercentLabel("lblContrast", FContrast), 0, 2);
        auto* timers = new QGroupBox(TcText("LCD Backlight Timer"));
        auto* rows = new QGridLayout(timers);
        const auto addTimer = [&](int row, const char* label, QSlider* level, QTimeEdit* time) {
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
        Binder().Bind(FContrast, 0, TKMQ14::ContrastBase, [&tc] { return tc.Contrast(); },
                      [&tc](int v) { tc.SetContrast(v); });
        for (auto [bar, time, timer] : {std::tuple{FDayLevel, FDayTime, &tc.DayTimer()},
                                        std::tuple{FNightLevel, FNightTime, &tc.NightTimer()}}) {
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
        label.setText(QStringLiteral("%1%").arg(std::lround(bar.value() * 100.0 / TKMQ14::ContrastBase)));
    }
    QLabel* PercentLabel(const char* name, QSlider* bar)
    {
        auto* label = new QLabel;
        label->setObjectName(QString::fromLatin1(name));
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("100%")));
        connect(bar, &QSlider::valueChanged, label, [bar, label] { ShowPercent(*bar, *label); });
        FPercentLabels.emplace_back(bar, label);
        return label;
    }

    QSlider* FContrast;
    QSlider* FDayLevel;
    QSlider* FNightLevel;
    QTimeEdit* FDayTime;
    QTimeEdit* FNightTime;
    std::vector<std::pair<QSlider*, QLabel*>> FPercentLabels;
};

class TControllerClockPage : public TBoundPart
{
public:
    TControllerClockPage() : FMasterClock(NamedCheck("chkMasterClock", TcText("Master clock")))
    {
        setObjectName(QStringLiteral("TControllerClockPage"));
        auto* layout = new QVBoxLayout(this);
        auto* text = new QLabel(TcText("Every 17 hours, the clock of all modules is synchronized with the master clock."));
        text->setWordWrap(true);
        layout->addWidget(text);
        layout->addWidget(FMasterClock);
        layout->addStretch();
    }

protected:
    void BindFields() override
    {
        TKMQ14& tc = ControllerOf(Module());
        Binder().Bind(FMasterClock, [&tc] { return tc.SyncClock(); }, [&tc](bool v) { tc.SetSyncClock(v); });
    }

private:
    QCheckBox* FMasterClock;
};

// Alarm 1 with its wake-up and bed times (only while it is enabled) and the alarm group.
class TControllerAlarmsPage : public TBoundPart
{
public:
    TControllerAlarmsPage()
        : FEnabled(NamedCheck("chkAlarmEnabled", TcText("Alarm 1 enabled"))), FWakeup(HourMinuteEdit("tpWakeup")),
          FBedtime(HourMinuteEdit("tpBedtime")), FGroup(NamedCheck("chkAlarmGroup", TcText("Member of alarm group 1")))
    {
        setObjectName(QStringLiteral("TControllerAlarmsPage"));
        auto* text = new QLabel(TcText("These alarms can be used as relative times for program steps. Changes made in "
                                       "an alarm group will be applied to every member."));
        text->setWordWrap(true);
        auto* alarm = new QGroupBox(TcText("Alarm 1"));
        auto* rows = new QFormLayout(alarm);
        rows->addRow(TcText("Wakeup time:"), FWakeup);
        rows->addRow(TcText("Bedtime:"), FBedtime);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(text);
        layout->addWidget(FEnabled);
        layout->addWidget(alarm);
        layout->addWidget(FGroup);
        layout->addStretch();
        connect(FEnabled, &QCheckBox::toggled, this, [this] { UpdateActions(); });
    }

protected:
    void BindFields() override
    {
        TKMQ14& tc = ControllerOf(Module());
        Binder().Bind(FEnabled, [&tc] { return tc.AlarmsEnabled(); }, [&tc](bool v) { tc.SetAlarmsEnabled(v); });
        const auto whileEnabled = [this] { return FEnabled->isChecked(); };
        Binder()
            .Bind(FWakeup, [&tc] { return tc.WakeupTime(); }, [&tc](const QTime& v) { tc.SetWakeupTime(v); })
            .EnabledWhen(whileEnabled);
        Binder()
            .Bind(FBedtime, [&tc] { return tc.BedTime(); }, [&tc](const QTime& v) { tc.SetBedTime(v); })
            .EnabledWhen(whileEnabled);
        Binder().Bind(FGroup, [&tc] { return tc.SyncAlarms(); }, [&tc](bool v) { tc.SetSyncAlarms(v); });
    }

private:
    QCheckBox* FEnabled;
    QTimeEdit* FWakeup;
    QTimeEdit* FBedtime;
    QCheckBox* FGroup;
};

} // namespace

TConfigFormTC::TConfigFormTC(QWidget* owner, TModule& module, const TApplicationSettings& settings)
    : TConfigForm(owner, module, settings)
{
    setObjectName(QStringLiteral("TConfigFormTC"));
    auto* pages = new QTabWidget;
    pages->setObjectName(QStringLiteral("pcMain"));
    SetHeadPageControl(pages);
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
