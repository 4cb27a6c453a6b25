/*
 * Shows one DALI level as a grid row of linked controls and turns their state back into a level
 * byte. ShowStored reads the value through Stored and clears the edit mark. Input from the user
 * ends in UserShows, which sets the mark and brings the other controls into line through Show.
 * Save passes Level() to Store only when the mark is set. FillLists has to run before a level is
 * shown, because levels are selected by their index in the list.
 */
#include "forms/config/pages/DaliLevelRows.h"

#include "app/QxApp/DaliLevels.h"
#include "app/QxApp/SilentSetters.h"

#include "Quorix/Core/Texts/DaliLevelTexts.h"
#include "Quorix/Translate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>

#include <algorithm>

namespace Quorix {

namespace {

const char* const DaliRowContext = "DaliLevelFrames";
constexpr int DaliOnLevel = 254;

// A scene number of 0 or more wins over the name: "chkScene" with 3 gives chkScene3, while
// "slider" with "MinimumLevel" and -1 gives sliderMinimumLevel.
QString RowObjectName(const char* prefix, const QString& name, int sceneNumber)
{
    return QString::fromLatin1(prefix) + (sceneNumber >= 0 ? QString::number(sceneNumber) : name);
}

} // namespace

// The grid must already belong to a widget: that widget becomes the parent of the row object and
// of its controls, and deletes them. Columns are 0 caption or mask, 1 slider, 2 list, 3 unit, 4
// test; a kind leaves out those it does not need.
TDaliLevelRow::TDaliLevelRow(TDaliRowKind kind, QGridLayout& grid, int row, const QString& caption,
                             const QString& name, int sceneNumber)
    : QObject(grid.parentWidget()), FKind(kind), FCombo(new QComboBox)
{
    const bool scene = sceneNumber >= 0;
    const bool levels = kind == TDaliRowKind::rkLevelFrom1 || kind == TDaliRowKind::rkMaskableLevel;
    if (kind == TDaliRowKind::rkLevelFrom1) {
        grid.addWidget(new QLabel(caption), row, 0);
    } else {
        FMask = new QCheckBox(caption);
        FMask->setObjectName(RowObjectName(scene ? "chkScene" : "chk", name, sceneNumber));
        FMask->setToolTip(Tr(DaliRowContext, "Mask on/off"));
        grid.addWidget(FMask, row, 0);
        connect(FMask, &QAbstractButton::clicked, this, [this](bool ticked) { MaskClicked(ticked); });
    }
    if (kind != TDaliRowKind::rkSceneSwitch) {
        FSlider = new QSlider(Qt::Horizontal);
        FSlider->setObjectName(RowObjectName(scene ? "sliderScene" : "slider", name, sceneNumber));
        // Set before valueChanged is connected: a range from 1 moves the slider off its initial 0,
        // which would otherwise count as an edit by the user.
        FSlider->setRange(kind == TDaliRowKind::rkLevelFrom1 ? 1 : 0, kind == TDaliRowKind::rkSwitch ? 1 : DaliOnLevel);
        FSlider->setMinimumWidth(kind == TDaliRowKind::rkSwitch ? 40 : 140);
        grid.addWidget(FSlider, row, 1);
        connect(FSlider, &QSlider::valueChanged, this, [this](int position) {
            UserShows(FKind == TDaliRowKind::rkSwitch ? (position != 0 ? DaliOnLevel : 0) : position);
        });
    }
    FCombo->setObjectName(RowObjectName(scene ? "comboLevel" : "combo", name, sceneNumber));
    // Typed text must not become a list item, as the index of an item stands for its level.
    FCombo->setInsertPolicy(QComboBox::NoInsert);
    FCombo->setMinimumContentsLength(7);
    grid.addWidget(FCombo, row, 2);
    // activated fires only for a choice by the user. In a list from 1, index 0 is level 1 and
    // index 253 is level 254; elsewhere the index is passed on as it is, so "On" arrives as 1.
    connect(FCombo, &QComboBox::activated, this, [this](int index) {
        UserShows(FKind == TDaliRowKind::rkLevelFrom1 ? index + 1 : index);
    });
    if (levels) {
        // Has to come first: without it the combo has no line edit to connect to below.
        FCombo->setEditable(true);
        FCombo->setCompleter(nullptr);
        FCombo->setToolTip(Tr(DaliRowContext, "0 to 100%"));
        connect(FCombo->lineEdit(), &QLineEdit::editingFinished, this, [this] { ComboTyped(); });
        grid.addWidget(new QLabel(QStringLiteral("%")), row, 3);
        FTest = new QToolButton;
        FTest->setText(QStringLiteral("T"));
        FTest->setObjectName(RowObjectName(scene ? "btnTestScene" : "btnTest", name, sceneNumber));
        grid.addWidget(FTest, row, 4);
        connect(FTest, &QToolButton::clicked, this, [this] {
            // Looked up at the click, so the owner may set Tested after the row is made, or not at
            // all.
            if (Tested)
                Tested();
        });
    } else if (kind == TDaliRowKind::rkSceneSwitch) {
        FCombo->setToolTip(Tr(DaliRowContext, "OFF or ON"));
    }
}

void TDaliLevelRow::FillLists()
{
    switch (FKind) {
    case TDaliRowKind::rkLevelFrom1: FillDaliLevelListFrom1(*FCombo); break;
    case TDaliRowKind::rkMaskableLevel: FillDaliLevelListFrom0(*FCombo); break;
    case TDaliRowKind::rkSwitch:
    case TDaliRowKind::rkSceneSwitch: FillOffOnList(*FCombo); break;
    }
}

void TDaliLevelRow::ShowStored()
{
    FEdited = false;
    Show(Stored ? Stored() : MaskedLevel);
}

// A row merely shown writes nothing. A scene switch stored as 100 appears as On and would read
// back as 254, but stays 100 until the user edits it. The mark remains set until the next
// ShowStored.
void TDaliLevelRow::Save()
{
    if (FEdited && Store)
        Store(Level());
}

// The slider must be moved silently here: its valueChanged would lead back into UserShows and mark
// a row as edited that was only shown.
void TDaliLevelRow::Show(int level)
{
    switch (FKind) {
    case TDaliRowKind::rkLevelFrom1:
        if (level >= 1 && level <= DaliOnLevel) {
            SetLevelControlsEx(*FSlider, *FCombo, level, false);
        } else {
            // A stored level the list does not hold is shown as its text.
            const QSignalBlocker blocker(FCombo);
            FCombo->setCurrentIndex(-1);
            FCombo->setEditText(DaliLevelTexts()[std::size_t(std::clamp(level, 0, 255))]);
            // The slider can only stand at the nearest end: 0 puts it at 1 and 255 at 254.
            SetTrackBarPositionSilently(*FSlider, std::clamp(level, 1, int(DaliOnLevel)));
        }
        break;
    case TDaliRowKind::rkMaskableLevel: SetMaskableLevelControls(*FMask, *FSlider, *FCombo, level); break;
    case TDaliRowKind::rkSwitch: SetMaskableSwitchControls(*FMask, *FSlider, *FCombo, level); break;
    case TDaliRowKind::rkSceneSwitch: ShowSwitch(level); break;
    }
}

void TDaliLevelRow::ShowSwitch(int level)
{
    const bool masked = level == MaskedLevel;
    SetCheckedSilently(*FMask, !masked);
    const QSignalBlocker blocker(FCombo);
    FCombo->setEnabled(!masked);
    // The mask text is no item of the list, and only an editable combo can show other text, so
    // this must precede setEditText.
    FCombo->setEditable(masked);
    if (masked) {
        FCombo->setCurrentIndex(-1);
        FCombo->setEditText(DaliMaskText());
    } else {
        FCombo->setCurrentIndex(level != 0 ? 1 : 0);
    }
}

void TDaliLevelRow::UserShows(int level)
{
    FEdited = true;
    Show(level);
}

void TDaliLevelRow::MaskClicked(bool ticked)
{
    if (!ticked) {
        UserShows(MaskedLevel);
        return;
    }
    // Ticking goes back to the stored value, not to the one shown before: with 128 stored and 200
    // edited, unticking and ticking shows 128. If the mask itself is stored, a scene switch turns
    // On and the other kinds start at 0.
    const int stored = Stored ? Stored() : MaskedLevel;
    if (FKind == TDaliRowKind::rkSceneSwitch)
        UserShows(stored == 0 ? 0 : DaliOnLevel);
    else
        UserShows(stored == MaskedLevel ? 0 : stored);
}

void TDaliLevelRow::ComboTyped()
{
    // Losing focus also ends editing, so a combo that has just been disabled must not have its
    // text taken as a level.
    if (!FCombo->isEnabled())
        return;
    const QString text = FCombo->currentText();
    // Leaving the combo without typing changes nothing.
    if (FCombo->currentIndex() >= 0 && FCombo->itemText(FCombo->currentIndex()) == text)
        return;
    int level = TextToDaliLevel(text);
    // The minimum and maximum lists start at level 1.
    if (FKind == TDaliRowKind::rkLevelFrom1)
        level = std::max(level, 1);
    UserShows(level);
}

// Reads the controls, not the stored value. Switches give only 0, 254 or the mask, whatever
// non-zero level was shown.
uint8_t TDaliLevelRow::Level() const
{
    switch (FKind) {
    case TDaliRowKind::rkLevelFrom1: return uint8_t(FSlider->value());
    case TDaliRowKind::rkMaskableLevel: return uint8_t(GetMaskableLevel(FMask, *FCombo));
    case TDaliRowKind::rkSwitch:
        return !FMask->isChecked() ? MaskedLevel : (FSlider->value() != 0 ? DaliOnLevel : 0);
    case TDaliRowKind::rkSceneSwitch:
        return !FMask->isChecked() ? MaskedLevel : (FCombo->currentIndex() == 1 ? DaliOnLevel : 0);
    }
    return MaskedLevel;
}

// Scene switches have no slider and report 0.
int TDaliLevelRow::SliderPosition() const
{
    return FSlider ? FSlider->value() : 0;
}

} // namespace Quorix
