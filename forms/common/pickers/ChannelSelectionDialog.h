#pragma once

#include "Quorix/Enums.h"

#include <QDialog>

#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace Quorix {

class TCategorySelectionFrame;
class TChannel;
class TChannelPickerModel;
class TChannelPickerProxy;
class TModules;

// "Select a channel": one channel, or several with check boxes, of the installation's modules,
// narrowed by a search text, the module categories, an action type and a list of eligible
// channels. The tree is filled again every time the dialog shows.
class TChannelSelectionDialog : public QDialog
{
public:
    // No categories, every action type.
    TChannelSelectionDialog(const TModules& modules, QWidget* owner);
    // Categories shown and preset from the action type (subjects: relays, dimmers, blinds and
    // heating; initiators: inputs); only channels of that action type.
    TChannelSelectionDialog(const TModules& modules, QWidget* owner, TActionType actionType);
    ~TChannelSelectionDialog() override;

    // Not owned; the list must outlive the dialog's showing. Null offers every channel.
    void SetEligibleChannels(const std::vector<TChannel*>* channels) { FEligible = channels; }
    void SetShowCategories(bool value);
    void SetMultiSelect(bool value);
    TCategorySelectionFrame& Categories() const { return *FCategories; }

    // The selected channel; with multiple selection the first checked one.
    TChannel* Channel() const;
    // Preselected when the tree is filled, when it has the dialog's action type.
    void SetChannel(TChannel* channel);
    // The checked channels in tree order, module by module.
    std::vector<TChannel*> GetChannels() const;
    // "Select the destination channel(s)" with all seven categories, modal.
    int ShowCopyModal();

    // The tree is filled and filtered as it would be shown (the dialog does it when it shows).
    void Fill();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Build();
    void ApplyFilter();
    void SelectPreset();
    void UpdateCounter();

    const TModules& FModules;
    bool FShowCategories = false;
    std::optional<TActionType> FActionType;
    bool FMultiSelect = false;
    const std::vector<TChannel*>* FEligible = nullptr;
    TChannel* FPreset = nullptr;

    TChannelPickerModel* FModel = nullptr;
    TChannelPickerProxy* FProxy = nullptr;
    QLineEdit* FFilter = nullptr;
    TCategorySelectionFrame* FCategories = nullptr;
    QTreeView* FTree = nullptr;
    QLabel* FCount = nullptr;
    QPushButton* FOk = nullptr;
};

} // namespace Quorix
