/*
 * Edits the settings that hold for the whole panel, in two frames: general settings and the
 * screensaver. The general frame works through bindings, with an extra step in Load for the
 * language list. The screensaver frame binds its delay, wake-up touch and memo choice, but moves
 * the lights, the page lists and the scroll effect by hand in Load and Save, because there several
 * controls stand for one stored value or the module's build matters. UpdateActions derives what is
 * enabled from the radio buttons and the build, so a change of those radios requests an update.
 */
#include "forms/config/pages/EdgeLitOledPages.h"

#include "forms/common/Labels.h"
#include "forms/common/Named.h"
#include "forms/config/framework/PageRows.h"
#include "forms/config/pages/LcdPanelPages.h"
#include "forms/config/pages/PagedTouchPanelRules.h"
#include "forms/config/pages/PanelThermostatPages.h"

#include "app/QxApp/Choices.h"

#include "Quorix/Core/Models/EdgeLitOled.h"
#include "Quorix/Translate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace Quorix {

namespace {

// The screensaver's delay in seconds.
constexpr int EdgeLitOledMinScreensaverTime = 15;
// The upper limit fits the uint8_t that the setter's cast produces, so no delay from the spin box
// is cut off.
constexpr int EdgeLitOledMaxScreensaverTime = 127;

// The name must equal the context in the QT_TRANSLATE_NOOP entries below, or the texts marked
// there would not be found when they are looked up.
constexpr TTextContext EdgeLitOledSettingsText("ConfigFrmQ51");

// A stored OLED intensity outside the five levels shows the middle one.
int EdgeLitOledIntensityPosition(TOledIntensity intensity)
{
    // Levels 1 to 5 pass unchanged, and a number below or above them gives olLevel3. The slider
    // thus gets a position inside its range whatever the module holds.
    const int level = int(intensity);
    return level >= int(TOledIntensity::olLevel1) && level <= int(TOledIntensity::olLevel5)
               ? level
               : int(TOledIntensity::olLevel3);
}

} // namespace

// Creates and places the controls without reading a module. FGeneralHost stays empty until
// BindFields puts its rows into it.
TEdgeLitOledSettingsFrame::TEdgeLitOledSettingsFrame(bool glass)
    : FGeneralHost(CreateRowsHost()), FOledIntensity(Named(new QSlider(Qt::Horizontal), "trackbarOledIntensity")),
      FGroupNavigation(ThermostatRadio(EdgeLitOledSettingsText("navigate only through pages within the same group"),
                                       "rbGroupNavigation")),
      FAllNavigation(ThermostatRadio(EdgeLitOledSettingsText("navigate through all pages regardless of groups"),
                                     "rbAllNavigation"))
{
    setObjectName(QStringLiteral("TEdgeLitOledSettingsFrame"));
    auto* navigation = new QGroupBox(EdgeLitOledSettingsText("Navigation"));
    auto* navigationRows = new QVBoxLayout(navigation);
    auto* buttons = Named(new QLabel(glass ? EdgeLitOledSettingsText("Top and bottom buttons")
                                           : EdgeLitOledSettingsText("Bottom left and bottom right buttons")),
                          "lblNavigation");
    buttons->setToolTip(
        glass ? EdgeLitOledSettingsText("The left and right buttons always navigate to the first page of the previous "
                                        "or following group (e.g. pushbuttons, thermostats, clock, ...).\r\n\r\nHere "
                                        "you can select the behaviour of the top and bottom buttons.")
              : EdgeLitOledSettingsText("The top left and top right buttons always navigate to the first page of the "
                                        "previous or following group (e.g. pushbuttons, thermostats, clock, "
                                        "...).\r\n\r\nHere you can select the behaviour of the bottom left and right "
                                        "buttons."));
    navigationRows->addWidget(buttons);
    // Both radios end up with the group box as their parent, which makes Qt treat them as
    // exclusive: checking one clears the other.
    navigationRows->addWidget(FGroupNavigation);
    navigationRows->addWidget(FAllNavigation);

    auto* intensity = new QGroupBox(EdgeLitOledSettingsText("OLED intensity"));
    auto* intensityRow = new QHBoxLayout(intensity);
    FOledIntensity->setTickPosition(QSlider::TicksBelow);
    intensityRow->addWidget(new QLabel(EdgeLitOledSettingsText("Low")));
    intensityRow->addWidget(FOledIntensity, 1);
    intensityRow->addWidget(new QLabel(EdgeLitOledSettingsText("High")));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FGeneralHost);
    layout->addWidget(navigation);
    layout->addWidget(intensity);
    layout->addStretch(1);
}

void TEdgeLitOledSettingsFrame::BindFields()
{
    // The lambdas below keep a reference to this panel, so the module must outlive the bindings.
    // The cast throws std::bad_cast for a module of another type.
    auto& panel = dynamic_cast<TEdgeLitOled&>(*Module());
    TPageRows general(*FGeneralHost, Binder());
    general.Flag("chkKeyBeep", EdgeLitOledSettingsText("Play touch click (recommended)"),
                 Prop(panel, &TEdgeLitOled::KeyBeep, &TEdgeLitOled::SetKeyBeep));
    general.Flag("chkClockPage", EdgeLitOledSettingsText("Show the clock page"),
                 Prop(panel, &TEdgeLitOled::ShowClockPage, &TEdgeLitOled::SetShowClockPage));
    std::vector<TChoice> languages;
    // QT_TRANSLATE_NOOP just marks the names for translation; the lookup happens in the loop
    // below.
    const char* const names[] = {QT_TRANSLATE_NOOP("ConfigFrmQ51", "English"),
                                 QT_TRANSLATE_NOOP("ConfigFrmQ51", "French"),
                                 QT_TRANSLATE_NOOP("ConfigFrmQ51", "Dutch"),
                                 QT_TRANSLATE_NOOP("ConfigFrmQ51", "Spanish"),
                                 QT_TRANSLATE_NOOP("ConfigFrmQ51", "German"),
                                 QT_TRANSLATE_NOOP("ConfigFrmQ51", "Italian")};
    // The position in the array is the value stored in the module, so the order is fixed: German
    // is stored as 4. A new language can go at the end, but not in between.
    for (int i = 0; i < int(std::size(names)); ++i)
        languages.push_back({EdgeLitOledSettingsText(names[i]), i});
    // The control is kept because Load needs the list again. The static_cast relies on Choice
    // creating a QComboBox.
    FLanguage = static_cast<QComboBox*>(
        general
            .Choice("cbLanguage", EdgeLitOledSettingsText("Menu language:"), languages,
                    Prop(panel, &TEdgeLitOled::Language, &TEdgeLitOled::SetLanguage))
            .Control());
    // "Allow menu access" with its check box "Enabled" beside the label.
    auto* allowMenu = Named(new QCheckBox(EdgeLitOledSettingsText("Enabled")), "chkAllowMenu");
    // The check box is described by three functions: how to show a value, how to read it, and how
    // to report an edit. The value travels as a QVariant holding a bool. The check box is also the
    // context object of the connection, so the connection ends with it.
    general.Compound(EdgeLitOledSettingsText("Allow menu access"), allowMenu,
                     {.Show = [allowMenu](const QVariant& on) { allowMenu->setChecked(on.toBool()); },
                      .Read = [allowMenu] { return QVariant(allowMenu->isChecked()); },
                      .Watch =
                          [allowMenu](const std::function<void()>& edited) {
                              QObject::connect(allowMenu, &QCheckBox::toggled, allowMenu, edited);
                          }},
                     {[&panel] { return QVariant(panel.AllowShowMenu()); },
                      [&panel](const QVariant& on) { panel.SetAllowShowMenu(on.toBool()); }});
    // The first radio stands for true and the second for false, so swapping the two arguments
    // would invert the stored setting.
    BindRadioPair(Binder(), FGroupNavigation, FAllNavigation, [&panel] { return panel.OnlyGroupNavigation(); },
                  [&panel](bool on) { panel.SetOnlyGroupNavigation(on); });
    // The slider position is the enum's own number, so the setter casts it straight back. The
    // getter goes through the helper to keep a stored value from elsewhere within the slider's
    // ends.
    Binder().Bind(FOledIntensity, int(TOledIntensity::olLevel1), int(TOledIntensity::olLevel5),
                  [&panel] { return EdgeLitOledIntensityPosition(panel.OledIntensity()); },
                  [&panel](int position) { panel.SetOledIntensity(TOledIntensity(position)); });
}

// Needs BindFields to have run, because FLanguage is null until then.
void TEdgeLitOledSettingsFrame::Load()
{
    TBoundPart::Load();
    // Comes after the base has loaded the rows, and takes the number from the module, not from the
    // list: a stored language such as 6 has no entry among 0 to 5.
    ShowUnlistedChoice(*FLanguage, dynamic_cast<TEdgeLitOled&>(*Module()).Language());
}

// Builds the controls for both kinds of panel. Without edge lighting the group of lights is
// hidden, but its controls exist, so the code that touches them needs no null checks.
TEdgeLitOledScreensaverFrame::TEdgeLitOledScreensaverFrame(bool edgeLighting)
    : FEdgeLighting(edgeLighting), FScreensaverPage(Named(new QComboBox, "cbScreensaverPage")),
      FStartupPage(Named(new QComboBox, "cbStartupPage")),
      FScreenOff(ThermostatRadio(EdgeLitOledSettingsText("Turn screen off"), "rbScreenOff")),
      FDimScreen(ThermostatRadio(EdgeLitOledSettingsText("Dim screen"), "rbDimScreen")),
      FScrollEffect(Named(new QComboBox, "cbScrollEffect")),
      FNoLights(ThermostatRadio(EdgeLitOledSettingsText("no lights"), "rbNoLights")),
      FAllLights(ThermostatRadio(EdgeLitOledSettingsText("all lights (ambient, feedback and lighting actions 17xx-18xx)"),
                                 "rbAllLights")),
      FSomeLights(ThermostatRadio(EdgeLitOledSettingsText("only the following lights:"), "rbSomeLights")),
      FMemoSpecificPages(ThermostatRadio(EdgeLitOledSettingsText("Show only on specific pushbutton pages (setting on tab General)"),
                                         "rbMemoSpecificPages")),
      FMemoAllPages(ThermostatRadio(EdgeLitOledSettingsText("Show on all pushbutton pages and clock page (default)"),
                                    "rbMemoAllPages"))
{
    setObjectName(QStringLiteral("TEdgeLitOledScreensaverFrame"));
    auto* screensaver = new QGroupBox(EdgeLitOledSettingsText("Screensaver"));
    auto* rows = new QGridLayout(screensaver);
    // Not kept in a member: BindFields finds the spin box again by this object name, so the name
    // has to be the same in both places. The same goes for the wake-up check box below.
    auto* delay = Named(new QSpinBox, "edScreensaverDelay");
    delay->setRange(EdgeLitOledMinScreensaverTime, EdgeLitOledMaxScreensaverTime);
    rows->addWidget(new QLabel(EdgeLitOledSettingsText("Screensaver is activated after")), 0, 0);
    rows->addWidget(delay, 0, 1);
    rows->addWidget(new QLabel(EdgeLitOledSettingsText("seconds")), 0, 2);
    rows->addWidget(new QLabel(EdgeLitOledSettingsText("Screensaver page")), 1, 0);
    rows->addWidget(FScreensaverPage, 1, 1, 1, 2);
    rows->addWidget(new QLabel(EdgeLitOledSettingsText("Startup page")), 2, 0);
    rows->addWidget(FStartupPage, 2, 1, 1, 2);
    rows->addWidget(FScreenOff, 3, 0);
    // Screen off and dim share the screensaver group box as parent, so they exclude each other but
    // not the light or memo radios, which have group boxes of their own.
    rows->addWidget(FDimScreen, 4, 0);
    rows->addWidget(FScrollEffect, 4, 1, 1, 2);
    auto* wakeUp = CreateWrappedTextLabel(EdgeLitOledSettingsText("During screensaver, operate buttons immediately even when screen is dimmed/off"));
    rows->addWidget(wakeUp, 5, 0, 1, 3);
    rows->addWidget(Named(new QCheckBox(EdgeLitOledSettingsText("Enabled")), "chkWakeUpTouch"), 6, 0);
    rows->setColumnStretch(3, 1);

    auto* lights = new QGroupBox(EdgeLitOledSettingsText("Edge lighting during screensaver"));
    lights->setObjectName(QStringLiteral("grpScreensaverLights"));
    lights->setVisible(edgeLighting);
    auto* lightRows = new QVBoxLayout(lights);
    for (QRadioButton* radio : {FNoLights, FAllLights, FSomeLights})
        lightRows->addWidget(radio);
    // The order low, medium, high is a rule: Load and Save address the check boxes by index 0, 1
    // and 2 in this order.
    const char* const priorities[] = {
        QT_TRANSLATE_NOOP("ConfigFrmQ51", "light from \"lighting\" actions (17xx and 18xx) with low priority"),
        QT_TRANSLATE_NOOP("ConfigFrmQ51", "light from \"lighting\" actions (17xx and 18xx) with medium priority"),
        QT_TRANSLATE_NOOP("ConfigFrmQ51", "light from \"lighting\" actions (17xx and 18xx) with high priority")};
    const char* names[] = {"chkLowPriority", "chkMediumPriority", "chkHighPriority"};
    for (std::size_t i = 0; i < FActionLights.size(); ++i) {
        FActionLights[i] = Named(new QCheckBox(EdgeLitOledSettingsText(priorities[i])), names[i]);
        auto* indented = new QHBoxLayout;
        indented->addSpacing(24);
        indented->addWidget(FActionLights[i]);
        lightRows->addLayout(indented);
    }

    auto* memo = new QGroupBox(EdgeLitOledSettingsText("Memo text"));
    auto* memoRows = new QVBoxLayout(memo);
    memoRows->addWidget(FMemoAllPages);
    memoRows->addWidget(FMemoSpecificPages);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(screensaver);
    layout->addWidget(lights);
    layout->addWidget(memo);
    layout->addStretch(1);

    FScrollEffect->addItems({EdgeLitOledSettingsText("Blank"), EdgeLitOledSettingsText("Vertical"),
                             EdgeLitOledSettingsText("Square")});
    // The data is the stored effect: Blank 1, Vertical 2, Square 3. The value 0 is left out of the
    // list because it stands for the screen being off, which has its own radio.
    for (int i = 0; i < FScrollEffect->count(); ++i)
        FScrollEffect->setItemData(i, i + 1);
    // Fires both when the choice is made and when it is left; SomeLightsChanged tells the two
    // apart by the checked state.
    connect(FSomeLights, &QRadioButton::toggled, this, [this] { SomeLightsChanged(); });
    // The scroll effect list is enabled for "Dim screen" alone, so a change of mode has to lead to
    // UpdateActions.
    for (QRadioButton* mode : {FScreenOff, FDimScreen})
        connect(mode, &QRadioButton::toggled, this, [this] { RequestUpdate(); });
}

TEdgeLitOled& TEdgeLitOledScreensaverFrame::Panel() const
{
    return dynamic_cast<TEdgeLitOled&>(*Module());
}

// Binds what maps one to one onto the model. The lights, page lists and scroll effect have no
// binding here, so a new control of that kind must be added to both Load and Save.
void TEdgeLitOledScreensaverFrame::BindFields()
{
    TEdgeLitOled& panel = Panel();
    Binder().Bind(findChild<QSpinBox*>(QStringLiteral("edScreensaverDelay")), EdgeLitOledMinScreensaverTime,
                  EdgeLitOledMaxScreensaverTime, [&panel] { return int(panel.ScreensaverTime()); },
                  [&panel](int seconds) { panel.SetScreensaverTime(uint8_t(seconds)); });
    Binder().Bind(findChild<QCheckBox*>(QStringLiteral("chkWakeUpTouch")), [&panel] { return panel.WakeUpTouch(); },
                  [&panel](bool on) { panel.SetWakeUpTouch(on); });
    // The radio for chosen pages comes first because it stands for true in the stored flag.
    BindRadioPair(Binder(), FMemoSpecificPages, FMemoAllPages, [&panel] { return panel.ShowMemoTextOnSpecificScreens(); },
                  [&panel](bool on) { panel.SetShowMemoTextOnSpecificScreens(on); });
    // Below the build the memo shows everywhere: the rows are neither loaded nor saved.
    for (QRadioButton* memo : {FMemoSpecificPages, FMemoAllPages})
        memo->setEnabled(ReachesBuild(FirstMemoPagesBuild));
}

// Leaving "only the following lights" clears the three checks, so Save cannot store priorities
// that belong to a choice no longer made. Coming back to it starts with none checked.
void TEdgeLitOledScreensaverFrame::SomeLightsChanged()
{
    if (!FSomeLights->isChecked())
        for (QCheckBox* light : FActionLights)
            light->setChecked(false);
    RequestUpdate();
}

// The base loads the bound controls first; the rest is derived here from the panel.
void TEdgeLitOledScreensaverFrame::Load()
{
    TBoundPart::Load();
    TEdgeLitOled& panel = Panel();
    if (FEdgeLighting) {
        const std::array<bool, 3> flags{panel.EdgeLitDuringActionLowPrio(), panel.EdgeLitDuringActionMidPrio(),
                                        panel.EdgeLitDuringActionHighPrio()};
        // One stored priority is enough to select "only the following lights", and it outranks the
        // flag for the other two radios. With just medium set, a module at build 0x1950 shows that
        // radio and the medium check; a module below that build ignores the flag and shows "all
        // lights" or "no lights".
        const bool some = ReachesBuild(FirstActionLightsBuild) && (flags[0] || flags[1] || flags[2]);
        // Holds back toggled until the end of this block. Otherwise a change of the radio would
        // run SomeLightsChanged in the middle of loading and request an update.
        const QSignalBlocker quiet(FSomeLights);
        if (some)
            FSomeLights->setChecked(true);
        else
            (panel.EdgeLitDuringScreensaver() ? FAllLights : FNoLights)->setChecked(true);
        for (std::size_t i = 0; i < FActionLights.size(); ++i)
            FActionLights[i]->setChecked(some && flags[i]);
    }
    // Takes the pages from the module here, whereas RefreshScreenPages takes them from the lists.
    FillScreenPages(int(panel.ScreensaverPage()), int(panel.StartupPage()));
    const int effect = int(panel.ScrollEffect());
    {
        // Both radios are blocked because checking one unchecks the other, and either change would
        // request an update during loading.
        const QSignalBlocker quietOff(FScreenOff);
        const QSignalBlocker quietDim(FDimScreen);
        (effect == 0 ? FScreenOff : FDimScreen)->setChecked(true);
    }
    // With effect 0 the list keeps the entry it had, as there is no entry for 0. If the user then
    // picks "Dim screen", that entry is what Save stores.
    if (effect != 0)
        ShowUnlistedChoice(*FScrollEffect, effect);
}

// Writes the values that have no binding. Where a list has no selection, the module keeps the
// value it had.
void TEdgeLitOledScreensaverFrame::Save()
{
    TBoundPart::Save();
    TEdgeLitOled& panel = Panel();
    if (FStartupPage->currentIndex() >= 0)
        panel.SetStartupPage(TScreenPage(FStartupPage->currentData().toInt()));
    if (FScreensaverPage->currentIndex() >= 0)
        panel.SetScreensaverPage(TScreenPage(FScreensaverPage->currentData().toInt()));
    if (FEdgeLighting) {
        // False for "only the following lights" as well: that choice lives in the three priority
        // flags alone. With the radio chosen but no light checked, all four flags are false, and
        // the next Load shows "no lights".
        panel.SetEdgeLitDuringScreensaver(FAllLights->isChecked());
        // Below the build the module knows no lights by priority: they are cleared.
        const bool byPriority = ReachesBuild(FirstActionLightsBuild);
        panel.SetEdgeLitDuringActionLowPrio(byPriority && FActionLights[0]->isChecked());
        panel.SetEdgeLitDuringActionMidPrio(byPriority && FActionLights[1]->isChecked());
        panel.SetEdgeLitDuringActionHighPrio(byPriority && FActionLights[2]->isChecked());
    }
    // Screen off is stored as effect 0, whatever the disabled list still shows. For "Dim screen"
    // the item data gives 1 to 3.
    if (FScreenOff->isChecked())
        panel.SetScrollEffect(TScreensaverScrollEffect(0));
    else if (FScrollEffect->currentIndex() >= 0)
        panel.SetScrollEffect(TScreensaverScrollEffect(FScrollEffect->currentData().toInt()));
}

// Derives the enabled state from the controls as they stand now, not from the module, so it
// follows choices that are not saved yet.
void TEdgeLitOledScreensaverFrame::UpdateActions()
{
    TBoundPart::UpdateActions();
    FScrollEffect->setEnabled(FDimScreen->isChecked());
    FSomeLights->setEnabled(ReachesBuild(FirstActionLightsBuild));
    // The lights hang on the radio, not on the build directly.
    for (QCheckBox* light : FActionLights)
        light->setEnabled(FSomeLights->isChecked());
}

void TEdgeLitOledScreensaverFrame::FillScreenPages(int screensaverPage, int startupPage)
{
    TEdgeLitOled& panel = Panel();
    // The list of pages is worked out once and used for both combo boxes, so they offer the same
    // choice. The function passed in reports whether a given page is marked visible.
    const std::vector<int> pages = ShownScreenPages(panel, [&panel](int page) { return panel.Page(page).Visible(); });
    // The two %s in each message stand for the page that is gone and the default that replaces it.
    // Translations must keep both, in this order.
    FillScreenPageList(*FScreensaverPage, panel, pages, screensaverPage,
                       EdgeLitOledSettingsText("Your screensaver page \"%s\" has been reset to default (%s) since it "
                                               "is no longer available"));
    FillScreenPageList(*FStartupPage, panel, pages, startupPage,
                       EdgeLitOledSettingsText("Your startup page \"%s\" has been reset to default (%s) since it is "
                                               "no longer available"));
}

// Starts from what the lists show now and not from the module, because Save has not stored these
// choices yet: filling from the module would undo an unsaved selection.
void TEdgeLitOledScreensaverFrame::RefreshScreenPages()
{
    const auto selected = [](const QComboBox& list) {
        // An empty selection is passed on as -1, since currentData() of a list without one would
        // turn into 0 and look like a real page number.
        return list.currentIndex() >= 0 ? list.currentData().toInt() : -1;
    };
    FillScreenPages(selected(*FScreensaverPage), selected(*FStartupPage));
}

} // namespace Quorix
