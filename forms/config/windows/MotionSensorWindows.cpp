/*
 * Builds the windows of two generations of motion sensors from shared pages and keeps asking the
 * module for its light value while a window is open. Both constructors follow the same path: cast
 * the module to its sensor type, hand each page its output or parameter set, add the page as a tab
 * and declare it as a part. They share the helpers for the motion tabs, the auto-send tab and the
 * timer. The generations differ in how they leave out pages a module has no use for: the first
 * creates them and marks them to be destroyed, the second does not create them.
 */
#include "forms/config/windows/MotionSensorWindows.h"

#include "forms/config/dialogs/PirLegendDialog.h"
#include "forms/config/framework/BoundPart.h"
#include "forms/config/framework/PageRows.h"
#include "forms/config/pages/AutoSendFrame.h"
#include "forms/config/pages/MotionPages.h"
#include "forms/config/tabs/StandardTabs.h"

#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxConfig/DebugSettings.h"
#include "app/QxExceptions/ExceptionHandler.h"

#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Models/MotionSensors.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Packets.h"
#include "Quorix/Translate.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace Quorix {

namespace {

// Both windows and the shared pages translate in this one context. The QT_TRANSLATE_NOOP entries
// in AddMotionTabs must name the same context, or their captions are not found.
constexpr TTextContext PirWindowText("ConfigFormPIR");

// The step of 0.5 applies to the arrows only; a typed 20.3 is accepted by the edit. The range is
// not set here but comes with the Bind call of each field.
QDoubleSpinBox* HalfDegreeEdit(const char* name)
{
    auto* spin = new QDoubleSpinBox;
    spin->setObjectName(QString::fromLatin1(name));
    spin->setDecimals(1);
    spin->setSingleStep(0.5);
    spin->setSuffix(QStringLiteral(" °C"));
    return spin;
}

// The alarms and the calibration of the outdoor temperature sensor.
class TPirTemperaturePage : public TBoundPart
{
public:
    // Keeps a reference to the sensor, which must outlive the page. The edits have no parent until
    // addRow puts them on the form.
    explicit TPirTemperaturePage(TTemperatureSensor& sensor)
        : FSensor(sensor), FLow(HalfDegreeEdit("txtLowAlarm")), FHigh(HalfDegreeEdit("txtHighAlarm")),
          FCalibration(HalfDegreeEdit("txtCalibrationOffset"))
    {
        setObjectName(QStringLiteral("TPirTemperaturePage"));
        auto* form = new QFormLayout(this);
        form->addRow(PirWindowText("Low alarm:"), FLow);
        form->addRow(PirWindowText("High alarm:"), FHigh);
        form->addRow(PirWindowText("Calibration offset:"), FCalibration);
    }

protected:
    void BindFields() override
    {
        // The lambdas capture this reference by reference, which ties them to the sensor itself
        // and not to the local name, so they stay valid after BindFields returns.
        TTemperatureSensor& s = FSensor;
        Binder().Bind(FLow, -32, 60, [&s] { return s.LowTemperatureAlarm(); },
                      [&s](double v) { s.SetLowTemperatureAlarm(v); });
        Binder().Bind(FHigh, -32, 60, [&s] { return s.HighTemperatureAlarm(); },
                      [&s](double v) { s.SetHighTemperatureAlarm(v); });
        // The range is uneven: from -8 to 7.5 in half degrees gives 32 values, and +8 cannot be
        // entered.
        Binder().Bind(FCalibration, -8, 7.5, [&s] { return s.CalibrationOffset(); },
                      [&s](double v) { s.SetCalibrationOffset(v); });
    }

private:
    TTemperatureSensor& FSensor;
    QDoubleSpinBox* FLow;
    QDoubleSpinBox* FHigh;
    QDoubleSpinBox* FCalibration;
};

// "Motion sensitivity" of the first generation.
class TPirSensitivityPage : public TBoundPart
{
public:
    // Prepares only an empty layout, because the constructor is given no module; the radio buttons
    // are made in BindFields, where Module() is used.
    TPirSensitivityPage()
    {
        setObjectName(QStringLiteral("TPirSensitivityPage"));
        new QVBoxLayout(this);
        layout()->setContentsMargins(0, 0, 0, 0);
    }

protected:
    void BindFields() override
    {
        // A cast by reference: a module that is not a TKMPIR throws std::bad_cast here.
        auto& sensor = dynamic_cast<TKMPIR&>(*Module());
        TPageRows rows(*this, Binder());
        // Each button stands for the integer value of its TPirSensitivity, which is how the group
        // is matched with the property.
        rows.Group("gbSensitivity", PirWindowText("Motion sensitivity"))
            .Radio(nullptr, {},
                   {{"rbSensitivity2", PirWindowText("High sensitivity"), int(TPirSensitivity::pirHigh)},
                    {"rbSensitivity1", PirWindowText("Medium sensitivity (default)"), int(TPirSensitivity::pirMedium)},
                    {"rbSensitivity0", PirWindowText("Low sensitivity"), int(TPirSensitivity::pirLow)}},
                   Prop(sensor, &TKMPIR::Sensitivity, &TKMPIR::SetSensitivity));
    }
};

// Returns a function that reads the sensor anew at each call, so a page can follow values that
// arrive while the window is open. It holds a reference, so the sensor must outlive every copy of
// the function.
TLightValueSource LightValueOf(const TMotionSensor& sensor)
{
    return [&sensor] { return int(sensor.LightValue()); };
}

// A tab of the head page control whose own page control holds the sheets.
QTabWidget* AddInnerPages(QTabWidget& pages, const QString& caption, const char* name)
{
    auto* inner = new QTabWidget;
    inner->setObjectName(QString::fromLatin1(name));
    pages.addTab(inner, caption);
    return inner;
}

// The "Motion" and "Motion (light dependent)" tabs, each with a sheet per motion output, the
// pages made for their output.
template <typename TMakeMotion, typename TMakeLightDependent>
void AddMotionTabs(TConfigForm& window, QTabWidget& pages, TMakeMotion makeMotion,
                   TMakeLightDependent makeLightDependent)
{
    // The factories are template parameters because the two generations use different
    // light-dependent frames. They are called before this function returns, so they may capture
    // locals of the constructor by reference.
    QTabWidget* motion = AddInnerPages(pages, PirWindowText("Motion"), "pcMotion");
    QTabWidget* lightDependent = AddInnerPages(pages, PirWindowText("Motion (light dependent)"), "pcLightDependentMotion");
    // QT_TRANSLATE_NOOP only marks the captions for extraction and leaves them as they are;
    // PirWindowText translates them in the loop.
    const struct
    {
        TPirOutput Motion;
        TPirOutput LightDependent;
        const char* Caption;
        const char* LightDependentCaption;
    } pairs[] = {{TPirOutput::pirMotionOutput1, TPirOutput::pirLightMotionOutput1,
                  QT_TRANSLATE_NOOP("ConfigFormPIR", "Motion 1"), QT_TRANSLATE_NOOP("ConfigFormPIR", "Motion 1 (LD)")},
                 {TPirOutput::pirMotionOutput2, TPirOutput::pirLightMotionOutput2,
                  QT_TRANSLATE_NOOP("ConfigFormPIR", "Motion 2"), QT_TRANSLATE_NOOP("ConfigFormPIR", "Motion 2 (LD)")}};
    // Each pass makes two pages for one motion output, one for either tab. Each page is declared
    // with itself as its widget, not with the outer tab, since several pages share that tab.
    for (const auto& pair : pairs) {
        TConfigPart* page = makeMotion(pair.Motion);
        motion->addTab(page, PirWindowText(pair.Caption));
        window.DeclarePart(page, page);
        TConfigPart* ldPage = makeLightDependent(pair.LightDependent);
        lightDependent->addTab(ldPage, PirWindowText(pair.LightDependentCaption));
        window.DeclarePart(ldPage, ldPage);
    }
}

// The auto-send frames of a tab, one below the other.
QWidget* AutoSendTab(std::initializer_list<TAutoSendFrame*> frames, QWidget* extra = nullptr)
{
    // The frames keep the order of the list, the optional extra widget comes below them, and the
    // stretch at the end holds everything at the top.
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    for (TAutoSendFrame* frame : frames)
        layout->addWidget(frame);
    if (extra)
        layout->addWidget(extra);
    layout->addStretch();
    return tab;
}

// A module without an installation counts as offline; the null test must stay in front of the call
// to Online().
bool MotionSensorOnline(const TModule& module)
{
    return module.Quorix() && module.Quorix()->Online();
}

// While offline the request is dropped, not queued; the next timer tick tries again.
void SendLightValueRequest(TModule& module)
{
    if (MotionSensorOnline(module))
        module.Send(*BuildLightValueRequestPacket(module.MainAddress()));
}

// The timer starts at once and repeats, with the first timeout after a full interval. The owner is
// its parent, so it is deleted with the window and no tick can reach a window that is gone.
QTimer* LightValueTimer(QObject* owner, int interval)
{
    auto* timer = new QTimer(owner);
    timer->setObjectName(QStringLiteral("tmrLightValue"));
    timer->start(interval);
    return timer;
}

} // namespace

// ---- TConfigFormPIR ----------------------------------------------------------------------------

TConfigFormPIR::TConfigFormPIR(QWidget* owner, TModule& module, const TApplicationSettings& settings)
    : TConfigForm(owner, module, settings), FPages(CreateClientPages("pcMain")),
      FLightValueTimer(LightValueTimer(this, LightValueInterval))
{
    // The timer is already running at this point, yet connecting it at the end of the constructor
    // loses no tick, as timeouts are delivered by the event loop.
    setObjectName(QStringLiteral("TConfigFormPIR"));
    SetHeadPageControl(FPages);
    auto& sensor = dynamic_cast<TKMPIR&>(module);
    const TLightValueSource lightValue = LightValueOf(sensor);
    const bool showHidden = settings.Debug().ShowHiddenPIRSettings();

    auto* darkLight = new TConfigFormDarkLight;
    darkLight->SetParams(sensor.GetPirSensor(TPirOutput::pirDarkOutput),
                         sensor.GetPirSensor(TPirOutput::pirLightOutput), lightValue);
    FPages->addTab(darkLight, PirWindowText("Dark / light"));
    DeclarePart(darkLight, darkLight);

    AddMotionTabs(*this, *FPages, [&sensor](TPirOutput output) {
        auto* page = new TPirMotionFrame;
        page->SetParams(sensor.GetPirSensor(output));
        return page;
    }, [&sensor, &lightValue, showHidden](TPirOutput output) {
        auto* page = new TPirLightDependentMotionFrame(showHidden);
        page->SetParams(sensor.GetPirSensor(output), lightValue);
        return page;
    });

    auto* absence = new TConfigFormPirAbsence;
    FPages->addTab(absence, PirWindowText("Absence"));
    // Absence and the temperature page exclude each other: HasSensor keeps Temperature and drops
    // Absence and the sensitivity group, and without it the reverse holds. A page marked to be
    // destroyed is still added and declared like the others; Absence gets its output only if it
    // stays.
    if (sensor.HasSensor())
        absence->SetShouldDestroy();
    else
        absence->SetParams(sensor.GetPirSensor(TPirOutput::pirAbsence));
    DeclarePart(absence, absence);

    auto* temperature = new TPirTemperaturePage(sensor.TemperatureSensor());
    FTemperatureTab = temperature;
    FPages->addTab(temperature, PirWindowText("Temperature"));
    if (!sensor.HasSensor())
        temperature->SetShouldDestroy();
    DeclarePart(temperature, temperature);

    auto* lightAutoSend = new TAutoSendFrame;
    lightAutoSend->SetInterface(module);
    auto* temperatureAutoSend = new TAutoSendFrame;
    temperatureAutoSend->SetInterface(sensor.TemperatureSensor());
    // Both auto-send frames are of the same class, so this one gets a name of its own to tell them
    // apart.
    temperatureAutoSend->setObjectName(QStringLiteral("TAutoSendFrameTemperature"));
    auto* sensitivity = new TPirSensitivityPage;
    if (sensor.HasSensor())
        sensitivity->SetShouldDestroy();
    QWidget* advanced = AutoSendTab({temperatureAutoSend, lightAutoSend}, sensitivity);
    FPages->addTab(advanced, PirWindowText("Advanced"));
    DeclarePart(advanced, lightAutoSend);
    DeclarePart(advanced, temperatureAutoSend);
    // Declared with itself as its widget, although it sits on Advanced: with HasSensor it alone is
    // marked to be destroyed, while the auto-send frames on that tab stay.
    DeclarePart(sensitivity, sensitivity);
    AddProgramsHeadForm(*this, *FPages);

    auto* help = new QPushButton(PirWindowText("&Help"));
    help->setObjectName(QStringLiteral("btnHelp"));
    connect(help, &QPushButton::clicked, this, [this] {
        TPirLegendDialog legend(this);
        ExecDialog(legend);
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addStretch();
    // The cast is not checked at run time: the client area must have a QVBoxLayout when this line
    // is reached, which puts the Help row below the pages.
    static_cast<QVBoxLayout*>(ClientArea()->layout())->addLayout(buttons);

    connect(FLightValueTimer, &QTimer::timeout, this, [this] { LightValueTick(); });
}

// Skips the request while the Temperature tab is in front. If that page was destroyed, the
// QPointer is null and differs from any current page, so the requests go on regardless of the tab.
void TConfigFormPIR::LightValueTick()
{
    if (FPages->currentWidget() != FTemperatureTab)
        SendLightValueRequest(Module());
}

// ---- TConfigFormPIR_20 -------------------------------------------------------------------------

TConfigFormPIR_20::TConfigFormPIR_20(QWidget* owner, TModule& module, const TApplicationSettings& settings)
    : TConfigForm(owner, module, settings), FPages(CreateClientPages("pcMain")),
      FLightValueTimer(LightValueTimer(this, LightValueInterval))
{
    auto& sensor = dynamic_cast<TMotionSensor20&>(module);
    // A cast by pointer, so it gives null for a module without the outdoor temperature sensor.
    // From here on this pointer decides the variant: object name, Absence, Temperature and the
    // second auto-send frame.
    auto* outdoor = dynamic_cast<TKMQ35_20*>(&module);
    // TConfigFormQ35_20 only inherits this constructor, so its object name has to be set here, by
    // the module's type.
    setObjectName(outdoor ? QStringLiteral("TConfigFormQ35_20") : QStringLiteral("TConfigFormPIR_20"));
    SetHeadPageControl(FPages);
    const TLightValueSource lightValue = LightValueOf(sensor);

    auto* darkLight = new TConfigFormDarkLight;
    darkLight->SetArrays(sensor.GetPirParameter(TPirOutput::pirDarkOutput),
                         sensor.GetPirParameter(TPirOutput::pirLightOutput), lightValue);
    FPages->addTab(darkLight, PirWindowText("Dark / light"));
    DeclarePart(darkLight, darkLight);

    AddMotionTabs(*this, *FPages, [&sensor](TPirOutput output) {
        auto* page = new TPirMotionFrame;
        page->SetArray(sensor.GetPirParameter(output));
        return page;
    }, [&sensor, &lightValue](TPirOutput output) {
        auto* page = new TPirLightDependentMotionSlimFrame;
        page->SetArray(sensor.GetPirParameter(output), lightValue);
        return page;
    });

    if (!outdoor) {
        auto* absence = new TConfigFormPirAbsence;
        absence->SetArray(sensor.GetPirParameter(TPirOutput::pirAbsence));
        FPages->addTab(absence, PirWindowText("Absence"));
        DeclarePart(absence, absence);
    }

    auto* lightAutoSend = new TAutoSendFrame;
    lightAutoSend->SetInterface(module);
    if (outdoor) {
        auto* temperatureAutoSend = new TAutoSendFrame;
        temperatureAutoSend->SetInterface(outdoor->TemperatureSensor());
        temperatureAutoSend->setObjectName(QStringLiteral("TAutoSendFrameTemperature"));
        // FAdvancedTab must be assigned before DeclarePart uses it, so the tab is built in each
        // branch and its common part is declared after them.
        FAdvancedTab = AutoSendTab({lightAutoSend, temperatureAutoSend});
        DeclarePart(FAdvancedTab, temperatureAutoSend);
    } else {
        FAdvancedTab = AutoSendTab({lightAutoSend});
    }
    FPages->addTab(FAdvancedTab, PirWindowText("Advanced"));
    DeclarePart(FAdvancedTab, lightAutoSend);
    if (outdoor) {
        auto* temperature = new TPirTemperaturePage(outdoor->TemperatureSensor());
        FPages->addTab(temperature, PirWindowText("Temperature"));
        DeclarePart(temperature, temperature);
    }
    AddProgramsHeadForm(*this, *FPages);

    connect(FLightValueTimer, &QTimer::timeout, this, [this] { LightValueTick(); });
}

// Only hides or shows the tab; the page and its declared parts stay in the form, and indexOf finds
// it in either state. FAdvancedTab has no value until the constructor sets it, so this must not
// run earlier.
void TConfigFormPIR_20::ApplyAdvancedMode()
{
    FPages->setTabVisible(FPages->indexOf(FAdvancedTab), ShowAdvanced()->isChecked());
}

// Makes no exception for the Temperature tab: unlike in TConfigFormPIR, the requests go out
// whichever tab is in front.
void TConfigFormPIR_20::LightValueTick()
{
    SendLightValueRequest(Module());
}

} // namespace Quorix
