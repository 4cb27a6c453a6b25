#pragma once

#include "forms/config/framework/BoundPart.h"

class QAction;
class QComboBox;
class QLabel;
class QTreeWidget;

namespace Quorix {

class TKMQ19;

// Shows a stored value that the combo's choices do not hold as its number (selected), so that it
// is seen and kept; an earlier such item goes first.
void ShowUnlistedChoice(QComboBox& combo, int value);

// One text page of the LCD panel at a time: its two lines, whether it is shown, and the names and
// response times of its four buttons. The rows follow the page shown: a name or response time goes
// into its button at once, the lines and "Visible" when the page changes, the tab is left or the
// window saves. The page navigation above the rows is laid out by hand (no row kind draws it).
class TLcdPageEditor : public TBoundPart
{
public:
    static constexpr int ButtonsPerPage = 4;
    static constexpr int LineSize = 16;
    static constexpr int NameSize = 15;

    TLcdPageEditor();

    void Load() override;
    void UpdateActions() override;

    int CurrentPage() const { return FPage; }
    // Stores the current page and shows page (nothing for the current one).
    void ShowPage(int page);
    void NextPage();
    void PreviousPage();

protected:
    void BindFields() override;

private:
    TKMQ19* FModule = nullptr;
    int FPage = 0;
    QWidget* FRowsHost;
    QLabel* FButtonCaptions[ButtonsPerPage] = {};
    QLabel* FPageText;
};

// The backlight of each push button, and the LCD backlight's day and night timers with the LED
// backlight intensity. The switches go into the channels at once; the rest at save. Laid out by
// hand: the switches are a list with commands, and a timer line holds a time and its percentage.
class TLcdBacklightPage : public TBoundPart
{
public:
    TLcdBacklightPage();

    void Load() override;
    void UpdateActions() override;

protected:
    void BindFields() override;

private:
    void Repaint();
    void SetAll(bool on);
    void ToggleSelected();

    TKMQ19* FModule = nullptr;
    QTreeWidget* FList;
    QAction* FToggle;
    QAction* FAllOn;
    QAction* FAllOff;
};

// Battery warning, language, long-pressed delay, LED feedback intensity and the page list's flags.
class TLcdPreferencesPage : public TBoundPart
{
public:
    TLcdPreferencesPage();

    void Load() override;

protected:
    void BindFields() override;

private:
    TKMQ19* FModule = nullptr;
    QComboBox* FLanguage = nullptr;
};

} // namespace Quorix
