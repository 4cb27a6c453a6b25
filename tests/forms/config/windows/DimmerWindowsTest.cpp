// The first-generation dimmer windows and the multi-step presets page through their widgets: the
// shared dim speed, build gates, delay classes, the preset list and its generator, and presets that
// reach a simulated module and come back.
#include "../ChannelWindowFixture.h"

#include "forms/config/windows/DimmerWindows.h"

#include "app/QxMod/WindowPictures.h"

#include "Quorix/Core/Models/Dimmers.h"
#include "Quorix/Format.h"
#include "support/SimulatedDimmers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>

#include <vector>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Adds lookups by object name to the channel window fixture. The pages of a module's dimmers use
// the same widget names, so a lookup has to start from one dimmer's tab or from a page found
// there. The lookups dereference without a check, so the names must exist in the window.
class DimmerWindowsTest : public ChannelWindowFixture
{
protected:
    // The page of the dimmer tab (0-based) with that object name.
    template <typename T>
    static T& DimmerPage(TConfigForm& window, int dimmer, const char* name)
    {
        // The tab names count from 1: dimmer 2 is looked up in pcDimmer3.
        auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("pcDimmer%1").arg(dimmer + 1));
        return *tabs->findChild<T*>(QString::fromLatin1(name));
    }
    static QTreeWidget& Presets(QWidget& page) { return *page.findChild<QTreeWidget*>(QStringLiteral("lstPresets")); }
    static QPushButton& Button(QWidget& page, const char* name)
    {
        return *page.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    static QStringList Items(QWidget& page)
    {
        // The texts from top to bottom, with the closing 0% that the list shows but the dimmer
        // does not store.
        QStringList items;
        for (int i = 0; i < Presets(page).topLevelItemCount(); ++i)
            items << Presets(page).topLevelItem(i)->text(0);
        return items;
    }
    // The texts of the percentages as the interface language writes them.
    static QStringList Percents(std::initializer_list<int> values)
    {
        QStringList texts;
        for (int value : values)
            texts << PercentText(value);
        return texts;
    }
    static void Select(QWidget& page, int item) { Presets(page).setCurrentItem(Presets(page).topLevelItem(item)); }
    static std::vector<int> PresetsOf(const TVariableDimmer& dimmer)
    {
        // Reads all stored slots, thirteen of them, where 255 is an empty one. Unlike the list in
        // the window it does not stop at a gap.
        std::vector<int> presets;
        for (int i = 0; i < TVariableDimmer::StoredPresets; ++i)
            presets.push_back(dimmer.GetPreset(i));
        return presets;
    }
    static void SetPresets(TVariableDimmer& dimmer, const std::vector<int>& presets)
    {
        // Empties all slots first, so those beyond the given values hold 255: after {0, 40} eleven
        // slots are empty.
        dimmer.ClearPresets();
        for (std::size_t i = 0; i < presets.size(); ++i)
            dimmer.SetPreset(int(i), uint8_t(presets[i]));
    }
    // Answers the percentage dialog with the value.
    static void AnswerPercentage(int percentage)
    {
        // The value is captured by copy because the answerer runs later, when a button opens the
        // dialog and this function has long returned. It stays in place until another one is set.
        SetDialogAnswerer([percentage](QDialog& dialog) {
            dialog.findChild<QSpinBox*>(QStringLiteral("txtPercentage"))->setValue(percentage);
            dialog.accept();
        });
    }
};

// The dim speed is a single value of the module, though each of the four dimmer tabs has its own
// pair of buttons. A click on one tab must therefore show on the others at once, and the module is
// read after the close.
TEST_F(DimmerWindowsTest, SlowOnTheThirdDimmerShowsOnAllFourAndIsTheModulesDimSpeed)
{
    auto& module = Add<TKMQ18>(TModuleType::KMQ18, 0x1915);
    ASSERT_EQ(module.DimSpeed(), TDimSpeed::dsFast);
    auto window = Open<TConfigFormDC>(module);
    auto* pages = window->findChild<QTabWidget*>(QStringLiteral("pcDimmers"));
    EXPECT_EQ(TabTexts(*pages), (QStringList{"Dimmer 1", "Dimmer 2", "Dimmer 3", "Dimmer 4"}));
    EXPECT_EQ(TabTexts(*window->findChild<QTabWidget*>(QStringLiteral("pcDimmer1"))),
              (QStringList{"General", "Multi Step Presets", "Delays", "Advanced"}));
    EXPECT_FALSE(window->ShowAdvanced()->isVisible());
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(DimmerPage<QRadioButton>(*window, i, "rbFast").isChecked());
    pages->setCurrentIndex(2);
    DimmerPage<QRadioButton>(*window, 2, "rbSlow").click();
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(DimmerPage<QRadioButton>(*window, i, "rbSlow").isChecked()) << i;
        EXPECT_FALSE(DimmerPage<QRadioButton>(*window, i, "rbFast").isChecked()) << i;
    }
    SaveScreenshot(*window, QStringLiteral("TConfigFormDC_Dimmer3_Slow"));
    ASSERT_TRUE(Close(*window));
    EXPECT_EQ(module.DimSpeed(), TDimSpeed::dsSlow);
}

// The builds 0x1218 and 0x1219 are neighbours and pin down where the curve choice begins. The
// control voltage is shown at 0x1509 and the dim speed at 0x1915, each hidden in the case before.
TEST_F(DimmerWindowsTest, BuildGatesOfTheFourChannelDimmer)
{
    struct TCase
    {
        int Build;
        bool Voltage;
        bool Curve;
        bool DimSpeed;
    };
    for (const TCase& c : {TCase{0x1218, false, false, false}, TCase{0x1219, false, true, false},
                           TCase{0x1509, true, true, false}, TCase{0x1915, true, true, true}}) {
        // The trace prints the build as a decimal number: 0x1218 appears as 4632.
        SCOPED_TRACE(c.Build);
        auto& module = Add<TKMQ18>(TModuleType::KMQ18, c.Build);
        auto window = Open<TConfigFormDC>(module);
        EXPECT_EQ(DimmerPage<QComboBox>(*window, 0, "cbMinControlVoltage").isVisible(), c.Voltage);
        EXPECT_EQ(DimmerPage<QRadioButton>(*window, 0, "rbLogarithmic").isVisible(), c.Curve);
        EXPECT_EQ(DimmerPage<QRadioButton>(*window, 0, "rbSlow").isVisible(), c.DimSpeed);
        ASSERT_TRUE(Close(*window));
    }
}

// A delay byte between the classes shows its class and stays as it is until the user chooses a class;
// a chosen class, even the one shown, is stored as its own value.
TEST_F(DimmerWindowsTest, ADelayByteBetweenClassesShowsItsClassAndIsKeptUntilAClassIsChosen)
{
    auto& module = Add<TKMQ18>(TModuleType::KMQ18, 0x1915);
    // Counts from 0, so this is the dimmer of the tab pcDimmer2.
    TVariableDimmer& dimmer = *module.Dimmers().GetChannelBySubIdx(1);
    // Neither byte is the value of a class. The end of the test shows 85 stored for 1s and 170 for
    // 2s: 50 lies below the first and still shows as 1s, 213 lies above the second and shows as
    // 3s.
    dimmer.SetStartDelay(50);
    dimmer.SetSwitchOffDelay(213);
    auto window = Open<TConfigFormDC>(module);
    auto* start = &DimmerPage<QComboBox>(*window, 1, "cbStartDelay");
    auto* switchOff = &DimmerPage<QComboBox>(*window, 1, "cbSwitchOffDelay");
    EXPECT_EQ(start->currentText(), "1s");
    EXPECT_EQ(switchOff->currentText(), "3s");
    window->findChild<QTabWidget*>(QStringLiteral("pcDimmers"))->setCurrentIndex(1);
    window->findChild<QTabWidget*>(QStringLiteral("pcDimmer2"))->setCurrentIndex(2);
    SaveScreenshot(*window, QStringLiteral("TConfigFormDC_Delays"));
    ASSERT_TRUE(Close(*window));
    // Showing a class must not round the byte: the close without a choice leaves 50 and not 85.
    EXPECT_EQ(dimmer.StartDelay(), 50);
    EXPECT_EQ(dimmer.SwitchOffDelay(), 213);

    window = Open<TConfigFormDC>(module);
    // The earlier pointers belong to the window that was just replaced, so both boxes are looked
    // up again.
    start = &DimmerPage<QComboBox>(*window, 1, "cbStartDelay");
    switchOff = &DimmerPage<QComboBox>(*window, 1, "cbSwitchOffDelay");
    // Chooses the class that is already shown. The index does not change, yet the choice counts
    // and turns 50 into 85.
    Q_EMIT start->activated(start->currentIndex());
    switchOff->setCurrentIndex(switchOff->findText(QStringLiteral("2s")));
    // Setting the index by code does not emit activated, so the user's choice is signalled by
    // hand.
    Q_EMIT switchOff->activated(switchOff->currentIndex());
    ASSERT_TRUE(Close(*window));
    EXPECT_EQ(dimmer.StartDelay(), 85);
    EXPECT_EQ(dimmer.SwitchOffDelay(), 170);
}

// The minimal value depends on the type as well as the build: VIZ21 shows it from 0x1514 on, while
// KMQ44 has it at 0x1513 already.
TEST_F(DimmerWindowsTest, TheSingleChannelDimmerShowsTheMinimalValueFromItsBuild)
{
    struct TCase
    {
        TModuleType Type;
        int Build;
        bool Minimal;
        bool Advanced;
    };
    for (const TCase& c : {TCase{TModuleType::VIZ21, 0x1513, false, true}, TCase{TModuleType::VIZ21, 0x1514, true, true},
                           TCase{TModuleType::KMQ44, 0x1513, true, true}}) {
        SCOPED_TRACE(c.Build);
        auto& module = Add<TKMQ21>(c.Type, c.Build);
        auto window = Open<TConfigFormQ21>(module);
        auto* pages = window->findChild<QTabWidget*>(QStringLiteral("pcMain"));
        // Three tabs when the module counts this build as V2, otherwise two.
        EXPECT_EQ(pages->count(), module.IsV2(c.Build) ? 3 : 2);
        EXPECT_EQ(window->findChild<QSpinBox*>(QStringLiteral("txtMinimalDimmingValue"))->isVisible(), c.Minimal);
        // Type and hexadecimal build go into the name, so that the pictures of the three cases do
        // not overwrite one another.
        SaveScreenshot(*window, QStringLiteral("TConfigFormQ21_%1_%2").arg(int(c.Type)).arg(c.Build, 0, 16));
        ASSERT_TRUE(Close(*window));
    }
}

TEST_F(DimmerWindowsTest, TheSingleChannelDimmersSettingsAreSavedAsSelected)
{
    auto& module = Add<TKMQ21>(TModuleType::KMQ44, 0x1915);
    TVariableDimmer& dimmer = *module.Dimmers().GetChannelBySubIdx(0);
    // Fixes the starting mode, so that the click on the inductive button is a real change.
    dimmer.SetMode(false);
    auto window = Open<TConfigFormQ21>(module);
    EXPECT_TRUE(window->findChild<QRadioButton*>(QStringLiteral("rbResistive"))->isChecked());
    window->findChild<QRadioButton*>(QStringLiteral("rbInductive"))->click();
    window->findChild<QSpinBox*>(QStringLiteral("txtMinimalDimmingValue"))->setValue(12);
    window->findChild<QRadioButton*>(QStringLiteral("rbSlow"))->click();
    window->findChild<QCheckBox*>(QStringLiteral("chkAutoStatus"))->click();
    ASSERT_TRUE(Close(*window));
    EXPECT_TRUE(dimmer.Mode());
    EXPECT_EQ(dimmer.MinControlFactor(), 12);
    EXPECT_EQ(module.DimSpeed(), TDimSpeed::dsSlow);
    // Any value other than zero counts as switched on.
    EXPECT_NE(dimmer.AutoStatus(), 0);
}

TEST_F(DimmerWindowsTest, ThePresetListEndsWithZeroPercentWhichIsNeverStored)
{
    auto& module = Add<TKMQ21>(TModuleType::KMQ44, 0x1915);
    TVariableDimmer& dimmer = *module.Dimmers().GetChannelBySubIdx(0);
    const std::vector<int> thirteen{5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65};
    // Thirteen values fill all slots. The list then has 14 entries with the closing 0%, and there
    // is no room to add another.
    SetPresets(dimmer, thirteen);
    auto window = Open<TConfigFormQ21>(module);
    auto& page = *window->findChild<QWidget*>(QStringLiteral("TMultiStepDimmerFrame"));
    EXPECT_EQ(Items(page).size(), 14);
    EXPECT_EQ(Items(page).back(), "0%");
    EXPECT_FALSE(Button(page, "btnAdd").isEnabled());
    ASSERT_TRUE(Close(*window));
    EXPECT_EQ(PresetsOf(dimmer), thirteen);

    // "Clear" and close: no presets at all.
    window = Open<TConfigFormQ21>(module);
    // A new window has a new page; the first reference went with the old window.
    auto& again = *window->findChild<QWidget*>(QStringLiteral("TMultiStepDimmerFrame"));
    Button(again, "btnClear").click();
    EXPECT_EQ(Items(again), QStringList{"0%"});
    EXPECT_TRUE(Button(again, "btnAdd").isEnabled());
    ASSERT_TRUE(Close(*window));
    // An empty slot is 255 and not 0, because 0 is a preset that can be stored.
    EXPECT_EQ(PresetsOf(dimmer), std::vector<int>(13, 255));
}

TEST_F(DimmerWindowsTest, PresetsAreAddedBeforeTheClosingZeroAndAZeroPresetStaysWhereItIs)
{
    auto& module = Add<TKMQ18>(TModuleType::KMQ18, 0x1915);
    TVariableDimmer& dimmer = *module.Dimmers().GetChannelBySubIdx(0);
    // The first 0% in the list is this stored preset, while the last one is added for display.
    // Neither can be removed.
    SetPresets(dimmer, {0, 40});
    auto window = Open<TConfigFormDC>(module);
    auto& page = DimmerPage<QWidget>(*window, 0, "TMultiStepDimmerFrame");
    EXPECT_EQ(Items(page), (QStringList{"0%", "40%", "0%"}));
    Select(page, 0);
    EXPECT_FALSE(Button(page, "btnRemove").isEnabled());
    EXPECT_FALSE(Button(page, "btnReplace").isEnabled());
    Select(page, 2);
    EXPECT_FALSE(Button(page, "btnRemove").isEnabled());

    AnswerPercentage(70);
    // The closing 0% is selected at this moment, and the new preset still goes in before it.
    Button(page, "btnAdd").click();
    EXPECT_EQ(Items(page), (QStringList{"0%", "40%", "70%", "0%"}));
    Select(page, 1);
    ASSERT_TRUE(Button(page, "btnReplace").isEnabled());
    AnswerPercentage(45);
    Button(page, "btnReplace").click();
    // The replaced preset is still selected, so this removes the 45% and the 70% moves up to row
    // 1.
    Button(page, "btnRemove").click();
    EXPECT_EQ(Items(page), (QStringList{"0%", "70%", "0%"}));
    EXPECT_TRUE(Presets(page).topLevelItem(1)->isSelected()) << "the item now at the removed position";

    Button(page, "btnReset").click();
    EXPECT_EQ(Items(page), (QStringList{"25%", "50%", "75%", "100%", "75%", "50%", "25%", "0%"}));
    ASSERT_TRUE(Close(*window));
    // The reset list has seven presets. The closing 0% is not stored as an eighth, and the
    // remaining slots are empty.
    EXPECT_EQ(PresetsOf(dimmer), (std::vector<int>{25, 50, 75, 100, 75, 50, 25, 255, 255, 255, 255, 255, 255}));
}

// The list stops at the first gap: presets stored after it stay until the user changes the list,
// and a change of one preset changes only that one.
TEST_F(DimmerWindowsTest, PresetsAreSavedOnlyWhenTheUserChangedTheList)
{
    auto& module = Add<TKMQ18>(TModuleType::KMQ18, 0x1915);
    TVariableDimmer& dimmer = *module.Dimmers().GetChannelBySubIdx(0);
    // Slot 1 is the gap, so the list shows 40% alone while 60 stays in slot 2. Saving the list as
    // shown would lose it.
    SetPresets(dimmer, {40, 255, 60});
    const std::vector<int> stored = PresetsOf(dimmer);
    auto window = Open<TConfigFormDC>(module);
    EXPECT_EQ(Items(DimmerPage<QWidget>(*window, 0, "TMultiStepDimmerFrame")), (QStringList{"40%", "0%"}));
    ASSERT_TRUE(Close(*window));
    EXPECT_EQ(PresetsOf(dimmer), stored) << "closed without an edit";

    // A list without a gap for the second part, so that all three presets are in view when the
    // middle one is changed.
    SetPresets(dimmer, {40, 50, 60});
    window = Open<TConfigFormDC>(module);
    auto& page = DimmerPage<QWidget>(*window, 0, "TMultiStepDimmerFrame");
    Select(page, 1);
    AnswerPercentage(55);
    Button(page, "btnReplace").click();
    ASSERT_TRUE(Close(*window));
    EXPECT_EQ(PresetsOf(dimmer), (std::vector<int>{40, 55, 60, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255}));
}

// The dialog starts as Toggle with five steps and is switched to rising with three, which gives 0,
// 50 and 100. The channel is checked while the window is still open.
TEST_F(DimmerWindowsTest, TheGeneratorsPresetsGoIntoTheChannelAtOnce)
{
    auto& module = Add<TKMQ18>(TModuleType::KMQ18, 0x1915);
    TVariableDimmer& dimmer = *module.Dimmers().GetChannelBySubIdx(3);
    auto window = Open<TConfigFormDC>(module);
    auto& page = DimmerPage<QWidget>(*window, 3, "TMultiStepDimmerFrame");
    QStringList preview;
    // The picture of the generator's kind follows the choice.
    const auto shape = [](QDialog& dialog) {
        return dialog.findChild<QLabel*>(QStringLiteral("imgShape"))->pixmap().toImage();
    };
    SetDialogAnswerer([&](QDialog& dialog) {
        // The preview is read before anything is changed, so it holds what the dialog offers on
        // opening.
        auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("lstPreview"));
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            preview << list->topLevelItem(i)->text(0);
        EXPECT_EQ(shape(dialog), WindowPixmap(WindowPicture::TogglePresets).toImage());
        dialog.findChild<QRadioButton*>(QStringLiteral("rbRising"))->click();
        EXPECT_EQ(shape(dialog), WindowPixmap(WindowPicture::RisingPresets).toImage());
        dialog.findChild<QSpinBox*>(QStringLiteral("txtSteps"))->setValue(3);
        SaveScreenshot(dialog, QStringLiteral("TDimmerPresetsDialog"));
        dialog.accept();
    });
    Button(page, "btnGenerate").click();
    EXPECT_EQ(preview, Percents({0, 50, 100, 50, 0})) << "Toggle with five steps at first";
    // No close has happened yet: accepting the dialog alone has stored the presets.
    EXPECT_EQ(PresetsOf(dimmer), (std::vector<int>{0, 50, 100, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255}));
    EXPECT_EQ(Items(page), Percents({0, 50, 100, 0}));
    // Each preset with the level picture of its quarter.
    const int quarters[] = {0, 2, 4, 0};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Presets(page).topLevelItem(i)->icon(0).pixmap(16, 16).toImage(),
                  WindowPixmap(WindowPicture::PresetLevels[quarters[i]]).toImage())
            << i;
    window->findChild<QTabWidget*>(QStringLiteral("pcDimmers"))->setCurrentIndex(3);
    window->findChild<QTabWidget*>(QStringLiteral("pcDimmer4"))->setCurrentIndex(1);
    SaveScreenshot(*window, QStringLiteral("TConfigFormDC_Presets"));
}

TEST_F(DimmerWindowsTest, PresetsSetInTheWindowReachTheModuleAndComeBackAfterARead)
{
    constexpr uint8_t address = 0x32;
    // An installation of its own, with a simulated module behind it. It is declared before the
    // window, so it outlives the window that refers to its module.
    TSimulatedInstallation bus(TSimulatedTransport::stLoop);
    bus.Simulated.Add(std::make_unique<TSimulatedDimmerModule>(TModuleType::KMQ18, address, 0x0132, 0x1915,
                                                               FactoryImage(TModuleType::KMQ18, 0x1915)));
    ASSERT_TRUE(bus.Connect(0));
    ASSERT_TRUE(bus.Detect(address, address, 1, 10000));
    // The module was created by the detection and belongs to the installation. The cast to a
    // reference throws if the detected type is another one.
    auto& module = dynamic_cast<TKMQ18&>(*bus.Installation.Modules().GetByAddress(address));
    // Reads the module first, so that the model starts from what the module holds before the
    // window changes it.
    ASSERT_TRUE(RunTransfer(module, false));

    auto window = Open<TConfigFormDC>(module);
    auto& page = DimmerPage<QWidget>(*window, 1, "TMultiStepDimmerFrame");
    Button(page, "btnClear").click();
    // The answer has to be in place before the click, because the dialog opens within it.
    AnswerPercentage(30);
    Button(page, "btnAdd").click();
    AnswerPercentage(90);
    Button(page, "btnAdd").click();
    ASSERT_TRUE(Close(*window));
    // With only changes written, the new presets must be recognised as changed to reach the module
    // at all.
    module.SetOnlyWriteChanges(true);
    ASSERT_TRUE(RunTransfer(module, true));

    TVariableDimmer& dimmer = *module.Dimmers().GetChannelBySubIdx(1);
    // Removes the presets from the model, so that 30 and 90 can come back only from the module.
    dimmer.ClearPresets();
    ASSERT_TRUE(RunTransfer(module, false));
    EXPECT_EQ(PresetsOf(dimmer), (std::vector<int>{30, 90, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255}));
}

} // namespace
