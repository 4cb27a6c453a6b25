#pragma once

#include "forms/main/ActionPaneModel.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QToolButton;
class QTreeView;

namespace Quorix {

class TApplicationSettings;
class TChannel;
class TChannelAction;
class TModResource;

// Whether the tree may drop the source onto the target: two different channels; a copy when their
// action types share one, a new link (the move effect) when one can initiate and the other receive.
bool CanDropActions(const TChannel* source, const TChannel* target, Qt::DropAction effect);

enum class TActionPane : uint8_t { apInitiator = 0, apSubject = 1 };

// The "Actions" page: the links the selected channels send ("As initiator") and receive
// ("As subject"), with the toolbar of the action commands. The page only shows and selects; the
// main window changes the links.
class TActionPanes : public QWidget
{
public:
    // The toolbar shows the commands in this order, then the view style and "Show module names".
    TActionPanes(TApplicationSettings& settings, const TModResource* resources, const std::vector<QAction*>& commands,
                 QWidget* parent);

    TActionPaneModel& Model(TActionPane pane) const { return *FPanes[int(pane)].Model; }
    QTreeView& View(TActionPane pane) const { return *FPanes[int(pane)].View; }

    TActionViewStyle Style() const { return FStyle; }
    void SetStyle(TActionViewStyle value);

    // Rebuilds both panes: Fill adds the channels' links between one reset of each model.
    void Fill(const std::function<void()>& addChannels);
    // A group per pane for the channel with its links, each in the pane of its role.
    void AddChannelActions(TChannel& channel);
    void Clear();
    // Both panes show their channels in the address notation now in force.
    void RefreshAddresses();
    bool HasNodes() const;

    // The pane whose selection the edit and delete commands take: the initiator pane when a valid
    // link is selected there, else the subject pane when one is; nothing otherwise.
    std::optional<TActionPane> CommandPane() const;
    // The distinct valid links selected in the pane, in selection order.
    std::vector<TChannelAction*> SelectedLinks(TActionPane pane) const;
    // The column under the mouse pointer in the pane; none when the pointer is outside it.
    std::optional<TActionPaneColumn> ColumnUnderPointer(TActionPane pane) const;
    // Selects the link's row alone and scrolls to it.
    void SelectLink(TActionPane pane, const TChannelAction* link);

    std::function<void()> OnEdit;
    std::function<void()> OnDelete;
    std::function<void()> OnSelectionChanged;
    // The view style or "Show module names" has changed: the panes are to be refilled.
    std::function<void()> OnRefill;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TPane
    {
        TActionPaneModel* Model = nullptr;
        QTreeView* View = nullptr;
    };

    QWidget* BuildPane(TPane& pane, const QString& name, const QString& title, const int (&widths)[3]);
    void PaneSelectionChanged(TPane& pane);

    TApplicationSettings& FSettings;
    TActionViewStyle FStyle = TActionViewStyle::vsGrouped;
    TPane FPanes[2];
    QAction* FGroupedView = nullptr;
    QAction* FSimpleView = nullptr;
    QToolButton* FViewStyle = nullptr;
    QCheckBox* FShowModuleNames = nullptr;
};

} // namespace Quorix
