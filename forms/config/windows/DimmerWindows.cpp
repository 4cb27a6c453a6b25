/*
 * Builds the settings windows for three kinds of dimmer module: 0-10 V, single-channel and
 * generation-20 0-10 V. In the first two windows a page object holds a reference to one dimmer,
 * the window registers it with DeclarePart, and its BindFields ties the controls to getters and
 * setters and checks the module's build to choose between a setting and its firmware note. The
 * generation-20 window has one set of rows for its channels instead: the rows ask for the selected
 * channel at each access, so changing the channel tab means loading them again. Pages and bindings
 * refer to the module's own objects, which must outlive the window.
 */
#include "forms/config/windows/DimmerWindows.h"

#include "forms/common/Labels.h"
#include "forms/config/framework/BoundPart.h"
#include "forms/config/framework/PageRows.h"
#include "forms/config/pages/DimmerPage.h"
#include "forms/config/pages/MultiStepDimmerPage.h"

#include "app/QxApp/Choices.h"
#include "app/QxApp/PlainTexts.h"

#include "Quorix/Core/Blocks/ValueCodecs.h"
#include "Quorix/Core/Models/Dimmers.h"
#include "Quorix/Format.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Translate.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <vector>

namespace Quorix {

namespace {

// Contexts handed to Tr with the texts. The parts shared by the first two windows, such as the
// dim-speed title and the firmware notes, use the first context even when the single-channel
// window shows them.
const char* const DimmerWindowContext = "ConfigFormDC";
const char* const SingleDimmerContext = "ConfigFormQ21";

// Builds are written in hex so that their digits read as in the notes: 0x1509 is build 1509 and
// equals decimal 5385. A threshold written as plain 1509 would lie far below the intended build.
constexpr int FirstControlVoltageBuild = 0x1509;
constexpr int FirstDimCurveBuild = 0x1219;
constexpr int FirstDimSpeedBuild = 0x1915;
constexpr int FirstVIZ21MinimalValueBuild = 0x1514;
// Steps of 0.1 V counted from zero, so 51 entries run from 0.0 to 5.0.
constexpr int ControlVoltageSteps = 51;
// One class per whole second, 0 to 3.
constexpr int DelayClasses = 4;

// The button has no parent yet; it gets one when it goes into a layout that sits on a widget.
// Object names repeat from one dimmer's page to the next, so a search by name has to start at the
// page.
QRadioButton* Radio(const QString& caption, const QString& name)
{
    auto* radio = new QRadioButton(caption);
    radio->setObjectName(name);
    return radio;
}

QString ControlVoltageNote()
{
    return Tr(DimmerWindowContext,
              "Selecting the minimum control voltage is only supported for modules of build 1509 or higher. You can "
              "perform a firmware update with the Firmware Update tool (menu Tools).");
}

QString DimSpeedNote()
{
    return Tr(DimmerWindowContext,
              "Selecting the dim speed is only supported for modules of build 1915 or higher. You can perform a "
              "firmware update with the Firmware Update tool (menu Tools).");
}

// Two exclusive buttons for one two-valued field: each row writes its value only when it is the
// one the user selected.
template <typename TValue>
void BindPair(TFieldBinder& binder, QRadioButton* first, TValue firstValue, QRadioButton* second, TValue secondValue,
              std::function<TValue()> get, std::function<void(TValue)> set)
{
    // Both buttons get their own copies of get and set, because the bindings are used after this
    // call has returned. A selection change reports two toggles, and the "off" one must write
    // nothing, or it could overwrite the value the other button has just set.
    binder.Bind(first, [get, firstValue] { return get() == firstValue; }, [set, firstValue](bool on) {
        if (on)
            set(firstValue);
    });
    // Tests for "not the first value" instead of the second value, so one of the two buttons is
    // shown as selected whatever the field holds.
    binder.Bind(second, [get, firstValue] { return get() != firstValue; }, [set, secondValue](bool on) {
        if (on)
            set(secondValue);
    });
}

// The dim-speed box: the text, "Slow (8s)" and the fast button; below its build the note.
struct TDimSpeedBox
{
    // Plain pointers, not ownership: the layout on Box makes Box the parent of the other four, and
    // Box itself gets a parent when the page puts it into its own layout.
    QGroupBox* Box;
    QRadioButton* Slow;
    QRadioButton* Fast;
    QLabel* Text;
    QLabel* Note;

    // The explanation and the fast button's caption come from the caller, since the two windows
    // word them differently; the title, the slow button and the note are the same in both.
    TDimSpeedBox(const QString& text, const QString& fast)
        : Box(new QGroupBox(Tr(DimmerWindowContext, "Dim speed"))),
          Slow(Radio(Tr(DimmerWindowContext, "Slow (8s)"), QStringLiteral("rbSlow"))),
          Fast(Radio(fast, QStringLiteral("rbFast"))), Text(CreateWrappedTextLabel(text)),
          Note(CreateWrappedTextLabel(DimSpeedNote()))
    {
        Box->setObjectName(QStringLiteral("gbDimSpeed"));
        auto* layout = new QVBoxLayout(Box);
        layout->addWidget(Text);
        layout->addWidget(Slow);
        layout->addWidget(Fast);
        layout->addWidget(Note);
    }

    // present: the module's build has the dim speed.
    void Bind(TFieldBinder& binder, TKMVAR& module, bool present)
    {
        // The casts give the list a single element type, which the loop over a braced list needs.
        for (QWidget* control : {static_cast<QWidget*>(Text), static_cast<QWidget*>(Slow), static_cast<QWidget*>(Fast)})
            control->setVisible(present);
        Note->setVisible(!present);
        // The pair is bound even when its buttons are hidden. Fast is the first value, so a speed
        // other than dsFast shows as Slow. The lambdas keep a reference to the module, which
        // therefore has to outlive the binder.
        BindPair<TDimSpeed>(binder, Fast, TDimSpeed::dsFast, Slow, TDimSpeed::dsSlow,
                            [&module] { return module.DimSpeed(); },
                            [&module](TDimSpeed speed) { module.SetDimSpeed(speed); });
    }
};

// "Advanced": whether the dimmer is the master that slaves follow.
class TDimmerMasterPage : public TBoundPart
{
public:
    // The caption is a parameter because the two windows that use this page word the option
    // differently.
    TDimmerMasterPage(TVariableDimmer& dimmer, const QString& caption) : FDimmer(dimmer), FCaption(caption)
    {
        setObjectName(QStringLiteral("TDimmerMasterPage"));
    }

protected:
    void BindFields() override
    {
        TPageRows rows(*this, Binder());
        rows.Note(Tr(DimmerWindowContext,
            "Only check this box if other dimmer channels (slaves) follow this dimmer channel (master) using the "
            "action"));
        rows.Note(Tr(DimmerWindowContext, "\"213. Slave (follow initiator)\"."));
        rows.Note(Tr(DimmerWindowContext,
            "For slaves leave it unchecked. Only the master needs to have this option checked."));
        // The field is a number, not a flag: a stored value other than zero shows as checked,
        // while the setter is given exactly 1 or 0.
        rows.Flag("chkAutoStatus", FCaption,
                  {[this] { return FDimmer.AutoStatus() != 0; },
                   [this](bool master) { FDimmer.SetAutoStatus(master ? 1 : 0); }});
        rows.StretchBelow();
    }

private:
    TVariableDimmer& FDimmer;
    QString FCaption;
};

// Laid out by hand: below its build a setting shows a firmware note in its place (a gated row hides),
// and the dim curve, operation and dim speed are pairs of radio buttons that each write one value.
// Control voltage, dim curve, operation and the module's dim speed of one 0-10 V dimmer.
class TGeneralQ18Frame : public TBoundPart
{
public:
    // Creates the controls and arranges them, both the settings and the notes that can replace
    // them. The constructor knows the dimmer but not the module, so which of them are visible is
    // decided later in BindFields.
    explicit TGeneralQ18Frame(TVariableDimmer& dimmer)
        : FDimmer(dimmer), FVoltage(new QComboBox),
          FVoltageText(CreateWrappedTextLabel(Tr(DimmerWindowContext,
              "Modify this value if the lamp does not function (correctly) at low dim values. Minimum 0,5V if used "
              "with KMQ68."))),
          FVolts(new QLabel(Tr(DimmerWindowContext, "Volts"))), FVoltageLabel(new QLabel(Tr(DimmerWindowContext,
              "Minimum control voltage:"))), FVoltageNote(CreateWrappedTextLabel(ControlVoltageNote())),
          FLinear(Radio(Tr(DimmerWindowContext, "Linear"), QStringLiteral("rbLinear"))),
          FLog(Radio(Tr(DimmerWindowContext, "Logarithmic (LED)"), QStringLiteral("rbLogarithmic"))),
          FCurveNote(CreateWrappedTextLabel(Tr(DimmerWindowContext,
              "Selecting the dim curve is only supported for modules of build 1219 or higher."))),
          FZeroTen(Radio(Tr(DimmerWindowContext, "0V to 10V dimmer"), QStringLiteral("rbZeroToTen"))),
          FOneTen(Radio(Tr(DimmerWindowContext, "1V to 10V dimmer"), QStringLiteral("rbOneToTen"))),
          FDimSpeed(Tr(DimmerWindowContext,
                       "When long pressing to dim up or down, this is the time it takes to go from 0% to 100%, or 100% "
                       "to 0%. (This setting has no impact on the dimspeed of on and off actions, or the dim up/down "
                       "duration of atmospheric dimvalue, slow on, slow off etc.). This value is shared across all "
                       "channels."),
                   Tr(DimmerWindowContext, "Fast (default - 4s)"))
    {
        setObjectName(QStringLiteral("TGeneralQ18Frame"));
        FVoltage->setObjectName(QStringLiteral("cbMinControlVoltage"));
        auto* voltage = new QGroupBox(Tr(DimmerWindowContext, "Minimum control voltage"));
        auto* voltageRow = new QHBoxLayout;
        voltageRow->addWidget(FVoltageLabel);
        voltageRow->addWidget(FVoltage);
        voltageRow->addWidget(FVolts);
        voltageRow->addStretch();
        auto* voltageLayout = new QVBoxLayout(voltage);
        voltageLayout->addLayout(voltageRow);
        voltageLayout->addWidget(FVoltageText);
        voltageLayout->addWidget(FVoltageNote);

        auto* curve = new QGroupBox(Tr(DimmerWindowContext, "Dim curve"));
        auto* curveLayout = new QVBoxLayout(curve);
        curveLayout->addWidget(FLinear);
        curveLayout->addWidget(FLog);
        curveLayout->addWidget(FCurveNote);

        auto* operation = new QGroupBox(Tr(DimmerWindowContext, "Operation"));
        auto* operationLayout = new QVBoxLayout(operation);
        operationLayout->addWidget(FZeroTen);
        operationLayout->addWidget(FOneTen);

        auto* layout = new QGridLayout(this);
        layout->addWidget(voltage, 0, 0, 1, 2);
        layout->addWidget(curve, 1, 0);
        layout->addWidget(operation, 1, 1);
        layout->addWidget(FDimSpeed.Box, 2, 0, 1, 2);
        layout->setRowStretch(3, 1);
    }

    // The window needs these two buttons to keep the dim speed alike on the pages of all dimmers.
    QRadioButton* Slow() const { return FDimSpeed.Slow; }
    QRadioButton* Fast() const { return FDimSpeed.Fast; }

protected:
    // Needs a module that offers TKMVAR, because the dim speed belongs to the module while the
    // other settings belong to the dimmer. The three build limits are checked separately: build
    // 1509 shows the voltage and the dim curve, but still the note for the dim speed, which needs
    // 1915.
    void BindFields() override
    {
        auto& module = GetInterface<TKMVAR>(Module());
        const bool voltage = ReachesBuild(FirstControlVoltageBuild);
        // The setting's parts and its note are switched in opposite directions, so the group box
        // never stands empty.
        for (QWidget* control : {static_cast<QWidget*>(FVoltageLabel), static_cast<QWidget*>(FVoltage),
                                 static_cast<QWidget*>(FVolts), static_cast<QWidget*>(FVoltageText)})
            control->setVisible(voltage);
        FVoltageNote->setVisible(!voltage);
        const bool curve = ReachesBuild(FirstDimCurveBuild);
        FLinear->setVisible(curve);
        FLog->setVisible(curve);
        FCurveNote->setVisible(!curve);

        std::vector<TChoice> voltages;
        // The list shows volts but stores the step number: "0.5" is stored as 5 and "5.0" as 50.
        for (int i = 0; i < ControlVoltageSteps; ++i)
            voltages.push_back({Format(QStringLiteral("%.1f"), {i * 0.1}), i});
        Binder().Bind(FVoltage, voltages, [this] { return FDimmer.MinControlFactor(); },
                      [this](int step) { FDimmer.SetMinControlFactor(step); });
        BindPair<TDimCurve>(Binder(), FLinear, TDimCurve::dcLinear, FLog, TDimCurve::dcLog,
                            [this] { return FDimmer.DimCurve(); }, [this](TDimCurve curve) { FDimmer.SetDimCurve(curve); });
        // False is 0-10 V and true is 1-10 V. The single-channel page uses the same Mode field for
        // resistive and inductive, so its meaning depends on the module.
        BindPair<bool>(Binder(), FZeroTen, false, FOneTen, true, [this] { return FDimmer.Mode(); },
                       [this](bool mode) { FDimmer.SetMode(mode); });
        FDimSpeed.Bind(Binder(), module, ReachesBuild(FirstDimSpeedBuild));
    }

private:
    TVariableDimmer& FDimmer;
    QComboBox* FVoltage;
    QLabel* FVoltageText;
    QLabel* FVolts;
    QLabel* FVoltageLabel;
    QLabel* FVoltageNote;
    QRadioButton* FLinear;
    QRadioButton* FLog;
    QLabel* FCurveNote;
    QRadioButton* FZeroTen;
    QRadioButton* FOneTen;
    TDimSpeedBox FDimSpeed;
};

// Start and switch-off delay of one 0-10 V dimmer, in four classes of the delay byte. A byte between
// the classes' own values shows its class and is kept until the user chooses one.
class TDelaysQ18Frame : public TBoundPart
{
public:
    // The layout with the title is made here, ahead of the rows that BindFields adds to the page.
    explicit TDelaysQ18Frame(TVariableDimmer& dimmer) : FDimmer(dimmer)
    {
        setObjectName(QStringLiteral("TDelaysQ18Frame"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(CreateTitleLabel(Tr(DimmerWindowContext, "Delays:"), this));
    }

protected:
    void BindFields() override
    {
        std::vector<TChoice> classes;
        // Captions run from "0s" to "3s"; the value behind each is the code ClassToLevel gives for
        // that class, not the number of seconds.
        for (int seconds = 0; seconds < DelayClasses; ++seconds)
            classes.push_back({Format(Tr(DimmerWindowContext, "%ds"), {seconds}), ClassToLevel(seconds)});
        // The list shows the byte's class; what is saved is the code of the class the user chose.
        const auto delay = [](std::function<uint8_t()> get, std::function<void(uint8_t)> set) {
            // Going to the class and back to its code yields a value that is in the list. The raw
            // byte could lie between two codes and would then match no entry. The getter and
            // setter are captured by value because the property outlives this helper's parameters.
            return TProperty<int>{[get] { return int(ClassToLevel(LevelToClass(get()))); },
                                  [set](const int& code) { set(uint8_t(code)); }};
        };
        TPageRows rows(*this, Binder());
        rows.Choice("cbStartDelay", Tr(DimmerWindowContext, "Start delay:"), classes,
                    delay([this] { return FDimmer.StartDelay(); }, [this](uint8_t v) { FDimmer.SetStartDelay(v); }));
        rows.Choice("cbSwitchOffDelay", Tr(DimmerWindowContext, "Switch off delay:"), classes,
                    delay([this] { return FDimmer.SwitchOffDelay(); },
                          [this](uint8_t v) { FDimmer.SetSwitchOffDelay(v); }));
        rows.Note(Tr(DimmerWindowContext,
            "In case a relay is used to switch on the power supply, the start delay allows the power supply to be "
            "fully activated before dimming. \r\n\r\nIn other words: when dimming up from 0% first the relay will be "
            "switched on, and only after the \"start delay\" the dimvalues will be sent."));
        rows.Note(Tr(DimmerWindowContext,
            "In case a relay is used to switch off the power supply, this delay prevents it from being switched off "
            "immediately when dimming to 0%. \r\n\r\nIn other words: when dimming to 0%, the relay will only be "
            "switched off after the \"switch off delay\" has expired."));
        rows.StretchBelow();
    }

private:
    TVariableDimmer& FDimmer;
};

} // namespace

// Makes one outer tab per dimmer, and in it four pages for that dimmer. The module must offer
// TKMQ18, and its channel list must return a dimmer for each index below Count.
TConfigFormDC::TConfigFormDC(QWidget* owner, TModule& module, const TApplicationSettings& settings)
    : TConfigForm(owner, module, settings)
{
    setObjectName(QStringLiteral("TConfigFormDC"));
    auto& dimmers = GetInterface<TKMQ18>(&module).Dimmers();
    auto* pages = new QTabWidget;
    pages->setObjectName(QStringLiteral("pcDimmers"));
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages);

    // Remembers the general pages so that their dim-speed buttons can be linked once all of them
    // exist.
    std::vector<TGeneralQ18Frame*> generals;
    for (int i = 0; i < dimmers.Count(); ++i) {
        TVariableDimmer& dimmer = *dimmers.GetChannelBySubIdx(i);
        auto* tabs = new QTabWidget;
        tabs->setObjectName(QStringLiteral("pcDimmer%1").arg(i + 1));
        generals.push_back(new TGeneralQ18Frame(dimmer));
        auto* presets = new TMultiStepDimmerFrame;
        // The channel is set before the page is declared as a part, so the page already knows its
        // dimmer when the framework starts to use it.
        presets->SetChannel(dimmer);
        tabs->addTab(generals.back(), Tr(DimmerWindowContext, "General"));
        tabs->addTab(presets, Tr(DimmerWindowContext, "Multi Step Presets"));
        auto* delays = new TDelaysQ18Frame(dimmer);
        tabs->addTab(delays, Tr(DimmerWindowContext, "Delays"));
        auto* master = new TDimmerMasterPage(dimmer, Tr(DimmerWindowContext, "Is master if configured as master/slave"));
        tabs->addTab(master, Tr(DimmerWindowContext, "Advanced"));
        // The element type is spelled out because the four pointers have different types and only
        // share the base TConfigPart.
        for (TConfigPart* page : std::initializer_list<TConfigPart*>{generals.back(), presets, delays, master})
            DeclarePart(page, page);
        pages->addTab(tabs, Format(Tr(DimmerWindowContext, "Dimmer %d"), {i + 1}));
    }
    // The module has one dim speed: a choice on any dimmer's tab shows on all of them.
    for (TGeneralQ18Frame* general : generals)
        connect(general->Slow(), &QRadioButton::toggled, this, [generals](bool slow) {
            // Listening to Slow is enough, because its state changes with a choice of either
            // button in the pair. The list is captured by value, as the local vector is gone once
            // the constructor ends. The page that was clicked is in the list too, where checking
            // the button again changes nothing.
            for (TGeneralQ18Frame* other : generals) {
                // Both buttons must be silent: checking one makes Qt uncheck its partner, which
                // would also emit toggled. Without the blockers a change on one page would call
                // this handler again from the other pages. The blockers end with each pass of the
                // loop.
                const QSignalBlocker quietSlow(other->Slow());
                const QSignalBlocker quietFast(other->Fast());
                (slow ? other->Slow() : other->Fast())->setChecked(true);
            }
        });
}

namespace {

// The single-channel dimmer's own settings: operation, minimal dimming value and dim speed.
// Laid out by hand as the 0-10 V dimmer's general page: a firmware note in place of a setting below its
// build, radio pairs that each write one value, and the module's picture beside them.
class TGeneralQ21Frame : public TBoundPart
{
public:
    // FMinimalRow wraps the label, the spin box and the percent sign in one widget, so that
    // BindFields can show or hide the whole row with a single call.
    explicit TGeneralQ21Frame(TVariableDimmer& dimmer)
        : FDimmer(dimmer),
          FInductive(Radio(Tr(SingleDimmerContext, "Inductive mode"), QStringLiteral("rbInductive"))),
          FResistive(Radio(Tr(SingleDimmerContext, "Resistive mode"), QStringLiteral("rbResistive"))),
          FMinimal(new QSpinBox), FMinimalRow(new QWidget), FMinimalNote(CreateWrappedTextLabel(ControlVoltageNote())),
          FDimSpeed(Tr(SingleDimmerContext,
                       "When long pressing to dim up or down, this is the time it takes to go from 0% to 100%, or 100% "
                       "to 0%. (This setting has no impact on the dimspeed of on and off actions, or the dim up/down "
                       "duration of atmospheric dimvalue, slow on, slow off etc.)."),
                    Tr(SingleDimmerContext, "Fast (4s - default)"))
    {
        setObjectName(QStringLiteral("TGeneralQ21Frame"));
        FMinimal->setObjectName(QStringLiteral("txtMinimalDimmingValue"));
        auto* picture = new QLabel;
        picture->setPixmap(QIcon(QStringLiteral(":/icons/modules/08-dimmers.svg")).pixmap(48, 48));

        auto* operation = new QGroupBox(Tr(SingleDimmerContext, "Operation:"));
        auto* operationLayout = new QVBoxLayout(operation);
        operationLayout->addWidget(FInductive);
        operationLayout->addWidget(CreateWrappedTextLabel(Tr(SingleDimmerContext,
            "Dimmer suitable for lamps connected using a conventional transformer (block, toroid).")));
        operationLayout->addWidget(FResistive);
        operationLayout->addWidget(CreateWrappedTextLabel(Tr(SingleDimmerContext,
            "Dimmer suitable for halogen lamps, some dimmable LED lights and some electronic transformers with "
            "leading edge phase control.")));

        auto* minimal = new QGroupBox(Tr(SingleDimmerContext, "Minimal dimming value"));
        auto* minimalRow = new QHBoxLayout(FMinimalRow);
        minimalRow->setContentsMargins(0, 0, 0, 0);
        minimalRow->addWidget(new QLabel(Tr(SingleDimmerContext, "Minimal dimming value:")));
        minimalRow->addWidget(FMinimal);
        minimalRow->addWidget(new QLabel(QStringLiteral("%")));
        minimalRow->addStretch();
        auto* minimalLayout = new QVBoxLayout(minimal);
        minimalLayout->addWidget(FMinimalRow);
        FMinimalText = CreateWrappedTextLabel(Tr(SingleDimmerContext,
            "Increase this value if the lamp does not work (correctly) at low dimming values."));
        minimalLayout->addWidget(FMinimalText);
        minimalLayout->addWidget(FMinimalNote);

        auto* layout = new QGridLayout(this);
        layout->addWidget(picture, 0, 0, Qt::AlignTop);
        layout->addWidget(operation, 0, 1);
        layout->addWidget(minimal, 1, 1);
        layout->addWidget(FDimSpeed.Box, 2, 1);
        layout->setColumnStretch(1, 1);
        layout->setRowStretch(3, 1);
        setMinimumWidth(560);
    }

protected:
    // Needs a module that offers TKMQ21. As on the 0-10 V page, visibility is settled here because
    // it depends on the module's type and build.
    void BindFields() override
    {
        auto& module = GetInterface<TKMQ21>(Module());
        // A KMQ44 has the minimal value at any build; the other types must reach the build limit.
        const bool minimalValue =
            module.TypeId() == TModuleType::KMQ44 || ReachesBuild(FirstVIZ21MinimalValueBuild);
        FMinimalRow->setVisible(minimalValue);
        FMinimalText->setVisible(minimalValue);
        FMinimalNote->setVisible(!minimalValue);
        // Here false is resistive and true is inductive.
        BindPair<bool>(Binder(), FResistive, false, FInductive, true, [this] { return FDimmer.Mode(); },
                       [this](bool mode) { FDimmer.SetMode(mode); });
        // The same field that holds tenths of a volt on the 0-10 V page is shown here as a
        // percentage, limited to 0 to 63. A value of 5 means 5 % here and 0.5 V there.
        Binder().Bind(FMinimal, 0, 63, [this] { return FDimmer.MinControlFactor(); },
                      [this](int value) { FDimmer.SetMinControlFactor(value); });
        FDimSpeed.Bind(Binder(), module, ReachesBuild(FirstDimSpeedBuild));
    }

private:
    TVariableDimmer& FDimmer;
    QRadioButton* FInductive;
    QRadioButton* FResistive;
    QSpinBox* FMinimal;
    QWidget* FMinimalRow;
    QLabel* FMinimalText = nullptr;
    QLabel* FMinimalNote;
    TDimSpeedBox FDimSpeed;
};

} // namespace

// There is a single channel, so the pages sit directly in the main tabs and all take the dimmer at
// index 0. The number of tabs depends on the module's memory layout, which is checked once, here.
TConfigFormQ21::TConfigFormQ21(QWidget* owner, TModule& module, const TApplicationSettings& settings)
    : TConfigForm(owner, module, settings)
{
    setObjectName(QStringLiteral("TConfigFormQ21"));
    auto& dimmerModule = GetInterface<TKMQ21>(&module);
    TVariableDimmer& dimmer = *dimmerModule.Dimmers().GetChannelBySubIdx(0);
    auto* pages = new QTabWidget;
    pages->setObjectName(QStringLiteral("pcMain"));
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages);

    auto* general = new TGeneralQ21Frame(dimmer);
    auto* presets = new TMultiStepDimmerFrame;
    presets->SetChannel(dimmer);
    pages->addTab(general, Tr(SingleDimmerContext, "General"));
    pages->addTab(presets, Tr(SingleDimmerContext, "Multi step presets"));
    DeclarePart(general, general);
    DeclarePart(presets, presets);
    // The master option is kept in the second memory layout only.
    if (dimmerModule.IsV2(module.Build())) {
        auto* master = new TDimmerMasterPage(dimmer, Tr(SingleDimmerContext, "Is master in a master/slave configuration (follow)"));
        pages->addTab(master, Tr(SingleDimmerContext, "Advanced"));
        DeclarePart(master, master);
    }
}

// ---- Generation-20 0-10 V dimmers --------------------------------------------------------------

namespace {

const char* const ZeroTenVoltContext = "ConfigFormQ58_20";
constexpr int DimChannelNameLength = 16;
// Level 254 stands for 100 %, so 255 has no entry in the level lists.
constexpr int HighestLevel = 254;
constexpr int HighestControlVoltage = 255;

// Levels 0 to 254 as percentages with two decimals and a comma, whatever the user's locale.
void FillLevelPercentages(QComboBox& combo)
{
    std::vector<TChoice> choices;
    // Level 1 becomes "0,39", level 127 "50,00" and level 254 "100,00". QString::number writes a
    // point in any locale, which is why replacing it is enough. The level itself, not the
    // percentage, is the entry's value.
    for (int level = 0; level <= HighestLevel; ++level)
        choices.push_back({QString::number(level * 100.0 / HighestLevel, 'f', 2).replace(u'.', u','), level});
    FillChoices(combo, choices);
}

// 0.00 to 2.55 in the user's format.
void FillControlVoltages(QComboBox& combo)
{
    std::vector<TChoice> choices;
    // The entry's value is the step, in hundredths: step 150 reads 1.50, or 1,50 where the user's
    // locale has a decimal comma.
    for (int step = 0; step <= HighestControlVoltage; ++step)
        choices.push_back({QLocale().toString(step / 100.0, 'f', 2), step});
    FillChoices(combo, choices);
}

// Passed to CopyDimChannelSettings to tell these two module types from others.
bool IsZeroTenVoltDimmer(const TModule& module)
{
    return module.TypeId() == TModuleType::KMQ58_20 || module.TypeId() == TModuleType::KMQ36_20;
}

} // namespace

// The cast is to a reference, so a module of another type throws std::bad_cast instead of giving
// null. The tabs get numbered captions at first; Load replaces them with the channels' names.
TConfigFormQ58_20::TConfigFormQ58_20(QWidget* owner, TModule& module, const TApplicationSettings& settings)
    : TConfigForm(owner, module, settings), FDimmer(dynamic_cast<TKMQ73_20&>(module)), FChannels(new QTabBar),
      FPages(new QTabWidget), FPresets(new TScenesMultistepDimmer)
{
    setObjectName(QStringLiteral("TConfigFormQ58_20"));
    FChannels->setObjectName(QStringLiteral("tcChannels"));
    FChannels->setExpanding(false);
    for (int i = 0; i < FDimmer.DimChannels().Count(); ++i)
        FChannels->addTab(Tr(ZeroTenVoltContext, "Channel %1").arg(i + 1));
    FPages->setObjectName(QStringLiteral("pcChannel"));
    FPages->addTab(CreateConfigPage(), Tr(ZeroTenVoltContext, "Config"));
    FPages->addTab(FPresets, Tr(ZeroTenVoltContext, "Multi-step dimmer"));
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FChannels);
    layout->addWidget(FPages);
    // Connected last on purpose: adding the first tab makes it current and emits currentChanged,
    // which would run ShowChannel before the pages and rows exist.
    connect(FChannels, &QTabBar::currentChanged, this, [this] { ShowChannel(); });
}

// Creates the rows once for all channels. They hold no channel themselves; the two functions below
// look up the selected one whenever a row reads or writes.
QWidget* TConfigFormQ58_20::CreateConfigPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    TPageRows rows(*page, Binder());
    // Each edit goes into the channel shown at once: the channel tabs show another channel on the same rows.
    const std::function<TLevelChannel*()> channel = [this] { return &Selected(); };
    // Fade time and fade rate live in an object inside the channel, so this also starts from
    // Selected at each access and never keeps a pointer to the previous channel's object.
    const std::function<TFadeTimeRate*()> fade = [this] { return &Selected().FadeTimeRate(); };
    QWidget* name =
        rows.Name("txtChannelName", Tr(ZeroTenVoltContext, "Channel name"), DimChannelNameLength,
                  PropOf(channel, &TLevelChannel::GetCaption, &TLevelChannel::SetCaption))
            .AtOnce()
            .Control();
    // textEdited comes from the user's typing and not from setText, so filling the box for another
    // channel does not touch the tabs. The caption is read back from the channel, which means the
    // row must have stored the edit before this runs; that is one more reason for AtOnce above.
    connect(static_cast<QLineEdit*>(name), &QLineEdit::textEdited, this,
            [this] { FChannels->setTabText(FChannels->currentIndex(), PlainCaption(Selected().GetCaption())); });
    // The slider and the list show the same number, 0 to 255 in steps of 0.01 V. AtOnce matters in
    // this and the following rows: an edit still waiting in a row when the tab changes would
    // otherwise meet a different channel.
    rows.Level({.Names = {.Slider = "tbMinimumVoltage", .List = "cbMinimumVoltage"},
                .Label = Tr(ZeroTenVoltContext, "Minimum dim voltage"),
                .Scale = ListScale(FillControlVoltages, HighestControlVoltage),
                .Unit = Tr(ZeroTenVoltContext, "V")},
               PropOf(channel, &TLevelChannel::MinimumControlVoltage, &TLevelChannel::SetMinimumControlVoltage))
        .Row.AtOnce();
    rows.Level({.Names = {.Slider = "tbMinimumLevel", .List = "cbMinimumLevel"},
                .Label = Tr(ZeroTenVoltContext, "Minimum level"),
                .Scale = ListScale(FillLevelPercentages, HighestLevel),
                .Unit = QStringLiteral("%")},
               PropOf(channel, &TLevelChannel::MinimumLevel, &TLevelChannel::SetMinimumLevel))
        .Row.AtOnce();
    rows.Level({.Names = {.Slider = "tbMaximumLevel", .List = "cbMaximumLevel"},
                .Label = Tr(ZeroTenVoltContext, "Maximum level"),
                .Scale = ListScale(FillLevelPercentages, HighestLevel),
                .Unit = QStringLiteral("%")},
               PropOf(channel, &TLevelChannel::MaximumLevel, &TLevelChannel::SetMaximumLevel))
        .Row.AtOnce();
    rows.Level({.Names = {.Slider = "tbFadeTime", .List = "cbFadeTime"},
                .Label = Tr(ZeroTenVoltContext, "Fade time"),
                .Scale = FadeTimeScale(),
                .Unit = Tr(ZeroTenVoltContext, "s")},
               PropOf(fade, &TFadeTimeRate::FadeTime, &TFadeTimeRate::SetFadeTime))
        .Row.AtOnce();
    rows.Level({.Names = {.Slider = "tbFadeRate", .List = "cbFadeRate"},
                .Label = Tr(ZeroTenVoltContext, "Fade rate"),
                .Scale = FadeRateScale(),
                .Unit = Tr(ZeroTenVoltContext, "steps/s")},
               PropOf(fade, &TFadeTimeRate::FadeRate, &TFadeTimeRate::SetFadeRate))
        .Row.AtOnce();
    // Added after the rows, so the free space lies between them and the copy button.
    layout->addStretch();
    auto* copy = new QPushButton(Tr(ZeroTenVoltContext, "Copy"));
    copy->setObjectName(QStringLiteral("btnCopy"));
    auto* copyRow = new QHBoxLayout;
    copyRow->addStretch();
    copyRow->addWidget(copy);
    layout->addLayout(copyRow);
    connect(copy, &QPushButton::clicked, this, [this] { CopyToOtherChannels(); });
    return page;
}

// The tab index doubles as the channel index, which holds because the tabs were added in channel
// order. With no tabs the index is -1, so the module needs at least one channel.
TDimChannel& TConfigFormQ58_20::Selected() const
{
    return *FDimmer.DimChannels().GetChannelBySubIdx(FChannels->currentIndex());
}

// Takes the tab names from the module and then calls ShowChannel directly, because the current tab
// does not change here and no signal would do it. The curve is set first, so the presets are
// loaded with it.
void TConfigFormQ58_20::Load()
{
    for (int i = 0; i < FChannels->count(); ++i)
        FChannels->setTabText(i, PlainCaption(FDimmer.DimChannels().GetChannelBySubIdx(i)->GetCaption()));
    FPresets->SetExponentialCurve(true);
    ShowChannel();
}

// Runs at load and at each change of the channel tab. The rows are refilled from the newly
// selected channel, and the view returns to the Config page even if the presets were open.
void TConfigFormQ58_20::ShowChannel()
{
    TDimChannel& channel = Selected();
    Binder().Load();
    FPages->setCurrentIndex(0);
    // The presets page works on a pointer to the channel's own scenes, so it must be given the new
    // pointer before Load; the other way round it would show the previous channel's scenes.
    FPresets->SetScenes(&channel.Scenes());
    FPresets->Load();
}

// The source is the channel whose tab is selected, with the values its rows have already written.
// The predicate goes along to describe which modules count as the same kind of dimmer.
void TConfigFormQ58_20::CopyToOtherChannels()
{
    CopyDimChannelSettings(*this, Module(), Selected(), IsZeroTenVoltDimmer, true);
}

} // namespace Quorix
