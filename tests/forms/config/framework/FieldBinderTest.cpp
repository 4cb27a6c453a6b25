// The field binder once, as a table over its rules: silent load, saving only what the user edited
// (so values the control cannot show are kept), build gates and checks that run only where a row applies.
#include "forms/config/framework/FieldBinder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Quorix;

namespace {

// A model of three values and the bound controls, with a count of model writes.
struct TBinderBench
{
    // The binder asks this function whether a row's first build has been reached: build 0x1500
    // opens a gate of 0x1500, build 0x1499 does not.
    explicit TBinderBench(int build) : Binder([build](int firstBuild) { return build >= firstBuild; })
    {
        Binder.Changed = [this] { ++Changes; };
        // The setters use the comma operator to store the value and count the write in one
        // expression. A check returns an empty string for an accepted value and the message
        // otherwise. Enabling follows the check box itself, not the Flag value in the model.
        Binder.Bind(&Spin, 0, 100, [this] { return Number; }, [this](int v) { Number = v, ++Writes; })
            .Check([](const QVariant& v) { return v.toInt() == 13 ? QStringLiteral("13 is not allowed") : QString(); })
            .EnabledWhen([this] { return Enabled.isChecked(); });
        Binder.Bind(&Combo, {{QStringLiteral("Slow"), 10}, {QStringLiteral("Fast"), 20}}, [this] { return Code; },
                    [this](int v) { Code = v, ++Writes; });
        // The stored name "Kitchen" has seven letters and the row takes five, so the control can
        // never show it whole.
        Binder.Bind(&Edit, 5, [this] { return Name; }, [this](const QString& v) { Name = v, ++Writes; })
            .FromBuild(0x1500);
        Binder.Bind(&Enabled, [this] { return Flag; }, [this](bool v) { Flag = v, ++Writes; });
    }

    TFieldBinder Binder;
    QSpinBox Spin;
    QComboBox Combo;
    QLineEdit Edit;
    QCheckBox Enabled;
    // The starting values fit the rows: 42 lies within 0 to 100, 20 is the code of "Fast", and
    // Flag is true so that the number row starts enabled.
    int Number = 42;
    int Code = 20;
    QString Name = QStringLiteral("Kitchen");
    bool Flag = true;
    int Writes = 0;
    int Changes = 0;
};

struct TBinderCase
{
    const char* Name;
    // The default build opens the only gate, so a case names a build only to close it. Arrange and
    // Edit default to doing nothing; Expect has no default, and calling it empty would throw.
    int Build = 0x1500;
    std::function<void(TBinderBench&)> Arrange = [](TBinderBench&) {};
    std::function<void(TBinderBench&)> Edit = [](TBinderBench&) {};
    std::function<void(const TBinderBench&)> Expect;
};

class FieldBinderTest : public ::testing::TestWithParam<TBinderCase>
{
};

TEST_P(FieldBinderTest, Rule)
{
    const TBinderCase& c = GetParam();
    TBinderBench bench(c.Build);
    // Arrange changes the model before the load, as a value already stored; Edit acts on the
    // controls after it, as the user would. Save runs in every case, so a case without edits also
    // proves that nothing is written.
    c.Arrange(bench);
    bench.Binder.Load();
    c.Edit(bench);
    bench.Binder.Save();
    c.Expect(bench);
}

// Designated initialisers must follow the order in which the members are declared: Name, Build,
// Arrange, Edit, Expect.
const TBinderCase BinderCases[] = {
    {.Name = "LoadIsSilentAndAnUneditedSaveWritesNothing",
     .Expect =
         [](const TBinderBench& b) {
             EXPECT_EQ(b.Spin.value(), 42);
             EXPECT_EQ(b.Combo.currentText(), QStringLiteral("Fast"));
             EXPECT_EQ(b.Edit.text(), QStringLiteral("Kitch")) << "cut to the row's length";
             EXPECT_EQ(b.Changes, 0);
             EXPECT_EQ(b.Writes, 0);
         }},
    {.Name = "AnEditedRowIsSaved",
     .Edit =
         [](TBinderBench& b) {
             // clear does not emit textEdited, so it does not count as a change. The four typed
             // letters do, which gives four changes but a single write at Save.
             b.Edit.clear();
             QTest::keyClicks(&b.Edit, QStringLiteral("Hall"));
         },
     .Expect =
         [](const TBinderBench& b) {
             EXPECT_EQ(b.Name, QStringLiteral("Hall"));
             EXPECT_EQ(b.Writes, 1);
             EXPECT_EQ(b.Changes, 4) << "one per key";
         }},
    {.Name = "ACutTextIsKeptUnlessTheUserEditsIt",
     .Expect =
         [](const TBinderBench& b) {
             EXPECT_EQ(b.Edit.text(), QStringLiteral("Kitch"));
             EXPECT_EQ(b.Name, QStringLiteral("Kitchen"));
         }},
    {.Name = "AStoredCodeNoItemShowsLeavesNoSelectionAndIsKept",
     .Arrange = [](TBinderBench& b) { b.Code = 15; },
     .Expect =
         [](const TBinderBench& b) {
             // 15 lies between the two codes and belongs to neither, so the combo must not fall
             // back to a neighbouring item.
             EXPECT_EQ(b.Combo.currentIndex(), -1);
             EXPECT_EQ(b.Code, 15);
         }},
    {.Name = "AComboSavesTheItemsValueNotItsPosition",
     .Edit =
         [](TBinderBench& b) {
             // Setting the index from code does not emit activated, which Qt reserves for a user's
             // choice, so the test emits it. Position 0 must then be saved as its code 10.
             b.Combo.setCurrentIndex(0);
             Q_EMIT b.Combo.activated(0);
         },
     .Expect = [](const TBinderBench& b) { EXPECT_EQ(b.Code, 10); }},
    {.Name = "AClampedValueIsKeptUnlessTheUserEditsIt",
     .Arrange = [](TBinderBench& b) { b.Number = 300; },
     .Expect =
         [](const TBinderBench& b) {
             // The spin box cuts 300 to its maximum of 100, and the save must not carry that 100
             // back into the model.
             EXPECT_EQ(b.Spin.value(), 100);
             EXPECT_EQ(b.Number, 300);
         }},
    {.Name = "ARowBelowItsBuildIsHiddenAndNeverSaved",
     .Build = 0x1499,
     .Edit = [](TBinderBench& b) { Q_EMIT b.Edit.textEdited(QStringLiteral("Hall")); },
     .Expect =
         [](const TBinderBench& b) {
             EXPECT_TRUE(b.Edit.isHidden());
             // The edit signal was emitted by hand, as if the user had typed, and the closed gate
             // still keeps the row from being saved.
             EXPECT_EQ(b.Name, QStringLiteral("Kitchen"));
         }},
    {.Name = "AFailingCheckNamesItsRow",
     .Edit = [](TBinderBench& b) { b.Spin.setValue(13); },
     .Expect =
         [](const TBinderBench& b) {
             QString message;
             const TFieldRow* row = b.Binder.FirstInvalid(&message);
             ASSERT_NE(row, nullptr);
             EXPECT_EQ(row->Control(), &b.Spin);
             EXPECT_EQ(message, QStringLiteral("13 is not allowed"));
         }},
    {.Name = "ADisabledRowIsNotChecked",
     .Edit =
         [](TBinderBench& b) {
             b.Spin.setValue(13);
             b.Enabled.setChecked(false);
             // 13 would fail the check, but the row is disabled by the time FirstInvalid runs, so
             // the check is skipped.
             b.Binder.UpdateEnabling();
         },
     .Expect =
         [](const TBinderBench& b) {
             EXPECT_FALSE(b.Spin.isEnabled());
             EXPECT_EQ(b.Binder.FirstInvalid(nullptr), nullptr);
         }},
};

// The case names become test names, so they must be unique and made of letters and digits without
// spaces.
INSTANTIATE_TEST_SUITE_P(FieldBinder, FieldBinderTest, ::testing::ValuesIn(BinderCases),
                         [](const ::testing::TestParamInfo<TBinderCase>& info) { return std::string(info.param.Name); });

} // namespace
