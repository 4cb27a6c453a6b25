#pragma once

#include <QString>

#include <cstdint>

class QAbstractButton;
class QAbstractSlider;
class QComboBox;

// The level, on/off, fade-rate and fade-time controls of the DALI and dimmer pages. A level or
// switch value of 255 means "MASK": the parameter is left unchanged.
namespace Quorix {

constexpr uint8_t MaskedLevel = 255;

// "MASK" in the interface's language: what a masked level or switch control shows. It is only
// shown; a masked control is disabled and its text never read back.
QString DaliMaskText();

// The lists are filled without a change signal; a list that had items loses them. Each item
// carries its level or code as item data (FillChoices).
// The level texts first to last (0 to 255), with "%" or without.
void FillDaliLevelRange(QComboBox& list, int first, int last, bool withPercent);
// Levels 0 to 254.
void FillDaliLevelListFrom0(QComboBox& list);
// Levels 1 to 254.
void FillDaliLevelListFrom1(QComboBox& list);
// The minimum and maximum levels of a dimmer channel, 0 to 254: the same arc-power percentages with
// two decimals for levels 0, 1 and from 111 on, three between ("0,00", "0,10", "0,103" ... "1,961",
// "2,02" ... "100,00").
void FillDimmerLevelList(QComboBox& list);
// "Off" (0), "On" (1).
void FillOffOnList(QComboBox& list);
// The 16 fade rates and fade times, codes 0 to 15, "No fade" first.
void FillFadeRateList(QComboBox& list);
void FillFadeTimeList(QComboBox& list);

// The level 0 to 254 whose arc power is nearest to the number in the text (the lower level on equal
// distance); "." and "," both count as the decimal separator. 128 when the text is no number.
int TextToDaliLevel(const QString& text);

// The combo's item of the level and the track-bar position, without change signals. The combo must
// hold the item (raises otherwise).
void SetLevelControls(QAbstractSlider& trackBar, QComboBox& combo, int level);
// As SetLevelControls, whichever level the list starts from (listFrom0 names the list; its items
// carry their levels).
void SetLevelControlsEx(QAbstractSlider& trackBar, QComboBox& combo, int level, bool listFrom0);
void SetLevelControlsFromText(QAbstractSlider& trackBar, QComboBox& combo, const QString& text, bool listFrom0);
// 255 unchecks the box, disables combo and track bar, makes the combo editable showing "MASK" and
// puts the track bar at 0. Another level checks the box, enables both and selects the level's item
// (the combo stays editable when it was).
void SetMaskableLevelControls(QAbstractButton& checkBox, QAbstractSlider& trackBar, QComboBox& combo, int level);
void SetMaskableLevelControlsFromText(QAbstractButton& checkBox, QAbstractSlider& trackBar, QComboBox& combo,
                                      const QString& text);
// As SetMaskableLevelControls for an off/on value: any value but 0 and 255 selects "On", and the
// combo becomes a fixed list again.
void SetMaskableSwitchControls(QAbstractButton& checkBox, QAbstractSlider& trackBar, QComboBox& combo, int value);
// 255 when a check box is given and unchecked, else the level of the combo's item (-1 without one).
int GetMaskableLevel(const QAbstractButton* checkBox, const QComboBox& combo);

// "r,g,b,w": four whole numbers separated by commas, blanks around them allowed, each clamped to
// 0..255. A piece that is no number reads as 0 and makes the result false; another count of pieces
// gives four zeros and false.
bool ParseRgbwText(const QString& text, uint8_t& red, uint8_t& green, uint8_t& blue, uint8_t& white);

} // namespace Quorix
