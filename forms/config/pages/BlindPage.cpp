/*
 * Builds the settings page of one blind as rows bound to the blind's getters and setters.
 * BindFields creates the rows, the base class loads and saves them, and this class adds what a
 * plain row cannot do. Slats mode conflicts with "Go to position" actions: SlatsClicked asks as
 * soon as the user ticks the box, but the actions stay until Save removes them. Load and Save both
 * look at the firmware build, because slats mode needs a minimum one.
 */
#include "forms/config/pages/BlindPage.h"

#include "forms/config/framework/PageRows.h"
#include "forms/config/rules/ChannelPageRules.h"

#include "app/QxApp/MessageBoxes.h"

#include "Quorix/Actions/Loader.h"
#include "Quorix/Core/ActionLinks/ActionQueries.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Models/BlindChannels.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Translate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

#include <algorithm>

namespace Quorix {

namespace {

constexpr TTextContext BlindText("ConfigFormBlindV2");
constexpr int BlindNameLength = 15;
// Both the length of the duration list and the highest number of seconds the codec can select;
// list index i stands for i + 1 seconds.
constexpr int SlatsDurations = 10;
// The action maps of "Go to position", which slats mode cannot take.
constexpr int32_t GoToPositionMaps[] = {115, 116};

// Slats mode and its long-pressed duration in one stored value: 0 is off, else the seconds.
TRowCodec SlatsCodec(QCheckBox& enabled, QComboBox& duration)
{
    // A stored 3 ticks the box and selects index 2, and reading gives 2 + 1 = 3 again. A stored 0
    // clears the box and leaves the list where it was. The widgets are captured by reference, so
    // they must live as long as the row uses them.
    return {.Show =
                [&enabled, &duration](const QVariant& value) {
                    const int seconds = value.toInt();
                    enabled.setChecked(seconds != 0);
                    if (seconds >= 1 && seconds <= SlatsDurations)
                        duration.setCurrentIndex(seconds - 1);
                },
            .Read = [&enabled, &duration] { return QVariant(enabled.isChecked() ? duration.currentIndex() + 1 : 0); },
            .Watch =
                [&enabled, &duration](const std::function<void()>& edited) {
                    // clicked and activated come from the user alone, not from setChecked or
                    // setCurrentIndex, so Show does not report its own changes as edits.
                    QObject::connect(&enabled, &QCheckBox::clicked, &enabled, edited);
                    QObject::connect(&duration, &QComboBox::activated, &duration, edited);
                }};
}

} // namespace

TConfigFormBlindV2::TConfigFormBlindV2(TBlind_V2& blind, QWidget* parent)
    : TBoundPart(parent), FBlind(blind), FSlatsEnabled(new QCheckBox(BlindText("Activated"))),
      FSlatsTime(new QComboBox)
{
    setObjectName(QStringLiteral("TConfigFormBlindV2"));
    FSlatsEnabled->setObjectName(QStringLiteral("chkSlatsRotateEnabled"));
    FSlatsTime->setObjectName(QStringLiteral("cbSlatsRotateTime"));
    for (int seconds = 1; seconds <= SlatsDurations; ++seconds)
        FSlatsTime->addItem(QString::number(seconds));
    // The box starts unticked and has sent no toggled signal yet, so the list is disabled by hand
    // to match.
    FSlatsTime->setEnabled(false);
    // toggled also fires on program changes, so the list follows loading and the undo in
    // SlatsClicked. The question hangs on clicked, which only the user causes.
    connect(FSlatsEnabled, &QCheckBox::toggled, FSlatsTime, &QWidget::setEnabled);
    connect(FSlatsEnabled, &QCheckBox::clicked, this, [this](bool checked) { SlatsClicked(checked); });
}

// Returns a widget without a parent, which BindFields hands on to the compound row. The list and
// its unit are greyed together while the box is unticked.
QWidget* TConfigFormBlindV2::SlatsControls()
{
    auto* controls = new QWidget;
    auto* grid = new QGridLayout(controls);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(FSlatsEnabled, 0, 0, 1, 3);
    auto* label = new QLabel(BlindText("Long pressed duration"));
    label->setBuddy(FSlatsTime);
    grid->addWidget(label, 1, 0);
    grid->addWidget(FSlatsTime, 1, 1);
    auto* unit = new QLabel(BlindText("sec."));
    unit->setEnabled(false);
    connect(FSlatsEnabled, &QCheckBox::toggled, unit, &QWidget::setEnabled);
    grid->addWidget(unit, 1, 2);
    grid->setColumnStretch(3, 1);
    return controls;
}

void TConfigFormBlindV2::BindFields()
{
    const TModuleType type = Module()->TypeId();
    // Each choice stores the item number, not seconds. The seconds behind an item depend on the
    // module type, so the texts are worked out for this module.
    std::vector<TChoice> timeouts;
    timeouts.reserve(BlindTimeoutItems);
    for (int item = 0; item < BlindTimeoutItems; ++item)
        timeouts.push_back({BlindTimeoutText(BlindTimeoutSeconds(type, item)), item});

    TPageRows rows(*this, Binder());
    rows.Group(nullptr, BlindText("Name"))
        .Name("txtBlind", BlindText("Blind:"), BlindNameLength,
              Prop(FBlind, &TBlind_V2::GetCaption, &TBlind_V2::SetCaption));
    rows.Group(nullptr, BlindText("Total timeout"))
        .Choice("txtTimeout", QString(), timeouts, Prop(FBlind, &TBlind_V2::Timeout, &TBlind_V2::SetTimeout))
        .ToolTip(BlindText("The time the blind needs to completly roll up or down."))
        .Check([this, type](const QVariant& item) {
            // Tests the chosen time against the delays now in the boxes, saved or not. FUnwind and
            // FCollapse are filled further down, so the check captures this and must not run
            // before BindFields is through.
            return BlindDelaysError(BlindTimeoutSeconds(type, item.toInt()), FUnwind->value(), FCollapse->value());
        });
    TPageRows calibrate = rows.Group(nullptr, BlindText("Calibrate"));
    // The cast relies on Number building a QSpinBox; the timeout check reads its value directly.
    FUnwind = static_cast<QSpinBox*>(
        calibrate
            .Number("txtUnwind", BlindText("Unwind delay"), 0, TBlind_V2::LargestDelay,
                    Prop(FBlind, &TBlind_V2::UnwindDelay, &TBlind_V2::SetUnwindDelay))
            .ToolTip(BlindText(
                "Fine-tune the 50% position: the unwind delay is the time the blind needs to emerge from the casing."))
            .Unit(BlindText("sec."))
            .Control());
    FCollapse = static_cast<QSpinBox*>(
        calibrate
            .Number("txtCollapse", BlindText("Collapse delay"), 0, TBlind_V2::LargestDelay,
                    Prop(FBlind, &TBlind_V2::CollapseDelay, &TBlind_V2::SetCollapseDelay))
            .ToolTip(BlindText("Fine-tune the 50% position: the collapse delay is the time from touching the window "
                               "sill to being completely collapsed."))
            .Unit(BlindText("sec."))
            .Control());
    TPageRows slats = rows.Group(nullptr, BlindText("Slats mode"));
    // The codec yields 0 to 10, so the narrowing to uint8_t in the setter loses nothing.
    slats
        .Compound(QString(), SlatsControls(), SlatsCodec(*FSlatsEnabled, *FSlatsTime),
                  {[this] { return QVariant(FBlind.SlatsRotateTime()); },
                   [this](const QVariant& seconds) { FBlind.SetSlatsRotateTime(uint8_t(seconds.toInt())); }})
        .FromBuild(FirstSlatsModeBuild)
        .ToolTip(BlindText("In slats mode a short press stops the motor as soon as the button is released; after a "
                           "press longer than the long-pressed duration the motor runs on to the end."));
    FFirmwareNote = slats.Note(BlindText("This option is only available in firmware version 1809 and higher. "
                                         "\r\n\r\nTo update the firmware, connect to the bus and select Tools > "
                                         "Firmware updates."),
                               "lblSlatsModeFirmwareUpgrade");
    rows.StretchBelow();
}

void TConfigFormBlindV2::Load()
{
    TBoundPart::Load();
    // The note appears exactly when the build is too old for the slats row. BindFields creates it,
    // so that must have run by now.
    FFirmwareNote->setVisible(!ReachesBuild(FirstSlatsModeBuild));
}

// Translates the two map ids into this module's action numbers, then picks the links that carry
// one of them and have this blind as subject. The result is a separate list, so Save can remove
// links without walking the collection it changes.
std::vector<TChannelAction*> TConfigFormBlindV2::GoToPositionActions() const
{
    std::vector<int32_t> numbers;
    for (const int32_t map : GoToPositionMaps)
        numbers.push_back(GetActionNumberByMapId(ActionsLoader, Module(), map));
    std::vector<TChannelAction*> actions;
    for (TChannelAction* action : FBlind.Actions())
        if (&action->Subject() == &FBlind && std::find(numbers.begin(), numbers.end(), action->Id()) != numbers.end())
            actions.push_back(action);
    return actions;
}

// Asks only when the box is being ticked and conflicting actions exist. Any answer but yes unticks
// it; yes changes nothing yet, as the removal waits for Save.
void TConfigFormBlindV2::SlatsClicked(bool checked)
{
    if (checked && !GoToPositionActions().empty()) {
        const QString question = BlindText(
            "Currently there are \u201CGo to position\u201D actions configured for this blind. These are incompatible "
            "with slats mode.\r\n\r\nAre you sure you want to enable slats mode?\r\nPress \u201Cyes\u201D to enable "
            "slats mode and automatically remove the \u201CGo to position\u201D actions.\r\nPress \u201Cno\u201D to "
            "remain in normal blind mode.");
        // Unchecked as a program change: the duration follows, and no second question comes.
        if (AskWarningYesNo(question) != TModalResult::mrYes)
            FSlatsEnabled->setChecked(false);
    }
}

void TConfigFormBlindV2::Save()
{
    // The rows are written first, so the new slats time is already in the blind when the module is
    // serialised below.
    TBoundPart::Save();
    // Below the slats build the controls are hidden and the stored value stays as it was.
    if (!ReachesBuild(FirstSlatsModeBuild))
        return;
    // The state of the box decides, not a click: conflicting actions also go when slats mode was
    // already on. With the box unticked they are kept.
    if (!FSlatsEnabled->isChecked())
        return;
    const std::vector<TChannelAction*> goToPosition = GoToPositionActions();
    if (goToPosition.empty())
        return;
    for (auto it = goToPosition.rbegin(); it != goToPosition.rend(); ++it)
        FBlind.Actions().Remove(*it);
    // Reached only when at least one action was removed.
    Module()->Serialize();
}

} // namespace Quorix
