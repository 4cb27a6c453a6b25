#pragma once

#include "forms/config/framework/BoundPart.h"
#include "forms/config/framework/PageRows.h"
#include "forms/config/pages/ButtonKind.h"

#include "Quorix/Core/Channel/Channel.h"

#include <functional>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QTreeWidget;

namespace Quorix {

// Names and response times of the module's buttons (at most eight) and the module's long-pressed
// delay. Every edit goes into the model at once (the other tabs show it). Sends nothing.
class TPushButtonConfigForm : public TBoundPart
{
public:
    static constexpr int MaxButtons = 8;

    explicit TPushButtonConfigForm(TButtonKind kind = TButtonKind::bkPushButton, QWidget* parent = nullptr);

    // After a name or response-time edit.
    std::function<void()> OnChange;

    // The response-time lists, again from the channels' modes.
    void RefreshResponseTimes();
    // The names, again from the channels (after another page renamed one).
    void RefreshCaptions();
    // The rows read "Input 1:" ... in place of "Button 1:" ..., for a module of inputs (before the
    // module is assigned).
    void LabelRowsAsInputs() { FRowsAsInputs = true; }

    void Load() override;

protected:
    void BindFields() override;

private:
    void Changed();

    TChannelArray FChannels;
    std::vector<TButtonRow> FRows;
    TButtonKind FKind;
    bool FRowsAsInputs = false;
    QWidget* FRowsHost;
    QLabel* FNameHint = nullptr;
    // The module's picture (imgButton).
    QLabel* FPicture;
};

// The button mode of each input, as a row with its range of channels, and the mode dialog. Sends
// nothing.
// Laid out by hand: a list of channels edited through a dialog is no row.
class TButtonModeFrame : public TConfigPart
{
public:
    explicit TButtonModeFrame(TButtonKind kind = TButtonKind::bkPushButton, QWidget* parent = nullptr);

    // After an edit or a reset.
    std::function<void()> OnNotify;

    void FillModeOverview();

    void ModuleAssigned() override;
    void Load() override;
    void UpdateActions() override;

private:
    int ChannelColumns() const;
    TChannel* Selected() const;
    void Edit();
    void Reset();
    void ResetAll();
    void Notify();

    TChannelArray FChannels;
    TButtonKind FKind;
    QTreeWidget* FList;
    QAction* FEdit;
    QAction* FReset;
    QAction* FResetAll;
};

// Normally open or normally closed, per input or output that may be inverted. Sends nothing.
// Laid out by hand: a list of channels switched through its bar is no row.
class TInvertedFrame : public TConfigPart
{
public:
    explicit TInvertedFrame(QWidget* parent = nullptr);

    void FillTree();

    void ModuleAssigned() override;
    void Load() override;
    void UpdateActions() override;

private:
    bool RowDisabled(TChannel& channel, bool& disabledResponse) const;
    void SetSelected(int mode);
    // Both columns wide enough for their texts after a picture of that width (none: 0).
    void FitColumns(int pictureWidth);

    TChannelArray FChannels;
    QTreeWidget* FList;
    QAction* FNormallyOpen;
    QAction* FNormallyClosed;
    QAction* FInvert;
    QLabel* FWarning;
};

} // namespace Quorix
