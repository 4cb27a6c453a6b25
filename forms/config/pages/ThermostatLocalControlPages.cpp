/*
 * Builds the two pages that set how a thermostat reacts to the panel's own buttons, and supplies
 * the button areas and pictures for them. ThermostatButtonAreas and ThermostatButtonsPicture both
 * choose by module type, and PlaceButtonPicture joins their results into one captioned picture.
 * Each page creates its controls in the constructor, ties them to thermostat settings in
 * BindFields, and gives through BlockedReason the text that says what must be turned on first. The
 * page with the picture also needs a module that implements IRemoteSensors, which ModuleAssigned
 * looks up before BlockedReason can use it.
 */
#include "forms/config/pages/ThermostatLocalControlPages.h"

#include "forms/common/HintImageFrame.h"
#include "forms/common/Labels.h"
#include "forms/config/pages/CaptionedPicture.h"

#include "app/QxMod/ModResource.h"
#include "app/QxMod/SharedPictures.h"

#include "Quorix/Core/Blocks/ThermostatSettings.h"
#include "Quorix/Core/Models/PanelThermostat.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Exception.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Translate.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Quorix {

namespace {

constexpr TTextContext LcText("ThermostatLocalControlPages");

// "Mode cycle button short press cycles through heating/cooling modes" with its two choices and
// their hint markers.
QGroupBox* ModeCycleGroup(QWidget* owner, QRadioButton* automatic, QRadioButton* temporary)
{
    auto* box = new QGroupBox(LcText("Mode cycle button short press cycles through heating/cooling modes"));
    auto* rows = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    // Puts one choice and its hint marker on a line; the stretch keeps the marker next to the
    // text. Once the line is added to the box's layout, the radio button becomes a child of the
    // box.
    const auto addChoice = [&](QRadioButton* radio, const QString& hint) {
        group->addButton(radio);
        auto* line = new QHBoxLayout;
        line->addWidget(radio);
        line->addWidget(new THintImageFrame(owner, true, hint));
        line->addStretch();
        rows->addLayout(line);
    };
    addChoice(automatic, LcText("Selected mode remains active until next program step"));
    addChoice(temporary, LcText("Selected mode remains active during the time set in \"Temporary mode\" (cfr. "
                                "Advanced), then switches to the mode defined by the program steps, or if no program "
                                "steps exist, returns to the previous mode"));
    // Shown until a binding sets the pair; it agrees with the "(default)" in the caption that both
    // pages give this button.
    automatic->setChecked(true);
    return box;
}

QString TemporaryAutomaticText()
{
    // The break is a carriage return and a line feed, and ThermostatButtonAreas hands it on like
    // that; PlaceButtonPicture reduces it to a line feed for the caption.
    return LcText("TEMPORARY/\r\nAUTOMATIC");
}

} // namespace

// Each entry joins a caption to its rectangle, given as x, y, width and height. The order of the
// buttons differs between module types, so an index alone does not tell which button it is.
std::vector<TThermostatButtonArea> ThermostatButtonAreas(TModuleType type)
{
    const QString modeCycle = LcText("MODE CYCLE");
    const QString up = LcText("TEMP. UP");
    const QString down = LcText("TEMP. DOWN");
    switch (type) {
    case TModuleType::KMQ38:
    case TModuleType::KMQ38_2:
        // Four squares of 107 with one free pixel between them: the left ones cover 0 to 106, the
        // right ones 108 to 214, which makes 215 by 215 in all.
        return {{TemporaryAutomaticText(), {0, 0, 107, 107}},
                {up, {108, 0, 107, 107}},
                {modeCycle, {0, 108, 107, 107}},
                {down, {108, 108, 107, 107}}};
    case TModuleType::KMQ51:
    case TModuleType::KMQ51_20:
        // Four strips, 88 deep, along the edges of a 250 by 250 square; the bottom and right ones
        // start at 250 - 88 = 162. Neighbouring strips overlap in the 88 by 88 corners, so a point
        // there lies in two areas.
        return {{TemporaryAutomaticText(), {0, 0, 250, 88}},
                {down, {0, 250 - 88, 250, 88}},
                {modeCycle, {0, 0, 88, 250}},
                {up, {250 - 88, 0, 88, 250}}};
    default:
        // Four quarters of a 250 by 250 square without a gap, 0 to 124 and 125 to 249. Any type
        // not named above gets this layout.
        return {{modeCycle, {0, 0, 125, 125}},
                {TemporaryAutomaticText(), {125, 0, 125, 125}},
                {down, {0, 125, 125, 125}},
                {up, {125, 125, 125, 125}}};
    }
}

QPixmap ThermostatButtonsPicture(const TModResource& resources, TModuleType type)
{
    // The types are grouped as in ThermostatButtonAreas, whose rectangles are used with this
    // picture; a type moved to another group here has to move there too, or captions and picture
    // no longer match.
    switch (type) {
    case TModuleType::KMQ38:
    case TModuleType::KMQ38_2:
        return resources.imgGPO.Pixmap(SharedPicture::GlassPanelOled);
    case TModuleType::KMQ51:
    case TModuleType::KMQ51_20:
        return resources.imgOledModules.Pixmap(SharedPicture::EdgeLitOledModule);
    default:
        return resources.imgOledModules.Pixmap(SharedPicture::GlassPanelOledModule);
    }
}

// ---- TTemperatureLocalControlSlimFrame ---------------------------------------------------------

TTemperatureLocalControlSlimFrame::TTemperatureLocalControlSlimFrame(QWidget* parent)
    : TThermostatPart(parent), FAutomatic(ThermostatRadio(LcText("in automatic mode (default)"), "rbAutomatic")),
      FTemporary(ThermostatRadio(LcText("in temporary mode"), "rbTemporary"))
{
    setObjectName(QStringLiteral("TTemperatureLocalControlSlimFrame"));
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("pnlControl"));
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    auto* group = ModeCycleGroup(this, FAutomatic, FTemporary);
    // ModeCycleGroup has already filled the box's layout, so this text lands below the two
    // choices.
    group->layout()->addWidget(new QLabel(LcText("Long press toggles between temporary and automatic mode.")));
    panelLayout->addWidget(group);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Warning());
    layout->addWidget(panel);
    layout->addStretch();
    SetControlPanel(panel);
}

void TTemperatureLocalControlSlimFrame::BindFields()
{
    TThermostatSettings& s = Thermostat().Settings();
    // This page keeps the temporary or automatic choice in KeyPress, with keyLongPress for
    // temporary. The other page keeps that choice in SleepTimer and uses KeyPress for the length
    // of the press.
    BindRadioPair(Binder(), FTemporary, FAutomatic, [&s] { return s.KeyPress == TKeyPress::keyLongPress; },
                  [&s](bool v) { s.KeyPress = v ? TKeyPress::keyLongPress : TKeyPress::keyShortPress; });
}

QString TTemperatureLocalControlSlimFrame::BlockedReason() const
{
    // A missing flag counts like a cleared one: the reason is withheld only when the pointer is
    // set and the flag is true.
    if (FModeCycleEnabled && *FModeCycleEnabled)
        return {};
    return LcText("Enable thermostat mode cycle button (under Touch panel > Control) to adjust these settings");
}

// ---- TTemperatureLocalControlFrame -------------------------------------------------------------

TTemperatureLocalControlFrame::TTemperatureLocalControlFrame(QWidget* parent)
    : TThermostatPart(parent), FPicture(new TCaptionedPicture), FLocked(new QCheckBox(LcText("All buttons locked"))),
      FShortPress(ThermostatRadio(LcText("Short press (default)"), "rbShortPress")),
      FLongPress(ThermostatRadio(LcText("Long press"), "rbLongPress")),
      FAutomatic(ThermostatRadio(LcText("in automatic mode (default)"), "rbAutomatic")),
      FTemporary(ThermostatRadio(LcText("in temporary mode"), "rbTemporary"))
{
    setObjectName(QStringLiteral("TTemperatureLocalControlFrame"));
    FPicture->setObjectName(QStringLiteral("imgButtons"));
    FLocked->setObjectName(QStringLiteral("chkLocked"));

    auto* texts = new QVBoxLayout;
    const auto addText = [texts](const QString& title, const QString& text) {
        auto* heading = new QLabel(title);
        // Changing a copy of the label's own font keeps its family and size, so that the heading
        // differs from the text only in weight.
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        texts->addWidget(heading);
        texts->addWidget(CreateWrappedTextLabel(text));
    };
    addText(LcText("Mode cycle button"), LcText("Cycles your thermostat between frost, night, day and comfort mode."));
    addText(LcText("Temporary/automatic button"), LcText("Cycle between temporary, manual or automatic mode."));
    addText(LcText("Temperature up/down buttons"),
            LcText("Increases or decreases the current target temperature for the currently selected mode (until "
                   "next mode change)."));
    texts->addStretch();
    auto* explanation = new QHBoxLayout;
    explanation->addWidget(FPicture, 0, Qt::AlignTop);
    explanation->addLayout(texts, 1);

    auto* lock = new QGroupBox(LcText("Lock all buttons (display only)"));
    (new QVBoxLayout(lock))->addWidget(FLocked);
    // The doubled ampersand shows as one; a single one would mark a shortcut letter.
    auto* reaction = new QGroupBox(LcText("Temp/automatic && mode cycle button react at"));
    auto* reactionRows = new QVBoxLayout(reaction);
    // Separate from the group made in ModeCycleGroup, so that the press length and the mode choice
    // are picked independently.
    auto* reactionGroup = new QButtonGroup(reaction);
    reactionGroup->addButton(FShortPress);
    reactionGroup->addButton(FLongPress);
    reactionRows->addWidget(FShortPress);
    reactionRows->addWidget(FLongPress);
    FShortPress->setChecked(true);

    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("pnlControl"));
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(lock);
    panelLayout->addWidget(reaction);
    panelLayout->addWidget(ModeCycleGroup(this, FAutomatic, FTemporary));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Warning());
    // The picture and the explanations stay outside the panel given to SetControlPanel, so they
    // remain readable when the controls in the panel are disabled.
    layout->addLayout(explanation);
    layout->addWidget(panel);
    layout->addStretch();
    SetControlPanel(panel);
}

void TTemperatureLocalControlFrame::ModuleAssigned()
{
    // The cast gives null when the module does not implement the interface, and the page then
    // refuses the module by throwing.
    FRemoteSensors = dynamic_cast<IRemoteSensors*>(Module());
    if (!FRemoteSensors)
        throw Exception(LcText("Module does not support remote sensors"));
    // Called last, so that FRemoteSensors is already set for whatever the base class starts from
    // here.
    TThermostatPart::ModuleAssigned();
}

void TTemperatureLocalControlFrame::BindFields()
{
    // Comes before the test for settings, so that the picture fits the module even when there is
    // nothing to bind. Without settings the controls keep the state from the constructor.
    PlaceButtonPicture();
    if (!FThermostatSettings)
        return;
    // The lambdas refer to the object behind FThermostatSettings as it is now; pointing the member
    // elsewhere later does not redirect bindings already made.
    TThermostat& t = *FThermostatSettings;
    Binder().Bind(FLocked, [&t] { return t.Locked; }, [&t](bool v) { t.Locked = v; });
    BindRadioPair(Binder(), FTemporary, FAutomatic, [&t] { return t.SleepTimer; }, [&t](bool v) { t.SleepTimer = v; });
    BindRadioPair(Binder(), FLongPress, FShortPress, [&t] { return t.KeyPress == TKeyPress::keyLongPress; },
                  [&t](bool v) { t.KeyPress = v ? TKeyPress::keyLongPress : TKeyPress::keyShortPress; });
}

QString TTemperatureLocalControlFrame::BlockedReason() const
{
    // FRemoteSensors is used without a test, so this may run only after ModuleAssigned has
    // succeeded.
    if (FRemoteSensors->GetLocalSensorIsVisible())
        return {};
    return LcText("Show the local thermostat (under Sensors) to adjust these settings");
}

void TTemperatureLocalControlFrame::PlaceButtonPicture()
{
    const TModuleType type = Module()->TypeId();
    const std::vector<TThermostatButtonArea> buttons = ThermostatButtonAreas(type);
    std::vector<QRect> areas;
    for (const TThermostatButtonArea& button : buttons)
        areas.push_back(button.Area);
    // The areas go in first because the captions below are set by index into them; both come from
    // the same list, so caption i belongs to area i.
    FPicture->SetAreas(areas);
    // The text is copied before the replacement, since replace changes the string in place and the
    // list is const.
    for (int i = 0; i < int(buttons.size()); ++i)
        FPicture->SetCaption(i, QString(buttons[std::size_t(i)].Text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Without resources the picture is set to an empty pixmap, while the areas and captions are
    // still in place.
    FPicture->SetPicture(Resources() ? ThermostatButtonsPicture(*Resources(), type) : QPixmap());
}

} // namespace Quorix
