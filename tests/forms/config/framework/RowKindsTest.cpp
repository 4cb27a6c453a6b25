// The builder's row kinds beyond the single controls, each as a table through its widgets: a level
// (slider and list in step, an optional mask), a compound value through a codec of the page's
// own, a button's name and response time by the response-time rules of real modules, and groups,
// tabs and a second column that a build gates.
#include "forms/config/framework/PageRows.h"

#include "app/QxApp/DaliLevels.h"
#include "app/QxProj/Project.h"

#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Enums.h"
#include "Quorix/Exception.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "support/Catalogues.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Makes a binder for a module of the given build: a gate is open when its first build is not above
// that build. BinderAt(0x15FF) keeps a gate of 0x1600 closed, and BinderAt(0x1600) opens it. The
// build is captured by value, so the binder can outlive the call.
TFieldBinder BinderAt(int build)
{
    return TFieldBinder([build](int firstBuild) { return build >= firstBuild; });
}

// Looks through all descendants of the host and throws the missing name instead of returning null,
// so a renamed widget fails the test with its name and not with a crash. A null QString as the
// name matches the first child of type T, whatever it is called.
template <typename T>
T& Find(const QObject& host, const QString& name)
{
    T* child = host.findChild<T*>(name);
    if (!child)
        throw std::runtime_error(name.toStdString());
    return *child;
}

// Picks an entry by its stored code, not by its position, the way a user would. The assertion
// leaves only this function, so the calling test goes on after a failure here.
void Choose(QComboBox& combo, int code)
{
    const int index = combo.findData(code);
    ASSERT_GE(index, 0) << code;
    combo.setCurrentIndex(index);
    // Qt emits activated only for a choice made by the user, so setCurrentIndex alone would not
    // look like an edit to code that listens to this signal.
    Q_EMIT combo.activated(index);
}

// ---- Levels ----

// One level row on a stored level, its setter counting the writes.
struct TLevelPage
{
    // Builds the row on getters and setters that capture this, so a page must stay where it was
    // constructed and must not be copied or moved. The TPageRows object is only a local builder;
    // the widgets live on in Host and are reached through Parts.
    TLevelPage(const TLevelRowOptions& options, int stored) : Stored(stored), Binder(BinderAt(0))
    {
        TPageRows rows(Host, Binder);
        Parts = rows.Level(options, {[this] { return Stored; }, [this](int v) { Stored = v, ++Writes; }}).Parts;
    }

    // Stands in for the module's stored level: the row reads it on load and writes it through the
    // setter.
    int Stored;
    // Tells a value that was left alone from one that was written back unchanged, which Stored
    // alone cannot show.
    int Writes = 0;
    TFieldBinder Binder;
    QWidget Host;
    TLevelParts Parts;
};

// A level with slider, list and mask box but no test button. The box works the other way round
// from its name: ticked means that a level is set, unticked means masked. Unmasked is the level
// that appears when the box of a masked level gets ticked.
TLevelRowOptions MaskedDaliLevel()
{
    return {.Names = {"chkMask", "tbLevel", "cbLevel", nullptr},
            .Label = QStringLiteral("Power on"),
            .Scale = DaliLevelScale(1),
            .Mask = true,
            .Unmasked = 254};
}

// One row of the table: the options and the stored level make the page, Edit acts on the loaded
// page, and Expect looks at it after saving. Edit does nothing by default, so a case without it
// checks that load and save alone change nothing.
struct TLevelCase
{
    const char* Name;
    TLevelRowOptions Options;
    int Stored;
    std::function<void(TLevelPage&)> Edit = [](TLevelPage&) {};
    std::function<void(TLevelPage&)> Expect;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in place
// of the raw bytes of the struct.
void PrintTo(const TLevelCase& c, std::ostream* os)
{
    *os << c.Name;
}

class LevelRowTest : public ::testing::TestWithParam<TLevelCase>
{
};

// Runs the same cycle for each case: load, set the enabling, edit, save, check. An Edit may check
// the freshly loaded state before it changes anything, since nothing has been saved by then.
TEST_P(LevelRowTest, Rule)
{
    const TLevelCase& c = GetParam();
    TLevelPage page(c.Options, c.Stored);
    page.Binder.Load();
    page.Binder.UpdateEnabling();
    c.Edit(page);
    page.Binder.Save();
    c.Expect(page);
}

// In the cases with the off/on scale, a stored 37 shows as code 1 and stays 37 when saved without
// an edit, while choosing code 1 on a stored 0 writes 254.
const TLevelCase LevelCases[] = {
    {.Name = "SliderAndListShowTheLevelAndASlideMovesTheList",
     .Options = MaskedDaliLevel(),
     .Stored = 128,
     .Edit =
         [](TLevelPage& p) {
             EXPECT_EQ(p.Parts.Slider->value(), 128);
             EXPECT_EQ(p.Parts.List->currentData().toInt(), 128);
             EXPECT_TRUE(p.Parts.Mask->isChecked());
             EXPECT_EQ(p.Parts.Mask->text(), QStringLiteral("Power on"));
             // The reading side must not trigger the setter, even though filling the slider and
             // the list changes their values.
             EXPECT_EQ(p.Writes, 0) << "loading writes nothing";
             // setValue emits the slider's change signal as a drag would, and the list has to
             // follow before anything is saved.
             p.Parts.Slider->setValue(200);
             EXPECT_EQ(p.Parts.List->currentData().toInt(), 200);
         },
     .Expect = [](TLevelPage& p) { EXPECT_EQ(p.Stored, 200); }},
    {.Name = "AChoiceMovesTheSlider",
     .Options = MaskedDaliLevel(),
     .Stored = 128,
     .Edit =
         [](TLevelPage& p) {
             Choose(*p.Parts.List, 10);
             EXPECT_EQ(p.Parts.Slider->value(), 10);
         },
     .Expect = [](TLevelPage& p) { EXPECT_EQ(p.Stored, 10); }},
    {.Name = "AMaskedLevelShowsMaskWithSliderAndListDisabledAndIsKept",
     .Options = MaskedDaliLevel(),
     .Stored = MaskedLevel,
     .Expect =
         [](TLevelPage& p) {
             // Unticked is the masked state. The box itself stays enabled, as it is the only way
             // out of the mask, while slider and list are locked.
             EXPECT_FALSE(p.Parts.Mask->isChecked());
             EXPECT_TRUE(p.Parts.Mask->isEnabled());
             EXPECT_FALSE(p.Parts.Slider->isEnabled());
             EXPECT_FALSE(p.Parts.List->isEnabled());
             EXPECT_EQ(p.Parts.List->currentText(), QStringLiteral("MASK"));
             EXPECT_EQ(p.Stored, MaskedLevel);
             EXPECT_EQ(p.Writes, 0);
         }},
    {.Name = "TickingTheMaskShowsTheUnmaskedLevelAndUntickingMasksAgain",
     .Options = MaskedDaliLevel(),
     .Stored = MaskedLevel,
     .Edit =
         [](TLevelPage& p) {
             // Ticking the box replaces the mask by the Unmasked level of the options, 254, and
             // unlocks the slider.
             p.Parts.Mask->click();
             EXPECT_TRUE(p.Parts.Slider->isEnabled());
             EXPECT_EQ(p.Parts.Slider->value(), 254);
             // Saves in the middle of the edit to prove that 254 really reaches the store. The
             // second click then masks again, and the save of the test body writes MaskedLevel
             // over it.
             p.Binder.Save();
             EXPECT_EQ(p.Stored, 254);
             p.Parts.Mask->click();
         },
     .Expect =
         [](TLevelPage& p) {
             EXPECT_EQ(p.Stored, MaskedLevel);
             EXPECT_FALSE(p.Parts.List->isEnabled());
         }},
    {.Name = "ATypedPercentageTakesTheNearestLevelAndMovesTheSlider",
     .Options = MaskedDaliLevel(),
     .Stored = 128,
     .Edit =
         [](TLevelPage& p) {
             p.Parts.List->lineEdit()->setText(QStringLiteral("50"));
             // setText does not emit editingFinished, which Qt sends on Return or on loss of
             // focus, so the end of typing is signalled by hand.
             Q_EMIT p.Parts.List->lineEdit()->editingFinished();
             // The expected level comes from the same conversion the application offers, so the
             // test does not depend on the level that 50 percent maps to.
             EXPECT_EQ(p.Parts.Slider->value(), TextToDaliLevel(QStringLiteral("50")));
         },
     .Expect = [](TLevelPage& p) { EXPECT_EQ(p.Stored, TextToDaliLevel(QStringLiteral("50"))); }},
    {.Name = "LeavingTheTypedListUnchangedIsNoEdit",
     .Options = MaskedDaliLevel(),
     .Stored = 128,
     .Edit = [](TLevelPage& p) { Q_EMIT p.Parts.List->lineEdit()->editingFinished(); },
     .Expect = [](TLevelPage& p) { EXPECT_EQ(p.Writes, 0); }},
    {.Name = "AnOffOnLevelShowsOnForAnyLevelAndKeepsItUnlessChosen",
     .Options = {.Names = {nullptr, "tbSwitch", "cbSwitch", nullptr}, .Scale = OffOnScale()},
     .Stored = 37,
     .Edit = [](TLevelPage& p) { EXPECT_EQ(p.Parts.List->currentData().toInt(), 1); },
     .Expect = [](TLevelPage& p) { EXPECT_EQ(p.Stored, 37); }},
    {.Name = "ChoosingOnStoresTheFullLevel",
     .Options = {.Names = {nullptr, "tbSwitch", "cbSwitch", nullptr}, .Scale = OffOnScale()},
     .Stored = 0,
     .Edit = [](TLevelPage& p) { Choose(*p.Parts.List, 1); },
     .Expect = [](TLevelPage& p) { EXPECT_EQ(p.Stored, 254); }},
    {.Name = "AListWithoutSliderShowsACodeBeyondItsEndAtTheEndAndKeepsIt",
     .Options = {.Names = {nullptr, nullptr, "cbFadeTime", nullptr}, .Scale = FadeTimeScale(), .Slider = false},
     .Stored = 20,
     .Edit =
         [](TLevelPage& p) {
             // With Slider set to false the pointer stays null, so code that uses Parts must check
             // it for such rows.
             EXPECT_EQ(p.Parts.Slider, nullptr);
             // The stored 20 lies beyond the scale, so the list stands on its last code, 15. As
             // that is no edit, saving must leave 20 in place.
             EXPECT_EQ(p.Parts.List->currentData().toInt(), 15);
         },
     .Expect = [](TLevelPage& p) { EXPECT_EQ(p.Stored, 20); }},
    {.Name = "TheTestButtonGetsTheSlidersPosition",
     .Options = {.Names = {nullptr, "tbLevel", "cbLevel", "btnTest"},
                 .Scale = DaliLevelScale(0),
                 .Unit = QStringLiteral("%"),
                 .Test = [](int position) { EXPECT_EQ(position, 77); }},
     .Stored = 77,
     .Edit = [](TLevelPage& p) { Find<QAbstractButton>(p.Host, "btnTest").click(); },
     .Expect = [](TLevelPage& p) { EXPECT_EQ(p.Parts.Unit->text(), QStringLiteral("%")); }},
};

// The case names become part of the test names, so they must be unique and consist of letters,
// digits and underscores only.
INSTANTIATE_TEST_SUITE_P(LevelRows, LevelRowTest, ::testing::ValuesIn(LevelCases),
                         [](const ::testing::TestParamInfo<TLevelCase>& info) { return std::string(info.param.Name); });

// ---- Compound values ----

// A duration in seconds as hours and minutes: a value of whole minutes only.
struct TDurationPage
{
    // Puts two spin boxes into one control and describes to the row, through a codec, how they
    // show, yield and report a single value. The spin boxes already exist when this body runs,
    // because their member initializers come first.
    explicit TDurationPage(int seconds) : Seconds(seconds), Binder(BinderAt(0))
    {
        auto* control = new QWidget;
        auto* layout = new QHBoxLayout(control);
        layout->addWidget(Hours);
        layout->addWidget(Minutes);
        // With minutes up to 59, the parts can express 0:00 to 18:59.
        Hours->setRange(0, 18);
        Minutes->setRange(0, 59);
        // The three functions are, in order: show a value in the parts, read the value back from
        // the parts, and connect a callback to be called when a part changes.
        TRowCodec codec{
            [this](const QVariant& v) {
                // Whole hours and the rest in minutes; odd seconds are dropped. 3907 gives 3907 /
                // 3600 = 1 hour and 3907 / 60 % 60 = 65 % 60 = 5 minutes, and reading back yields
                // 3900.
                Hours->setValue(v.toInt() / 3600);
                Minutes->setValue(v.toInt() / 60 % 60);
            },
            [this] { return QVariant(Hours->value() * 3600 + Minutes->value() * 60); },
            [this](const std::function<void()>& edited) {
                // Both parts report to the same callback, so a change of either counts for the
                // whole value. The signal also fires when a load sets the parts, and that must not
                // pass for an edit.
                for (QSpinBox* part : {Hours, Minutes})
                    QObject::connect(part, &QSpinBox::valueChanged, part, edited);
            }};
        TPageRows rows(Host, Binder);
        // The check gets the combined value in seconds, not a single part, and a null string from
        // it means valid.
        rows.Compound(QStringLiteral("Duration:"), control, codec,
                      {[this] { return QVariant(Seconds); }, [this](const QVariant& v) { Seconds = v.toInt(), ++Writes; }})
            .Check([](const QVariant& v) { return v.toInt() == 0 ? QStringLiteral("not zero") : QString(); });
    }

    int Seconds;
    int Writes = 0;
    // Created without a parent; the layout in the constructor hands both boxes to the control,
    // which then owns them.
    QSpinBox* Hours = new QSpinBox;
    QSpinBox* Minutes = new QSpinBox;
    TFieldBinder Binder;
    QWidget Host;
};

TEST(CompoundRows, ThePartsLoadSilentlyAndAnEditOfOnePartSavesTheWholeValue)
{
    // 8100 seconds load as 2 and 15. Moving only the minutes to 30 must save 9000, with the
    // untouched hours included, in a single write.
    TDurationPage page(2 * 3600 + 15 * 60);
    page.Binder.Load();
    EXPECT_EQ(page.Hours->value(), 2);
    EXPECT_EQ(page.Minutes->value(), 15);
    EXPECT_EQ(page.Writes, 0);
    page.Minutes->setValue(30);
    page.Binder.Save();
    EXPECT_EQ(page.Seconds, 2 * 3600 + 30 * 60);
    EXPECT_EQ(page.Writes, 1);
    // The null name finds the page's label without knowing what it is called. Its buddy is the
    // control around both parts, not the first spin box.
    EXPECT_EQ(Find<QLabel>(page.Host, QString()).buddy(), page.Hours->parentWidget());
}

TEST(CompoundRows, AValueThePartsCannotShowIsKeptUnlessEditedAndTheCheckSeesTheWhole)
{
    // 3907 seconds show as 1 hour 5 minutes, so writing back what the parts show would lose 7
    // seconds. Without an edit the save must not write at all.
    TDurationPage page(3600 + 5 * 60 + 7);
    page.Binder.Load();
    page.Binder.Save();
    EXPECT_EQ(page.Seconds, 3600 + 5 * 60 + 7);
    // The parts now stand at 0:05, which is 300 seconds. A check that looked at the hours alone
    // would refuse this value.
    page.Hours->setValue(0);
    QString message;
    EXPECT_EQ(page.Binder.FirstInvalid(&message), nullptr) << "0 h 5 min is not zero";
    page.Minutes->setValue(0);
    EXPECT_NE(page.Binder.FirstInvalid(&message), nullptr);
    EXPECT_EQ(message, QStringLiteral("not zero"));
}

// ---- Buttons by the response-time rules ----

class ButtonRowsTest : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite, because Add creates modules through the
    // factory.
    static void SetUpTestSuite()
    {
        CreateCatalogues();
        RegisterModelClasses();
    }

    // Creates a module as a page expects to find it and hands it to Project, which owns it from
    // then on. Addresses count up from 0x20 with the modules already present, so a second module
    // gets 0x21. The build is the one the fixture's binder is made for.
    TModule& Add(TModuleType type)
    {
        std::unique_ptr<TModule> module = TModuleFactory::CreateModule(type);
        module->Addresses().SetMainAddress(uint8_t(0x20 + Project.Modules().Count()));
        module->SetBuild(0x1409);
        module->FactoryDefaults();
        module->Deserialize();
        return *Project.Modules().Add(std::move(module));
    }
    // Finds the input with this channel number. Channels without a response time are passed over
    // even if their number matches, and a missing input throws instead of giving null.
    static TChannel& Input(TModule& module, int number)
    {
        for (TChannel* channel : module.Channels())
            if (channel->ChannelIdx() == number && dynamic_cast<IResponseTime*>(channel))
                return *channel;
        throw Exception(QStringLiteral("no input %1").arg(number));
    }
    // The cast to a reference throws for a channel without a response time, so there is no null to
    // check.
    static TResponseTime TimeOf(TChannel& channel) { return dynamic_cast<IResponseTime&>(channel).GetResponseTime(); }

    // Declared before Binder and Host and thus destroyed after them, so the channels outlive the
    // rows that refer to them.
    TProject Project;
    TFieldBinder Binder = BinderAt(0x1409);
    QWidget Host;
};

TEST_F(ButtonRowsTest, ARowShowsAndSavesTheNameAndTheResponseTimeItsModuleOffers)
{
    struct TCase
    {
        TModuleType Type;
        bool OffersDisabled;
    };
    for (const TCase& c : {TCase{TModuleType::KMQ01, false}, TCase{TModuleType::KMIN, true}}) {
        SCOPED_TRACE(int(c.Type));
        TModule& module = Add(c.Type);
        TChannel& button = Input(module, 1);
        button.SetCaption(QStringLiteral("Door"));
        // Each pass has its own binder and host, since both modules use the same widget names and
        // Find would otherwise return the row of the first pass.
        TFieldBinder binder = BinderAt(0x1409);
        QWidget host;
        int written = 0;
        TPageRows rows(host, binder);
        rows.Button(1, QStringLiteral("Button 1:"), &button, {.Written = [&written] { ++written; }});
        binder.Load();
        auto& list = Find<QComboBox>(host, "cbResponseTime1");
        EXPECT_EQ(Find<QLabel>(host, "lblButton1").buddy(), &Find<QLineEdit>(host, "txtButton1"));
        EXPECT_EQ(Find<QLineEdit>(host, "txtButton1").text(), QStringLiteral("Door"));
        // Whether the list offers "disabled" depends on the module type, so the entry is looked up
        // by its code.
        EXPECT_EQ(list.findData(int(TResponseTime::rtDisabled)) >= 0, c.OffersDisabled);
        Choose(list, int(TResponseTime::rt2s));
        binder.Save();
        EXPECT_EQ(TimeOf(button), TResponseTime::rt2s);
        EXPECT_EQ(button.GetCaption(), QStringLiteral("Door"));
        // Name and response time are separate fields of the row, and the unchanged name must not
        // be written along with the edited time.
        EXPECT_EQ(written, 1) << "only the edited response time";
    }
}

TEST_F(ButtonRowsTest, AButtonInDualModeIsLockedAndKeepsImmediately)
{
    TModule& module = Add(TModuleType::KMQ23);
    auto& mode = dynamic_cast<IButtonMode&>(Input(module, 2));
    // Buttons 2 and 3 form one dual pair, entered on button 2 as the range from 2 to 3.
    mode.SetMode(TPushButtonMode::pbmDual);
    mode.SetMultiModeFrom(2);
    mode.SetMultiModeTo(3);
    // The stored time deliberately differs from what a dual button is held at, so the final check
    // can tell a forced value from a kept one.
    dynamic_cast<IResponseTime&>(Input(module, 2)).SetResponseTime(TResponseTime::rt1s);
    TPageRows rows(Host, Binder);
    rows.Button(2, QStringLiteral("Button 2:"), &Input(module, 2));
    rows.Button(3, QStringLiteral("Button 3:"), &Input(module, 3));
    Binder.Load();
    auto& dual = Find<QComboBox>(Host, "cbResponseTime2");
    EXPECT_FALSE(dual.isEnabled());
    EXPECT_TRUE(Find<QLabel>(Host, "imgResponseTime2").toolTip().contains("configured with dual mode"));
    // Only the response time is locked; the name stays editable.
    EXPECT_TRUE(Find<QLineEdit>(Host, "txtButton2").isEnabled());
    EXPECT_EQ(Find<QComboBox>(Host, "cbResponseTime3").findData(int(TResponseTime::rtDisabled)), -1)
        << "the partner of a dual button must react";
    // Signals sent from code reach a disabled list too, so this tries to push a choice past the
    // lock. The save must end at rt65ms, neither the chosen rt2s nor the stored rt1s.
    Choose(dual, int(TResponseTime::rt2s));
    Binder.Save();
    EXPECT_EQ(TimeOf(Input(module, 2)), TResponseTime::rt65ms);
}

TEST_F(ButtonRowsTest, AVirtualButtonReactsAtOnceOrNotAndAMissingButtonIsHiddenAndNeverSaved)
{
    TModule& module = Add(TModuleType::KMQ23);
    TChannel& virtualButton = Input(module, 7);
    // One second is not among the two entries a virtual button offers, so the list shows
    // rtDisabled instead, and a save without an edit must still keep rt1s.
    dynamic_cast<IResponseTime&>(virtualButton).SetResponseTime(TResponseTime::rt1s);
    TPageRows rows(Host, Binder);
    rows.Button(7, QStringLiteral("Button 7:"), &virtualButton);
    // A null channel still creates the row's widgets, but hidden, and the save below must cope
    // with it.
    rows.Button(9, QStringLiteral("Button 9:"), nullptr);
    Binder.Load();
    auto& list = Find<QComboBox>(Host, "cbResponseTime7");
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.currentData().toInt(), int(TResponseTime::rtDisabled));
    Binder.Save();
    EXPECT_EQ(TimeOf(virtualButton), TResponseTime::rt1s) << "looking is not changing";
    // The host is never shown, so isVisible() would be false for all widgets; isHidden() reports
    // those hidden on their own account.
    for (const char* name : {"lblButton9", "txtButton9", "cbResponseTime9", "imgResponseTime9"})
        EXPECT_TRUE(Find<QWidget>(Host, name).isHidden()) << name;
}

TEST_F(ButtonRowsTest, APagedRowStandsForTheButtonShownAndWritesAnEditIntoIt)
{
    TModule& module = Add(TModuleType::KMQ23);
    TChannel* shown = &Input(module, 1);
    dynamic_cast<IResponseTime&>(Input(module, 1)).SetResponseTime(TResponseTime::rt65ms);
    Input(module, 2).SetCaption(QStringLiteral("Hall"));
    TPageRows rows(Host, Binder);
    // The row gets a function instead of a channel. It captures the variable by reference, so
    // assigning shown redirects the row to another button.
    TButtonRow row = rows.Button(1, QStringLiteral("Button 1:"), [&shown] { return shown; });
    // Makes an edit go straight into the channel; the test never calls Save and still expects the
    // new time.
    row.ResponseTime.AtOnce();
    Binder.Load();
    shown = &Input(module, 2);
    // Changing the pointer does not refresh the widgets, so the row has to be loaded again to show
    // button 2.
    Binder.Load();
    EXPECT_EQ(Find<QLineEdit>(Host, "txtButton1").text(), QStringLiteral("Hall"));
    Choose(Find<QComboBox>(Host, "cbResponseTime1"), int(TResponseTime::rt3s));
    EXPECT_EQ(TimeOf(Input(module, 2)), TResponseTime::rt3s);
    EXPECT_EQ(TimeOf(Input(module, 1)), TResponseTime::rt65ms);
}

// ---- Groups, tabs and columns ----

// A page with a gated group, a gated tab and a second column, each holding a number.
struct TSectionsPage
{
    // Lays out a top area with two columns and a group, and the tabs below it, all on one binder.
    // The group's gate is 0x1600 and the tab's is 0x1700, each set on its own section, so the rows
    // outside them are not gated.
    explicit TSectionsPage(int build) : Binder(BinderAt(build))
    {
        auto* layout = new QVBoxLayout(&Host);
        auto* top = new QWidget;
        layout->addWidget(top);
        layout->addWidget(Tabs);
        TPageRows rows(*top, Binder);
        rows.Number("seLeft", QStringLiteral("Left:"), 0, 99, Value(0));
        TPageRows right = rows.NextColumn();
        right.Number("seRight", QStringLiteral("Right:"), 0, 99, Value(1));
        TPageRows group = rows.Group("grpLate", QStringLiteral("Late"));
        group.FromBuild(0x1600);
        group.Number("seInGroup", QStringLiteral("In group:"), 0, 99, Value(2)).Hint(QStringLiteral("hint"), "lblHint");
        // The returned section is not used: this tab stays empty and ungated and takes index 0.
        TPageRows::Tab(*Tabs, Binder, "tsFirst", QStringLiteral("First"));
        TPageRows tab = TPageRows::Tab(*Tabs, Binder, "tsLate", QStringLiteral("Late"));
        tab.FromBuild(0x1700);
        tab.Number("seInTab", QStringLiteral("In tab:"), 0, 99, Value(3));
    }
    // Gives access to one element of Values. The index is captured by value, so each field keeps
    // its own slot, and all of them share the write counter.
    TProperty<int> Value(int i)
    {
        return {[this, i] { return Values[i]; }, [this, i](int v) { Values[i] = v, ++Writes; }};
    }
    // Also sets the fields of hidden sections, which setValue permits, so it is left to the save
    // to hold their values back.
    void EditAll()
    {
        for (const char* name : {"seLeft", "seRight", "seInGroup", "seInTab"})
            Find<QSpinBox>(Host, name).setValue(50);
    }

    // Four different start values, none of them 50, so an unsaved field shows up as its own old
    // value.
    int Values[4] = {1, 2, 3, 4};
    int Writes = 0;
    TFieldBinder Binder;
    QWidget Host;
    QTabWidget* Tabs = new QTabWidget;
};

TEST(SectionRows, BelowItsBuildAGroupOrTabIsHiddenWithItsRowsAndNothingInItIsSaved)
{
    struct TCase
    {
        int Build;
        bool Group;
        bool Tab;
    };
    // The builds are one below the first gate, exactly on it, and exactly on the second.
    for (const TCase& c : {TCase{0x15FF, false, false}, TCase{0x1600, true, false}, TCase{0x1700, true, true}}) {
        SCOPED_TRACE(c.Build);
        TSectionsPage page(c.Build);
        page.Binder.Load();
        page.EditAll();
        page.Binder.Save();
        // The gates are reported in full for each build, whether they are open or not.
        EXPECT_EQ(page.Binder.Gates(), (std::vector<int>{0x1600, 0x1700}));
        EXPECT_EQ(Find<QGroupBox>(page.Host, "grpLate").isHidden(), !c.Group);
        EXPECT_EQ(Find<QWidget>(page.Host, "lblHint").isHidden(), !c.Group);
        // Hiding a tab is a matter of the tab widget, so it is asked through the page's index
        // rather than through the page itself.
        EXPECT_EQ(page.Tabs->isTabVisible(page.Tabs->indexOf(&Find<QWidget>(page.Host, "tsLate"))), c.Tab);
        EXPECT_TRUE(page.Tabs->isTabVisible(0));
        EXPECT_EQ(page.Values[0], 50);
        EXPECT_EQ(page.Values[1], 50);
        // With the gate closed the old 3 stays, although the field was set to 50.
        EXPECT_EQ(page.Values[2], c.Group ? 50 : 3);
        EXPECT_EQ(page.Values[3], c.Tab ? 50 : 4);
    }
}

TEST(SectionRows, ASecondColumnStartsBesideTheFirstOnItsFirstLine)
{
    // At this build both gates are open, so the group takes part in the layout.
    TSectionsPage page(0x1700);
    page.Binder.Load();
    page.Host.resize(800, 400);
    page.Host.show();
    // Layouts assign positions when the window is shown, so the geometry is read only after that.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page.Host));
    // geometry() is relative to the parent widget, so comparing these positions requires the
    // widgets to share a parent.
    const QWidget& left = Find<QWidget>(page.Host, "seLeft");
    const QWidget& right = Find<QWidget>(page.Host, "seRight");
    EXPECT_EQ(left.geometry().top(), right.geometry().top());
    EXPECT_GT(right.geometry().left(), left.geometry().right());
    EXPECT_GT(Find<QWidget>(page.Host, "grpLate").geometry().top(), left.geometry().bottom()) << "the group goes below";
}

} // namespace
