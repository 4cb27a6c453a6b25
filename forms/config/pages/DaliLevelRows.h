#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

class QAbstractButton;
class QComboBox;
class QGridLayout;
class QSlider;
class QToolButton;
class QWidget;

namespace Quorix {

// The kinds of level rows on the DALI device pages.
enum class TDaliRowKind {
    rkLevelFrom1,    // slider and combo over levels 1 to 254 (minimum, maximum)
    rkMaskableLevel, // mask box, slider and combo over levels 0 to 254; 255 masked
    rkSwitch,        // mask box, slider 0..1 and "Off"/"On" (relay parameters)
    rkSceneSwitch,   // mask box and "Off"/"On" (relay scenes); ticking a masked scene shows "On"
};

// One row of level controls of a DALI device page: what it shows, how the user's edits move its
// controls, and the level it saves. Every set is silent; a row the user did not edit saves nothing,
// so a stored level that the controls cannot show is kept as it was.
// The DALI pages' own row, not one of the page builder: its controls move one another, and it saves
// into whichever device the page shows.
class TDaliLevelRow : public QObject
{
public:
    // Adds the row's controls to the grid at row: the mask box (captioned) or a label, the slider,
    // the combo, "%" and "T" where the kind has them. name: the suffix of the object names, or, with
    // sceneNumber >= 0, the scene number (controls "chkScene<n>", "sliderScene<n>", "comboLevel<n>",
    // "btnTestScene<n>").
    TDaliLevelRow(TDaliRowKind kind, QGridLayout& grid, int row, const QString& caption, const QString& name,
                  int sceneNumber = -1);

    // The channel's stored level (the mask box shows it when ticked), and where an edited level goes.
    std::function<uint8_t()> Stored;
    std::function<void(uint8_t)> Store;
    // "T" pressed (rows with a test button).
    std::function<void()> Tested;

    // The combo lists; once, at the page's first load.
    void FillLists();
    // Shows the stored level and forgets the user's edits.
    void ShowStored();
    // Stores the level when the user edited the row.
    void Save();
    // The level the controls stand for.
    uint8_t Level() const;
    bool Edited() const { return FEdited; }
    // The slider's position (a masked row gives 0); the level sent by "T".
    int SliderPosition() const;

    QAbstractButton* Mask() const { return FMask; }
    QSlider* Slider() const { return FSlider; }
    QComboBox* Combo() const { return FCombo; }
    QToolButton* Test() const { return FTest; }

private:
    void Show(int level);
    void ShowSwitch(int level);
    void UserShows(int level);
    void MaskClicked(bool ticked);
    void ComboTyped();

    TDaliRowKind FKind;
    QAbstractButton* FMask = nullptr;
    QSlider* FSlider = nullptr;
    QComboBox* FCombo = nullptr;
    QToolButton* FTest = nullptr;
    bool FEdited = false;
};

} // namespace Quorix
