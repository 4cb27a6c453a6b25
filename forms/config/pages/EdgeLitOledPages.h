#pragma once

#include "forms/config/framework/BoundPart.h"
#include "forms/config/framework/PageRows.h"

#include <QImage>

#include <array>
#include <functional>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QSlider;

namespace Quorix {

class TCaptionedPicture;
class TChannel;
class TEdgeLitOled;
class TEdgeLitOledPicture;
class TPanelPictureView;

// An opened bitmap file for an edge-lit page picture, or why it cannot be used: refused when it
// cannot be read or is not 128 x 128; Warning when it is not one bit per pixel.
struct TEdgeLitBitmapFile
{
    QImage Image;
    QString Error;
    QString Warning;
};
TEdgeLitBitmapFile ReadEdgeLitBitmapFile(const QString& fileName);

// Gives the page picture the bitmap and its run-length encoding; an encoding that does not fit the
// picture's place leaves the picture as it was and returns the message that says so, else empty.
QString StoreEdgeLitBitmap(const QImage& bitmap, TEdgeLitOledPicture& picture);

// The display pages of an edge-lit OLED panel one at a time: the page picture and its commands, the
// names and response times of its four buttons, whether the page is shown and its memo, the swap of
// pages, the long-pressed time; and the "Backlight" tab of the panels with a backlight (the page's
// four backlight flags and the module's intensity). What belongs to the page shown goes into the
// model as the user edits it, and the page's rows load again when the page changes. Sends nothing.
// Rows, but for what no row kind draws, laid out by hand: the module picture with the button
// captions, the page picture with its commands, the page navigation, and the backlight checks with
// "Enable all" and "Disable all" and the intensity slider between "Low" and "High".
class TEdgeLitOledPagesFrame : public TBoundPart
{
public:
    static constexpr int ButtonsPerPage = 4;

    // projectFolder: where the bitmap dialogs start; glass: the glass panel, whose four buttons lie
    // on the display (a 2 x 2 grid) instead of beside it, and which has a backlight.
    TEdgeLitOledPagesFrame(const QString& projectFolder, bool glass);

    // The backlight tab of the glass panel, for the window to place; null for the others.
    QWidget* BacklightTab() const { return FBacklightTab; }
    int CurrentPage() const { return FPage; }

    // The current page into the controls (after a page change or another tab changed it).
    void ShowPage();
    // Shows page, clamped to 0 .. 7.
    void ChangePage(int page);

    void ModuleAssigned() override;
    void Load() override;
    void UpdateActions() override;

    // After "Page is visible" stored the flag.
    std::function<void()> OnVisibilityChanged;

protected:
    void BindFields() override;

private:
    TEdgeLitOled& Panel() const { return *FPanel; }
    TChannel& PageButton(int page, int i) const;
    TChannel& Button(int i) const { return PageButton(FPage, i); }
    bool HasBacklight() const;
    QWidget* CreateBacklightTab();
    void ShowPreview();
    void BuildSwapMenu();
    void SwapWith(int target);
    void OpenImage();
    void SaveImage();
    void EditImage();
    void SetAllBacklights(bool on);

    QString FProjectFolder;
    bool FGlass;
    TEdgeLitOled* FPanel = nullptr;
    int FPage = 0;
    QAction* FPrevious;
    QAction* FNext;
    QLabel* FPageCounter;
    // The module with the captions of the page's buttons.
    TCaptionedPicture* FModulePicture;
    TPanelPictureView* FPreview;
    QWidget* FButtonsHost;
    // Where BindFields puts the long-pressed time.
    QWidget* FLongPressedHost;
    std::vector<TButtonRow> FButtonRows;
    // The rows of the page shown, loaded again when the page changes.
    std::vector<TFieldRow*> FPageRows;
    QCheckBox* FVisible;
    QCheckBox* FShowMemo;
    QLabel* FMemoHint;
    QLabel* FUnassigned;
    QPushButton* FSwap;
    QMenu* FSwapMenu;
    QWidget* FBacklightTab = nullptr;
    QLabel* FBacklightCounter = nullptr;
    QSlider* FBacklightIntensity = nullptr;
    std::array<QCheckBox*, ButtonsPerPage> FBacklights{};
};

// The panel's settings: touch click, menu language, clock page, menu access, the navigation of the
// two navigation buttons and the OLED intensity. Saved as edited; sends nothing. The navigation
// group (its buttons' label with the hint, then the two choices under it) and the intensity
// slider between "Low" and "High" are laid out by hand: no row kind draws them so.
class TEdgeLitOledSettingsFrame : public TBoundPart
{
public:
    // glass: the glass panel navigates with its top and bottom buttons.
    explicit TEdgeLitOledSettingsFrame(bool glass);

    void Load() override;

protected:
    void BindFields() override;

private:
    // Where BindFields puts the key beep, the clock page, the menu language and the menu access.
    QWidget* FGeneralHost;
    QComboBox* FLanguage = nullptr;
    QSlider* FOledIntensity;
    QRadioButton* FGroupNavigation;
    QRadioButton* FAllNavigation;
};

// The screensaver: its delay, its page and the startup page (from the pages the panel can show
// now), the wake-up touch, turning the screen off or dimming it with a scroll effect, the edge
// lighting it keeps (not on the glass panel) and where the memo text shows. Sends nothing.
// Laid out by hand, not rows: the screensaver and startup lists are filled from the pages the panel
// can show now and filled again as they change (a chosen page that is gone is told), the scroll
// effect list sits beside the "Dim screen" choice, the lights' choice has its indented action
// lights under its last radio, and the delay has its unit after it: no row kind draws these.
class TEdgeLitOledScreensaverFrame : public TBoundPart
{
public:
    // From this build on the edge lighting can keep the lighting actions by priority.
    static constexpr int FirstActionLightsBuild = 0x1950;
    // From this build on the memo text can show on chosen pages only.
    static constexpr int FirstMemoPagesBuild = 0x2113;

    explicit TEdgeLitOledScreensaverFrame(bool edgeLighting);

    void Load() override;
    void Save() override;
    void UpdateActions() override;
    // The lists of screen pages again, after a page was shown or hidden or a list of sensors or
    // counters changed; a selected page that is gone is told and becomes the current page.
    void RefreshScreenPages();

protected:
    void BindFields() override;

private:
    TEdgeLitOled& Panel() const;
    void FillScreenPages(int screensaverPage, int startupPage);
    void SomeLightsChanged();

    bool FEdgeLighting;
    QComboBox* FScreensaverPage;
    QComboBox* FStartupPage;
    QRadioButton* FScreenOff;
    QRadioButton* FDimScreen;
    QComboBox* FScrollEffect;
    QRadioButton* FNoLights;
    QRadioButton* FAllLights;
    QRadioButton* FSomeLights;
    std::array<QCheckBox*, 3> FActionLights{};
    QRadioButton* FMemoSpecificPages;
    QRadioButton* FMemoAllPages;
};

} // namespace Quorix
