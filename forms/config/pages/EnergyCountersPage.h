#pragma once

#include "forms/config/framework/ConfigForm.h"

#include <cstdint>
#include <functional>
#include <vector>

class QAction;
class QTreeWidget;
class QTreeWidgetItem;

namespace Quorix {

class IEnergyCounters;
class TChannel;
class TModResource;

enum class TListNotifyType : uint8_t { lntRemove = 0, lntMoveUp = 1, lntMoveDown = 2, lntRefresh = 3 };
// A change of a panel's list: what happened and at which list index (-1: the whole list).
using TListNotifyEvent = std::function<void(QObject* sender, TListNotifyType notifyType, int index)>;

// What the counters page's commands may do, decided on its selection.
struct TEnergyCounterSelectionState
{
    int Selected = 0;
    bool AnyHidden = false;
    bool AnyShown = false;
    // The list position of the one selected counter when it is shown; -1 otherwise.
    int ListPosition = -1;
    int ListCount = 0;
};
struct TEnergyCounterCommands
{
    bool Show = false;
    bool Hide = false;
    bool Rename = false;
    bool MoveUp = false;
    bool MoveDown = false;
};
TEnergyCounterCommands EnergyCounterCommands(const TEnergyCounterSelectionState& state);

// "Adjusting your energy counters": which counters of other modules a display panel shows, in
// which order, and their names. Each counter shown gets a counter page on the panel; OnChange
// tells the panel's window after every change of the list or of a name. Renaming a counter
// changes the counter's own module, which is serialised at once. Sends nothing.
// Laid out by hand: a list of other modules' counters, edited as the user changes it, is no row.
class TEnergyCountersFrame : public TConfigPart
{
public:
    // resources: the pictures of the rows (none without).
    explicit TEnergyCountersFrame(QWidget* parent = nullptr, const TModResource* resources = nullptr);

    TListNotifyEvent OnChange;

    void ModuleAssigned() override;
    void Load() override;
    void UpdateActions() override;

private:
    struct TCounterRow
    {
        TChannel* Channel;
        bool Shown;
    };

    void FillTree();
    void OrderRows();
    void ShowRows();
    std::vector<int> SelectedRows() const;
    void ShowCounters();
    void HideCounters();
    void RenameCounter();
    void NameEdited(QTreeWidgetItem* item, int column);
    void MoveCounter(int delta);
    void Changed(TListNotifyType type, int index);

    const TModResource* FResources;
    IEnergyCounters* FEnergyCounters = nullptr;
    std::vector<TCounterRow> FRows;
    QTreeWidget* FTree;
    QAction* FShow;
    QAction* FHide;
    QAction* FRename;
    QAction* FMoveUp;
    QAction* FMoveDown;
};

} // namespace Quorix
