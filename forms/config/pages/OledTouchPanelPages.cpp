/*
 * Shows and edits the settings of an OLED glass panel, one page at a time, on four tabs. The
 * constructor builds the fixed controls and empty hosts; BindFields then takes the module into
 * FPanel and binds controls to it, adding rows to the hosts. FPage is the shared state: the
 * bindings of a page's controls look it up when they run, so ChangePage sets it and ShowPage
 * reloads the same controls with the other page's values. Pictures go straight into the model when
 * loaded or edited. BindFields must have run before ShowPage, since that needs FPanel and the
 * button rows.
 */
#include "forms/config/pages/OledTouchPanelPages.h"

#include "forms/common/Named.h"
#include "forms/config/dialogs/OledPictureDrawing.h"
#include "forms/config/dialogs/OledPictureEditor.h"
#include "forms/config/framework/PanelPicture.h"
#include "forms/config/framework/SharedMarks.h"
#include "forms/config/framework/ChannelLists.h"
#include "forms/config/pages/LcdPanelPages.h"
#include "forms/config/pages/PagedTouchPanelRules.h"

#include "app/QxApp/Choices.h"
#include "app/QxApp/MessageBoxes.h"
#include "app/QxApp/PlainTexts.h"
#include "app/QxMod/ImageList.h"

#include "Quorix/Core/Models/OledGlassPanels.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Translate.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace Quorix {

namespace {

// Screen pixels per OLED pixel, used both for the picture view and for its fixed size, which have
// to agree.
constexpr int OledPreviewZoom = 2;

constexpr TTextContext OledText("ConfigFrmOLED");

// The object name matters beyond styling: a control can be found again through findChild by that
// name.
QCheckBox* OledCheck(const QString& caption, const char* name)
{
    auto* check = new QCheckBox(caption);
    check->setObjectName(QString::fromLatin1(name));
    return check;
}

// The range is not set here, because the backlight's upper limit is known only from the module;
// BindFields supplies it.
QSlider* OledSlider(const char* name)
{
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setObjectName(QString::fromLatin1(name));
    slider->setTickPosition(QSlider::TicksBelow);
    return slider;
}

// A slider between "Low" and "High".
QHBoxLayout* OledIntensityRow(QSlider* slider)
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(OledText("Low")));
    row->addWidget(slider, 1);
    row->addWidget(new QLabel(OledText("High")));
    return row;
}

// command: the picture of the main window's command of the same kind.
QToolButton* OledPictureButton(const char* command, const QString& hint, const char* name)
{
    auto* button = new QToolButton;
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(IconResource(QStringLiteral("commands"), QLatin1String(command)));
    button->setToolTip(hint);
    return button;
}

} // namespace

// No module is known yet, so nothing here may touch FPanel. Rows that depend on the module's
// values get an empty host widget each, which BindFields fills. Widgets created without a parent
// get one when their layout is attached to a parented widget, which then deletes them.
TOledTouchPanelFrame::TOledTouchPanelFrame(const QString& projectFolder)
    : FTabs(new QTabWidget), FPageCounter(new QLabel), FIlluminationCounter(new QLabel),
      FButtonsHost(CreateRowsHost()), FVisible(OledCheck(OledText("Page is visible"), "chkPageVisible")),
      FPreview(new TPanelPictureView(OledPreviewZoom)),
      FGeneralRows(new QVBoxLayout), FPrevious(CreateNamedAction(this, OledText("&Previous"), "actPreviousPage")),
      FNext(CreateNamedAction(this, OledText("&Next"), "actNextPage")), FLongPressedHost(CreateRowsHost()),
      FPreferencesHost(CreateRowsHost()), FNavigationHost(CreateRowsHost()),
      FActionOnWake(OledCheck(OledText("Operate buttons immediately, even when the screen is turned off"),
                              "chkActionOnWake")),
      FStartup(new QGroupBox(OledText("Startup page"))), FProjectFolder(projectFolder)
{
    setObjectName(QStringLiteral("TOledTouchPanelFrame"));
    FTabs->setObjectName(QStringLiteral("pctrlTouchPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FTabs);

    // General: the page picture and its commands, the page's buttons, the long-pressed time.
    QWidget* general = Named(new QWidget, "tsGeneral");
    FPageCounter->setObjectName(QStringLiteral("lblPageCounter"));
    FPreview->setObjectName(QStringLiteral("imgPreview"));
    // The view is 8 pixels wider and higher than the zoomed page: a page of 128 by 64, for
    // example, would give 264 by 136.
    FPreview->setFixedSize(OledPageWidth * OledPreviewZoom + 8, OledPageHeight * OledPreviewZoom + 8);
    FPreview->setStyleSheet(QStringLiteral("background: #202428; border-radius: 4px;"));
    auto* open = OledPictureButton("open-project", OledText("Load a bitmap from file"), "btnBrowseBitmap");
    auto* save = OledPictureButton("save-project", OledText("Save bitmap to file"), "btnSaveBitmap");
    auto* edit = OledPictureButton("edit", OledText("Open bitmap editor"), "btnEditBitmap");
    auto* pictureCommands = new QVBoxLayout;
    for (QToolButton* button : {open, save, edit})
        pictureCommands->addWidget(button);
    pictureCommands->addStretch(1);
    auto* navigation = new QHBoxLayout;
    navigation->addWidget(CreateActionButton(FPrevious, "btnPreviousPage"));
    navigation->addWidget(FPageCounter);
    navigation->addWidget(CreateActionButton(FNext, "btnNextPage"));
    navigation->addStretch(1);
    auto* pictureRow = new QHBoxLayout;
    pictureRow->addWidget(FPreview);
    pictureRow->addLayout(pictureCommands);
    pictureRow->addStretch(1);


    auto* generalLayout = new QVBoxLayout(general);
    generalLayout->addLayout(navigation);
    generalLayout->addLayout(pictureRow);
    generalLayout->addWidget(FButtonsHost);
    // The check box sits in a layout of its own, so further rows can be put right below it without
    // disturbing the order of the rest.
    FGeneralRows->addWidget(FVisible);
    generalLayout->addLayout(FGeneralRows);
    generalLayout->addWidget(FLongPressedHost);
    generalLayout->addStretch(1);
    FTabs->addTab(general, OledText("General"));

    // Illumination: the page's backlights and the module's two intensities.
    QWidget* illumination = Named(new QWidget, "tsIllumination");
    auto* backlightBox = new QGroupBox(OledText("LED backlight"));
    auto* backlightRows = new QGridLayout(backlightBox);
    FIlluminationCounter->setObjectName(QStringLiteral("lblIlluminationCounter"));
    backlightRows->addWidget(FIlluminationCounter, 0, 0);
    // The boxes fill two columns from grid row 1 on: i = 0 and 1 go to row 1, i = 2 and 3 to row
    // 2. The texts stay empty until ShowPage writes the button numbers, which depend on the page.
    for (int i = 0; i < ButtonsPerPage; ++i) {
        FBacklights[std::size_t(i)] = new QCheckBox;
        FBacklights[std::size_t(i)]->setObjectName(QStringLiteral("chkBacklight%1").arg(i + 1));
        backlightRows->addWidget(FBacklights[std::size_t(i)], 1 + i / 2, i % 2);
    }
    auto* enableAll = new QPushButton(OledText("&Enable all"));
    enableAll->setObjectName(QStringLiteral("btnEnableAllBacklights"));
    auto* disableAll = new QPushButton(OledText("&Disable all"));
    disableAll->setObjectName(QStringLiteral("btnDisableAllBacklights"));
    backlightRows->addWidget(enableAll, 1, 2);
    backlightRows->addWidget(disableAll, 2, 2);
    backlightRows->addWidget(new QLabel(OledText("Intensity:")), 3, 0);
    // The slider is not kept in a member. BindFields finds it by this object name, so the two
    // strings must be changed together; the same goes for the OLED intensity slider below.
    backlightRows->addLayout(OledIntensityRow(OledSlider("trackbarBacklight")), 3, 1, 1, 2);
    backlightRows->setColumnStretch(1, 1);
    auto* oledBox = new QGroupBox(OledText("OLED intensity"));
    auto* oledRows = new QVBoxLayout(oledBox);
    oledRows->addLayout(OledIntensityRow(OledSlider("trackbarOledIntensity")));
    auto* illuminationLayout = new QVBoxLayout(illumination);
    illuminationLayout->addWidget(backlightBox);
    illuminationLayout->addWidget(oledBox);
    illuminationLayout->addStretch(1);
    FTabs->addTab(illumination, OledText("Illumination"));

    // Preferences, with the startup page (the second generation moves it to a tab of its own).
    QWidget* preferences = Named(new QWidget, "tsPreferences");
    auto* preferenceRows = new QVBoxLayout(preferences);
    preferenceRows->addWidget(FActionOnWake);
    preferenceRows->addWidget(FPreferencesHost);
    auto* startupRows = new QGridLayout(FStartup);
    FStartup->setObjectName(QStringLiteral("grpStartupPage"));
    // The order is significant: the index of each text and name is compared with, and stored as,
    // the TStartupPage value. QT_TRANSLATE_NOOP just marks the text for the translation tools;
    // OledText translates it when the radio button is made.
    const char* const startupTexts[] = {QT_TRANSLATE_NOOP("ConfigFrmOLED", "Last page visited"),
                                        QT_TRANSLATE_NOOP("ConfigFrmOLED", "First page (default)"),
                                        QT_TRANSLATE_NOOP("ConfigFrmOLED", "Energy counter"),
                                        QT_TRANSLATE_NOOP("ConfigFrmOLED", "Temperature")};
    const char* startupNames[] = {"rbLastPage", "rbFirstPage", "rbEnergyCounter", "rbTemperature"};
    for (int s = 0; s < int(FStartupPages.size()); ++s) {
        auto* radio = new QRadioButton(OledText(startupTexts[s]));
        radio->setObjectName(QString::fromLatin1(startupNames[s]));
        FStartupPages[std::size_t(s)] = radio;
        startupRows->addWidget(radio, s, 0);
    }
    auto* startupHint = new QLabel;
    startupHint->setObjectName(QStringLiteral("imgStartupPage"));
    ShowSharedMark(*startupHint, TSharedMark::smInformation);
    startupHint->setToolTip(OledText("The startup page is the page that becomes active after waking from the screensaver"));
    startupRows->addWidget(startupHint, 0, 1);
    startupRows->setColumnStretch(2, 1);
    preferenceRows->addWidget(FStartup);
    preferenceRows->addStretch(1);
    FTabs->addTab(preferences, OledText("Preferences"));

    QWidget* navigationTab = Named(new QWidget, "tsNavigation");
    auto* navigationRows = new QVBoxLayout(navigationTab);
    navigationRows->addWidget(FNavigationHost);
    navigationRows->addStretch(1);
    FTabs->addTab(navigationTab, OledText("Navigation"));

    // The step may lead outside the pages, as ChangePage clamps it.
    connect(FPrevious, &QAction::triggered, this, [this] { ChangePage(FPage - 1); });
    connect(FNext, &QAction::triggered, this, [this] { ChangePage(FPage + 1); });
    connect(open, &QToolButton::clicked, this, [this] { BrowseBitmap(); });
    connect(save, &QToolButton::clicked, this, [this] { SaveBitmap(); });
    connect(edit, &QToolButton::clicked, this, [this] { EditBitmap(); });
    connect(enableAll, &QPushButton::clicked, this, [this] { SetAllBacklights(true); });
    connect(disableAll, &QPushButton::clicked, this, [this] { SetAllBacklights(false); });
    // The other tabs show the page from the model, and may have changed it (the button modes).
    connect(FTabs, &QTabWidget::currentChanged, this, [this] {
        if (FPanel)
            ShowPage();
    });
}

// The push buttons of the module are numbered through all pages: with 4 buttons on a page, button
// i = 1 of page 2 has index 2 * 4 + 1 = 9. Both arguments count from 0.
TChannel& TOledTouchPanelFrame::PageButton(int page, int i) const
{
    return *FPanel->PushButtons().GetChannelBySubIdx(page * ButtonsPerPage + i);
}

void TOledTouchPanelFrame::ModuleAssigned()
{
    TBoundPart::ModuleAssigned();
    ShowPageArrows(*this, Resources());
}

void TOledTouchPanelFrame::BindFields()
{
    // The cast to a reference throws std::bad_cast if the module is no TOledGlassPanel, so a wrong
    // module type ends here and not in a later call.
    FPanel = &dynamic_cast<TOledGlassPanel&>(*Module());
    // The lambdas below capture this reference; what they hold on to is the module itself, not the
    // local name, so they stay usable after the method returns, for as long as the module lives.
    TOledGlassPanel& panel = *FPanel;
    TPageRows rows(*FButtonsHost, Binder());
    // Rows of an earlier binding are dropped, so ShowPage does not work with them after a second
    // call.
    FButtonRows.clear();
    FPageRows.clear();
    // The lambda calls Button(i) anew each time it runs and so follows the page shown. The i is
    // captured by value, as the loop variable is gone by then.
    for (int i = 0; i < ButtonsPerPage; ++i)
        FButtonRows.push_back(AddPageButton(rows, Binder(), i + 1, OledText("Button %1:").arg(i + 1),
                                            [this, i]() -> TChannel& { return Button(i); },
                                            {.OffersDisabled = OffersDisabled()}, FBacklights[std::size_t(i)],
                                            FPageRows));
    // Getter and setter both read FPage when called, so one check box serves every page. Its row
    // joins FPageRows because it has to be reloaded when the page changes.
    FPageRows.push_back(&Binder()
                             .Bind(
                                 FVisible, [this] { return FPanel->Pages(FPage).Visible(); },
                                 [this](bool on) { FPanel->Pages(FPage).SetVisible(on); })
                             .AtOnce());
    TPageRows(*FLongPressedHost, Binder())
        .Choice("cbLongPressedDelay", OledText("Long pressed time:"),
                {{OledText("1s"), int(TLongPressedDelay::lpd1s)}, {OledText("2s"), int(TLongPressedDelay::lpd2s)}},
                Prop(panel, &TOledGlassPanel::GetLongPressedDelay, &TOledGlassPanel::SetLongPressedDelay))
        .Hint(OledText("WARNING: the long pressed time is shared\r\nby all pushbuttons on this module"),
              "lblLongPressedWarning");
    // These settings belong to the whole module and not to a page, so their rows stay out of
    // FPageRows and a page change does not reload them.
    TPageRows preferences(*FPreferencesHost, Binder());
    preferences.Flag("chkInfrared", OledText("Enable the infrared receiver"),
                     Prop(panel, &TOledGlassPanel::UseInfrared, &TOledGlassPanel::SetUseInfrared));
    preferences.Flag("chkKeyBeep", OledText("Play touch click (recommended)"),
                     Prop(panel, &TOledGlassPanel::KeyBeep, &TOledGlassPanel::SetKeyBeep));
    preferences.Flag("chkClockPage", OledText("Show the clock page"),
                     Prop(panel, &TOledGlassPanel::ShowClockPage, &TOledGlassPanel::SetShowClockPage));
    // The control is kept because Load has to treat a stored language that the list may not
    // contain.
    FLanguage = static_cast<QComboBox*>(
        preferences
            .Choice("cbLanguage", OledText("Menu language:"), LanguageChoices(),
                    Prop(panel, &TOledGlassPanel::Language, &TOledGlassPanel::SetLanguage))
            .Control());
    TPageRows(*FNavigationHost, Binder())
        .Flag("chkGroupScroll", OledText("Use the DOWN button to jump to the next group of items"),
              Prop(panel, &TOledGlassPanel::GroupScroll, &TOledGlassPanel::SetGroupScroll));
    // The lower limit is 1, so the slider cannot set an intensity of 0; the upper limit comes from
    // the module.
    Binder().Bind(findChild<QSlider*>(QStringLiteral("trackbarBacklight")), 1, panel.GetBacklightMaxRange(),
                  [&panel] { return int(panel.GetBacklightIntensity()); },
                  [&panel](int value) { panel.SetBacklightIntensity(uint8_t(value)); });
    Binder().Bind(findChild<QSlider*>(QStringLiteral("trackbarOledIntensity")), int(TOledIntensity::olLevel1),
                  int(TOledIntensity::olLevel5), [&panel] { return int(panel.OledIntensity()); },
                  [&panel](int value) { panel.SetOledIntensity(TOledIntensity(value)); });
    Binder()
        .Bind(FActionOnWake, [&panel] { return panel.WakeUpTouch(); }, [&panel](bool on) { panel.SetWakeUpTouch(on); })
        .EnabledWhen([this] { return WakeUpEnabled(); });
    // A stored startup page outside the four checks none and stays.
    for (int s = 0; s < int(FStartupPages.size()); ++s) {
        // Each radio button has its own binding: the getter tells whether the stored page is this
        // one, and the setter acts just for the checked button. Without the test for on, the
        // unchecked buttons would store their own page over the chosen one.
        auto& row = Binder().Bind(
            FStartupPages[std::size_t(s)], [&panel, s] { return int(panel.StartupPage()) == s; },
            [&panel, s](bool on) {
                if (on)
                    panel.SetStartupPage(TStartupPage(s));
            });
        // The sensor page can be chosen only while the module has a remote sensor or shows its
        // local one. GetIsValid checks the same condition, since a page chosen earlier may still
        // be set after the sensors are gone.
        if (s == int(TStartupPage::spSensor))
            row.EnabledWhen([&panel] {
                return panel.GetRemoteSensors().Count() > 0 || panel.GetLocalSensorIsVisible();
            });
    }
}

// A language's position in the list is the value stored in the module, so the order must not
// change and new names belong at the end. The names are not translated, so that users can
// recognise their own language.
std::vector<TChoice> TOledTouchPanelFrame::LanguageChoices() const
{
    std::vector<TChoice> languages;
    const char* names[] = {"English (default)", "Français", "Nederlands", "Espanõl", "Deutsch", "Italiano"};
    for (int i = 0; i < int(std::size(names)); ++i)
        languages.push_back({QString::fromUtf8(names[i]), i});
    return languages;
}

// The number the user sees, counted from 1 through all pages: with 4 buttons on a page, i = 1 on
// the third page (FPage = 2) gives 2 * 4 + 1 + 1 = 10.
int TOledTouchPanelFrame::ButtonNumber(int i) const
{
    return FPage * ButtonsPerPage + i + 1;
}

// Brings what depends on FPage up to date: counters, button numbers, tool tips, bound rows and
// picture. It is run after loading, after a page change and on a switch of tabs.
void TOledTouchPanelFrame::ShowPage()
{
    // FPage counts from 0 and the display from 1, so the first of 8 pages, say, reads "1/8". Both
    // tabs with page settings show the same counter.
    const QString counter = QStringLiteral("%1/%2").arg(FPage + 1).arg(TOledGlassPanel::PageCount);
    FPageCounter->setText(counter);
    FIlluminationCounter->setText(counter);
    for (int i = 0; i < ButtonsPerPage; ++i) {
        const TButtonRow& row = FButtonRows[std::size_t(i)];
        row.Label->setText(OledText("Button %1:").arg(ButtonNumber(i)));
        row.Name.Control()->setToolTip(PlainToolTip(Button(i).GetCaption()));
        FBacklights[std::size_t(i)]->setText(OledText("Button %1").arg(ButtonNumber(i)));
    }
    // The rows read the model again through their getters, which now see the new FPage.
    for (TFieldRow* row : FPageRows)
        row->Reload();
    ShowPreview();
    // The page arrows depend on FPage too; UpdateActions sets them.
    RequestUpdate();
}

// Out-of-range pages end at the first or last one: -1 becomes 0. The order counts: FPage changes
// first, then the controls are reloaded from it, and PageChanged comes last, when the new page is
// already on show.
void TOledTouchPanelFrame::ChangePage(int page)
{
    FPage = std::clamp(page, 0, TOledGlassPanel::PageCount - 1);
    ShowPage();
    PageChanged();
}

void TOledTouchPanelFrame::ShowPreview()
{
    FPreview->SetPicture(FPanel->PagePicture(FPage).Bitmap());
}

void TOledTouchPanelFrame::Load()
{
    TBoundPart::Load();
    // This follows the base class's load, which fills the bound controls; a stored language
    // outside the six listed needs its own treatment afterwards.
    ShowUnlistedChoice(*FLanguage, FPanel->Language());
    ShowPage();
}

void TOledTouchPanelFrame::Save()
{
    // The bound values go into the panel first, so that DeriveShowSensorPages works from the new
    // settings.
    TBoundPart::Save();
    FPanel->DeriveShowSensorPages();
}

// Checks that the chosen startup page has something to show. It reads the radio buttons and not
// the model, so it judges the choice now on screen. The buttons share one group box and exclude
// each other, so at most one of the two questions applies.
bool TOledTouchPanelFrame::GetIsValid()
{
    if (!TBoundPart::GetIsValid())
        return false;
    TOledGlassPanel& panel = *FPanel;
    QString question;
    if (FStartupPages[std::size_t(TStartupPage::spEnergyCounter)]->isChecked() &&
        panel.GetEnergyCounters().Count() == 0)
        question = OledText("The module's startup page is set to display energy counters, but no energy counters are "
                            "defined. Do you want to reset the startup page?");
    else if (panel.GetRemoteSensors().Count() == 0 && !panel.GetLocalSensorIsVisible() &&
             FStartupPages[std::size_t(TStartupPage::spSensor)]->isChecked())
        question = OledText("The module's startup page is set to the temperature sensor, but the temperature sensor "
                            "page is hidden. Do you want to reset the startup page?");
    if (question.isEmpty())
        return true;
    // Any answer but yes makes the input invalid and leaves the choice as it is.
    if (AskWarningYesNo(question) != TModalResult::mrYes)
        return false;
    // Changes the control, not the panel; the first page then reaches the panel through the radio
    // button's binding.
    FStartupPages[std::size_t(TStartupPage::spFirstPage)]->setChecked(true);
    return true;
}

void TOledTouchPanelFrame::UpdateActions()
{
    TBoundPart::UpdateActions();
    // Disables the arrow that would lead past the first or last page, where ChangePage would just
    // stay.
    FPrevious->setEnabled(FPage > 0);
    FNext->setEnabled(FPage < TOledGlassPanel::PageCount - 1);
}

void TOledTouchPanelFrame::SetAllBacklights(bool on)
{
    // Affects the check boxes of the page on show; the backlights of other pages keep their state.
    for (QCheckBox* backlight : FBacklights)
        backlight->setChecked(on);
}

void TOledTouchPanelFrame::BrowseBitmap()
{
    const QString fileName = AskPageBitmapFile(this, false, FProjectFolder);
    // An empty name means that no file was chosen, and the page keeps its picture.
    if (fileName.isEmpty())
        return;
    const TPictureFile file = ReadPagePictureFile(fileName);
    // The image goes into the model at once, without waiting for Save. If reading failed, the old
    // picture stays, and PictureLoaded is told in either case.
    if (file.Error.isEmpty())
        FPanel->PagePicture(FPage).Bitmap() = file.Image;
    PictureLoaded(file.Error.isEmpty(), file.Error);
    ShowPreview();
}

// Called after each attempt to load a picture; error is of interest only when loaded is false.
void TOledTouchPanelFrame::PictureLoaded(bool loaded, const QString& error)
{
    if (!loaded)
        Quorix::ShowError(error);
}

// Exports the page's picture to a file and leaves the model unchanged.
void TOledTouchPanelFrame::SaveBitmap()
{
    const QString fileName = AskPageBitmapFile(this, true, FProjectFolder);
    if (!fileName.isEmpty())
        SavePageBitmap(FPanel->PagePicture(FPage).Bitmap(), fileName);
}

void TOledTouchPanelFrame::EditBitmap()
{
    TBitmapEditorDialog editor(this);
    editor.SetOledPicture(FPanel->PagePicture(FPage));
    // The editor numbers the buttons of the page from 1, while Button counts from 0; it receives
    // their captions as texts.
    for (int i = 0; i < ButtonsPerPage; ++i)
        editor.SetTextButton(i + 1, Button(i).GetCaption());
    if (editor.ShowModal() != QDialog::Accepted)
        return;
    // The edited picture replaces the page's picture in the model directly, and only after the
    // dialog was accepted.
    FPanel->PagePicture(FPage) = editor.OledPicture();
    ShowPreview();
}

} // namespace Quorix
