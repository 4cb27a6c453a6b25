#include "forms/config/pages/OledTouchPanelPages.h"

#include "forms/common/NameEdit.h"
#include "forms/common/Named.h"
#include "forms/config/dialogs/OledPictureDrawing.h"
#include "forms/config/dialogs/OledPictureEditor.h"
#include "forms/config/framework/ResponseTimes.h"
#include "forms/config/framework/SharedMarks.h"
#include "forms/config/framework/ChannelLists.h"
#include "forms/config/pages/LcdPanelPages.h"
#include "forms/config/pages/PagedTouchPanelRules.h"

#include "app/QxApp/Choices.h"
#include "app/QxApp/MessageBoxes.h"
#include "app/QxApp/ModuleChecks.h"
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
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace Quorix {

namespace {

constexpr int OledPreviewZoom = 2;

constexpr TTextContext OledText("ConfigFrmOLED");

QCheckBox* OledCheck(const QString& caption, const char* name)
{
    auto* check = new QCheckBox(caption);
    check->setObjectName(QString::fromLatin1(name));
    return check;
}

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

TOledTouchPanelFrame::TOledTouchPanelFrame(const QString& projectFolder)
    : FTabs(new QTabWidget), FPageCounter(new QLabel), FIlluminationCounter(new QLabel),
      FVisible(OledCheck(OledText("Page is visible"), "chkPageVisible")), FPreview(new QLabel),
      FGeneralRows(new QVBoxLayout), FPrevious(CreateNamedAction(this, OledText("&Previous"), "actPreviousPage")),
      FNext(CreateNamedAction(this, OledText("&Next"), "actNextPage")), FLanguage(new QComboBox),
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
    FPreview->setFixedSize(OledPageWidth * OledPreviewZoom + 8, OledPageHeight * OledPreviewZoom + 8);
    FPreview->setAlignment(Qt::AlignCenter);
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

    auto* buttons = new QGridLayout;
    for (int i = 0; i < ButtonsPerPage; ++i) {
        const QString number = QString::number(i + 1);
        FNameLabels[std::size_t(i)] = new QLabel;
        FNameLabels[std::size_t(i)]->setObjectName(QStringLiteral("lblButton") + number);
        FNames[std::size_t(i)] = new QLineEdit;
        FNames[std::size_t(i)]->setObjectName(QStringLiteral("txtButton") + number);
        FNameLabels[std::size_t(i)]->setBuddy(FNames[std::size_t(i)]);
        FResponseTimes[std::size_t(i)] = new QComboBox;
        FResponseTimes[std::size_t(i)]->setObjectName(QStringLiteral("cbResponseTime") + number);
        FLocks[std::size_t(i)] = new QLabel;
        FLocks[std::size_t(i)]->setObjectName(QStringLiteral("imgResponseTime") + number);
        FLocks[std::size_t(i)]->setFixedWidth(20);
        buttons->addWidget(FNameLabels[std::size_t(i)], i, 0);
        buttons->addWidget(FNames[std::size_t(i)], i, 1);
        buttons->addWidget(FResponseTimes[std::size_t(i)], i, 2);
        buttons->addWidget(FLocks[std::size_t(i)], i, 3);
    }
    buttons->setColumnStretch(1, 1);
    auto* longPressed = new QComboBox;
    longPressed->setObjectName(QStringLiteral("cbLongPressedDelay"));
    auto* longPressedRow = new QHBoxLayout;
    longPressedRow->addWidget(new QLabel(OledText("Long pressed time:")));
    longPressedRow->addWidget(longPressed);
    longPressedRow->addStretch(1);
    auto* warning = new QLabel(OledText("WARNING: the long pressed time is shared\r\nby all pushbuttons on this module"));
    warning->setObjectName(QStringLiteral("lblLongPressedWarning"));

    auto* generalLayout = new QVBoxLayout(general);
    generalLayout->addLayout(navigation);
    generalLayout->addLayout(pictureRow);
    generalLayout->addLayout(buttons);
    FGeneralRows->addWidget(FVisible);
    generalLayout->addLayout(FGeneralRows);
    generalLayout->addLayout(longPressedRow);
    generalLayout->addWidget(warning);
    generalLayout->addStretch(1);
    FTabs->addTab(general, OledText("General"));

    // Illumination: the page's backlights and the module's two intensities.
    QWidget* illumination = Named(new QWidget, "tsIllumination");
    auto* backlightBox = new QGroupBox(OledText("LED backlight"));
    auto* backlightRows = new QGridLayout(backlightBox);
    FIlluminationCounter->setObjectName(QStringLiteral("lblIlluminationCounter"));
    backlightRows->addWidget(FIlluminationCounter, 0, 0);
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
    preferenceRows->addWidget(OledCheck(OledText("Enable the infrared receiver"), "chkInfrared"));
    preferenceRows->addWidget(OledCheck(OledText("Play touch click (recommended)"), "chkKeyBeep"));
    preferenceRows->addWidget(OledCheck(OledText("Show the clock page"), "chkClockPage"));
    FLanguage->setObjectName(QStringLiteral("cbLanguage"));
    auto* languageRow = new QHBoxLayout;
    languageRow->addWidget(new QLabel(OledText("Menu language:")));
    languageRow->addWidget(FLanguage);
    languageRow->addStretch(1);
    preferenceRows->addLayout(languageRow);
    auto* startupRows = new QGridLayout(FStartup);
    FStartup->setObjectName(QStringLiteral("grpStartupPage"));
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
    navigationRows->addWidget(OledCheck(OledText("Use the DOWN button to jump to the next group of items"), "chkGroupScroll"));
    navigationRows->addStretch(1);
    FTabs->addTab(navigationTab, OledText("Navigation"));

    connect(FPrevious, &QAction::triggered, this, [this] { ChangePage(FPage - 1); });
    connect(FNext, &QAction::triggered, this, [this] { ChangePage(FPage + 1); });
    connect(open, &QToolButton::clicked, this, [this] { BrowseBitmap(); });
    connect(save, &QToolButton::clicked, this, [this] { SaveBitmap(); });
    connect(edit, &QToolButton::clicked, this, [this] { EditBitmap(); });
    connect(enableAll, &QPushButton::clicked, this, [this] { SetAllBacklights(true); });
    connect(disableAll, &QPushButton::clicked, this, [this] { SetAllBacklights(false); });
    // The other tabs show the page from the model; what was typed goes there first.
    connect(FTabs, &QTabWidget::currentChanged, this, [this] {
        if (FPanel) {
            StorePage();
            ShowPage();
        }
    });
}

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
    FPanel = &dynamic_cast<TOledGlassPanel&>(*Module());
    TOledGlassPanel& panel = *FPanel;
    Binder().Bind(findChild<QComboBox*>(QStringLiteral("cbLongPressedDelay")),
                  {{OledText("1s"), int(TLongPressedDelay::lpd1s)}, {OledText("2s"), int(TLongPressedDelay::lpd2s)}},
                  [&panel] { return int(panel.GetLongPressedDelay()); },
                  [&panel](int code) { panel.SetLongPressedDelay(TLongPressedDelay(code)); });
    Binder().Bind(findChild<QSlider*>(QStringLiteral("trackbarBacklight")), 1, panel.GetBacklightMaxRange(),
                  [&panel] { return int(panel.GetBacklightIntensity()); },
                  [&panel](int value) { panel.SetBacklightIntensity(uint8_t(value)); });
    Binder().Bind(findChild<QSlider*>(QStringLiteral("trackbarOledIntensity")), int(TOledIntensity::olLevel1),
                  int(TOledIntensity::olLevel5), [&panel] { return int(panel.OledIntensity()); },
                  [&panel](int value) { panel.SetOledIntensity(TOledIntensity(value)); });
    Binder()
        .Bind(FActionOnWake, [&panel] { return panel.WakeUpTouch(); }, [&panel](bool on) { panel.SetWakeUpTouch(on); })
        .EnabledWhen([this] { return WakeUpEnabled(); });
    Binder().Bind(findChild<QCheckBox*>(QStringLiteral("chkInfrared")), [&panel] { return panel.UseInfrared(); },
                  [&panel](bool on) { panel.SetUseInfrared(on); });
    Binder().Bind(findChild<QCheckBox*>(QStringLiteral("chkKeyBeep")), [&panel] { return panel.KeyBeep(); },
                  [&panel](bool on) { panel.SetKeyBeep(on); });
    Binder().Bind(findChild<QCheckBox*>(QStringLiteral("chkGroupScroll")), [&panel] { return panel.GroupScroll(); },
                  [&panel](bool on) { panel.SetGroupScroll(on); });
    Binder().Bind(findChild<QCheckBox*>(QStringLiteral("chkClockPage")), [&panel] { return panel.ShowClockPage(); },
                  [&panel](bool on) { panel.SetShowClockPage(on); });
    Binder().Bind(FLanguage, LanguageChoices(), [&panel] { return int(panel.Language()); },
                  [&panel](int code) { panel.SetLanguage(uint8_t(code)); });
    // A stored startup page outside the four checks none and stays.
    for (int s = 0; s < int(FStartupPages.size()); ++s) {
        auto& row = Binder().Bind(
            FStartupPages[std::size_t(s)], [&panel, s] { return int(panel.StartupPage()) == s; },
            [&panel, s](bool on) {
                if (on)
                    panel.SetStartupPage(TStartupPage(s));
            });
        if (s == int(TStartupPage::spSensor))
            row.EnabledWhen([&panel] {
                return panel.GetRemoteSensors().Count() > 0 || panel.GetLocalSensorIsVisible();
            });
    }
}

std::vector<TChoice> TOledTouchPanelFrame::LanguageChoices() const
{
    std::vector<TChoice> languages;
    const char* names[] = {"English (default)", "Français", "Nederlands", "Espanõl", "Deutsch", "Italiano"};
    for (int i = 0; i < int(std::size(names)); ++i)
        languages.push_back({QString::fromUtf8(names[i]), i});
    return languages;
}

int TOledTouchPanelFrame::ButtonNumber(int i) const
{
    return FPage * ButtonsPerPage + i + 1;
}

void TOledTouchPanelFrame::ShowResponseTime(int i, bool withDisabled)
{
    ShowButtonResponseTime(Button(i), *FResponseTimes[std::size_t(i)], withDisabled);
}

void TOledTouchPanelFrame::ShowPage()
{
    const QString counter = QStringLiteral("%1/%2").arg(FPage + 1).arg(TOledGlassPanel::PageCount);
    FPageCounter->setText(counter);
    FIlluminationCounter->setText(counter);
    for (int i = 0; i < ButtonsPerPage; ++i) {
        TChannel& button = Button(i);
        FNameLabels[std::size_t(i)]->setText(OledText("Button %1:").arg(ButtonNumber(i)));
        FBacklights[std::size_t(i)]->setText(OledText("Button %1").arg(ButtonNumber(i)));
        QLineEdit& name = *FNames[std::size_t(i)];
        AttachNameRules(name, button.CaptionSize());
        name.setText(button.GetCaption());
        name.setToolTip(button.GetCaption());
        const QSignalBlocker quiet(FBacklights[std::size_t(i)]);
        FBacklights[std::size_t(i)]->setChecked(dynamic_cast<IButtonBacklight&>(button).GetBacklight() != 0);
        ShowResponseTime(i, true);
    }
    FVisible->setChecked(FPanel->Pages(FPage).Visible());
    ShowPreview();
    RequestUpdate();
}

void TOledTouchPanelFrame::StorePage()
{
    for (int i = 0; i < ButtonsPerPage; ++i)
        StoreButton(Button(i), *FNames[std::size_t(i)], *FResponseTimes[std::size_t(i)], FBacklights[std::size_t(i)]);
    FPanel->Pages(FPage).SetVisible(FVisible->isChecked());
}

void TOledTouchPanelFrame::ChangePage(int page)
{
    StorePage();
    JumpToPage(page);
}

void TOledTouchPanelFrame::JumpToPage(int page)
{
    FPage = std::clamp(page, 0, TOledGlassPanel::PageCount - 1);
    ShowPage();
    PageChanged();
}

void TOledTouchPanelFrame::ShowPreview()
{
    ShowPagePreview(*FPreview, FPanel->PagePicture(FPage).Bitmap(), OledPreviewZoom);
}

void TOledTouchPanelFrame::Load()
{
    TBoundPart::Load();
    ShowUnlistedChoice(*FLanguage, FPanel->Language());
    ShowPage();
    StorePage();
}

void TOledTouchPanelFrame::Save()
{
    TBoundPart::Save();
    StorePage();
    TOledGlassPanel& panel = *FPanel;
    panel.SetShowSensorPages(!(panel.GetRemoteSensors().Count() == 0 && !panel.GetLocalSensorIsVisible()));
}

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
    if (AskWarningYesNo(question) != TModalResult::mrYes)
        return false;
    FStartupPages[std::size_t(TStartupPage::spFirstPage)]->setChecked(true);
    return true;
}

void TOledTouchPanelFrame::UpdateActions()
{
    TBoundPart::UpdateActions();
    FPrevious->setEnabled(FPage > 0);
    FNext->setEnabled(FPage < TOledGlassPanel::PageCount - 1);
}

void TOledTouchPanelFrame::SetAllBacklights(bool on)
{
    for (QCheckBox* backlight : FBacklights)
        backlight->setChecked(on);
}

void TOledTouchPanelFrame::BrowseBitmap()
{
    const QString fileName = AskPageBitmapFile(this, false, FProjectFolder);
    if (fileName.isEmpty())
        return;
    const TPictureFile file = ReadPagePictureFile(fileName);
    if (file.Error.isEmpty())
        FPanel->PagePicture(FPage).Bitmap() = file.Image;
    PictureLoaded(file.Error.isEmpty(), file.Error);
    ShowPreview();
}

void TOledTouchPanelFrame::PictureLoaded(bool loaded, const QString& error)
{
    if (!loaded)
        Quorix::ShowError(error);
}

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
    if (FButtonNamesToEditor)
        for (int i = 0; i < ButtonsPerPage; ++i)
            editor.SetTextButton(i + 1, FNames[std::size_t(i)]->text());
    if (editor.ShowModal() != QDialog::Accepted)
        return;
    FPanel->PagePicture(FPage) = editor.OledPicture();
    ShowPreview();
}

} // namespace Quorix
