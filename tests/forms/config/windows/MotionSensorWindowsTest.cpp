// The motion and light sensor pages and windows through their widgets: the time-code lists, the
// shortened timeout lists, the dark/light rules, the hidden grid, the build of "Cycling
// protection", the light-value requests; motion times that reach a simulated sensor after a Quick
// Write.
#include "../ChannelWindowFixture.h"

#include "forms/config/factory/WindowFactory.h"
#include "forms/config/pages/LightValueFrame.h"
#include "forms/config/pages/MotionPages.h"
#include "forms/config/rules/MotionTimeCodes.h"
#include "forms/config/windows/MotionSensorWindows.h"

#include "app/QxConfig/DebugSettings.h"

#include "Quorix/Core/Models/MotionSensors.h"
#include "Quorix/IO/Packet.h"
#include "support/OnlineInstallation.h"
#include "support/PacketHelpers.h"
#include "support/SimulatedMotionSensors.h"
#include "support/UiThread.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <stdexcept>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Tests take a sensor model, open its window, act on widgets and read the model again after Close.
// Boxes and dialogs are failures by default, so a test that expects one has to install its own
// answerer first.
class MotionSensorWindowsTest : public ChannelWindowFixture
{
protected:
    MotionSensorWindowsTest()
    {
        // A message or a dialog that a test does not expect fails it instead of waiting for a user.
        SetMessageBoxAnswerer([](QMessageBox& box) {
            ADD_FAILURE() << box.text().toStdString();
            return QMessageBox::Ok;
        });
        SetDialogAnswerer([](QDialog& dialog) {
            ADD_FAILURE() << dialog.objectName().toStdString();
            // The dialog is rejected after the failure is noted, so that the call which opened it
            // returns and the test can end.
            dialog.reject();
        });
    }
    template <typename T>
    static T& Find(QWidget& parent, const char* name)
    {
        T* widget = parent.findChild<T*>(QString::fromLatin1(name));
        // Throwing lets the function return a reference that needs no check, and it works in
        // helpers with a return value, where ASSERT cannot be used. The test fails with the
        // missing name as its message.
        if (!widget)
            throw std::runtime_error(name);
        return *widget;
    }
    // The sheet of an inner page control ("pcMotion", "pcLightDependentMotion").
    static QWidget& Sheet(QWidget& window, const char* pages, int index)
    {
        return *Find<QTabWidget>(window, pages).widget(index);
    }
    // Picks the entry as a user does.
    static void Choose(QComboBox& combo, const QString& text)
    {
        // findText gives -1 for a text the list lacks. The check stops there, since index -1 would
        // clear the selection instead of choosing something.
        const int index = combo.findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo.setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, the signal of a user's choice, so it is
        // sent by hand.
        Q_EMIT combo.activated(index);
    }
    // Returns a reference into the sensor, so a test can take it before opening the window and
    // read the saved values through it afterwards. Without a third argument it is the light set of
    // the output.
    static TPirParamArray& Array(TKMPIR& sensor, TPirOutput output, TPirParamsE which = TPirParamsE::pirParamsLight)
    {
        return sensor.GetPirSensor(output).GetArrayE(which);
    }
    // Replaces the constructor's failing answerer by one that records the texts, for tests in
    // which a message is part of the expected result.
    void AnswerBoxes()
    {
        SetMessageBoxAnswerer([this](QMessageBox& box) {
            Told << box.text();
            return QMessageBox::Ok;
        });
    }
    QStringList Told;
};

TEST_F(MotionSensorWindowsTest, TimeCodesReadAsTheirDurationsAndTheListsHoldTheirRanges)
{
    struct TCase
    {
        int Code;
        bool Timeout;
        const char* Text;
    };
    // One code covers a growing step: seconds to 119, 15 seconds from 120 (2min), 30 seconds from
    // 132 (5min), minutes from 182 (30min), 15 minutes from 212 (1h), 30 minutes from 228 (5h),
    // hours from 238 (10h). So 131 is 2min + 11 * 15s = 4min45s. The rows sit on both sides of
    // these borders. The flag matters for code 0, which is "Momentary" as a timeout and "0s"
    // otherwise.
    const TCase cases[] = {{0, true, "Momentary"}, {0, false, "0s"},   {59, true, "59s"},      {60, true, "1min"},
                           {61, true, "1min1s"},   {119, true, "1min59s"}, {120, true, "2min"}, {131, true, "4min45s"},
                           {132, true, "5min"},    {181, true, "29min30s"}, {182, true, "30min"}, {211, true, "59min"},
                           {212, true, "1h"},      {213, true, "1h15min"}, {228, true, "5h"},   {229, true, "5h30min"},
                           {238, true, "10h"},     {239, true, "11h"},     {251, true, "23h"}};
    for (const TCase& c : cases)
        EXPECT_EQ(PirTimeCodeText(c.Code, c.Timeout), c.Text) << c.Code;

    // The sizes fit unbroken runs of codes: timeouts 0 to 238 (10h) give 239, reaction times 0 to
    // 212 (1h) give 213, and absence 60 to 251 gives 192.
    EXPECT_EQ(PirTimeoutChoices(0).size(), 239u);
    EXPECT_EQ(PirReactionTimeChoices().size(), 213u);
    const std::vector<TChoice> absence = PirAbsenceChoices();
    ASSERT_EQ(absence.size(), 192u);
    EXPECT_EQ(absence.front().Text, "1min");
    EXPECT_EQ(absence.back().Text, "23h");
    EXPECT_EQ(absence.back().Value, 251);
    const std::vector<TChoice> shortened = PirTimeoutChoices(3);
    // A minimum of 3 drops codes 0, 1 and 2, which leaves 236. Index and code then differ by 3, so
    // the value has to be taken from the entry and not from its position.
    ASSERT_EQ(shortened.size(), 236u);
    EXPECT_EQ(shortened.front().Text, "3s");
    EXPECT_EQ(shortened.front().Value, 3);
}

TEST_F(MotionSensorWindowsTest, TheLightValueBarPlacesArrowAndLabelByTheRoundedFraction)
{
    // Value 512 is 50.05 percent, rounded to 0.50, which puts the label at 10 + 50 = 60. Value 10
    // is 0.98 percent, rounded to 0.01: the label moves up one pixel to 109 while the arrow stays
    // at 104, as for value 0.
    struct TCase
    {
        int Value;
        int ArrowTop;
        int LabelTop;
    };
    // Bar top 10, height 100: f = round(value / 1023 * 100) / 100.
    for (const TCase& c : {TCase{0, 104, 110}, TCase{1023, 4, 10}, TCase{512, 54, 60}, TCase{10, 104, 109}}) {
        const TLightValuePlaces places = LightValuePlaces(c.Value, 10, 100);
        EXPECT_EQ(places.ArrowTop, c.ArrowTop) << c.Value;
        EXPECT_EQ(places.LabelTop, c.LabelTop) << c.Value;
    }
}

TEST_F(MotionSensorWindowsTest, AShortenedTimeoutListShowsItsFirstCodeAndKeepsAStoredCodeItLacks)
{
    struct TCase
    {
        int MinTimeout;
        int Stored;
        const char* Shown; // empty: no entry selected
        const char* Chosen; // the entry the user picks, or none (then only a flag is edited)
        int Saved;
    };
    // Where an entry is chosen, the saved number is its code and not its place in the list: 23min
    // is 5min + 36 steps of 30 seconds, so 132 + 36 = 168.
    const TCase cases[] = {
        {3, 10, "10s", nullptr, 10},
        {3, 1, "", nullptr, 1}, // the list lacks code 1: kept as it was
        {3, 1, "", "1min", 60},
        {3, 3, "3s", "23min", 168},
        {0, 0, "Momentary", "10h", 238},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Stored);
        auto& sensor = Add<TKMPIR>(TModuleType::KMQ40);
        TPirParamArray& motion = Array(sensor, TPirOutput::pirMotionOutput1);
        motion.SetMinTimeout(c.MinTimeout);
        motion.SetTimeout(c.Stored);
        // Remembered because the flag is edited only in the rows without a chosen entry; in the
        // others it must come through the save unchanged.
        const bool externalOverride = motion.ExternalOverride();
        auto window = Open<TConfigFormPIR>(sensor);
        QWidget& page = Sheet(*window, "pcMotion", 0);
        auto& timeout = Find<QComboBox>(page, "cbTimeout");
        EXPECT_EQ(timeout.itemText(0), PirTimeCodeText(c.MinTimeout, true));
        // A stored code that the list lacks leaves the box without a selection, and its current
        // text is then empty.
        EXPECT_EQ(timeout.currentText(), c.Shown);
        // Without a choice the flag is clicked instead, so the page does have an edit to save.
        // That is the harder case for a timeout the list cannot show: it must survive a save of
        // its own page.
        if (c.Chosen)
            Choose(timeout, c.Chosen);
        else
            Find<QCheckBox>(page, "chkExternalOverride").click();
        ASSERT_TRUE(Close(*window));
        EXPECT_EQ(motion.Timeout(), c.Saved);
        EXPECT_EQ(motion.ExternalOverride(), c.Chosen ? externalOverride : !externalOverride);
    }
}

TEST_F(MotionSensorWindowsTest, TheAbsenceDelayRunsFromOneMinuteToTwentyThreeHours)
{
    auto& sensor = Add<TKMPIR>(TModuleType::KMQ41);
    TPirParamArray& absence = Array(sensor, TPirOutput::pirAbsence);
    absence.SetTimeout(60);
    // Code 7 is displayed under an entry's text all the same. If the page saved what it displays,
    // the byte could change without an edit, which the last check rules out.
    absence.SetMode(7);
    auto window = Open<TConfigFormPIR>(sensor);
    auto& delay = Find<QComboBox>(*window, "cbAbsenceTime");
    EXPECT_EQ(delay.currentText(), "1min");
    EXPECT_EQ(Find<QComboBox>(*window, "cbMode").currentText(), "Pulse, 1 second");
    // The last entry is taken by position and must turn out to be 23h, code 251, the upper end of
    // the absence range.
    Choose(delay, delay.itemText(delay.count() - 1));
    EXPECT_EQ(delay.currentText(), "23h");
    ASSERT_TRUE(Close(*window));
    EXPECT_EQ(absence.Timeout(), 251);
    EXPECT_EQ(absence.Mode(), 7) << "an unedited mode byte is kept";
}

TEST_F(MotionSensorWindowsTest, TheSensitivityShowsItsRadioSavesAClickAndKeepsACodeNoRadioStandsFor)
{
    auto& sensor = Add<TKMPIR>(TModuleType::KMQ40);
    sensor.SetSensitivity(TPirSensitivity::pirMedium);
    auto window = Open<TConfigFormPIR>(sensor);
    EXPECT_TRUE(Find<QRadioButton>(*window, "rbSensitivity1").isChecked());
    Find<QRadioButton>(*window, "rbSensitivity2").click();
    ASSERT_TRUE(Close(*window));
    EXPECT_EQ(sensor.Sensitivity(), TPirSensitivity::pirHigh);

    // The enum is given a code outside the three radios, as a module's memory may hold. No radio
    // may then be checked, and closing must write the 7 back instead of a default.
    sensor.SetSensitivity(TPirSensitivity(7));
    window = Open<TConfigFormPIR>(sensor);
    for (const char* radio : {"rbSensitivity0", "rbSensitivity1", "rbSensitivity2"})
        EXPECT_FALSE(Find<QRadioButton>(*window, radio).isChecked()) << radio;
    ASSERT_TRUE(Close(*window));
    EXPECT_EQ(int(sensor.Sensitivity()), 7);
}

TEST_F(MotionSensorWindowsTest, TheLightValueMustStayBelowTheDarkValueAndEachValueShowsInBothGroups)
{
    struct TCase
    {
        // Light must be strictly below dark: 500 and 500 are refused, 499 and 500 pass. The first
        // row breaks the rule with stored values alone, so the check also runs when nothing was
        // edited.
        uint32_t StoredLight, StoredDark;
        int Light, Dark; // typed into the copies in the other group; -1: not edited
        bool Valid;
    };
    const TCase cases[] = {
        {500, 500, -1, -1, false},
        {100, 600, 500, 500, false},
        {100, 600, 501, 500, false},
        {100, 600, 499, 500, true},
        // A module never read holds 0xFFFF: values the fields cannot show are kept, not compared.
        {0xFFFF, 0xFFFF, -1, -1, true},
    };
    AnswerBoxes();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Light);
        Told.clear();
        auto& sensor = Add<TKMPIR>(TModuleType::KMQ40);
        Array(sensor, TPirOutput::pirLightOutput).SetValue(c.StoredLight);
        Array(sensor, TPirOutput::pirDarkOutput).SetValue(c.StoredDark);
        auto window = Open<TConfigFormPIR>(sensor);
        auto& pages = Find<QTabWidget>(*window, "pcMain");
        // Starts on the last tab, so that the jump back to the first one on a refusal can be seen.
        pages.setCurrentIndex(pages.count() - 1);
        if (c.Light >= 0) {
            // Each group has a copy of the other group's value. Typing into the copies must reach
            // the main fields at once, because the two stand for one stored number.
            Find<QSpinBox>(*window, "txtDarkLightValue").setValue(c.Light);
            Find<QSpinBox>(*window, "txtLightDarkValue").setValue(c.Dark);
            EXPECT_EQ(Find<QSpinBox>(*window, "txtLightValue").value(), c.Light);
            EXPECT_EQ(Find<QSpinBox>(*window, "txtDarkValue").value(), c.Dark);
        }
        EXPECT_EQ(Close(*window), c.Valid);
        if (c.Valid) {
            EXPECT_TRUE(Told.isEmpty());
            // An unedited row expects the stored numbers back, including 0xFFFF, which the fields
            // cannot show.
            EXPECT_EQ(Array(sensor, TPirOutput::pirLightOutput).Value(), c.Light < 0 ? c.StoredLight : uint32_t(c.Light));
            EXPECT_EQ(Array(sensor, TPirOutput::pirDarkOutput).Value(), c.Light < 0 ? c.StoredDark : uint32_t(c.Dark));
        } else {
            EXPECT_EQ(Told, QStringList{"Light value should be lower than dark value."});
            EXPECT_EQ(pages.currentIndex(), 0);
            // After a refusal the window is still open, so it is hidden before the next case opens
            // its own.
            window->hide();
        }
    }
}

TEST_F(MotionSensorWindowsTest, TheDeactivationPartShowsOnlyWhileTheTimeoutIsMomentary)
{
    auto& sensor = Add<TKMPIR>(TModuleType::KMQ40);
    Array(sensor, TPirOutput::pirLightOutput).SetTimeout(0);
    Array(sensor, TPirOutput::pirDarkOutput).SetTimeout(60);
    auto window = Open<TConfigFormPIR>(sensor);
    // isHidden tells whether the widget itself was hidden, whatever its parents do. isVisible
    // would also be false for a part that lies on a tab not shown at the moment.
    auto& lightLower = Find<QWidget>(*window, "pnlLightDeactivated");
    auto& darkLower = Find<QWidget>(*window, "pnlDarkDeactivated");
    auto& darkTimeoutLabel = Find<QLabel>(*window, "lblTimeoutDark");
    EXPECT_FALSE(lightLower.isHidden());
    EXPECT_TRUE(darkLower.isHidden());
    EXPECT_EQ(darkTimeoutLabel.text(), "Timeout dark (1min)");
    EXPECT_FALSE(darkTimeoutLabel.isHidden());
    // The label with the timeout and the deactivation part exclude each other: light is momentary
    // here, so it has the part and no label, while dark with 1min has it the other way round.
    EXPECT_TRUE(Find<QLabel>(*window, "lblTimeoutLight").isHidden());
    // Offline, "Use current" has no value to take.
    EXPECT_FALSE(Find<QPushButton>(*window, "btnLightUseCurrent").isEnabled());

    Choose(Find<QComboBox>(*window, "cbLightTimeout"), "5s");
    Choose(Find<QComboBox>(*window, "cbDarkTimeout"), "Momentary");
    // Waits through the event loop, since the parts may be switched only after the choice has
    // returned.
    EXPECT_TRUE(WaitUntil([&] { return lightLower.isHidden() && !darkLower.isHidden(); }, 5000));
    EXPECT_TRUE(darkTimeoutLabel.isHidden());
    ASSERT_TRUE(Close(*window));
    EXPECT_EQ(Array(sensor, TPirOutput::pirLightOutput).Timeout(), 5);
    EXPECT_EQ(Array(sensor, TPirOutput::pirDarkOutput).Timeout(), 0);
}

TEST_F(MotionSensorWindowsTest, TheHiddenGridKeepsEveryCodeItDidNotEditAndWritesAnEditedMode)
{
    // Set before the window is opened, so that the window is built with the grid.
    Settings.Debug().SetShowHiddenPIRSettings(true);
    auto& sensor = Add<TKMPIR>(TModuleType::KMQ41, FirstCycleProtectionBuild);
    TPirParamArray& light = Array(sensor, TPirOutput::pirLightMotionOutput1, TPirParamsE::pirParamsLight);
    TPirParamArray& dark = Array(sensor, TPirOutput::pirLightMotionOutput1, TPirParamsE::pirParamsDark);
    // Neither 7 nor 3 is a code the grid writes, as the edits below give 0 and 255. A page that
    // saved its lists without an edit would change them.
    light.SetMode(7);
    dark.SetMode(3);
    light.SetMinTimeout(3);
    light.SetTimeout(10);
    sensor.Serialize();
    // Taken after Serialize, so the comparison after the first, unedited save covers the whole
    // memory and not only the fields looked at here.
    const TRawMemory before = sensor.Memory().ReadArray(0, sensor.Memory().Size());

    auto window = Open<TConfigFormPIR>(sensor);
    QWidget& page = Sheet(*window, "pcLightDependentMotion", 0);
    EXPECT_FALSE(Find<QWidget>(page, "gbAdvancedConfig").isHidden());
    // With the grid shown, the ordinary controls for the same values are locked, so that one value
    // cannot be edited in two places with different results.
    EXPECT_FALSE(Find<QSpinBox>(page, "txtValue").isEnabled());
    EXPECT_FALSE(Find<QComboBox>(page, "cbTimeout").isEnabled());
    EXPECT_FALSE(Find<QCheckBox>(page, "chkExternalOverride").isEnabled());
    EXPECT_FALSE(Find<QCheckBox>(page, "chkCycleProtection").isEnabled()) << "the grid's box is the one stored";
    // Both light timeout lists lack the codes below the minimum timeout; the dark one does not.
    EXPECT_EQ(Find<QComboBox>(page, "cbTimeout").itemText(0), "3s");
    EXPECT_EQ(Find<QComboBox>(page, "cbHiddenLightTimeout").itemText(0), "3s");
    EXPECT_EQ(Find<QComboBox>(page, "cbHiddenLightTimeout").currentText(), "10s");
    EXPECT_EQ(Find<QComboBox>(page, "cbHiddenDarkTimeout").itemText(0), "Momentary");
    // Code 7 reads as "Restartable timer", yet choosing that entry below writes 255. Shown text
    // and stored code are therefore not interchangeable, and only an edit may replace the code.
    EXPECT_EQ(Find<QComboBox>(page, "cbHiddenLightMode").currentText(), "Restartable timer");
    ASSERT_TRUE(Close(*window));
    EXPECT_EQ(sensor.Memory().ReadArray(0, sensor.Memory().Size()), before);
    EXPECT_EQ(light.Mode(), 7);

    window = Open<TConfigFormPIR>(sensor);
    QWidget& again = Sheet(*window, "pcLightDependentMotion", 0);
    // The two sets are given opposite modes, so a mix-up of the light and dark columns would show
    // in the saved values.
    Choose(Find<QComboBox>(again, "cbHiddenDarkMode"), "Restartable timer");
    Choose(Find<QComboBox>(again, "cbHiddenLightMode"), "Non-restartable timer");
    Find<QSpinBox>(again, "txtHiddenDarkValue").setValue(700);
    ASSERT_TRUE(Close(*window));
    EXPECT_EQ(light.Mode(), 0);
    EXPECT_EQ(dark.Mode(), 255);
    EXPECT_EQ(dark.Value(), 700u);
    // The timeout was not touched in this round either, so saving the edited modes must leave its
    // 10 alone.
    EXPECT_EQ(light.Timeout(), 10);
}

// The absence output has no flags byte in any module: its page never offers the box.
TEST_F(MotionSensorWindowsTest, CyclingProtectionShowsFromBuild2012OnTheOutputsThatKeepIt)
{
    for (const int build : {0x2011, 0x2012}) {
        SCOPED_TRACE(build);
        auto& sensor = Add<TKMPIR>(TModuleType::KMQ41, build);
        auto window = Open<TConfigFormPIR>(sensor);
        // The box must be hidden for 0x2011 and shown for 0x2012, on the second output's page of
        // both kinds of motion.
        for (QWidget* page : {&Sheet(*window, "pcMotion", 1), &Sheet(*window, "pcLightDependentMotion", 1)})
            EXPECT_EQ(Find<QCheckBox>(*page, "chkCycleProtection").isHidden(), build < 0x2012)
                << page->objectName().toStdString();
        // findChild without a name matches any check box, so the absence page must have none at
        // all, in both builds.
        EXPECT_EQ(Find<QWidget>(*window, "TConfigFormPirAbsence").findChild<QCheckBox*>(), nullptr);
        ASSERT_TRUE(Close(*window));
    }
}

TEST_F(MotionSensorWindowsTest, TheWindowsShowTheirTabsAndFitALaptopScreen)
{
    struct TCase
    {
        TModuleType Type;
        QStringList Tabs;
    };
    // The expected order matters too: the two types with a "Temperature" tab place it differently,
    // before "Advanced" in one and after it in the other.
    const TCase cases[] = {
        {TModuleType::KMQ35,
         {"Dark / light", "Motion", "Motion (light dependent)", "Temperature", "Advanced", "Programs"}},
        {TModuleType::KMQ41,
         {"Dark / light", "Motion", "Motion (light dependent)", "Absence", "Advanced", "Programs"}},
        {TModuleType::KMPIR_20,
         {"Dark / light", "Motion", "Motion (light dependent)", "Absence", "Advanced", "Programs"}},
        {TModuleType::KMQ35_20,
         {"Dark / light", "Motion", "Motion (light dependent)", "Advanced", "Temperature", "Programs"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(int(c.Type));
        TModule& module = Add<TModule>(c.Type, FirstCycleProtectionBuild);
        // The window is chosen through the factory by type and build, as the application does it,
        // so this also checks that each type gets its window class. The unique_ptr takes ownership
        // of what Make returns.
        std::unique_ptr<TConfigForm> window(ConfigWindowClassOf(c.Type, module.Build())->Make(nullptr, module, Settings));
        ASSERT_TRUE(window->FormCreate());
        window->show();
        auto& pages = Find<QTabWidget>(*window, "pcMain");
        EXPECT_EQ(TabTexts(pages), c.Tabs);
        for (int tab = 0; tab < pages.count(); ++tab) {
            pages.setCurrentIndex(tab);
            // The layout requests of the shown sheet first, as a user would see it.
            QCoreApplication::processEvents();
            // The name carries the type as well as the window's own name, so types that share a
            // window class do not overwrite each other's pictures.
            EXPECT_TRUE(SaveScreenshot(*window, QStringLiteral("%1_%2_%3").arg(window->objectName()).arg(int(c.Type)).arg(tab)));
            EXPECT_LE(window->width(), 1366);
            EXPECT_LE(window->height(), 768);
        }
        ASSERT_TRUE(Close(*window));
    }
}

TEST_F(MotionSensorWindowsTest, TheGenerationTwentyAdvancedTabFollowsShowAdvancedFeatures)
{
    auto& sensor = Add<TModule>(TModuleType::KMPIR_20);
    auto window = Open<TConfigFormPIR_20>(sensor);
    auto& pages = Find<QTabWidget>(*window, "pcMain");
    // The position is looked up by text while the tab is still there; the index stays valid when
    // the tab is hidden.
    const int advanced = TabTexts(pages).indexOf("Advanced");
    // Unchecked first and then checked, so both directions are tested whatever state the window
    // opens in.
    window->ShowAdvanced()->setChecked(false);
    EXPECT_FALSE(pages.isTabVisible(advanced));
    window->ShowAdvanced()->setChecked(true);
    EXPECT_TRUE(pages.isTabVisible(advanced));
    ASSERT_TRUE(Close(*window));
}

TEST_F(MotionSensorWindowsTest, HelpShowsTheGlossary)
{
    auto& sensor = Add<TKMPIR>(TModuleType::KMQ40);
    auto window = Open<TConfigFormPIR>(sensor);
    QString title;
    // Takes the place of the fixture's failing answerer and must be set before the click, which
    // returns only after the glossary has been closed.
    SetDialogAnswerer([&](QDialog& dialog) {
        title = dialog.windowTitle();
        EXPECT_TRUE(SaveScreenshot(dialog, QStringLiteral("TPirLegendDialog")));
        dialog.findChild<QPushButton*>("btnOK")->click();
    });
    Find<QPushButton>(*window, "btnHelp").click();
    EXPECT_EQ(title, "PIR Glossary");
    ASSERT_TRUE(Close(*window));
}

// Online: the light value is asked every tick, except while "Temperature" is the active tab.
class MotionSensorOnlineTest : public MotionSensorWindowsTest
{
protected:
    // Adds the sensor to the connected installation instead of the fixture's own project, so that
    // the window finds it online and its requests land in the bus's list of written packets.
    TKMPIR& AddOnline(TModuleType type)
    {
        std::unique_ptr<TModule> module = TModuleFactory::CreateModule(type);
        module->Addresses().SetMainAddress(0x31);
        module->FactoryDefaults();
        module->Deserialize();
        return dynamic_cast<TKMPIR&>(*Online.Installation.Modules().Add(std::move(module)));
    }
    // Counts exact matches: address 0x31, two data bytes, 0xAA and then 0. Other traffic of the
    // window does not disturb the tests.
    int LightRequests() const
    {
        int count = 0;
        for (const TPacket& p : Online.Bus->Written)
            if (p.Address() == 0x31 && p.DataSize() == 2 && p.Data(0) == 0xAA && p.Data(1) == 0)
                ++count;
        return count;
    }

    TOnlineInstallation Online;
};

TEST_F(MotionSensorOnlineTest, NoLightValueRequestWhileTheTemperatureTabIsActive)
{
    TKMPIR& sensor = AddOnline(TModuleType::KMQ35);
    auto window = Open<TConfigFormPIR>(sensor);
    EXPECT_TRUE(Find<QPushButton>(*window, "btnLightUseCurrent").isEnabled());
    auto& timer = Find<QTimer>(*window, "tmrLightValue");
    EXPECT_EQ(timer.interval(), TConfigFormPIR::LightValueInterval);
    // An own count of the timer's ticks shows that it was running, so that no requests means they
    // were held back and not that no time had passed.
    int ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    auto& pages = Find<QTabWidget>(*window, "pcMain");
    pages.setCurrentIndex(TabTexts(pages).indexOf("Temperature"));
    // The window's own status request at opening asks for the light value too.
    ASSERT_TRUE(WaitUntil([&] { return LightRequests() >= 1; }, 10000));
    // Drops the request made at opening, which would otherwise be counted against the silence
    // expected next.
    Online.Bus->Written.clear();
    // Shortened only after the interval itself was checked above, so the test does not have to
    // wait for real ticks.
    timer.setInterval(1);
    ASSERT_TRUE(WaitUntil([&] { return ticks >= 5; }, 10000));
    EXPECT_EQ(LightRequests(), 0);

    // The counterpart: requests start again on another tab, which also proves that the counter
    // recognises them and that the zero above meant something.
    pages.setCurrentIndex(0);
    ASSERT_TRUE(WaitUntil([&] { return LightRequests() >= 2; }, 10000));
    ASSERT_TRUE(Close(*window));
}

TEST_F(MotionSensorOnlineTest, UseCurrentTakesTheReportedLightValueAndTheBarFollowsIt)
{
    TKMPIR& sensor = AddOnline(TModuleType::KMQ41);
    auto window = Open<TConfigFormPIR>(sensor);
    // The module status frame: light value 0x0123 = 291 in data 2 and 3.
    sensor.HandleModuleStatus(Frame(TPriority::yqLow, 0x31, {0xED, 0, 0x01, 0x23, 0, 0, 0, 0}));
    // 0x01 * 256 + 0x23 = 256 + 35 = 291. Asserted first, because the rest of the test compares
    // the widgets with this number.
    ASSERT_EQ(sensor.LightValue(), 291u);
    EXPECT_EQ(Find<QLabel>(*window, "lblLightValue").text(), "291");
    Find<QPushButton>(*window, "btnDarkUseCurrent").click();
    // The button of one group fills the field whose copy stands in the other, so the value read
    // here has passed through both.
    EXPECT_EQ(Find<QSpinBox>(*window, "txtLightDarkValue").value(), 291);
    QWidget& lightDependent = Sheet(*window, "pcLightDependentMotion", 1);
    Find<QPushButton>(lightDependent, "btnUseCurrent").click();
    ASSERT_TRUE(Close(*window));
    EXPECT_EQ(Array(sensor, TPirOutput::pirDarkOutput).Value(), 291u);
    // The light-dependent page keeps its value in the dark set of the output, so the light set,
    // which is Array's default, would be the wrong place to look.
    EXPECT_EQ(Array(sensor, TPirOutput::pirLightMotionOutput2, TPirParamsE::pirParamsDark).Value(), 291u);
}

TEST(MotionSensorWindowsEndToEnd, MotionTimesSetInTheWindowReachTheModuleAfterAQuickWrite)
{
    CreateCatalogues();
    RegisterModelClasses();
    QTemporaryDir folder;
    TApplicationSettings settings{{folder.filePath("settings.ini"), folder.filePath("language.ini"),
                                   folder.filePath("credentials")}};
    std::unique_ptr<TModule> factory = TModuleFactory::CreateModule(TModuleType::KMQ41);
    factory->SetBuild(FirstCycleProtectionBuild);
    factory->FactoryDefaults();
    factory->Serialize();
    const TRawMemory image = factory->Memory().ReadArray(0, factory->Memory().Size());
    TSimulatedInstallation bus{TSimulatedTransport::stLoop};
    // The simulated sensor starts with the factory image, so a difference found after the write
    // comes from the window's edits.
    auto& twin = bus.Simulated.Add(std::make_unique<TSimulatedMotionSensor>(
        TModuleType::KMQ41, 0x22, 0x0122, uint16_t(factory->Build()), std::vector<uint8_t>(image.begin(), image.end())));
    ASSERT_TRUE(bus.Connect(0));
    ASSERT_TRUE(bus.Detect(0x22, 0x22, 1, 10000));
    TModule& module = *bus.Installation.Modules().GetByAddress(0x22);
    ASSERT_TRUE(RunTransfer(module, false));

    SetDialogAnswerer([](QDialog& dialog) {
        const auto choose = [](QComboBox* combo, const char* text) {
            combo->setCurrentIndex(combo->findText(text));
            Q_EMIT combo->activated(combo->currentIndex());
        };
        // The sheets use the same object names for their controls, so each lookup starts from the
        // sheet and not from the dialog, where the first match would win.
        auto* motion = dialog.findChild<QTabWidget*>("pcMotion");
        choose(motion->widget(0)->findChild<QComboBox*>("cbTimeout"), "5min");
        choose(motion->widget(1)->findChild<QComboBox*>("cbTimeout"), "1h15min");
        auto* lightDependent = dialog.findChild<QTabWidget*>("pcLightDependentMotion");
        choose(lightDependent->widget(0)->findChild<QComboBox*>("cbTimeout"), "2min15s");
        lightDependent->widget(0)->findChild<QSpinBox*>("txtValue")->setValue(800);
        choose(dialog.findChild<QComboBox*>("cbAbsenceTime"), "23h");
        choose(dialog.findChild<QComboBox*>("cbLightReactionTime"), "30s");
        dialog.findChild<QPushButton*>("btnOK")->click();
    });
    EXPECT_EQ(ShowConfigurationForm(nullptr, module, settings), int(TModalResult::mrOk));
    SetDialogAnswerer({});
    // Writes the edits to the simulated sensor; the closed window has changed only the model until
    // now.
    ASSERT_TRUE(RunTransfer(module, true));

    // What the module now holds, read by a fresh model.
    std::unique_ptr<TModule> written = ReadBackFrom(twin, TModuleType::KMQ41, module.Build());
    auto& pir = dynamic_cast<TKMPIR&>(*written);
    const auto array = [&pir](TPirOutput output, TPirParamsE which = TPirParamsE::pirParamsLight) -> TPirParamArray& {
        return pir.GetPirSensor(output).GetArrayE(which);
    };
    // The stored codes for the chosen texts: 5min is 132, 1h15min is 212 + 1 = 213, and 2min15s is
    // 120 + 1 = 121, one 15 second step past 2min.
    EXPECT_EQ(array(TPirOutput::pirMotionOutput1).Timeout(), 132);
    EXPECT_EQ(array(TPirOutput::pirMotionOutput2).Timeout(), 213);
    EXPECT_EQ(array(TPirOutput::pirLightMotionOutput1).Timeout(), 121);
    // The value typed on the light-dependent page is found in the dark set, while the timeout
    // chosen on the same page is in the light set.
    EXPECT_EQ(array(TPirOutput::pirLightMotionOutput1, TPirParamsE::pirParamsDark).Value(), 800u);
    EXPECT_EQ(array(TPirOutput::pirAbsence).Timeout(), 251);
    EXPECT_EQ(array(TPirOutput::pirLightOutput).ReactionTime(), 30);
}

} // namespace
