/*
 * Fills the level, switch and fade combos and keeps a combo and its track bar on the same level.
 * The lists go through FillChoices, which stores the level or code as item data; the setters find
 * their item by that data and GetMaskableLevel reads it back, so a list may start at 0 or 1. A
 * list must be filled before a level is set. Texts are first turned into a level and then take the
 * same path, while a masked value branches off before any item is looked up.
 */
#include "app/QxApp/DaliLevels.h"

#include "app/QxApp/Choices.h"
#include "app/QxApp/Numbers.h"
#include "app/QxApp/SilentSetters.h"

#include "Quorix/Core/Texts/DaliLevelTexts.h"
#include "Quorix/Core/Texts/ValueTexts.h"
#include "Quorix/Translate.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QSignalBlocker>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Quorix {

namespace {

template <typename TextOf>
void FillDaliCodeList(QComboBox& list, TextOf textOf)
{
    std::vector<TChoice> items;
    for (int code = 0; code < 16; ++code)
        items.push_back({textOf(code), code});
    FillChoices(list, items);
}

// Selects the item of the level, silently; raises when the list lacks it.
void SelectLevelSilently(QComboBox& combo, int level)
{
    SetComboIndexSilently(combo, combo.findData(level));
}

// Masked: box unchecked, controls disabled, "MASK" in the combo, track bar at 0. Returns whether
// the value was masked.
bool ApplyDaliMask(QAbstractButton& checkBox, QAbstractSlider& trackBar, QComboBox& combo, int value)
{
    const bool masked = value == MaskedLevel;
    SetCheckedSilently(checkBox, !masked);
    combo.setEnabled(!masked);
    trackBar.setEnabled(!masked);
    if (masked) {
        const QSignalBlocker blocker(&combo);
        // The order matters: setEditText works only on an editable combo, and clearing the
        // selection empties the edit, so the text comes last.
        combo.setEditable(true);
        combo.setCurrentIndex(-1);
        combo.setEditText(DaliMaskText());
        SetTrackBarPositionSilently(trackBar, 0);
    }
    return masked;
}

} // namespace

QString DaliMaskText()
{
    return Tr("QxApp", "MASK");
}

void FillDaliLevelRange(QComboBox& list, int first, int last, bool withPercent)
{
    std::vector<TChoice> items;
    // The bounds keep the table index and the uint8_t cast in range: -3 to 300 fills 0 to 255, and
    // a first above last leaves the list empty.
    for (int level = std::max(first, 0); level <= std::min(last, 255); ++level)
        items.push_back(
            {withPercent ? DaliPercentLevelText(uint8_t(level)) : DaliLevelTexts()[std::size_t(level)], level});
    FillChoices(list, items);
}

void FillDaliLevelListFrom0(QComboBox& list)
{
    FillDaliLevelRange(list, 0, 254, false);
}

void FillDimmerLevelList(QComboBox& list)
{
    std::vector<TChoice> items;
    for (int level = 0; level <= 254; ++level) {
        // With two decimals levels 1 and 2 would both read "0,10"; the third keeps such close
        // neighbours apart.
        const int decimals = level >= 2 && level <= 110 ? 3 : 2;
        items.push_back(
            {QString::number(DaliLevelValues()[std::size_t(level)], 'f', decimals).replace(u'.', u','), level});
    }
    FillChoices(list, items);
}

void FillDaliLevelListFrom1(QComboBox& list)
{
    FillDaliLevelRange(list, 1, 254, false);
}

void FillOffOnList(QComboBox& list)
{
    FillChoices(list, {{Tr("QxApp", "Off"), 0}, {Tr("QxApp", "On"), 1}});
}

void FillFadeRateList(QComboBox& list)
{
    FillDaliCodeList(list, FormatDaliFadeRate);
}

void FillFadeTimeList(QComboBox& list)
{
    FillDaliCodeList(list, FormatDaliFadeTime);
}

int TextToDaliLevel(const QString& text)
{
    constexpr int Unreadable = 128;
    QString number = text;
    // A text with both separators, such as "1.000,5", becomes "1.000.5", which is no number and
    // gives 128.
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return Unreadable;
    // Beyond the ends of the curve the end levels are nearest.
    const double percent = std::clamp(value, 0.0, 100.0);
    const int level = FindNearestIndex(std::span<const double>(DaliLevelValues()), 254, percent);
    return level < 0 ? Unreadable : level;
}

void SetLevelControls(QAbstractSlider& trackBar, QComboBox& combo, int level)
{
    // The combo goes first: a level it lacks raises here, before the track bar has moved.
    SelectLevelSilently(combo, level);
    SetTrackBarPositionSilently(trackBar, level);
}

void SetLevelControlsEx(QAbstractSlider& trackBar, QComboBox& combo, int level, bool)
{
    SetLevelControls(trackBar, combo, level);
}

void SetLevelControlsFromText(QAbstractSlider& trackBar, QComboBox& combo, const QString& text, bool listFrom0)
{
    SetLevelControlsEx(trackBar, combo, TextToDaliLevel(text), listFrom0);
}

void SetMaskableLevelControls(QAbstractButton& checkBox, QAbstractSlider& trackBar, QComboBox& combo, int level)
{
    // Going on with 255 would search for an item that a list ending at 254 does not have.
    if (ApplyDaliMask(checkBox, trackBar, combo, level))
        return;
    SetLevelControls(trackBar, combo, level);
}

void SetMaskableLevelControlsFromText(QAbstractButton& checkBox, QAbstractSlider& trackBar, QComboBox& combo,
                                      const QString& text)
{
    SetMaskableLevelControls(checkBox, trackBar, combo, TextToDaliLevel(text));
}

void SetMaskableSwitchControls(QAbstractButton& checkBox, QAbstractSlider& trackBar, QComboBox& combo, int value)
{
    if (ApplyDaliMask(checkBox, trackBar, combo, value))
        return;
    // A value of 200 becomes 1 and so finds the "On" item, whose data is 1.
    const int position = value != 0 ? 1 : 0;
    {
        const QSignalBlocker blocker(&combo);
        combo.setEditable(false);
    }
    SetLevelControls(trackBar, combo, position);
}

int GetMaskableLevel(const QAbstractButton* checkBox, const QComboBox& combo)
{
    // The box is asked before the combo, because a masked combo has no selection and would give -1
    // instead of 255.
    if (checkBox && !checkBox->isChecked())
        return MaskedLevel;
    return combo.currentIndex() < 0 ? -1 : combo.currentData().toInt();
}

bool ParseRgbwText(const QString& text, uint8_t& red, uint8_t& green, uint8_t& blue, uint8_t& white)
{
    red = green = blue = white = 0;
    const QStringList pieces = text.split(QLatin1Char(','));
    if (text.trimmed().isEmpty() || pieces.size() != 4)
        return false;
    bool result = true;
    uint8_t* outputs[] = {&red, &green, &blue, &white};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const int value = pieces[i].trimmed().toInt(&ok);
        // A piece that fails does not end the loop: "300,-5,x,7" stores 255, 0, 0 and 7 and
        // returns false because of the "x" alone.
        if (!ok)
            result = false;
        *outputs[i] = uint8_t(std::clamp(ok ? value : -1, 0, 255));
    }
    return result;
}

} // namespace Quorix
