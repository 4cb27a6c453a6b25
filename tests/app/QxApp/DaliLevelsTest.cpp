/*
 * Tests the table that links DALI levels to percentage texts, the way back from typed text to a
 * level, and the lists and controls that show levels. The texts have a decimal comma under every
 * locale, and level 255 is shown as N/A or MASK. A list may start at level 0 or level 1, so
 * position and level can differ by one, and the control functions must allow for that. Filling
 * lists and setting controls must not raise change signals. The last test covers the parsing of
 * four colour values.
 */
#include "app/QxApp/DaliLevels.h"
#include "Quorix/Exception.h"

#include "Quorix/Core/Texts/ActionParameterTexts.h"
#include "Quorix/Core/Texts/DaliLevelTexts.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLocale>
#include <QSignalSpy>
#include <QSlider>

using namespace Quorix;

TEST(DaliLevels, TextsAndValuesOfTheLevels)
{
    // Three decimals below 2 %, two from 2 % on, always written with three and a comma.
    const std::pair<int, const char*> cases[] = {
        {0, "0,000"},   {1, "0,100"},    {2, "0,103"},    {110, "1,961"},  {111, "2,020"},
        {126, "3,040"}, {169, "9,820"},  {170, "10,090"}, {250, "89,650"}, {253, "97,310"},
        {254, "100,00"}, {255, "N/A"},
    };
    // Level 254 is the exception to the three written decimals: its text is 100,00.
    for (const auto& [level, text] : cases) {
        SCOPED_TRACE(level);
        EXPECT_EQ(DaliLevelTexts()[std::size_t(level)], QLatin1String(text));
        // N/A is no number and gets no percent sign.
        const QString percent = level == 255 ? QStringLiteral("N/A") : QLatin1String(text) + QLatin1Char('%');
        EXPECT_EQ(DaliPercentLevelText(uint8_t(level)), percent);
        // The action parameters show the same texts.
        EXPECT_EQ(FormatActionParameter(nullptr, TQuorixActionParameterType::vtDaliLevel, uint8_t(level)), percent);
        if (level < 255) {
            EXPECT_EQ(DaliLevelValues()[std::size_t(level)], QString::fromLatin1(text).replace(',', '.').toDouble());
        }
    }
}

TEST(DaliLevels, TextToDaliLevel)
{
    // Point and comma are both accepted, and spaces around the number are ignored. Numbers above
    // 100 end at 254 and negative ones at 0, while text that is no finite number gives 128.
    const std::pair<const char*, int> cases[] = {
        {"3.04", 126}, {"3,04", 126}, {" 3,04 ", 126}, {"abc", 128}, {"", 128},  {"150", 254},
        {"1e300", 254}, {"-5", 0},    {"0", 0},        {"0,1", 1},   {"inf", 128}, {"nan", 128},
    };
    // One locale with a decimal comma and one with a point: the result must not depend on the
    // default.
    for (const QLocale& locale : {QLocale(QLocale::Dutch), QLocale(QLocale::English)}) {
        QLocale::setDefault(locale);
        for (const auto& [text, level] : cases)
            EXPECT_EQ(TextToDaliLevel(QLatin1String(text)), level) << text;
    }
    // The default locale belongs to the whole process, so later tests would otherwise run in
    // English.
    QLocale::setDefault(QLocale::system());
}

TEST(DaliLevels, ListsHoldTheirItemsWithoutChangeSignals)
{
    QComboBox list;
    list.addItem(QStringLiteral("old"));
    // Attached after the first item was added, because that makes the item current and raises the
    // signal by itself.
    QSignalSpy changes(&list, &QComboBox::currentIndexChanged);
    FillDaliLevelListFrom0(list);
    // Levels 0 to 254 without the old item, so position and level agree.
    EXPECT_EQ(list.count(), 255);
    EXPECT_EQ(list.itemText(126), QStringLiteral("3,040"));
    FillDaliLevelListFrom1(list);
    // Without level 0 each position is one below its level: position 0 holds level 1.
    EXPECT_EQ(list.count(), 254);
    EXPECT_EQ(list.itemText(0), QStringLiteral("0,100"));
    FillDaliLevelRange(list, 1, 2, true);
    // The range starts at level 1, so position 1 is level 2, here with the percent sign.
    EXPECT_EQ(list.itemText(1), QStringLiteral("0,103%"));
    FillOffOnList(list);
    EXPECT_EQ(list.itemText(0), QStringLiteral("Off"));
    EXPECT_EQ(list.itemText(1), QStringLiteral("On"));
    FillFadeTimeList(list);
    EXPECT_EQ(list.count(), 16);
    EXPECT_EQ(list.itemText(0), QStringLiteral("No fade"));
    FillFadeRateList(list);
    EXPECT_EQ(list.count(), 16);
    // One check for all the fills above, though each of them replaced the items.
    EXPECT_EQ(changes.count(), 0);
}

TEST(DaliLevels, MaskableLevelControls)
{
    QCheckBox check;
    QSlider trackBar;
    // A slider's own range ends at 99, which would cut off the higher levels.
    trackBar.setRange(0, 254);
    QComboBox combo;
    FillDaliLevelListFrom0(combo);
    QSignalSpy checks(&check, &QCheckBox::toggled);
    QSignalSpy moves(&trackBar, &QSlider::valueChanged);

    // 255 means no level: the box is unchecked, both controls are disabled and the slider rests at
    // 0.
    SetMaskableLevelControls(check, trackBar, combo, 255);
    EXPECT_FALSE(check.isChecked());
    EXPECT_FALSE(combo.isEnabled());
    EXPECT_FALSE(trackBar.isEnabled());
    EXPECT_EQ(combo.currentText(), QStringLiteral("MASK"));
    EXPECT_EQ(trackBar.value(), 0);
    EXPECT_EQ(GetMaskableLevel(&check, combo), 255);

    SetMaskableLevelControls(check, trackBar, combo, 40);
    EXPECT_TRUE(check.isChecked());
    EXPECT_TRUE(combo.isEnabled());
    EXPECT_TRUE(trackBar.isEnabled());
    EXPECT_EQ(combo.currentIndex(), 40);
    EXPECT_EQ(trackBar.value(), 40);
    EXPECT_EQ(GetMaskableLevel(&check, combo), 40);
    // Without a check box the combo box alone gives the level.
    EXPECT_EQ(GetMaskableLevel(nullptr, combo), 40);

    SetMaskableLevelControlsFromText(check, trackBar, combo, QStringLiteral("3.04"));
    EXPECT_EQ(combo.currentIndex(), 126);
    // The box was checked and the slider moved, yet neither may signal, or code listening to them
    // would take it for user input.
    EXPECT_EQ(checks.count() + moves.count(), 0);
}

TEST(DaliLevels, MaskableSwitchAndListsFromLevelOne)
{
    QCheckBox check;
    QSlider trackBar;
    trackBar.setRange(0, 254);
    QComboBox combo;
    FillOffOnList(combo);
    SetMaskableSwitchControls(check, trackBar, combo, 255);
    EXPECT_TRUE(combo.isEditable());
    // After the mask the combo box is a plain list again. Every level above 0 counts as On, so 7
    // puts both list and slider at 1.
    SetMaskableSwitchControls(check, trackBar, combo, 7);
    EXPECT_FALSE(combo.isEditable());
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_EQ(trackBar.value(), 1);
    SetMaskableSwitchControls(check, trackBar, combo, 0);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Off"));

    FillDaliLevelListFrom1(combo);
    SetLevelControlsEx(trackBar, combo, 126, false);
    // Level 126 sits at position 125 in a list that starts at 1, while the slider holds the level
    // itself.
    EXPECT_EQ(combo.currentIndex(), 125);
    EXPECT_EQ(trackBar.value(), 126);
    EXPECT_EQ(GetMaskableLevel(nullptr, combo), 126) << "the level, not the position";
    EXPECT_THROW(SetLevelControls(trackBar, combo, 0), ERangeError) << "a list from level 1 lacks level 0";
    // 100 percent is level 254, the last item of the list.
    SetLevelControlsFromText(trackBar, combo, QStringLiteral("100"), false);
    EXPECT_EQ(combo.currentText(), QStringLiteral("100,00"));
}

TEST(DaliLevels, ParseRgbwText)
{
    struct TRgbwCase
    {
        const char* Text;
        bool Result;
        std::array<int, 4> Values;
    };
    // Values are limited to 0 to 255, so 300 becomes 255 and -7 becomes 0. With other than four
    // parts all results are 0; with four, an unreadable or empty part gives 0 and the result
    // false, but the readable ones are kept.
    const TRgbwCase cases[] = {
        {"255,128,0,300", true, {255, 128, 0, 255}},
        {" 1 , 2 ,3, 4", true, {1, 2, 3, 4}},
        {"1,2,3", false, {0, 0, 0, 0}},
        {"1,2,3,4,5", false, {0, 0, 0, 0}},
        {"", false, {0, 0, 0, 0}},
        {"1,x,3,4", false, {1, 0, 3, 4}},
        {"-7,2,3,", false, {0, 2, 3, 0}},
    };
    for (const TRgbwCase& c : cases) {
        // No case expects 9, so a result left unwritten would show up, even where the parsing
        // fails.
        uint8_t r = 9, g = 9, b = 9, w = 9;
        EXPECT_EQ(ParseRgbwText(QLatin1String(c.Text), r, g, b, w), c.Result) << c.Text;
        EXPECT_EQ((std::array<int, 4>{r, g, b, w}), c.Values) << c.Text;
    }
}
