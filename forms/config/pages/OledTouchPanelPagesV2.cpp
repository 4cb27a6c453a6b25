/*
 * Adds the second-generation OLED panel's own controls to the base touch panel frame and ties them
 * to the model. The constructor lays out the widgets, ModuleAssigned fits them to the module's
 * build, BindFields connects them, and Load and Save carry the screensaver page, whose list is
 * filled by hand and not bound. These steps test the same FirstScreensaverPageBuild, so that an
 * older panel neither shows nor stores a screensaver page. The swap menu leaves out the page
 * shown, so Load and PageChanged both rebuild it.
 */
#include "forms/config/pages/OledTouchPanelPages.h"

#include "forms/config/framework/SharedMarks.h"
#include "forms/config/pages/PagedTouchPanelRules.h"
#include "forms/config/pages/PanelThermostatPages.h"

#include "app/QxApp/Choices.h"

#include "Quorix/Core/Models/OledGlassPanels.h"
#include "Quorix/Core/Models/ScreenPages.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

namespace Quorix {

namespace {

constexpr TTextContext OledV2Text("ConfigFrmOLED_V2");

} // namespace

TOledTouchPanelFrameV2::TOledTouchPanelFrameV2(const QString& projectFolder)
    : TOledTouchPanelFrame(projectFolder), FShowMemo(new QCheckBox(OledV2Text("Also show memo text"))),
      FMemoHint(new QLabel), FUnassigned(new QLabel), FSwap(new QPushButton(OledV2Text("Swap page"))),
      FSwapMenu(new QMenu(this)), FDimScreen(new QRadioButton(OledV2Text("Dim screen"))),
      FScreenOff(new QRadioButton(OledV2Text("Turn screen off"))), FScreensaverPage(new QComboBox),
      FScreensaverDelay(new QSpinBox), FScreensaverRows(new QWidget)
{
    FShowMemo->setObjectName(QStringLiteral("chkShowMemo"));
    FMemoHint->setObjectName(QStringLiteral("imgShowMemo"));
    ShowSharedMark(*FMemoHint, TSharedMark::smInformation);
    FMemoHint->setToolTip(MemoTextHint());
    auto* memoRow = new QHBoxLayout;
    memoRow->addWidget(FShowMemo);
    memoRow->addWidget(FMemoHint);
    memoRow->addStretch(1);
    FGeneralRows->addLayout(memoRow);
    FUnassigned->setObjectName(QStringLiteral("lblPageUnassigned"));
    FUnassigned->setStyleSheet(QStringLiteral("color: #b00000;"));
    FUnassigned->setWordWrap(true);
    // Stays hidden until UpdateActions finds that the page pair shown has no address.
    FUnassigned->hide();
    FGeneralRows->addWidget(FUnassigned);
    FSwap->setObjectName(QStringLiteral("btnSwapPage"));
    FSwapMenu->setObjectName(QStringLiteral("mnuSwapPage"));
    FSwap->setMenu(FSwapMenu);
    auto* swapRow = new QHBoxLayout;
    swapRow->addWidget(FSwap);
    swapRow->addStretch(1);
    FGeneralRows->addLayout(swapRow);

    // Startup: the startup page and the screensaver, with the wake-up behaviour.
    QWidget* startup = new QWidget;
    startup->setObjectName(QStringLiteral("tsStartup"));
    auto* startupRows = new QVBoxLayout(startup);
    // FStartup and FActionOnWake are members of the base frame; adding them to the layouts here
    // moves them onto this tab.
    startupRows->addWidget(FStartup);
    auto* screensaver = new QGroupBox(OledV2Text("Screensaver"));
    auto* screensaverRows = new QVBoxLayout(screensaver);
    FDimScreen->setObjectName(QStringLiteral("rbDimScreen"));
    FScreenOff->setObjectName(QStringLiteral("rbTurnScreenOff"));
    screensaverRows->addWidget(FDimScreen);
    screensaverRows->addWidget(FScreenOff);
    screensaverRows->addWidget(FActionOnWake);
    // The page and delay rows share one widget, so that ModuleAssigned can show or hide them
    // together.
    FScreensaverRows->setObjectName(QStringLiteral("pnlScreensaver"));
    FScreensaverPage->setObjectName(QStringLiteral("cbScreensaverPage"));
    FScreensaverDelay->setObjectName(QStringLiteral("edScreensaverDelay"));
    FScreensaverDelay->setRange(TOledGlassPanel_V2::MinScreensaverTime, TOledGlassPanel_V2::MaxScreensaverTime);
    auto* pageRows = new QGridLayout(FScreensaverRows);
    pageRows->setContentsMargins(0, 0, 0, 0);
    pageRows->addWidget(new QLabel(OledV2Text("Screensaver page:")), 0, 0);
    // The list spans columns 1 and 2, above the delay and its unit; the empty column 3 takes the
    // spare width and keeps the controls to the left.
    pageRows->addWidget(FScreensaverPage, 0, 1, 1, 2);
    pageRows->addWidget(new QLabel(OledV2Text("Screensaver activation delay:")), 1, 0);
    pageRows->addWidget(FScreensaverDelay, 1, 1);
    pageRows->addWidget(new QLabel(OledV2Text("seconds")), 1, 2);
    pageRows->setColumnStretch(3, 1);
    screensaverRows->addWidget(FScreensaverRows);
    startupRows->addWidget(screensaver);
    startupRows->addStretch(1);
    FTabs->addTab(startup, OledV2Text("Startup"));

    // Qt emits clicked for the user's clicks but not for setChecked, so a mode set by loading
    // reaches the wake-up check box through UpdateActions instead.
    for (QRadioButton* mode : {FDimScreen, FScreenOff})
        connect(mode, &QRadioButton::clicked, this, [this] { UpdateWakeUp(); });
}

TOledGlassPanel_V2& TOledTouchPanelFrameV2::PanelV2() const
{
    // The cast is to a reference: a panel of another type throws std::bad_cast instead of giving
    // null.
    return dynamic_cast<TOledGlassPanel_V2&>(Panel());
}

std::vector<TChoice> TOledTouchPanelFrameV2::LanguageChoices() const
{
    std::vector<TChoice> languages;
    // The position in this array is the language code, English 0 to Italian 5, so a new language
    // may only go at the end. The macro marks the names for translation; the lookup happens in the
    // loop below.
    const char* const names[] = {QT_TRANSLATE_NOOP("ConfigFrmOLED_V2", "English"),
                                 QT_TRANSLATE_NOOP("ConfigFrmOLED_V2", "French"),
                                 QT_TRANSLATE_NOOP("ConfigFrmOLED_V2", "Dutch"),
                                 QT_TRANSLATE_NOOP("ConfigFrmOLED_V2", "Spanish"),
                                 QT_TRANSLATE_NOOP("ConfigFrmOLED_V2", "German"),
                                 QT_TRANSLATE_NOOP("ConfigFrmOLED_V2", "Italian")};
    for (int i = 0; i < int(std::size(names)); ++i)
        languages.push_back({OledV2Text(names[i]), i});
    return languages;
}

void TOledTouchPanelFrameV2::ModuleAssigned()
{
    TOledTouchPanelFrame::ModuleAssigned();
    // Below this build the text mentions only a screen turned off, in step with WakeUpEnabled,
    // which then allows the check box only in that mode.
    const bool screensaverPage = ReachesBuild(FirstScreensaverPageBuild);
    FActionOnWake->setText(screensaverPage
                               ? OledV2Text("Operate buttons immediately, even when the screen is dimmed or turned off")
                               : OledV2Text("Operate buttons immediately, even when the screen is turned off"));
    FScreensaverRows->setVisible(screensaverPage);
}

void TOledTouchPanelFrameV2::BindFields()
{
    TOledTouchPanelFrame::BindFields();
    TOledGlassPanel_V2& panel = PanelV2();
    // Screensaver() true means dimming and false means turning the screen off, so one stored flag
    // drives both radio buttons.
    BindRadioPair(Binder(), FDimScreen, FScreenOff, [&panel] { return panel.Screensaver(); },
                  [&panel](bool dim) { panel.SetScreensaver(dim); });
    // A stored time below the delay's range stays unless the user sets one.
    Binder()
        .Bind(FScreensaverDelay, TOledGlassPanel_V2::MinScreensaverTime, TOledGlassPanel_V2::MaxScreensaverTime,
              [&panel] { return panel.ScreensaverTime(); }, [&panel](int seconds) { panel.SetScreensaverTime(seconds); })
        .FromBuild(FirstScreensaverPageBuild);
    // The callbacks ask for CurrentPage() on each call, so this single row serves every page.
    // AtOnce puts an edit into the model straight away; otherwise a page change could load the row
    // again over it.
    FPageRows.push_back(&Binder()
                             .Bind(
                                 FShowMemo, [this] { return Panel().Pages(CurrentPage()).ShowMemo(); },
                                 [this](bool on) { Panel().Pages(CurrentPage()).SetShowMemo(on); })
                             .AtOnce());
}

bool TOledTouchPanelFrameV2::WakeUpEnabled() const
{
    return ReachesBuild(FirstScreensaverPageBuild) || FScreenOff->isChecked();
}

void TOledTouchPanelFrameV2::UpdateWakeUp()
{
    FActionOnWake->setEnabled(WakeUpEnabled());
}

bool TOledTouchPanelFrameV2::SlotAssigned(int page) const
{
    return PagePairAssigned(Panel(), page);
}

void TOledTouchPanelFrameV2::PictureLoaded(bool loaded, const QString&)
{
    // A file that cannot be used leaves the page picture as it was, without a word.
    if (loaded)
        Panel().PagePicture(CurrentPage()).FactoryDefaults();
}

void TOledTouchPanelFrameV2::PageChanged()
{
    BuildSwapMenu();
}

void TOledTouchPanelFrameV2::UpdateActions()
{
    TOledTouchPanelFrame::UpdateActions();
    const int page = CurrentPage();
    // For page 2, shown as page 3, this looks at address slot 1, which page 3 shares. Without an
    // address the visibility check box is locked and the warning takes its place among the general
    // rows.
    const bool assigned = SlotAssigned(page);
    FVisible->setEnabled(assigned);
    FUnassigned->setVisible(!assigned);
    FUnassigned->setText(UnassignedPagePairText(page));
    UpdateWakeUp();
}

void TOledTouchPanelFrameV2::BuildSwapMenu()
{
    // Clearing also deletes the old actions, since the menu owns those it made through addAction.
    FSwapMenu->clear();
    for (int target = 0; target < TOledGlassPanel::PageCount; ++target) {
        if (target == CurrentPage())
            continue;
        // Pages count from 0 in the code and from 1 in texts and object names: target 2 gives
        // "Page 3" and actSwapPage3.
        QAction* item = FSwapMenu->addAction(Format(OledV2Text("Page %d"), {target + 1}));
        item->setObjectName(QStringLiteral("actSwapPage%1").arg(target + 1));
        // The first two pages can be chosen whatever their slot holds; a later page needs an
        // address for its pair.
        item->setEnabled(target < 2 || SlotAssigned(target));
        connect(item, &QAction::triggered, this, [this, target] { SwapWith(target); });
    }
}

// Exchanges the four button channels one by one, then the settings of the two pages. Swapping page
// 0 with page 2 pairs channels 0 to 3 with 8 to 11. Moving to target at the end keeps the user on
// the content just moved, now under its new number.
void TOledTouchPanelFrameV2::SwapWith(int target)
{
    if (!ConfirmPageSwap())
        return;
    const int page = CurrentPage();
    for (int i = 0; i < ButtonsPerPage; ++i)
        PageButton(page, i).Exchange(PageButton(target, i));
    std::swap(Panel().Pages(page), Panel().Pages(target));
    ChangePage(target);
}

std::vector<int> TOledTouchPanelFrameV2::AvailablePages() const
{
    return ShownScreenPages(Panel(), [this](int page) { return Panel().Pages(page).Visible(); });
}

int TOledTouchPanelFrameV2::FillScreenPages(int page)
{
    return FillScreenPageList(*FScreensaverPage, Panel(), AvailablePages(), page,
                              OledV2Text("Your screensaver page \"%s\" has been reset to default (%s) since it is "
                                         "no longer available"));
}

void TOledTouchPanelFrameV2::RefreshScreenPages()
{
    if (!ReachesBuild(FirstScreensaverPageBuild))
        return;
    // The page comes from the list and not from the model, so a choice not saved yet survives the
    // refill. With nothing selected, -1 fills the list without a warning.
    FillScreenPages(FScreensaverPage->currentIndex() >= 0 ? FScreensaverPage->currentData().toInt() : -1);
}

void TOledTouchPanelFrameV2::Load()
{
    TOledTouchPanelFrame::Load();
    TOledGlassPanel_V2& panel = PanelV2();
    if (ReachesBuild(FirstScreensaverPageBuild)) {
        // A stored page that is no longer available comes back as spCurrentPage. Writing that to
        // the model at once keeps it equal to the list, and the next Load does not warn again.
        const int stored = int(panel.ScreensaverPage());
        if (FillScreenPages(stored) != stored)
            panel.SetScreensaverPage(TScreenPage::spCurrentPage);
    }
    BuildSwapMenu();
}

void TOledTouchPanelFrameV2::Save()
{
    TOledTouchPanelFrame::Save();
    TOledGlassPanel_V2& panel = PanelV2();
    // Derived from the number of remote analog sensors at each save, on every build, which is why
    // it stands before the build check.
    panel.SetShowAnalogSensorPages(panel.GetRemoteAnalogSensors().Count() > 0);
    if (!ReachesBuild(FirstScreensaverPageBuild))
        return;
    // With no entry selected, the page stored in the model stays as it is.
    if (FScreensaverPage->currentIndex() >= 0)
        panel.SetScreensaverPage(TScreenPage(FScreensaverPage->currentData().toInt()));
}

} // namespace Quorix
