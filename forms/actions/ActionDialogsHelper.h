#pragma once

#include "forms/models/PropertyEditors.h"

#include "Quorix/Actions/Parameter.h"
#include "Quorix/Core/Channel/Channel.h"

#include <QMetaObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QModelIndex;
class QPoint;
class QStandardItem;
class QStandardItemModel;
class QTreeView;

namespace Quorix {

class TApplicationSettings;
class TModResource;
class TModules;
class TParameterTreeModel;
class TQuorixAction;
class TQuorixActionCategory;
class TQuorixActionMap;
class TQuorixActionsList;

// Runs the action tree and the parameter list of the action dialog and the macro wizard over two
// tree views of their owner, which it does not own. In wizard mode there is no single action and
// no "Execute on initiator release" row.
class TActionDialogsHelper
{
public:
    enum TNodeKind : uint8_t { nkAction = 0, nkCategory = 1, nkMostUsed = 2 };
    enum TColumn : int { acName = 0, acNumber = 1 };

    // resources: the pictures of the nodes and rows (none without).
    TActionDialogsHelper(QTreeView& actionTree, QTreeView& parameterTree, bool multipleActionsWizard,
                         const TApplicationSettings& settings, const TModResource* resources);
    ~TActionDialogsHelper();
    TActionDialogsHelper(const TActionDialogsHelper&) = delete;
    TActionDialogsHelper& operator=(const TActionDialogsHelper&) = delete;

    // The actions of the subject's channel type within its module's build; no subject clears both
    // trees. A selected action whose map the new subject offers stays selected with the values of
    // the parameters both have.
    void LoadActionTree(TChannel* subject, bool showCategories);
    // Every action map that some module of the project accepts within its build, each once, by
    // category.
    void LoadAllActions(const TModules& modules);

    // The selected action node's action; none for nothing, a category or the group.
    const TQuorixAction* Action() const;
    // Selects the node of the action's map.
    void SetAction(const TQuorixAction* action);
    // The selected node's map, else the preset one.
    const TQuorixActionMap* ActionMap() const;
    void SetActionMap(const TQuorixActionMap* map);

    const TChannelArray& Subjects() const { return FSubjects; }
    void SetSubjects(const TChannelArray& subjects) { FSubjects = subjects; }

    // The parameters the map's action has for every subject, with the first subject's catalogue
    // values.
    void FigureOutParameters();
    // Rows and editors of the parameters anew.
    void UpdateParameterRows();
    // Ends the editing: the bytes as the editors show them. A parameter without a row of its own
    // keeps its byte.
    void FinalizeParameters();

    const TQuorixActionParameterList& Parameters() const { return FParameters; }
    std::vector<uint8_t> ParameterValues();
    void SetParameter(int index, uint8_t value);
    bool ExecuteOnRelease();
    void SetExecuteOnRelease(bool value) { FExecuteOnRelease = value ? 255 : 0; }

    QStandardItemModel& ActionModel() const { return *FActionModel; }
    TParameterTreeModel& ParameterModel() const { return *FParameterModel; }
    // The node of the first action (or map) node with that map; invalid when none.
    QModelIndex FindMapNode(const TQuorixActionMap* map) const;

    // The action selection changed.
    std::function<void()> OnActionChanged;

private:
    QStandardItem* AddCategoryNode(const TQuorixActionCategory& category);
    QStandardItem* AddMapNode(QStandardItem* parent, const TQuorixActionMap& map, const TQuorixAction* action);
    void SortAndCollapse();
    void Clear();
    void SelectedActionChanged();
    void ShowInfoMenu(const QPoint& position);

    QTreeView& FActionTree;
    QTreeView& FParameterTree;
    bool FMultipleActionsWizard;
    const TApplicationSettings& FSettings;
    const TModResource* FResources;
    QStandardItemModel* FActionModel = nullptr;
    TParameterTreeModel* FParameterModel = nullptr;
    TChannelArray FSubjects;
    std::unique_ptr<TQuorixActionsList> FActions;
    const TQuorixActionMap* FActionMap = nullptr;
    TQuorixActionParameterList FParameters;
    std::vector<uint8_t> FParameterValues;
    uint8_t FExecuteOnRelease = 0;
    std::vector<QMetaObject::Connection> FConnections;
};

} // namespace Quorix
