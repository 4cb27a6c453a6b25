// The windows of the clock and interface modules and of the relay module with one button input
// through their widgets: which time-zone controls a type and build shows, and what is written back.
#include "../ChannelWindowFixture.h"

#include "forms/config/windows/ClockModuleWindow.h"
#include "forms/config/windows/InputModuleWindows.h"

#include "Quorix/Core/Models/ClockModules.h"
#include "Quorix/Core/Models/RelayWithInput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include <utility>

using namespace Quorix;

namespace {

// Tests mostly set values on the model, open the window, edit, close, and then call Deserialize
// before checking. That reloads the fields from the module's memory, so the checks see what was
// stored and not what was left in the object.
class InputModuleWindowsTest : public ChannelWindowFixture
{
protected:
    // Selects by the item's data, so the order of the list may change. Qt emits activated only for
    // a user's choice, not for setCurrentIndex, so it is emitted by hand for slots that listen to
    // it.
    static void Choose(QWidget& window, const char* combo, int value)
    {
        auto& list = Find<QComboBox>(window, QString::fromLatin1(combo));
        const int index = list.findData(value);
        // findData gives -1 for a value the list lacks, and setting that index would clear the
        // selection. ASSERT leaves only this helper; the calling test runs on, already marked as
        // failed.
        ASSERT_GE(index, 0) << combo << " " << value;
        list.setCurrentIndex(index);
        Q_EMIT list.activated(index);
    }
    static void Type(QWidget& window, const char* edit, const QString& text)
    {
        auto& line = Find<QLineEdit>(window, QString::fromLatin1(edit));
        // With the old text selected, the first key replaces it. Key events also pass the
        // validator and emit textEdited, which setText does not. An empty text would send no keys
        // and leave the old one in place.
        line.selectAll();
        QTest::keyClicks(&line, text);
    }
    // The four numbers differ from each other and from zero, so a swapped or dropped field shows
    // up in ExpectTimezone.
    static void SetTimezone(TKMQ54Base& clock)
    {
        clock.SetTimezoneHour(-5);
        clock.SetTimezoneMinute(30);
        clock.SetDSTOffsetHour(1);
        clock.SetDSTOffsetMinute(15);
        clock.SetDSTActive(true);
    }
    // The active flag is a parameter because unticking daylight saving must change it alone and
    // leave the offsets at 1 and 15.
    static void ExpectTimezone(TKMQ54Base& clock, bool dstActive)
    {
        EXPECT_EQ(clock.TimezoneHour(), -5);
        EXPECT_EQ(clock.TimezoneMinute(), 30);
        EXPECT_EQ(clock.DSTOffsetHour(), 1);
        EXPECT_EQ(clock.DSTOffsetMinute(), 15);
        EXPECT_EQ(clock.DSTActive(), dstActive);
    }
};

TEST_F(InputModuleWindowsTest, TheTimezoneBoxShowsItsControlsOrTheWebAppNoteByTypeAndBuild)
{
    struct TCase
    {
        TModuleType Type;
        int Build;
        bool Box;
        bool Controls;
        bool Note;
    };
    // For KMQ53 the box appears between builds 0x1947 and 0x1948, and then holds the note in place
    // of the controls. KMQ54 and KMQ55 get the controls at 0x1948, while KMQ54 at 0x1908 has no
    // box at all.
    const TCase cases[] = {
        {TModuleType::KMQ53, 0x1948, true, false, true},  {TModuleType::KMQ53, 0x2001, true, false, true},
        {TModuleType::KMQ54, 0x1948, true, true, false},  {TModuleType::KMQ55, 0x1948, true, true, false},
        {TModuleType::KMQ53, 0x1947, false, false, false}, {TModuleType::KMQ54, 0x1908, false, false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.Type) << " build " << std::hex << c.Build);
        auto window = Open<TConfigFormQ54>(Add<TKMQ54Base>(c.Type, c.Build));
        EXPECT_EQ(Find<QGroupBox>(*window, "gbTimezone").isVisible(), c.Box);
        for (const char* spin : {"txtTimezoneHour", "txtTimezoneMinute", "txtDSTOffsetHour", "txtDSTOffsetMinute"})
            EXPECT_EQ(Find<QSpinBox>(*window, QString::fromLatin1(spin)).isVisible(), c.Controls) << spin;
        EXPECT_EQ(Find<QCheckBox>(*window, "chkDSTActive").isVisible(), c.Controls);
        auto& note = Find<QLabel>(*window, "lblSarnikTimezone");
        EXPECT_EQ(note.isVisible(), c.Note);
        // Checked in every row, so the label must carry its text even where it is hidden.
        EXPECT_EQ(note.text(), "For timezone settings, use the Sarnik webapp.");
        ASSERT_TRUE(Close(*window));
    }
}

TEST_F(InputModuleWindowsTest, HiddenTimezoneValuesAreWrittenBackUnchanged)
{
    // Both ways of hiding the controls: at 0x1947 the whole box is gone, at 0x1948 only the note
    // is visible.
    for (const auto& [type, build] : {std::pair{TModuleType::KMQ53, 0x1947}, std::pair{TModuleType::KMQ53, 0x1948}}) {
        auto& clock = Add<TKMQ54Base>(type, build);
        SetTimezone(clock);
        auto window = Open<TConfigFormQ54>(clock);
        // A real edit gives the window something to save; the time-zone values must survive that
        // save.
        Type(*window, "txtModuleName", "Cellar clock");
        ASSERT_TRUE(Close(*window));
        clock.Deserialize();
        EXPECT_EQ(clock.Caption(), "Cellar clock");
        ExpectTimezone(clock, true);
    }
}

TEST_F(InputModuleWindowsTest, ANegativeTimezoneIsShownAndStoredAsItIs)
{
    auto& clock = Add<TKMQ54Base>(TModuleType::KMQ54, 0x1948);
    SetTimezone(clock);
    auto window = Open<TConfigFormQ54>(clock);
    auto& hour = Find<QSpinBox>(*window, "txtTimezoneHour");
    EXPECT_EQ(hour.value(), -5);
    EXPECT_EQ(hour.minimum(), -23);
    // The hour has to stay signed all the way to memory and back: read as an unsigned byte, -7
    // would return as 249.
    hour.setValue(-7);
    ASSERT_TRUE(Close(*window));
    clock.Deserialize();
    EXPECT_EQ(clock.TimezoneHour(), -7);
    EXPECT_EQ(clock.TimezoneMinute(), 30);
}

TEST_F(InputModuleWindowsTest, AMinuteTheSpinCannotShowIsKeptWhenOnlyTheHourChanges)
{
    auto& clock = Add<TKMQ54Base>(TModuleType::KMQ54, 0x1948);
    SetTimezone(clock);
    // QSpinBox clamps to its range, so 75 is displayed as 59. Saving every spin box on close would
    // store that 59; the test requires that only the edited hour is written.
    clock.SetTimezoneMinute(75);
    auto window = Open<TConfigFormQ54>(clock);
    EXPECT_EQ(Find<QSpinBox>(*window, "txtTimezoneMinute").value(), 59);
    Find<QSpinBox>(*window, "txtTimezoneHour").setValue(2);
    ASSERT_TRUE(Close(*window));
    clock.Deserialize();
    EXPECT_EQ(clock.TimezoneHour(), 2);
    EXPECT_EQ(clock.TimezoneMinute(), 75);
}

TEST_F(InputModuleWindowsTest, UntickingDaylightSavingDisablesItsOffsetsAndKeepsThem)
{
    auto& clock = Add<TKMQ54Base>(TModuleType::KMQ55, 0x1948);
    SetTimezone(clock);
    auto window = Open<TConfigFormQ54>(clock);
    auto& dstHour = Find<QSpinBox>(*window, "txtDSTOffsetHour");
    auto& dstMinute = Find<QSpinBox>(*window, "txtDSTOffsetMinute");
    EXPECT_TRUE(dstHour.isEnabled());
    // SetTimezone switched daylight saving on, so this click unticks it. The offsets are disabled
    // but keep their values on screen, and the save must keep them too.
    Find<QCheckBox>(*window, "chkDSTActive").click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(dstHour.isEnabled());
    EXPECT_FALSE(dstMinute.isEnabled());
    EXPECT_EQ(dstHour.value(), 1);
    EXPECT_EQ(dstMinute.value(), 15);
    ASSERT_TRUE(Close(*window));
    clock.Deserialize();
    ExpectTimezone(clock, false);
}

TEST_F(InputModuleWindowsTest, TheSingleInputsNameResponseTimeAndLongPressTimeAreShownAndSaved)
{
    auto& module = Add<TKMQ13>(TModuleType::KMQ13, 0x1409);
    module.Input().SetCaption("Door");
    module.Input().SetResponseTime(TResponseTime::rt1s);
    module.SetLongPressedDelay(TLongPressedDelay::lpd2s);
    auto window = Open<TConfigFormQ13>(module);
    EXPECT_EQ(Find<QLineEdit>(*window, "txtButton1").text(), "Door");
    // Sixteen characters go in and fifteen stay, so the field itself enforces the limit before
    // anything is saved.
    Find<QLineEdit>(*window, "txtButton1").setText(QString(16, QLatin1Char('x')));
    EXPECT_EQ(Find<QLineEdit>(*window, "txtButton1").text().size(), 15) << "a name is cut to the caption's size";
    auto& responseTime = Find<QComboBox>(*window, "cbResponseTime1");
    EXPECT_EQ(responseTime.currentData().toInt(), int(TResponseTime::rt1s));
    EXPECT_EQ(responseTime.itemText(responseTime.count() - 1), "Disabled");
    EXPECT_EQ(Find<QComboBox>(*window, "cbLongPressedDelay").currentText(), "2s");

    Type(*window, "txtButton1", "Garage");
    // Looked up by its enum value, though it is also the last entry, as checked above.
    Choose(*window, "cbResponseTime1", int(TResponseTime::rtDisabled));
    Choose(*window, "cbLongPressedDelay", int(TLongPressedDelay::lpd1s));
    ASSERT_TRUE(Close(*window));
    module.Deserialize();
    EXPECT_EQ(module.Input().GetCaption(), "Garage");
    EXPECT_EQ(module.Input().GetResponseTime(), TResponseTime::rtDisabled);
    EXPECT_EQ(module.GetLongPressedDelay(), TLongPressedDelay::lpd1s);
}

TEST_F(InputModuleWindowsTest, AStoredLongPressTimeThatTheListDoesNotHoldIsKept)
{
    auto& module = Add<TKMQ13>(TModuleType::KMQ13, 0x1409);
    // The list has no item for 7, so the combo box shows no selection. Its current data is then an
    // invalid QVariant, which converts to 0; saving that unconditionally would overwrite the
    // stored 7.
    module.SetLongPressedDelay(TLongPressedDelay(7));
    auto window = Open<TConfigFormQ13>(module);
    EXPECT_EQ(Find<QComboBox>(*window, "cbLongPressedDelay").currentIndex(), -1);
    // Edits another field, so the close has something to save while the long-press time stays
    // untouched.
    Type(*window, "txtButton1", "Garage");
    ASSERT_TRUE(Close(*window));
    EXPECT_EQ(module.GetLongPressedDelay(), TLongPressedDelay(7));
    EXPECT_EQ(module.Input().GetCaption(), "Garage");
}

} // namespace
