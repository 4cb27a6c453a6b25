#pragma once

#include <QWidget>

#include <functional>

class QAction;
class QTreeView;

namespace Quorix {

class TLayerListModel;
class TLayers;
class TQuorix;

// "Layer Manager": lists the installation's layers, shows or hides each, renames, adds and
// removes them. One for the run of the program, shown modeless and on top of its owner, hidden
// when the project closes. It follows the layer list through the list's change handler, which it
// chains after the handler it found (the main window's) and gives back when it goes.
class TLayerSelectorForm : public QWidget
{
public:
    TLayerSelectorForm(QWidget* owner, TQuorix& installation);
    ~TLayerSelectorForm() override;

    QTreeView& List() const { return *FList; }
    // Shows it centred on its owner, or brings it to the front.
    void ShowManager();

private:
    void AddLayer();
    void RemoveSelectedLayers();
    void EditSelectedLayer();
    void UpdateActions();
    // Commits a name being edited.
    void EndEdit();

    TQuorix& FInstallation;
    TLayers& FLayers;
    std::function<void(TLayers*)> FNextEvent;
    TLayerListModel* FModel;
    QTreeView* FList;
    QAction* FEditAction;
    QAction* FRemoveAction;
    QAction* FAddAction;
};

} // namespace Quorix
