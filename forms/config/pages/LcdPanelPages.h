#pragma once

#include "forms/config/framework/BoundPart.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTreeWidget;

namespace Quorix {

class TKMQ19;

// Shows a stored value that the combo's choices do not hold as its number (selected), so that it
// is seen and kept; an earlier such item goes first.
void ShowUnlistedChoice(QComboBox& combo, int value);

// One text page of the LCD panel at a time: its two lines, whether it is shown, and the names and
// response times of its four buttons. Only what the user edited goes back into the model, when
// the page changes, the tab is left or the window saves.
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
    void AlignLine(QLineEdit& edit);

    TKMQ19* FModule = nullptr;
    int FPage = 0;
    QLabel* FButtonCaptions[ButtonsPerPage];
    QLineEdit* FNames[ButtonsPerPage];
    QComboBox* FResponseTimes[ButtonsPerPage];
    QLineEdit* FLines[2];
    QCheckBox* FVisible;
    QLabel* FPageText;
};

// The backlight of each push button, and the LCD backlight's day and night timers with the LED
// backlight intensity. The switches go into the channels at once; the rest at save.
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
    QComboBox* FLanguage;
    QComboBox* FLongPressedDelay;
};

} // namespace Quorix
