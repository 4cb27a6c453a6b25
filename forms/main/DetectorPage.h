#pragma once

#include "forms/common/LinkHolder.h"

#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QToolBar;
class QTreeView;

namespace Quorix {

class TCategorySelectionFrame;
class TChannel;
class TDetector;
class TDetectorTreeModel;
class TModResource;
class TModule;
class TProject;

// The main window's "Detector" page: every channel operated on site while the page is shown,
// listed once under its module, filtered by module category. The page's detector listens only
// while the page is active.
class TDetectorPage : public QWidget
{
public:
    TDetectorPage(TProject& project, const TModResource* resources, QWidget* parent = nullptr);
    ~TDetectorPage() override;

    // The toolbar's "&Clear" and "&Rename", and the context menu's "&Rename" and "Goto in project".
    void SetCommands(QAction* clear, QAction* rename, QAction* jumpToProject);
    void SetListening(bool value);
    bool Listening() const;
    void SetOnline(bool value);

    TCategorySelectionFrame& Categories() const { return *FCategories; }
    TDetectorTreeModel& Model() const { return *FModel; }
    QTreeView& Tree() const { return *FTree; }

    // "Clear all results?"; Yes empties the list.
    void ClearResults();
    // With exactly one node selected: edits its name; false otherwise.
    bool RenameSelected();
    // With exactly one node selected: jumps to it and shows the navigator; false otherwise.
    bool JumpToProject();

    // A node was selected: the module tree selects it (channel none for a module node).
    std::function<void(const TModule* module, const TChannel* channel)> OnJump;
    // "Goto in project" after the jump: the navigator page comes forward.
    std::function<void()> OnShowNavigator;
    // A double click on the one selected node: add an action to it.
    std::function<void()> OnAddAction;
    // A node was renamed.
    std::function<void()> OnRenamed;

private:
    void ChannelDetected(TModule* module, TChannel* channel);
    void ModuleDetected(TModule* module);
    void Jump();
    int SelectedCount() const;

    std::unique_ptr<TDetector> FDetector;
    TProjectLinkHolder FLink;
    TDetectorTreeModel* FModel = nullptr;
    TCategorySelectionFrame* FCategories = nullptr;
    QTreeView* FTree = nullptr;
    QToolBar* FToolBar = nullptr;
    QMenu* FMenu = nullptr;
};

} // namespace Quorix
