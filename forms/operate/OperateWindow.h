#pragma once

#include "Quorix/Core/Channel/Channel.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QScreen;
class QScrollArea;
class QVBoxLayout;

namespace Quorix {

class TBaseOperationDialog;
class TControlDialogChannel;
class TModResource;
class TModule;

// The Operate window: the module's operable channels as tiles on the left, and on the right the
// operation frames that the checked channels call for. Modeless, on top, one per module; the
// opener keeps the list and hears of the window's end through OnMyClose.
class TNewControlDialog : public QDialog
{
public:
    TNewControlDialog(QWidget* owner, TModule& module, const TModResource* resources = nullptr);
    ~TNewControlDialog() override;

    // The opener's pre-selection, before the window is shown.
    void SetSelectedChannels(const TChannelArray& channels);
    // The window lets go of the model at once and tells the opener; closing does this first, so
    // that a window closed while its module goes never touches the module again.
    void ReleaseModule();

    TModule* Module() const { return FModule; }
    const TChannelArray& SelectedChannels() const { return FSelectedChannels; }
    const QStringList& OperationsVisible() const { return FOperationsVisible; }
    TBaseOperationDialog* Frame(const QString& key) const;
    TControlDialogChannel* Tile(const TChannel& channel) const;
    QString CounterText() const;

    // Raised once, when the window lets go of its module.
    std::function<void(TNewControlDialog* sender)> OnMyClose;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void BuildLayout();
    void ChannelTileChanged(TControlDialogChannel* tile);
    void SelectAll();
    void DeselectAll();
    void UpdateCounter();
    void UpdateOperations();
    void AddOperation(const QString& key);
    void FitFrames();
    void FitWindow(const QScreen& shown);
    void OperationRequested(TBaseOperationDialog* frame);
    void ShowPressStatus(int state);
    void ApplyChannelFilter();
    void ArrangeChannelTiles();

    TModule* FModule;
    TChannelArray FSelectedChannels;
    QStringList FOperationsVisible;
    // Frames that could not be built and said why: not tried again while the checked channels
    // still need them.
    QStringList FFailedOperations;
    std::vector<TBaseOperationDialog*> FFrames; // in the order of FOperationsVisible
    std::vector<TControlDialogChannel*> FTiles;
    bool FShown = false;

    QScrollArea* FTileList = nullptr;
    QVBoxLayout* FTileLayout = nullptr;
    QLabel* FCounter = nullptr;
    QCheckBox* FShowOnlySelected = nullptr;
    QScrollArea* FFrameList = nullptr;
    QVBoxLayout* FFrameLayout = nullptr;
    QLabel* FNothingSelected = nullptr;
};

} // namespace Quorix
