/*
 * Builds the configuration window for the glass panels with a motion and light sensor, and moves
 * their settings between the controls and the module object. The constructor collects pages,
 * declares them as parts, binds the plain fields and starts a timer that keeps asking the panel
 * for its light value. The two dark/light levels bypass the binder: Load notes which parameter
 * array each came from, GetIsValid checks their order, and Save puts each into the array that the
 * chosen output mode calls for. StatusChanged draws the live light value from the model.
 */
#include "forms/config/windows/GlassMotionPanelWindow.h"

#include "forms/common/Named.h"
#include "forms/config/framework/PageRows.h"
#include "forms/config/pages/AutoSendFrame.h"
#include "forms/config/pages/LedBacklightPages.h"
#include "forms/config/pages/LightValueFrame.h"
#include "forms/config/pages/MotionPages.h"
#include "forms/config/rules/MotionTimeCodes.h"
#include "forms/config/pages/PanelThermostatPages.h"
#include "forms/config/pages/PushButtonPages.h"
#include "forms/config/pages/TouchPages.h"
#include "forms/config/tabs/StandardTabs.h"

#include "app/QxApp/Choices.h"
#include "app/QxApp/MessageBoxes.h"
#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxConfig/DebugSettings.h"
#include "app/QxMod/WindowPictures.h"

#include "Quorix/Core/Models/MotionGlassPanels.h"
#include "Quorix/Packets.h"
#include "Quorix/Rounding.h"
#include "Quorix/Translate.h"

#include <QButtonGroup>
#include <QColor>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace Quorix {

namespace {

// The motion channels of the panel, in the order of its channel list.
enum TGlassMotionChannel { gmDarkLight = 0, gmMotion = 1, gmLightDependentMotion = 2, gmAbsence = 3 };

constexpr TTextContext Q42Text("ConfigFormQ42");

// False for KMQ42_20 alone. The constructor uses the answer to hide the mode-cycle choice with its
// picture, the "Illumination" and "Backlight" tabs, and to leave out the thermostat's "Local
// control" page.
bool ShowsModeCycleButton(TModuleType type)
{
    return type != TModuleType::KMQ42_20;
}

// The grey of the light-value swatch: from 255 for light (0) down to 0 for dark (1023).
int LightValueGrey(int lightValue)
{
    // One grey step covers four light steps: 400 gives 255 - 100 = 155. At the dark end 1023 / 4 =
    // 255.75 rounds to 256, which would give -1, so the result is held at 0 to stay a valid colour
    // component.
    return std::max(0, 255 - int(Round(double(lightValue) / 4)));
}

} // namespace

// FPanel is the same object as module; the reference cast throws if the module is of another
// class. FPanel has to stay declared before FTouch, because FTouch is constructed from it, and
// FTouch also uses the binder of the base class, which is complete by then.
TConfigFormQ42::TConfigFormQ42(QWidget* owner, TModule& module, const TApplicationSettings& settings)
    : TConfigForm(owner, module, settings), FPanel(dynamic_cast<TKMQ42&>(module)), FTouch(*this, FPanel),
      FPages(Named(new QTabWidget, "pctrlConfiguration")),
      FOneButtonMode(ThermostatRadio(Q42Text("One button mode"), "radioOneButtonMode")),
      FOnWhenDark(ThermostatRadio(Q42Text("On when dark"), "radioOnWhenDark")),
      FOnWhenLight(ThermostatRadio(Q42Text("On when light"), "radioOnWhenLight")),
      FReactionTime(Named(new QComboBox, "cbDarkLightReactionTime")),
      FTimeout(Named(new QComboBox, "cbDarkLightTimeout")), FCurrentValue(Named(new QLabel, "lblCurrentValue")),
      FSwatch(Named(new QFrame, "shpCurrentValue")), FUpdateTimer(Named(new QTimer(this), "tmrUpdate"))
{
    setObjectName(QStringLiteral("TConfigFormQ42"));
    const TModuleType type = module.TypeId();
    const bool modeCycle = ShowsModeCycleButton(type);
    SetHeadPageControl(FPages);
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FPages);

    // Touch panel.
    auto* modeCycleCaption = Named(new QLabel(Q42Text("Thermostat mode cycle button")), "lblModeCycleButton");
    auto* modeCyclePicture = Named(new QLabel, "imgModeCycle");
    modeCyclePicture->setPixmap(WindowPixmap(WindowPicture::ModeCycleButton));
    // The cast holds because TGlassTouchTabs installs a QVBoxLayout on this tab. Inserting at 0
    // and 1 puts the caption and picture above the radio buttons that are already there.
    auto* controlRows = static_cast<QVBoxLayout*>(FTouch.ControlTab->layout());
    controlRows->insertWidget(0, modeCycleCaption);
    controlRows->insertWidget(1, modeCyclePicture);
    // Joins the same exclusive button group as the two shared choices, so one-button mode and the
    // mode cycle button cannot be ticked together.
    FTouch.AddControlChoice(FOneButtonMode, Q42Text("Four buttons function as one button."));
    for (QWidget* part : std::initializer_list<QWidget*>{modeCycleCaption, modeCyclePicture, FTouch.SensorControl,
                                                         FTouch.SensorControlText})
        part->setVisible(modeCycle);
    QTabWidget* touch = Named(new QTabWidget, "pctrlTouchPanel");
    touch->addTab(FTouch.Buttons, Q42Text("General"));
    touch->addTab(FTouch.ControlTab, Q42Text("Control"));
    // addTab returns the index that setTabVisible needs. The tab is hidden instead of left out,
    // since TGlassTouchTabs has built the page and bound its row whatever the panel type.
    touch->setTabVisible(touch->addTab(FTouch.IlluminationTab, Q42Text("Illumination")), modeCycle);
    touch->addTab(FTouch.Feedback, Q42Text("Feedback mode"));
    touch->addTab(FTouch.Modes, Q42Text("Button mode"));
    touch->addTab(FTouch.PreferencesTab, Q42Text("Preferences"));
    std::vector<TConfigPart*> parts = FTouch.Parts();
    // The two later types get different sensitivity pages. For another type the pointer stays null
    // and there is no "Sensitivity" tab.
    TConfigPart* sensitivity = nullptr;
    if (type == TModuleType::KMQ42_2)
        sensitivity = new TCap1188SensFrame;
    else if (type == TModuleType::KMQ42_20)
        sensitivity = new TCap1188AdvSensFrame;
    if (sensitivity) {
        touch->addTab(sensitivity, Q42Text("Sensitivity"));
        parts.push_back(sensitivity);
    }
    touch->setTabVisible(touch->addTab(FTouch.Backlight, Q42Text("Backlight")), modeCycle);

    // Appends its pages to parts, so it has to run before the loop that declares them.
    QTabWidget* temperature = MakeGlassTemperatureTabs(*this, FPanel, modeCycle, parts);

    FPages->addTab(touch, Q42Text("Touch Panel"));
    FPages->addTab(temperature, Q42Text("Temperature Sensor"));
    FPages->addTab(MakePirTabs(settings), Q42Text("PIR"));
    // The calibration page needs both the KMQ42_2 type and the debug setting.
    if (type == TModuleType::KMQ42_2 && settings.Debug().ShowCalibrationSettings()) {
        auto* registers = new TCap1188CalibFrame;
        FPages->addTab(registers, Q42Text("Calibration"));
        parts.push_back(registers);
    }
    AddProgramsHeadForm(*this, *FPages);
    AddOverviewButton(*this);
    // Here the page on the tab and the part are one object, hence the same pointer twice. The
    // motion pages are not in this list; MakePirTabs declares them itself.
    for (TConfigPart* part : parts)
        DeclarePart(part, part);

    // Must follow MakePirTabs: the output radios get the group box as parent only when the
    // dark/light tab is laid out, and the binding asks for that parent.
    BindFields();

    // The first request goes out one full interval after construction, not at once. The timer is a
    // child of the window and stops with it.
    connect(FUpdateTimer, &QTimer::timeout, this, [this] { SendLightValueRequest(); });
    FUpdateTimer->start(LightValueInterval);
}

void TConfigFormQ42::BindFields()
{
    const TProperty<bool> oneButton = Prop(FPanel, &TKMQ42::OneButtonMode, &TKMQ42::SetOneButtonMode);
    Binder().Bind(FOneButtonMode, oneButton.Get, oneButton.Set);
    const TProperty<int> mode = Prop(FPanel, &TKMQ42::PirMode, &TKMQ42::SetPirMode);
    // The two radios form one value: the binder reads and writes the output mode as the integer of
    // the ticked radio's TPirMode.
    Binder().Bind(FOnWhenDark->parentWidget(), {{FOnWhenDark, int(TPirMode::pirDark)}, {FOnWhenLight, int(TPirMode::pirLight)}},
                 mode.Get, mode.Set);
    // Reaction time and timeout are read from and written to the dark array in either output mode.
    // The lambdas look the array up on each call instead of holding a reference to it.
    Binder().Bind(FReactionTime, PirReactionTimeChoices(), [this] { return DarkArray().ReactionTime(); },
                 [this](int code) { DarkArray().SetReactionTime(code); });
    Binder().Bind(FTimeout, PirTimeoutChoices(0), [this] { return DarkArray().Timeout(); },
                 [this](int code) { DarkArray().SetTimeout(code); });
}

QTabWidget* TConfigFormQ42::MakePirTabs(const TApplicationSettings& settings)
{
    // Kept in a member so that GetIsValid can bring the dark/light page to the front.
    QTabWidget* pir = FPirPages = Named(new QTabWidget, "pctrlPIR");
    TSubChannels<TPirChannel>& channels = FPanel.PirSensors();
    const TKMQ42* panel = &FPanel;
    // A callable instead of a number, so the page can ask for the value current at that moment. It
    // holds a plain pointer, so the panel has to outlive the page.
    const TLightValueSource lightValue = [panel] { return panel->LightValue(); };
    FDarkLightTab = MakeDarkLightTab();
    pir->addTab(FDarkLightTab, Q42Text("Dark / light"));

    auto* motion = new TPirMotionFrame;
    // The enum values serve as channel sub-indexes here, so their order must match the panel's
    // channel list; a shifted value would make a page edit another channel's parameters.
    motion->SetParams(channels.GetChannelBySubIdx(gmMotion)->PirParams());
    auto* lightDependent = new TPirLightDependentMotionFrame(settings.Debug().ShowHiddenPIRSettings());
    lightDependent->SetParams(channels.GetChannelBySubIdx(gmLightDependentMotion)->PirParams(), lightValue);
    auto* absence = new TConfigFormPirAbsence;
    absence->SetParams(channels.GetChannelBySubIdx(gmAbsence)->PirParams());
    // The auto-send frame sets how the panel sends its light value.
    auto* autoSend = new TAutoSendFrame;
    autoSend->SetInterface(FPanel);
    QWidget* advanced = Named(new QWidget, "tsAdvanced");
    auto* advancedRows = new QVBoxLayout(advanced);
    advancedRows->addWidget(autoSend);
    advancedRows->addStretch(1);

    for (TConfigPart* page : std::initializer_list<TConfigPart*>{motion, lightDependent, absence})
        DeclarePart(page, page);
    // The auto-send frame sits inside a plain widget, so the tab's page and the part are two
    // different objects here.
    DeclarePart(advanced, autoSend);
    pir->addTab(motion, Q42Text("Motion"));
    pir->addTab(lightDependent, Q42Text("Light dependent motion"));
    pir->addTab(absence, Q42Text("Absence"));
    pir->addTab(MakeSensitivityTab(), Q42Text("Sensitivity"));
    pir->addTab(advanced, Q42Text("Advanced"));
    return pir;
}

// Laid out by hand: its two levels go into the dark or the light array as the output mode says (Save),
// which no row binds, and its lines read as one sentence.
QWidget* TConfigFormQ42::MakeDarkLightTab()
{
    auto* tab = Named(new QWidget, "tsDarkLight");
    auto* output = Named(new QGroupBox(Q42Text("Output")), "gbOutput");
    auto* outputRows = new QVBoxLayout(output);
    auto* outputChoice = new QButtonGroup(output);
    // Adding the radios to this layout makes the group box their parent, which BindFields relies
    // on.
    for (QRadioButton* radio : {FOnWhenDark, FOnWhenLight}) {
        outputChoice->addButton(radio);
        outputRows->addWidget(radio);
    }
    // Gives ApplyOutputMode a defined mode before anything is loaded.
    FOnWhenDark->setChecked(true);

    const char* const names[2][3] = {{"lblDarkLightValue1", "txtDarkLightValue1", "btnDarkLightCurrentValue1"},
                                     {"lblDarkLightValue2", "txtDarkLightValue2", "btnDarkLightCurrentValue2"}};
    for (int i = 0; i < 2; ++i) {
        // Level 0 is the activation level and level 1 the deactivation level throughout this
        // class.
        TLevel& level = FLevels[std::size_t(i)];
        level.Caption = Named(new QLabel, names[i][0]);
        level.Value = Named(new QSpinBox, names[i][1]);
        // The range also covers "Use current": QSpinBox pulls a value outside it back to the
        // nearest limit.
        level.Value->setRange(0, PirMaxLightValue);
        level.UseCurrent = Named(new QPushButton(Q42Text("Use current")), names[i][2]);
        // Copied into the lambda by value, so each button keeps its own spin box after the loop
        // has ended.
        QSpinBox* value = level.Value;
        connect(level.UseCurrent, &QPushButton::clicked, this, [this, value] { value->setValue(FPanel.LightValue()); });
    }

    auto* levels = new QGridLayout;
    int row = 0;
    // row is captured by reference and moves on only with the third cell, so caption, field and
    // button share one row. The finished grid has the first heading in row 0, the activation level
    // in 1, the two times in 2 and 3, the gap in 4, the second heading in 5 and the deactivation
    // level in 6.
    const auto addLevel = [levels, &row](const TLevel& level) {
        levels->addWidget(level.Caption, row, 0);
        levels->addWidget(level.Value, row, 1);
        levels->addWidget(level.UseCurrent, row++, 2, Qt::AlignLeft);
    };
    levels->addWidget(new QLabel(Q42Text("Is activated when")), row++, 0, 1, 3);
    addLevel(FLevels[0]);
    levels->addWidget(new QLabel(Q42Text("during at least")), row, 0);
    levels->addWidget(FReactionTime, row++, 1, 1, 2, Qt::AlignLeft);
    levels->addWidget(new QLabel(Q42Text("and will stay active for")), row, 0);
    levels->addWidget(FTimeout, row++, 1, 1, 2, Qt::AlignLeft);
    levels->setRowMinimumHeight(row++, 12);
    levels->addWidget(new QLabel(Q42Text("Is deactivated when")), row++, 0, 1, 3);
    addLevel(FLevels[1]);
    // The empty fourth column takes the spare width, which keeps the fields beside their captions.
    levels->setColumnStretch(3, 1);

    auto* current = Named(new QGroupBox(Q42Text("Current light value")), "gbCurrentLightValue");
    FSwatch->setFixedSize(48, 24);
    FSwatch->setFrameShape(QFrame::Box);
    // Without this the swatch would not paint the Window colour that StatusChanged sets.
    FSwatch->setAutoFillBackground(true);
    auto* currentRows = new QGridLayout(current);
    currentRows->addWidget(new QLabel(Q42Text("Value:")), 0, 0);
    currentRows->addWidget(FCurrentValue, 0, 1);
    currentRows->addWidget(FSwatch, 0, 2);
    currentRows->addWidget(new QLabel(Q42Text("0 = light")), 1, 0, 1, 3);
    currentRows->addWidget(new QLabel(Q42Text("1023 = dark")), 2, 0, 1, 3);

    auto* levelsAndValue = new QHBoxLayout;
    levelsAndValue->addLayout(levels, 1);
    levelsAndValue->addWidget(current, 0, Qt::AlignTop);
    auto* rows = new QVBoxLayout(tab);
    rows->addWidget(output);
    rows->addSpacing(8);
    rows->addLayout(levelsAndValue);
    rows->addStretch(1);
    // The level captions were created without text, so they need this first call.
    ApplyOutputMode();
    // One radio's signal is enough: in an exclusive pair the dark radio toggles whichever way the
    // choice goes.
    connect(FOnWhenDark, &QRadioButton::toggled, this, [this] { ApplyOutputMode(); });
    return tab;
}

// The binder loads and saves this choice through the property, so Load and Save do not mention it.
QWidget* TConfigFormQ42::MakeSensitivityTab()
{
    auto* tab = Named(new QWidget, "tsSensitivity");
    TPageRows rows(*tab, Binder());
    rows.Radio(nullptr, {},
               {{"rbSensitivity2", Q42Text("High sensitivity"), int(TPirSensitivity::pirHigh)},
                {"rbSensitivity1", Q42Text("Medium sensitivity (default)"), int(TPirSensitivity::pirMedium)},
                {"rbSensitivity0", Q42Text("Low sensitivity"), int(TPirSensitivity::pirLow)}},
               Prop(FPanel, &TKMQ42::Sensitivity, &TKMQ42::SetSensitivity));
    rows.StretchBelow();
    return tab;
}

// Changes captions only; the numbers stay in their fields. After a switch from dark to light the
// same two numbers are therefore meant for swapped arrays, which StoreLevel detects.
void TConfigFormQ42::ApplyOutputMode()
{
    const bool dark = FOnWhenDark->isChecked();
    FLevels[0].Caption->setText(dark ? Q42Text("value is higher than") : Q42Text("value is lower than"));
    FLevels[1].Caption->setText(dark ? Q42Text("value is lower than") : Q42Text("value is higher than"));
}

// Returns a reference into the model, so a setter called on the result changes the panel's
// parameters directly. The light array belongs to the same channel.
TPirParamArray& TConfigFormQ42::DarkArray() const
{
    return FPanel.PirSensors().GetChannelBySubIdx(gmDarkLight)->PirParams().GetArrayE(TPirParamsE::pirParamsDark);
}

TPirParamArray& TConfigFormQ42::LightArray() const
{
    return FPanel.PirSensors().GetChannelBySubIdx(gmDarkLight)->PirParams().GetArrayE(TPirParamsE::pirParamsLight);
}

TPirParamArray& TConfigFormQ42::ArrayOfLevel(int level, bool dark) const
{
    // In dark mode level 0 gives true == true, the dark array, and level 1 false == true, the
    // light array. In light mode both comparisons turn round: level 0 gets the light array and
    // level 1 the dark one.
    return (level == 0) == dark ? DarkArray() : LightArray();
}

void TConfigFormQ42::Load()
{
    FTouch.Load();
    // The mode is read from the model, so the choice of arrays does not depend on the state of the
    // radios.
    const bool dark = FPanel.PirMode() == TPirMode::pirDark;
    for (int i = 0; i < 2; ++i) {
        TLevel& level = FLevels[std::size_t(i)];
        level.From = &ArrayOfLevel(i, dark);
        // The minimum is taken as uint32_t, before the cast, so a very large stored value shows as
        // the maximum and cannot turn negative.
        level.Value->setValue(int(std::min(level.From->Value(), uint32_t(PirMaxLightValue))));
        // Read back from the field, so StoreLevel later compares like with like even when the
        // stored value was cut to the maximum.
        level.Loaded = level.Value->value();
    }
    ApplyOutputMode();
}

void TConfigFormQ42::StoreLevel(TLevel& level, TPirParamArray& to)
{
    // The address comparison catches a changed output mode. A level loaded as 600 from the dark
    // array and now bound for the light array is written though the number is still 600; with the
    // same array and the same number nothing is written.
    if (level.Value->value() != level.Loaded || &to != level.From)
        to.SetValue(uint32_t(level.Value->value()));
}

void TConfigFormQ42::Save()
{
    // Taken from the radio, the user's present choice, and not from the model's mode.
    const bool dark = FOnWhenDark->isChecked();
    // Both arrays are written after both values were read from the fields.
    for (int i = 0; i < 2; ++i)
        StoreLevel(FLevels[std::size_t(i)], ArrayOfLevel(i, dark));
}

bool TConfigFormQ42::GetIsValid()
{
    const bool dark = FOnWhenDark->isChecked();
    const int activation = FLevels[0].Value->value();
    const int deactivation = FLevels[1].Value->value();
    // In dark mode activation 600 with deactivation 400 passes, in light mode 400 with 600 does.
    // Equal levels pass in both modes.
    if (dark ? activation >= deactivation : deactivation >= activation)
        return true;
    // The outer tab, the inner tab and the focus are set in that order before the message, so the
    // user finds the field in view after closing it.
    FPages->setCurrentWidget(FPirPages);
    FPirPages->setCurrentWidget(FDarkLightTab);
    FLevels[1].Value->setFocus();
    ShowError(dark ? Q42Text("Please make sure the activation level is higher than the deactivation level")
                   : Q42Text("Please make sure the deactivation level is higher than the activation level"));
    return false;
}

// The source is ignored: whatever status arrives, the number and swatch are redrawn from the
// model's present light value.
void TConfigFormQ42::StatusChanged(const TStatusSource&)
{
    const int lightValue = FPanel.LightValue();
    FCurrentValue->setText(QString::number(lightValue));
    const int grey = LightValueGrey(lightValue);
    // A copy is changed and set again, so the swatch keeps its other palette colours.
    QPalette palette = FSwatch->palette();
    palette.setColor(QPalette::Window, QColor(grey, grey, grey));
    FSwatch->setPalette(palette);
}

// Sends and returns without waiting for a reply; the display changes only when StatusChanged next
// reads the model.
void TConfigFormQ42::SendLightValueRequest()
{
    // The bus drops it while offline.
    FPanel.Send(*BuildLightValueRequestPacket(FPanel.MainAddress()));
}

} // namespace Quorix
