/*
 * Builds the settings pages for a motion sensor's outputs: a dark and light pair, plain motion,
 * motion combined with a light threshold, and absence of motion. A page is first given its
 * parameter arrays through a setter, then BindFields ties its controls to them. The pages keep
 * plain pointers, so the setter has to come before BindFields and the arrays have to outlive the
 * page. Where there is a light value source, StatusChanged moves the light bar and the "Use
 * current" buttons copy the reading into a threshold field. UpdateActions refreshes what depends
 * on the fields and on the module being online.
 */
#include "forms/config/pages/MotionPages.h"

#include "forms/common/HintImageFrame.h"
#include "forms/config/framework/PageRows.h"
#include "forms/config/rules/MotionTimeCodes.h"

#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Models/MotionParameters.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Translate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace Quorix {

namespace {

constexpr TTextContext PirText("PirPages");

// Returns the widget with its own type, so that a control can be created, named and stored in one
// expression.
template <typename TWidget>
TWidget* PirNamed(TWidget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The spin box clamps what it is given: a stored 65535 shows as 1023. Code that compares
// thresholds therefore can't rely on the field alone, see Compared.
QSpinBox* LightValueSpin(const char* name)
{
    auto* spin = PirNamed(new QSpinBox, name);
    spin->setRange(0, PirMaxLightValue);
    return spin;
}

// Sized to its longest entry also when the entries come after the window was laid out.
QComboBox* ListCombo(const char* name)
{
    auto* combo = PirNamed(new QComboBox, name);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return combo;
}

QPushButton* UseCurrentButton(const char* name)
{
    return PirNamed(new QPushButton(PirText("Use current")), name);
}

QString ExternalOverrideTip()
{
    return PirText("Enable this option when a linked light is also operated by a push button. This way, when the "
                   "light is turned on using the push button, the sensor will not unintentionally turn it off again. "
                   "The external override will only work if action 104 \"Momentary (follow)\" is used to link the "
                   "subject to the sensor.");
}

QString CycleProtectionTip()
{
    return PirText("Enable this option to change the timeout behaviour of the motion channel. When checked "
                   "(recommended) the timeout will be cancelled when the subject is released. If left unchecked, the "
                   "timeout will not be cancelled.");
}

QCheckBox* ExternalOverrideBox(const char* name)
{
    auto* box = PirNamed(new QCheckBox(PirText("External override")), name);
    box->setToolTip(ExternalOverrideTip());
    return box;
}

QCheckBox* CycleProtectionBox(const char* name)
{
    auto* box = PirNamed(new QCheckBox(PirText("Cycling protection")), name);
    box->setToolTip(CycleProtectionTip());
    return box;
}

// A list row sized to its longest entry.
void SizedToItems(const TPageRow& row)
{
    // The cast is unchecked, so the row has to be one made by Choice, whose control is a combo
    // box.
    static_cast<QComboBox*>(row.Control())->setSizeAdjustPolicy(QComboBox::AdjustToContents);
}

// Shared by pages that build their controls through TPageRows. Pages that lay out their own check
// box get the same build condition in BindTimeoutAndFlags.
void CycleProtectionRow(TPageRows& rows, TPirParamArray& array)
{
    rows.Flag("chkCycleProtection", PirText("Cycling protection"),
              Prop(array, &TPirParamArray::CycleProtect, &TPirParamArray::SetCycleProtect))
        .FromBuild(FirstCycleProtectionBuild)
        .ToolTip(CycleProtectionTip());
}

// A missing module, or one that has no Quorix object, counts as offline, so callers may pass
// Module() unchecked.
bool PirModuleOnline(const TModule* module)
{
    return module && module->Quorix() && module->Quorix()->Online();
}

// The timeout (a list from code minTimeout on) and the two flags of an array. Read-only when saved
// is false: then the three are disabled and nothing is written.
void BindTimeoutAndFlags(TFieldBinder& binder, QComboBox* timeout, QCheckBox* externalOverride,
                         QCheckBox* cycleProtection, TPirParamArray& array, int minTimeout, bool saved)
{
    // The lambdas run long after this call and hold a copy of this pointer, so the array must stay
    // in place as long as the fields are bound.
    TPirParamArray* target = &array;
    const auto whileSaved = [saved] { return saved; };
    binder
        .Bind(timeout, PirTimeoutChoices(minTimeout), [target] { return target->Timeout(); },
              [target, saved](int code) {
                  // Disabling the control stops the user; this test also keeps the setter from
                  // writing if it is called for a read-only field.
                  if (saved)
                      target->SetTimeout(code);
              })
        .EnabledWhen(whileSaved);
    binder
        .Bind(externalOverride, [target] { return target->ExternalOverride(); },
              [target, saved](bool v) {
                  if (saved)
                      target->SetExternalOverride(v);
              })
        .EnabledWhen(whileSaved);
    binder
        .Bind(cycleProtection, [target] { return target->CycleProtect(); },
              [target, saved](bool v) {
                  if (saved)
                      target->SetCycleProtect(v);
              })
        .FromBuild(FirstCycleProtectionBuild)
        .EnabledWhen(whileSaved);
}

// "Restartable timer" stands for every mode byte but 0; only an edited mode is written.
std::vector<TChoice> TimerModeChoices()
{
    return {{PirText("Non-restartable timer"), TPirParamArray::NonRestartableTimer},
            {PirText("Restartable timer"), TPirParamArray::RestartableTimer}};
}

// Folds the mode byte into the two entries of the list: 0 gives the non-restartable timer, while 1
// or 200 both give the restartable one. The original byte is lost in the result, so this value
// must not be written back unless the user edited the mode.
int ShownTimerMode(const TPirParamArray& array)
{
    return array.Mode() == 0 ? TPirParamArray::NonRestartableTimer : TPirParamArray::RestartableTimer;
}

} // namespace

// ---- TConfigFormDarkLight ----------------------------------------------------------------------

TConfigFormDarkLight::TConfigFormDarkLight()
    : FLightGroup(MakeGroup(true)), FDarkGroup(MakeGroup(false)), FBar(new TLightValueFrame)
{
    setObjectName(QStringLiteral("TConfigFormDarkLight"));
    auto* note = PirNamed(new QLabel(PirText("The output light can only be triggered a second time after the output dark "
                                          "has been triggered first (and vice versa). \r\nIn other words, they can "
                                          "only be triggered alternately.")),
                       "lblAlternately");
    note->setWordWrap(true);
    // The groups take the spare width, while the diagram and the bar keep theirs and stay at the
    // top.
    auto* groups = new QVBoxLayout;
    groups->addWidget(FLightGroup.Box);
    groups->addWidget(FDarkGroup.Box);
    groups->addWidget(note);
    groups->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(groups, 1);
    layout->addWidget(MakeDiagram(), 0, Qt::AlignTop);
    layout->addWidget(FBar, 0, Qt::AlignTop);

    // Both buttons belong to the light threshold, which is shown in its own group and again in the
    // dark group. Setting the light group's field is enough, since BindValue links the two fields.
    // The source is asked at the click, so the reading is the current one, and an empty source
    // makes the click do nothing.
    for (QPushButton* button : {FLightGroup.UseCurrent, FDarkGroup.OtherUseCurrent})
        connect(button, &QPushButton::clicked, this, [this] {
            if (FLightValue)
                FLightGroup.Value->setValue(FLightValue());
        });
    // The same for the dark threshold: its own button and the one beside its copy in the light
    // group.
    for (QPushButton* button : {FDarkGroup.UseCurrent, FLightGroup.OtherUseCurrent})
        connect(button, &QPushButton::clicked, this, [this] {
            if (FLightValue)
                FDarkGroup.Value->setValue(FLightValue());
        });
}

// Builds one of the two mirrored groups; light picks the texts and object names. The Other
// controls show the opposite output's threshold and reaction time: the light output ends where the
// dark one begins, so the light group's OtherValue is a second view of the dark threshold.
// BindFields makes these pairs.
TConfigFormDarkLight::TGroup TConfigFormDarkLight::MakeGroup(bool light)
{
    TGroup group{};
    group.Box = PirNamed(new QGroupBox(light ? PirText("Light") : PirText("Dark")), light ? "gbLight" : "gbDark");
    group.Value = LightValueSpin(light ? "txtLightValue" : "txtDarkValue");
    group.ReactionTime = ListCombo(light ? "cbLightReactionTime" : "cbDarkReactionTime");
    group.Timeout = ListCombo(light ? "cbLightTimeout" : "cbDarkTimeout");
    group.UseCurrent = UseCurrentButton(light ? "btnLightUseCurrent" : "btnDarkUseCurrent");
    group.Lower = PirNamed(new QWidget, light ? "pnlLightDeactivated" : "pnlDarkDeactivated");
    group.OtherValue = LightValueSpin(light ? "txtLightDarkValue" : "txtDarkLightValue");
    group.OtherReactionTime = ListCombo(light ? "cbLightDarkReactionTime" : "cbDarkLightReactionTime");
    group.OtherUseCurrent = UseCurrentButton(light ? "btnLightDarkUseCurrent" : "btnDarkLightUseCurrent");

    auto* grid = new QGridLayout(group.Box);
    grid->addWidget(new QLabel(PirText("Is activated when")), 0, 0, 1, 5);
    grid->addWidget(new QLabel(light ? PirText("value is lower than") : PirText("value is higher than")), 1, 0);
    grid->addWidget(group.Value, 1, 1);
    grid->addWidget(new QLabel(PirText("during at least")), 1, 2);
    grid->addWidget(group.ReactionTime, 1, 3);
    grid->addWidget(group.UseCurrent, 1, 4);
    grid->addWidget(new QLabel(PirText("and will stay active for")), 2, 0);
    grid->addWidget(group.Timeout, 2, 1, 1, 3);
    // The deactivation controls sit in a widget of their own, so that UpdateActions can show or
    // hide them in one call.
    auto* lower = new QGridLayout(group.Lower);
    lower->setContentsMargins(0, 0, 0, 0);
    lower->addWidget(new QLabel(light ? PirText("Is deactivated and will turn on dark output when")
                                      : PirText("Is deactivated and will turn on light output when")),
                     0, 0, 1, 5);
    lower->addWidget(new QLabel(light ? PirText("value is higher than") : PirText("value is lower than")), 1, 0);
    lower->addWidget(group.OtherValue, 1, 1);
    lower->addWidget(new QLabel(PirText("during at least")), 1, 2);
    lower->addWidget(group.OtherReactionTime, 1, 3);
    lower->addWidget(group.OtherUseCurrent, 1, 4);
    grid->addWidget(group.Lower, 3, 0, 1, 5);
    return group;
}

// Lays out the summary panel. The labels kept in members start out empty and get their text from
// UpdateDiagram; the others are fixed.
QWidget* TConfigFormDarkLight::MakeDiagram()
{
    auto* diagram = PirNamed(new QFrame, "pnlDiagram");
    diagram->setFrameShape(QFrame::StyledPanel);
    const auto label = [diagram](const QString& text, const char* name) {
        auto* l = PirNamed(new QLabel(text, diagram), name);
        return l;
    };
    // These must exist before the grid below is filled, as it places them by their members.
    FThresholdDark = label({}, "lblThresholdDark");
    FReactionDark = label({}, "lblReactionTimeDarkValue");
    FThresholdLight = label({}, "lblThresholdLight");
    FReactionLight = label({}, "lblReactionTimeLightValue");
    FTimeoutLight = label({}, "lblTimeoutLight");
    FTimeoutDark = label({}, "lblTimeoutDark");
    auto* grid = new QGridLayout(diagram);
    int row = 0;
    grid->addWidget(label(PirText("Day-night cycle"), "lblDayNightCycle"), row++, 0, 1, 2);
    grid->addWidget(label(QStringLiteral("1023"), "lblScaleDark"), row++, 0);
    grid->addWidget(FThresholdDark, row++, 0, 1, 2);
    grid->addWidget(FThresholdLight, row++, 0, 1, 2);
    grid->addWidget(label(QStringLiteral("0"), "lblScaleLight"), row++, 0);
    // Caption and value share a grid row: row is advanced with the second cell and not with the
    // first. The pairs take rows 5 to 8, which leaves row 9 for the stretch that pushes everything
    // up.
    grid->addWidget(label(PirText("Output light"), "lblOutputLight"), row, 0);
    grid->addWidget(FTimeoutLight, row++, 1);
    grid->addWidget(label(PirText("Output dark"), "lblOutputDark"), row, 0);
    grid->addWidget(FTimeoutDark, row++, 1);
    grid->addWidget(label(PirText("Reaction time light"), "lblReactionTimeLight"), row, 0);
    grid->addWidget(FReactionLight, row++, 1);
    grid->addWidget(label(PirText("Reaction time dark"), "lblReactionTimeDark"), row, 0);
    grid->addWidget(FReactionDark, row++, 1);
    grid->setRowStretch(row, 1);
    return diagram;
}

// Takes the array that GetParameter gives for each output and leaves the rest to SetArrays.
void TConfigFormDarkLight::SetParams(TPirParams& dark, TPirParams& light, TLightValueSource lightValue)
{
    SetArrays(dark.GetParameter(), light.GetParameter(), std::move(lightValue));
}

// Note the order of the arguments, dark before light: both have the same type, so a swap compiles
// and exchanges the two outputs. BindFields dereferences both pointers without a test.
void TConfigFormDarkLight::SetArrays(TPirParamArray& dark, TPirParamArray& light, TLightValueSource lightValue)
{
    FDark = &dark;
    FLight = &light;
    FLightValue = std::move(lightValue);
}

// Binds two spin boxes to the same stored value and keeps them equal while the user types. Each
// change is passed to the other box; the echo ends there, because setting a spin box to the value
// it already has emits nothing. Typing 300 in one sets the other to 300, which sets the first to
// 300 again and stops. On saving it doesn't matter which of them writes. The rows are handed back
// for the check in BindFields.
void TConfigFormDarkLight::BindValue(QSpinBox* field, QSpinBox* copy, TPirParamArray& array, TValueRows& rows)
{
    TPirParamArray* target = &array;
    for (QSpinBox* spin : {field, copy}) {
        QSpinBox* other = spin == field ? copy : field;
        TFieldRow& row = Binder().Bind(spin, 0, PirMaxLightValue, [target] { return int(target->Value()); },
                                       [target](int v) { target->SetValue(uint32_t(v)); });
        (spin == field ? rows.Field : rows.Copy) = &row;
        connect(spin, &QSpinBox::valueChanged, other, &QSpinBox::setValue);
    }
    rows.Array = target;
}

// Tells whether a threshold takes part in the check of light against dark. A stored 0xFFFF that
// nobody touched gives false, although its field shows 1023; once either of its two fields is
// edited, it gives true. A stored 1023 counts in any case.
bool TConfigFormDarkLight::Compared(const TValueRows& rows)
{
    // A stored value the field cannot show is kept as it is (a module never read holds 0xFFFF).
    return rows.Field->Edited() || rows.Copy->Edited() || rows.Array->Value() <= uint32_t(PirMaxLightValue);
}

// Binds two lists to the same reaction time. Copying the index is enough because both are filled
// from PirReactionTimeChoices and so have the same order.
void TConfigFormDarkLight::BindReactionTime(QComboBox* field, QComboBox* copy, TPirParamArray& array)
{
    TPirParamArray* target = &array;
    for (QComboBox* combo : {field, copy}) {
        QComboBox* other = combo == field ? copy : field;
        Binder().Bind(combo, PirReactionTimeChoices(), [target] { return target->ReactionTime(); },
                      [target](int code) { target->SetReactionTime(code); });
        // The activated signal comes from the user's choice and not from setCurrentIndex, so the
        // two lists can't trigger each other, and loading from the model goes through each list's
        // own binding.
        connect(combo, &QComboBox::activated, other, [combo, other] { other->setCurrentIndex(combo->currentIndex()); });
    }
}

void TConfigFormDarkLight::BindFields()
{
    // Each threshold is paired with its copy in the opposite group. These two calls fill
    // FLightRows and FDarkRows, which the check below uses, so they have to come first.
    BindValue(FLightGroup.Value, FDarkGroup.OtherValue, *FLight, FLightRows);
    BindValue(FDarkGroup.Value, FLightGroup.OtherValue, *FDark, FDarkRows);
    // An empty text means there is nothing to object to. The dark value is taken from its field,
    // not from the array, so the check sees edits that are not saved yet. Equal values are
    // refused: with dark at 400, light may be 399 but not 400. If either threshold still holds a
    // stored value out of range, the comparison is skipped, so that a module never read doesn't
    // raise the message.
    FLightRows.Field->Check([this](const QVariant& light) {
        if (!Compared(FLightRows) || !Compared(FDarkRows) || light.toInt() < FDarkGroup.Value->value())
            return QString();
        return PirText("Light value should be lower than dark value.");
    });
    BindReactionTime(FLightGroup.ReactionTime, FDarkGroup.OtherReactionTime, *FLight);
    BindReactionTime(FDarkGroup.ReactionTime, FLightGroup.OtherReactionTime, *FDark);
    // The capture copies the array pointer, as the loop variable is gone by the time the binder
    // calls the lambdas. The lists start at code 0 here, the code for which UpdateActions shows
    // the deactivation controls.
    for (auto [group, array] : {std::pair{&FLightGroup, FLight}, std::pair{&FDarkGroup, FDark}})
        Binder().Bind(group->Timeout, PirTimeoutChoices(0), [array = array] { return array->Timeout(); },
                      [array = array](int code) { array->SetTimeout(code); });
}

void TConfigFormDarkLight::StatusChanged(const TStatusSource&)
{
    // The status itself is not looked at; it merely signals that the source may have a new
    // reading.
    if (FLightValue)
        FBar->UpdateLightValue(FLightValue());
}

void TConfigFormDarkLight::UpdateActions()
{
    TBoundPart::UpdateActions();
    // The buttons need a live reading, so they are off without a connection and also when no
    // source was given.
    const bool online = PirModuleOnline(Module()) && FLightValue;
    for (QPushButton* button : {FLightGroup.UseCurrent, FLightGroup.OtherUseCurrent, FDarkGroup.UseCurrent,
                                FDarkGroup.OtherUseCurrent})
        button->setEnabled(online);
    // With timeout code 0 no time ends the output, so the page shows the condition that does. For
    // other codes the panel is hidden, but its fields stay bound and keep following their
    // counterparts.
    for (const TGroup* group : {&FLightGroup, &FDarkGroup})
        group->Lower->setVisible(group->Timeout->currentData() == QVariant(0));
    UpdateDiagram();
}

// Fills the summary from the controls rather than from the arrays, so it follows edits before they
// are saved. It depends on UpdateActions being run after a change.
void TConfigFormDarkLight::UpdateDiagram()
{
    const auto reaction = [](const QComboBox* combo) { return PirTimeCodeText(combo->currentData().toInt(), false); };
    FThresholdLight->setText(PirText("Threshold light") + QStringLiteral(" (") +
                             QString::number(FLightGroup.Value->value()) + QStringLiteral(")"));
    FReactionLight->setText(QStringLiteral(" (") + reaction(FLightGroup.ReactionTime) + QStringLiteral(")"));
    FThresholdDark->setText(PirText("Threshold dark") + QStringLiteral(" (") +
                            QString::number(FDarkGroup.Value->value()) + QStringLiteral(")"));
    FReactionDark->setText(QStringLiteral("(") + reaction(FDarkGroup.ReactionTime) + QStringLiteral(")"));
    for (auto [label, caption, group] : {std::tuple{FTimeoutLight, PirText("Timeout light"), &FLightGroup},
                                         std::tuple{FTimeoutDark, PirText("Timeout dark"), &FDarkGroup}}) {
        const QVariant code = group->Timeout->currentData();
        // A list without a selection gives an invalid code, which would read as 0 in toInt. Both
        // that and a real 0 hide the label, so the text set below is seen just for an actual
        // timeout.
        label->setVisible(code.isValid() && code != QVariant(0));
        label->setText(caption + QStringLiteral(" (") + PirTimeCodeText(code.toInt(), true) +
                       QStringLiteral(")"));
    }
}

// ---- TPirMotionFrame ---------------------------------------------------------------------------

TPirMotionFrame::TPirMotionFrame()
{
    setObjectName(QStringLiteral("TPirMotionFrame"));
}

// Shortcut for callers that hold the whole parameter set; the page itself works on the one array.
void TPirMotionFrame::SetParams(TPirParams& params)
{
    SetArray(params.GetParameter());
}

// Has to be called before the fields are bound, as BindFields dereferences the pointer without a
// test.
void TPirMotionFrame::SetArray(TPirParamArray& array)
{
    FArray = &array;
}

void TPirMotionFrame::BindFields()
{
    TPirParamArray& array = *FArray;
    TPageRows rows(*this, Binder());
    rows.Note(PirText("When triggered"));
    // The array decides through MinTimeout which code the list starts from, so short timeouts may
    // be left out for some arrays.
    SizedToItems(rows.Choice("cbTimeout", PirText("will stay active for"), PirTimeoutChoices(array.MinTimeout()),
                             Prop(array, &TPirParamArray::Timeout, &TPirParamArray::SetTimeout)));
    rows.Flag("chkExternalOverride", PirText("External override"),
              Prop(array, &TPirParamArray::ExternalOverride, &TPirParamArray::SetExternalOverride))
        .ToolTip(ExternalOverrideTip());
    CycleProtectionRow(rows, array);
    rows.StretchBelow();
}

// ---- TLightDependentMotionBase -----------------------------------------------------------------

TLightDependentMotionBase::TLightDependentMotionBase()
    : FValue(LightValueSpin("txtValue")), FUseCurrent(UseCurrentButton("btnUseCurrent")),
      FHint(new THintImageFrame(nullptr, true)), FTimeout(ListCombo("cbTimeout")),
      FExternalOverride(ExternalOverrideBox("chkExternalOverride")),
      FCycleProtection(CycleProtectionBox("chkCycleProtection")), FBar(new TLightValueFrame), FExtra(new QVBoxLayout)
{
    FHint->setObjectName(QStringLiteral("hintLightChanges"));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(PirText("Is activated when")), 0, 0);
    grid->addWidget(new QLabel(PirText("motion and")), 0, 1, 1, 3);
    grid->addWidget(new QLabel(PirText("value is higher than")), 1, 0);
    grid->addWidget(FValue, 1, 1);
    grid->addWidget(FUseCurrent, 1, 2);
    auto* during = new QHBoxLayout;
    during->addWidget(new QLabel(PirText("during at least 5 seconds")));
    during->addWidget(FHint);
    during->addStretch();
    grid->addLayout(during, 2, 0, 1, 4);
    grid->addWidget(new QLabel(PirText("and will stay active for")), 3, 0);
    grid->addWidget(FTimeout, 3, 1, 1, 2);
    grid->addWidget(FExternalOverride, 4, 0, 1, 3);
    grid->addWidget(FCycleProtection, 5, 0, 1, 3);
    // The empty space goes to the last column, which keeps the fields next to their captions.
    grid->setColumnStretch(3, 1);
    auto* left = new QVBoxLayout;
    left->addLayout(grid);
    // Still empty at this point. Being placed under the grid and above the stretch, whatever is
    // added to it later appears right below the common fields.
    left->addLayout(FExtra);
    left->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addWidget(FBar, 0, Qt::AlignTop);
    // Copies the reading at the moment of the click. It ends up in the field like a typed value,
    // so the binding handles it as usual.
    connect(FUseCurrent, &QPushButton::clicked, this, [this] {
        if (FLightValue)
            FValue->setValue(FLightValue());
    });
}

// Binds the fields that the derived frames have in common. The threshold and the timeout may come
// from different arrays, or from one array passed twice. With saved false the fields still show
// their values, but they are disabled and write nothing, which lets a derived frame offer other
// controls for the same arrays.
void TLightDependentMotionBase::BindVisible(TPirParamArray& valueArray, TPirParamArray& timeoutArray,
                                            std::initializer_list<int> typesWithSlowLight, bool saved)
{
    const int type = int(Module()->TypeId());
    // The list affects the hint text and nothing else. A module type in it gets the text with 1
    // minute for changes from dark to light, any other type the text with 5 seconds both ways.
    const bool slowLight = std::find(typesWithSlowLight.begin(), typesWithSlowLight.end(), type) !=
                           typesWithSlowLight.end();
    FHint->SetHintMessage(
        slowLight ? PirText("Changes in light value shorter than a certain duration will be ignored. For changes from "
                            "light to dark, this duration is 5 sec. For changes from dark to light, this duration is 1 "
                            "minute (to avoid unwanted effects when eg. the lights of a passing car shine in the "
                            "sensor).")
                  : PirText("Changes in light value shorter than a certain duration will be ignored. For both changes "
                            "from light to dark and dark to light, this duration is 5 sec."));
    TPirParamArray* target = &valueArray;
    const auto whileSaved = [saved] { return saved; };
    Binder()
        .Bind(FValue, 0, PirMaxLightValue, [target] { return int(target->Value()); },
              [target, saved](int v) {
                  // Needed besides EnabledWhen, so that a read-only field can't write its clamped
                  // value over the stored one.
                  if (saved)
                      target->SetValue(uint32_t(v));
              })
        .EnabledWhen(whileSaved);
    // The flags belong to the timeout's array, not to the one that holds the threshold.
    BindTimeoutAndFlags(Binder(), FTimeout, FExternalOverride, FCycleProtection, timeoutArray,
                        timeoutArray.MinTimeout(), saved);
}

void TLightDependentMotionBase::StatusChanged(const TStatusSource&)
{
    // Without a source the bar stays at the 0 it was created with.
    if (FLightValue)
        FBar->UpdateLightValue(FLightValue());
}

void TLightDependentMotionBase::UpdateActions()
{
    TBoundPart::UpdateActions();
    // Tied to the value field as well: when that is read-only, the button must not change it
    // either.
    FUseCurrent->setEnabled(FValue->isEnabled() && PirModuleOnline(Module()) && FLightValue);
}

// ---- TPirLightDependentMotionFrame -------------------------------------------------------------

TPirLightDependentMotionFrame::TPirLightDependentMotionFrame(bool showHiddenSettings)
    : FShowHidden(showHiddenSettings), FGrid(PirNamed(new QGroupBox(PirText("Advanced config:")), "gbAdvancedConfig")),
      FDarkValue(LightValueSpin("txtHiddenDarkValue"))
{
    setObjectName(QStringLiteral("TPirLightDependentMotionFrame"));
    // Makes the five controls of one column. The side becomes part of the object names, so "Light"
    // gives cbHiddenLightTimeout. The temporary name strings may go at once, because PirNamed
    // turns them into a QString before it returns.
    const auto column = [](const char* side) {
        const QByteArray prefix(side);
        return TColumn{ListCombo(QByteArray("cbHidden" + prefix + "ReactionTime").constData()),
                       ListCombo(QByteArray("cbHidden" + prefix + "Timeout").constData()),
                       ListCombo(QByteArray("cbHidden" + prefix + "Mode").constData()),
                       PirNamed(new QCheckBox(PirText("External override")),
                             QByteArray("chkHidden" + prefix + "ExternalOverride").constData()),
                       PirNamed(new QCheckBox(PirText("Cycle protect")),
                             QByteArray("chkHidden" + prefix + "CycleProtect").constData())};
    };
    FLightColumn = column("Light");
    FDarkColumn = column("Dark");
    auto* grid = new QGridLayout(FGrid);
    grid->addWidget(new QLabel(PirText("'Light'")), 0, 1);
    grid->addWidget(new QLabel(PirText("'Dark'")), 0, 2);
    // The macro merely marks the texts for the translation tools, under the same context that
    // PirText uses; the translation itself happens in the loop below.
    const char* const rows[] = {QT_TRANSLATE_NOOP("PirPages", "Value:"), QT_TRANSLATE_NOOP("PirPages", "Reaction time:"),
                                QT_TRANSLATE_NOOP("PirPages", "Timeout:"), QT_TRANSLATE_NOOP("PirPages", "Mode:"),
                                QT_TRANSLATE_NOOP("PirPages", "Flags:")};
    // Row 0 holds the column headings, hence row + 1: "Value:" is in row 1 and "Flags:" in row 5.
    // The controls added below use these row numbers directly, so a new caption in between means
    // renumbering them.
    for (int row = 0; row < int(std::size(rows)); ++row)
        grid->addWidget(new QLabel(PirText(rows[row])), row + 1, 0, Qt::AlignTop);
    // The light column has a fixed text in place of a field, and BindFields binds a value field
    // for the dark array alone.
    grid->addWidget(new QLabel(PirText("0.98*Dark value")), 1, 1);
    grid->addWidget(FDarkValue, 1, 2);
    int col = 1;
    for (const TColumn* c : {&FLightColumn, &FDarkColumn}) {
        grid->addWidget(c->ReactionTime, 2, col);
        grid->addWidget(c->Timeout, 3, col);
        grid->addWidget(c->Mode, 4, col);
        auto* flags = new QVBoxLayout;
        flags->addWidget(c->ExternalOverride);
        flags->addWidget(c->CycleProtect);
        grid->addLayout(flags, 5, col);
        ++col;
    }
    FGrid->setVisible(FShowHidden);
    Extra()->addWidget(FGrid);
}

// Keeps the whole parameter set, because this page needs two of its arrays; BindFields picks them.
void TPirLightDependentMotionFrame::SetParams(TPirParams& params, TLightValueSource lightValue)
{
    FParams = &params;
    FLightValue = std::move(lightValue);
}

// Binds one column of the advanced group to its array. The columns are editable whenever they are
// bound, hence the true for saved.
void TPirLightDependentMotionFrame::BindColumn(const TColumn& column, TPirParamArray& array, int minTimeout)
{
    TPirParamArray* target = &array;
    Binder().Bind(column.ReactionTime, PirReactionTimeChoices(), [target] { return target->ReactionTime(); },
                  [target](int code) { target->SetReactionTime(code); });
    BindTimeoutAndFlags(Binder(), column.Timeout, column.ExternalOverride, column.CycleProtect, array, minTimeout,
                        true);
    // Only an edited mode is written: any mode byte but 0 shows as the restartable timer.
    Binder().Bind(column.Mode, TimerModeChoices(), [target] { return ShownTimerMode(*target); },
                  [target](int mode) { target->SetMode(mode); });
}

void TPirLightDependentMotionFrame::BindFields()
{
    TPirParamArray& light = FParams->GetArrayE(TPirParamsE::pirParamsLight);
    TPirParamArray& dark = FParams->GetArrayE(TPirParamsE::pirParamsDark);
    // The threshold comes from the dark array, the timeout and the flags from the light one. When
    // the advanced group is shown, its controls cover the same settings, so the common fields turn
    // read-only; otherwise two controls could save different values for one setting.
    BindVisible(dark, light, {35, 44}, !FShowHidden);
    // The advanced controls exist even when hidden, but they stay unbound and so can't write to
    // the arrays.
    if (!FShowHidden)
        return;
    // The light timeouts start at the array's own minimum, while the dark column further down
    // offers them from code 0.
    BindColumn(FLightColumn, light, light.MinTimeout());
    Binder().Bind(FDarkValue, 0, PirMaxLightValue, [&dark] { return int(dark.Value()); },
                  [&dark](int v) { dark.SetValue(uint32_t(v)); });
    BindColumn(FDarkColumn, dark, 0);
}

// ---- TPirLightDependentMotionSlimFrame ---------------------------------------------------------

TPirLightDependentMotionSlimFrame::TPirLightDependentMotionSlimFrame()
{
    setObjectName(QStringLiteral("TPirLightDependentMotionSlimFrame"));
}

// One array serves this page for both the threshold and the timeout. The source may be empty: the
// bar then stands still and the button is disabled.
void TPirLightDependentMotionSlimFrame::SetArray(TPirParamArray& array, TLightValueSource lightValue)
{
    FArray = &array;
    FLightValue = std::move(lightValue);
}

void TPirLightDependentMotionSlimFrame::BindFields()
{
    // The same array goes in twice, and the fields are editable, as there is no advanced group
    // here. Type 89 gets the 1 minute hint on this page, but is not in the list of
    // TPirLightDependentMotionFrame.
    BindVisible(*FArray, *FArray, {35, 44, 89}, true);
}

// ---- TConfigFormPirAbsence ---------------------------------------------------------------------

TConfigFormPirAbsence::TConfigFormPirAbsence()
{
    setObjectName(QStringLiteral("TConfigFormPirAbsence"));
}

void TConfigFormPirAbsence::SetParams(TPirParams& params)
{
    SetArray(params.GetParameter());
}

void TConfigFormPirAbsence::SetArray(TPirParamArray& array)
{
    FArray = &array;
}

void TConfigFormPirAbsence::BindFields()
{
    TPirParamArray& array = *FArray;
    TPageRows rows(*this, Binder());
    rows.Note(PirText("Will be activated when no movement is detected "));
    // The absence time is stored in the array's timeout, the same property that the motion pages
    // edit, but it is offered with a list of its own.
    SizedToItems(rows.Choice("cbAbsenceTime", PirText("during at least"), PirAbsenceChoices(),
                             Prop(array, &TPirParamArray::Timeout, &TPirParamArray::SetTimeout)));
    // Uses the two timer modes under other names: a stored 0 shows as momentary, any other byte as
    // the pulse. The setter writes the constant of the chosen entry, so a byte such as 200 would
    // not survive an edit.
    SizedToItems(rows.Choice("cbMode", PirText("mode"),
                             {{PirText("Momentary (default)"), TPirParamArray::NonRestartableTimer},
                              {PirText("Pulse, 1 second"), TPirParamArray::RestartableTimer}},
                             {[&array] { return ShownTimerMode(array); },
                              [&array](int mode) { array.SetMode(mode); }}));
    // No "Cycling protection": the absence output keeps its delay and mode only, in every module.
    rows.StretchBelow();
}

} // namespace Quorix
