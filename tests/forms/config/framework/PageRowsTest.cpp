// The page builder as a table: every kind of row made with its object name and label, a silent
// load, saving only the rows the user edited, gates that hide a row with its label and hint,
// enablers that disable them, checks only on rows that apply, and the radio rows (the button,
// level, compound and section rows: RowKindsTest).
#include "forms/config/framework/PageRows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimeEdit>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <stdexcept>

using namespace Quorix;

namespace {

// The codes differ from the item positions 0 and 1, so saving a position by mistake would show.
// The fixed underlying type makes TSpeed(15) a legal value, which a case below uses as a stored
// code that no item has.
enum class TSpeed : uint8_t { Slow = 10, Fast = 20 };

// A model with a value of each kind, its setters counting the writes.
struct TLamp
{
    QString Caption() const { return FCaption; }
    // Each setter stores and counts in one comma expression. The cases arrange values through the
    // fields directly, so that Writes counts only what the binder does.
    void SetCaption(const QString& value) { FCaption = value, ++Writes; }
    QString Note() const { return FNote; }
    void SetNote(const QString& value) { FNote = value, ++Writes; }
    uint8_t Delay() const { return FDelay; }
    void SetDelay(uint8_t value) { FDelay = value, ++Writes; }
    double Gain() const { return FGain; }
    void SetGain(double value) { FGain = value, ++Writes; }
    TSpeed Speed() const { return FSpeed; }
    void SetSpeed(TSpeed value) { FSpeed = value, ++Writes; }
    bool Dimmed() const { return FDimmed; }
    void SetDimmed(bool value) { FDimmed = value, ++Writes; }
    int Mode() const { return FMode; }
    void SetMode(int value) { FMode = value, ++Writes; }
    QTime OnAt() const { return FOnAt; }
    void SetOnAt(const QTime& value) { FOnAt = value, ++Writes; }

    // "Kitchen lamp" has twelve characters, more than the eight its row on the page takes; the
    // other values can be shown in full.
    QString FCaption = QStringLiteral("Kitchen lamp");
    QString FNote = QStringLiteral("above the sink");
    uint8_t FDelay = 30;
    double FGain = 1.5;
    TSpeed FSpeed = TSpeed::Fast;
    bool FDimmed = true;
    int FMode = 2;
    QTime FOnAt = QTime(7, 30);
    int Writes = 0;
};

// A page of one row of each kind on the lamp; the delay exists from build 0x1500 and is enabled
// while the lamp dims; the gain refuses 3.
struct TLampPage
{
    explicit TLampPage(int build) : Binder([build](int firstBuild) { return build >= firstBuild; })
    {
        Binder.Changed = [this] { ++Changes; };
        // The builder lives only as long as this constructor. The controls stay in Host and the
        // rows in Binder, where the cases find them.
        TPageRows rows(Host, Binder);
        rows.Name("txtCaption", QStringLiteral("Name:"), 8, Prop(Lamp, &TLamp::Caption, &TLamp::SetCaption));
        rows.Text("txtNote", QStringLiteral("Note:"), 20, Prop(Lamp, &TLamp::Note, &TLamp::SetNote));
        // The group has a builder of its own, so its rows land inside the box, but they are bound
        // to the same binder and load, save and check with the rest.
        TPageRows group = rows.Group("grpTiming", QStringLiteral("Timing"));
        // The enabler reads the model and not the check box. A click on "Dimmed" therefore
        // disables this row only after it has been saved into the lamp and UpdateEnabling has run.
        group.Number("seDelay", QStringLiteral("Delay:"), 0, 60, Prop(Lamp, &TLamp::Delay, &TLamp::SetDelay))
            .FromBuild(0x1500)
            .EnabledWhen([this] { return Lamp.Dimmed(); })
            .Hint(QStringLiteral("Seconds before the lamp dims."), "lblDelayHint");
        // Its gate lies below that of the delay, so a build such as 0x1499 shows this row and
        // hides the other.
        group.Number("seGain", QStringLiteral("Gain:"), 0.0, 10.0, 1, Prop(Lamp, &TLamp::Gain, &TLamp::SetGain))
            .Check([](const QVariant& v) { return v.toDouble() == 3.0 ? QStringLiteral("3 is too much") : QString(); })
            .FromBuild(0x1400);
        rows.Choice("cbSpeed", QStringLiteral("Speed:"),
                    {{QStringLiteral("Slow"), int(TSpeed::Slow)}, {QStringLiteral("Fast"), int(TSpeed::Fast)}},
                    Prop(Lamp, &TLamp::Speed, &TLamp::SetSpeed));
        rows.Flag("chkDimmed", QStringLiteral("Dimmed"), Prop(Lamp, &TLamp::Dimmed, &TLamp::SetDimmed));
        // The buttons stand for the codes 0, 1 and 2; any other stored mode has no button.
        rows.Radio("grpMode", QStringLiteral("Mode:"),
                   {{"rbOff", QStringLiteral("Off"), 0}, {"rbOn", QStringLiteral("On"), 1},
                    {"rbAuto", QStringLiteral("Auto"), 2}},
                   Prop(Lamp, &TLamp::Mode, &TLamp::SetMode));
        rows.Time("tpOnAt", QStringLiteral("On at:"), Prop(Lamp, &TLamp::OnAt, &TLamp::SetOnAt));
        rows.StretchBelow();
    }

    template <typename T>
    T& Find(const char* name) const
    {
        // A missing or differently typed control throws with its name, so the test fails with a
        // readable reason instead of following a null pointer.
        T* child = Host.findChild<T*>(QString::fromLatin1(name));
        if (!child)
            throw std::runtime_error(name);
        return *child;
    }
    // The label the builder made for the control.
    QLabel& LabelOf(const char* name) const
    {
        // The label is found through its buddy, the control it belongs to, so a hint label without
        // that link is not taken for it.
        for (QLabel* label : Host.findChildren<QLabel*>())
            if (label->buddy() == &Find<QWidget>(name))
                return *label;
        throw std::runtime_error(name);
    }
    static void Choose(QComboBox& combo, int code)
    {
        // Looks up the position by code and then emits activated, because setting the index alone
        // does not count as a user's choice.
        combo.setCurrentIndex(combo.findData(code));
        Q_EMIT combo.activated(combo.currentIndex());
    }

    // The rows read and write this very object, so a change made to it after the page is built is
    // seen by the next Load.
    TLamp Lamp;
    TFieldBinder Binder;
    QWidget Host;
    int Changes = 0;
};

struct TRowsCase
{
    const char* Name;
    int Build = 0x1500;
    std::function<void(TLamp&)> Arrange = [](TLamp&) {};
    std::function<void(TLampPage&)> Edit = [](TLampPage&) {};
    std::function<void(TLampPage&)> Expect;
};

// googletest finds this by argument lookup and prints the case by name; otherwise it would print
// the raw bytes of the struct.
void PrintTo(const TRowsCase& c, std::ostream* os)
{
    *os << c.Name;
}

class PageRowsTest : public ::testing::TestWithParam<TRowsCase>
{
};

TEST_P(PageRowsTest, Rule)
{
    const TRowsCase& c = GetParam();
    TLampPage page(c.Build);
    // The lamp is changed before the load, as a stored value; Edit then works on the loaded
    // controls, and Save runs in every case before the checks.
    c.Arrange(page.Lamp);
    page.Binder.Load();
    c.Edit(page);
    page.Binder.Save();
    c.Expect(page);
}

const TRowsCase RowsCases[] = {
    {.Name = "EveryKindIsMadeNamedAndLabelledAndLoadsSilently",
     .Expect =
         [](TLampPage& p) {
             // Eight characters of "Kitchen lamp" include the space, hence the blank at the end.
             EXPECT_EQ(p.Find<QLineEdit>("txtCaption").text(), QStringLiteral("Kitchen ")) << "cut to the name's size";
             EXPECT_EQ(p.LabelOf("txtCaption").text(), QStringLiteral("Name:"));
             EXPECT_EQ(p.Find<QLineEdit>("txtNote").text(), QStringLiteral("above the sink"));
             EXPECT_EQ(p.Find<QGroupBox>("grpTiming").title(), QStringLiteral("Timing"));
             EXPECT_TRUE(p.Find<QGroupBox>("grpTiming").isAncestorOf(&p.Find<QSpinBox>("seDelay")));
             EXPECT_EQ(p.Find<QSpinBox>("seDelay").value(), 30);
             EXPECT_EQ(p.Find<QDoubleSpinBox>("seGain").value(), 1.5);
             EXPECT_EQ(p.Find<QComboBox>("cbSpeed").currentText(), QStringLiteral("Fast"));
             EXPECT_EQ(p.Find<QComboBox>("cbSpeed").currentData().toInt(), int(TSpeed::Fast));
             EXPECT_TRUE(p.Find<QCheckBox>("chkDimmed").isChecked());
             EXPECT_EQ(p.Find<QCheckBox>("chkDimmed").text(), QStringLiteral("Dimmed"));
             EXPECT_TRUE(p.Find<QRadioButton>("rbAuto").isChecked());
             EXPECT_EQ(p.LabelOf("grpMode").text(), QStringLiteral("Mode:"));
             EXPECT_EQ(p.Find<QTimeEdit>("tpOnAt").text(), QStringLiteral("07:30"));
             EXPECT_EQ(p.LabelOf("tpOnAt").text(), QStringLiteral("On at:"));
             EXPECT_EQ(p.Changes, 0);
             EXPECT_EQ(p.Lamp.Writes, 0);
             // The gates come in ascending order although the delay, with 0x1500, is bound before
             // the gain, and rows without a gate add nothing.
             EXPECT_EQ(p.Binder.Gates(), (std::vector<int>{0x1400, 0x1500}));
         }},
    {.Name = "OnlyEditedRowsAreSavedAndTheRestKeepWhatTheyCannotShow",
     .Arrange =
         [](TLamp& lamp) {
             // None of these can be shown: the delay goes up to 60, no item has the code 15 and no
             // button has the code 7.
             lamp.FDelay = 200;
             lamp.FSpeed = TSpeed(15);
             lamp.FMode = 7;
         },
     .Edit =
         [](TLampPage& p) {
             // With everything selected, the first key replaces the old note and the others add to
             // it.
             p.Find<QLineEdit>("txtNote").selectAll();
             QTest::keyClicks(&p.Find<QLineEdit>("txtNote"), QStringLiteral("hall"));
             p.Find<QRadioButton>("rbOn").click();
         },
     .Expect =
         [](TLampPage& p) {
             EXPECT_EQ(p.Lamp.FNote, QStringLiteral("hall"));
             EXPECT_EQ(p.Lamp.FMode, 1);
             // One write for the note, although it took four keys, and one for the mode. The mode
             // could not be shown before, yet choosing a button replaces it.
             EXPECT_EQ(p.Lamp.Writes, 2);
             EXPECT_EQ(p.Lamp.FCaption, QStringLiteral("Kitchen lamp"));
             EXPECT_EQ(p.Lamp.FDelay, 200);
             EXPECT_EQ(p.Lamp.FSpeed, TSpeed(15));
             EXPECT_EQ(p.Find<QComboBox>("cbSpeed").currentIndex(), -1);
         }},
    {.Name = "ARadioCodeNoButtonStandsForChecksNoneAndIsKept",
     .Arrange = [](TLamp& lamp) { lamp.FMode = 7; },
     .Expect =
         [](TLampPage& p) {
             // With mode 7 no button may be checked, since a default choice would show the user a
             // value that the lamp does not hold.
             for (const char* radio : {"rbOff", "rbOn", "rbAuto"})
                 EXPECT_FALSE(p.Find<QRadioButton>(radio).isChecked()) << radio;
             EXPECT_EQ(p.Lamp.FMode, 7);
         }},
    {.Name = "ATimeSavesTheEditedHoursAndMinutes",
     .Edit = [](TLampPage& p) { p.Find<QTimeEdit>("tpOnAt").setTime(QTime(22, 5)); },
     .Expect =
         [](TLampPage& p) {
             // Setting the time from code counts as an edit here, unlike choosing a combo item,
             // which needs the activated signal as well.
             EXPECT_EQ(p.Lamp.FOnAt, QTime(22, 5));
             EXPECT_EQ(p.Lamp.Writes, 1);
         }},
    {.Name = "AChoiceSavesTheCodeAsTheModelsEnum",
     .Edit = [](TLampPage& p) { TLampPage::Choose(p.Find<QComboBox>("cbSpeed"), int(TSpeed::Slow)); },
     .Expect = [](TLampPage& p) { EXPECT_EQ(p.Lamp.FSpeed, TSpeed::Slow); }},
    {.Name = "BelowItsGateARowIsHiddenWithItsLabelAndHintAndNeverSaved",
     .Build = 0x1499,
     .Edit = [](TLampPage& p) { p.Find<QSpinBox>("seDelay").setValue(5); },
     .Expect =
         [](TLampPage& p) {
             EXPECT_TRUE(p.Find<QSpinBox>("seDelay").isHidden());
             EXPECT_TRUE(p.LabelOf("seDelay").isHidden());
             EXPECT_TRUE(p.Find<QLabel>("lblDelayHint").isHidden());
             // Build 0x1499 is past the gain's gate of 0x1400 but below the delay's 0x1500, so
             // just one of the two rows goes.
             EXPECT_FALSE(p.Find<QDoubleSpinBox>("seGain").isHidden());
             // The edit set the hidden spin box to 5, and the lamp keeps its 30.
             EXPECT_EQ(p.Lamp.FDelay, 30);
         }},
    {.Name = "ADisabledRowHasItsLabelAndHintDisabledAndIsNotChecked",
     .Edit =
         [](TLampPage& p) {
             // The order matters: the click changes only the check box, Save brings it into the
             // lamp, and UpdateEnabling then asks the lamp whether the delay applies.
             p.Find<QCheckBox>("chkDimmed").click();
             p.Binder.Save();
             p.Binder.UpdateEnabling();
         },
     .Expect =
         [](TLampPage& p) {
             EXPECT_FALSE(p.Find<QSpinBox>("seDelay").isEnabled());
             EXPECT_FALSE(p.LabelOf("seDelay").isEnabled());
             EXPECT_FALSE(p.Find<QLabel>("lblDelayHint").isEnabled());
             // The neighbour in the same group stays enabled, so it is the row that is disabled
             // and not the box around it.
             EXPECT_TRUE(p.LabelOf("seGain").isEnabled());
         }},
    {.Name = "AChecksRunsOnlyOnARowThatApplies",
     .Edit = [](TLampPage& p) { p.Find<QDoubleSpinBox>("seGain").setValue(3.0); },
     .Expect =
         [](TLampPage& p) {
             // The default build opens the gain's gate, so its check runs. The value 3.0 is exact
             // in binary, so the comparison with == in the check holds.
             QString message;
             const TFieldRow* row = p.Binder.FirstInvalid(&message);
             ASSERT_NE(row, nullptr);
             EXPECT_EQ(row->Control(), &p.Find<QDoubleSpinBox>("seGain"));
             EXPECT_EQ(message, QStringLiteral("3 is too much"));
         }},
    {.Name = "ACheckBelowItsGateDoesNotRun",
     .Build = 0x1399,
     .Edit = [](TLampPage& p) { p.Find<QDoubleSpinBox>("seGain").setValue(3.0); },
     .Expect = [](TLampPage& p) { EXPECT_EQ(p.Binder.FirstInvalid(nullptr), nullptr); }},
};

// The same case names serve as test names, so they must be unique and without spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(PageRows, PageRowsTest, ::testing::ValuesIn(RowsCases),
                         [](const ::testing::TestParamInfo<TRowsCase>& info) { return std::string(info.param.Name); });

// An at-once row writes each edit into the model and then shows what the model took; another
// page's change shows on Reload unless the user is editing the row.
TEST(PageRows, AnAtOnceRowWritesAtEachEditAndShowsWhatTheModelTook)
{
    TLamp lamp;
    // The build is fixed at 0x1500 here, and neither row has a gate, so both apply.
    TFieldBinder binder([](int firstBuild) { return 0x1500 >= firstBuild; });
    QWidget host;
    TPageRows rows(host, binder);
    // The model takes no speed but "Fast".
    TPageRow speed = rows.Choice("cbSpeed", QStringLiteral("Speed:"),
                                 {{QStringLiteral("Slow"), int(TSpeed::Slow)}, {QStringLiteral("Fast"), int(TSpeed::Fast)}},
                                 {[&lamp] { return int(lamp.Speed()); }, [&lamp](int) { lamp.SetSpeed(TSpeed::Fast); }});
    // From here on each choice goes straight into the lamp without waiting for Save, and the row
    // then reads the value back.
    speed.AtOnce();
    // The row is kept in a variable because the test later reloads it through its field.
    TPageRow caption =
        rows.Name("txtCaption", QStringLiteral("Name:"), 20, Prop(lamp, &TLamp::Caption, &TLamp::SetCaption)).AtOnce();
    binder.Load();
    auto& combo = *host.findChild<QComboBox*>(QStringLiteral("cbSpeed"));
    // "Slow" is chosen, but the setter above stores "Fast" whatever it is given. The single write
    // shows that the edit went in, and the combo turning back to "Fast" shows that the model's
    // answer won.
    TLampPage::Choose(combo, int(TSpeed::Slow));
    EXPECT_EQ(lamp.Writes, 1);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Fast"));

    auto& edit = *host.findChild<QLineEdit*>(QStringLiteral("txtCaption"));
    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("Hall"));
    EXPECT_EQ(lamp.FCaption, QStringLiteral("Hall"));
    // Each key writes the text and shows it again. The cursor still stands after the fourth
    // letter, so the refresh does not disturb typing.
    EXPECT_EQ(edit.cursorPosition(), 4);
    // The field is changed past its setter, as another page might do it, so the edit box knows
    // nothing of it until Reload.
    lamp.FCaption = QStringLiteral("Renamed");
    caption.Field().Reload();
    EXPECT_EQ(edit.text(), QStringLiteral("Renamed"));
    // The count is noted after all the edits, so the comparison covers nothing but the final Save.
    const int writes = lamp.Writes;
    binder.Save();
    EXPECT_EQ(lamp.Writes, writes) << "what went in at once is not written again";
}

} // namespace
