#pragma once

#include "forms/config/framework/BoundPart.h"
#include "forms/config/framework/PageRows.h"

#include "app/QxApp/Choices.h"

#include <array>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QVBoxLayout;

namespace Quorix {

class TChannel;
class TOledGlassPanel;
class TOledGlassPanel_V2;
class TPanelPictureView;

// The "Touch Panel" tab of the OLED glass panel windows: the eight display pages one at a time
// (picture, button names and response times, visibility, backlights), the illumination, the
// preferences, the navigation and the startup page with its checks. What belongs to the page shown
// goes into the model as the user edits it, and the page's rows load again when the page changes;
// the module settings at save, only those the user edited. Sends nothing.
// Rows, but for what no row kind draws, laid out by hand: the page picture with its commands, the
// page navigation, the backlight checks with "Enable all" and "Disable all", the intensity sliders
// between "Low" and "High", and the startup pages with their information mark.
class TOledTouchPanelFrame : public TBoundPart
{
public:
    static constexpr int ButtonsPerPage = 4;

    // projectFolder: where the bitmap dialogs start.
    explicit TOledTouchPanelFrame(const QString& projectFolder);

    // The sub-tabs, to which the window adds its shared pages.
    QTabWidget& Tabs() const { return *FTabs; }
    int CurrentPage() const { return FPage; }

    // The current page into the controls (after a page change or another tab changed it).
    void ShowPage();
    // Shows page, clamped to 0 .. 7.
    void ChangePage(int page);

    // Also the arrows of the page commands.
    void ModuleAssigned() override;
    void Load() override;
    void Save() override;
    bool GetIsValid() override;
    void UpdateActions() override;

protected:
    void BindFields() override;

    TOledGlassPanel& Panel() const { return *FPanel; }
    // Button i (0 to 3) of the current page: channel 4p + i.
    TChannel& Button(int i) const { return PageButton(FPage, i); }
    TChannel& PageButton(int page, int i) const;
    // After ShowPage of a page change (the swap menu follows it).
    virtual void PageChanged() {}
    // The menu languages by their code.
    virtual std::vector<TChoice> LanguageChoices() const;
    // The wake-up check box can be changed.
    virtual bool WakeUpEnabled() const { return true; }
    // Whether the response-time lists offer "Disabled"; unset: by the button modes.
    virtual std::optional<bool> OffersDisabled() const { return true; }
    // The page picture loaded from a bitmap file: the second generation resets its texts and icons
    // and keeps the page picture on a file it cannot load; the first tells why.
    virtual void PictureLoaded(bool loaded, const QString& error);
    void ShowPreview();
    int ButtonNumber(int i) const;

    QTabWidget* FTabs;
    QLabel* FPageCounter;
    QLabel* FIlluminationCounter;
    QWidget* FButtonsHost;
    std::vector<TButtonRow> FButtonRows;
    // The rows of the page shown, loaded again when the page changes.
    std::vector<TFieldRow*> FPageRows;
    std::array<QCheckBox*, ButtonsPerPage> FBacklights{};
    QCheckBox* FVisible;
    TPanelPictureView* FPreview;
    QVBoxLayout* FGeneralRows;
    QAction* FPrevious;
    QAction* FNext;
    // Where BindFields puts the rows of the long-pressed time, the preferences and the navigation.
    QWidget* FLongPressedHost;
    QWidget* FPreferencesHost;
    QWidget* FNavigationHost;
    QComboBox* FLanguage = nullptr;
    QCheckBox* FActionOnWake;
    QGroupBox* FStartup;
    std::array<QRadioButton*, 4> FStartupPages{};

private:
    void BrowseBitmap();
    void SaveBitmap();
    void EditBitmap();
    void SetAllBacklights(bool on);

    TOledGlassPanel* FPanel = nullptr;
    QString FProjectFolder;
    int FPage = 0;
};

// "Also show memo text", the lock of the response times by button mode, the address rule of the
// page pairs, the swap menu, the startup tab with the screensaver, and the lists of screen pages.
// Laid out by hand, not rows: the memo check has its information mark beside it, the swap button
// opens a menu of pages, the screensaver page list is filled from the pages the panel can show now
// and filled again as they change, the delay has its unit after it, and the dim and off choices
// keep the wake-up check of the base page under them: no row kind draws these.
class TOledTouchPanelFrameV2 : public TOledTouchPanelFrame
{
public:
    // From this build on the panel keeps a screensaver page and a delay (the model reads and writes
    // them from the build after its LastPlainScreensaverBuild).
    static constexpr int FirstScreensaverPageBuild = 0x1640;

    explicit TOledTouchPanelFrameV2(const QString& projectFolder);

    void ModuleAssigned() override;
    void Load() override;
    void Save() override;
    void UpdateActions() override;
    // After a change of the sensor, counter or analog-sensor lists: the screen pages again.
    void RefreshScreenPages();

protected:
    void BindFields() override;
    void PageChanged() override;
    void PictureLoaded(bool loaded, const QString& error) override;
    std::vector<TChoice> LanguageChoices() const override;
    std::optional<bool> OffersDisabled() const override { return std::nullopt; }
    // Below the screensaver-page build only while the screen is turned off.
    bool WakeUpEnabled() const override;

private:
    TOledGlassPanel_V2& PanelV2() const;
    // The address slot of the page pair that holds page (1 for pages 3 and 4) is assigned.
    bool SlotAssigned(int page) const;
    void BuildSwapMenu();
    void SwapWith(int target);
    // The screen pages the panel can show now, with hidden button pages left out.
    std::vector<int> AvailablePages() const;
    // Fills the screensaver-page list and selects page; a page no longer available is told and
    // becomes the current page, which is returned; -1 selects none.
    int FillScreenPages(int page);
    void UpdateWakeUp();

    QCheckBox* FShowMemo;
    QLabel* FMemoHint;
    QLabel* FUnassigned;
    QPushButton* FSwap;
    QMenu* FSwapMenu;
    QRadioButton* FDimScreen;
    QRadioButton* FScreenOff;
    QComboBox* FScreensaverPage;
    QSpinBox* FScreensaverDelay;
    QWidget* FScreensaverRows;
};

} // namespace Quorix
