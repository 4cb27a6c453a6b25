/*
 * Fills the action tree, and lists the chosen action's parameters with an editor in each row.
 * Selecting a row runs SelectedActionChanged, which works out the parameters and their default
 * bytes, builds the rows and then tells the owner. The rows hold pointers into FParameterValues,
 * so the parameter model is emptied before that vector is cleared or replaced. FParameters and
 * FParameterValues run in step: byte i belongs to parameter i. In multiple-actions mode the
 * selection loads no parameters and Action throws, while ActionMap works in both modes.
 */
#include "forms/actions/ActionDialogsHelper.h"

#include "forms/models/ParameterTreeModel.h"
#include "forms/models/WrappedTextDelegate.h"

#include "app/QxApp/ActionGuide.h"
#include "app/QxApp/ActionTexts.h"
#include "app/QxApp/MessageBoxes.h"
#include "app/QxMod/ModResource.h"
#include "app/QxMod/OptionIcons.h"
#include "app/QxMod/SharedPictures.h"

#include "Quorix/Actions/Action.h"
#include "Quorix/Actions/Category.h"
#include "Quorix/Actions/Loader.h"
#include "Quorix/Actions/Map.h"
#include "Quorix/Core/ActionLinks/ActionQueries.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QHeaderView>
#include <QMenu>
#include <QStandardItemModel>
#include <QTreeView>

#include <algorithm>
#include <set>

namespace Quorix {

namespace {

// These roles are set on the name column's items alone. Code that starts from a current or clicked
// cell first moves to acName, because the number cell would answer with empty data.
enum TActionNodeRole : int {
    KindRole = Qt::UserRole + 1,
    ActionRole,
    MapRole,
    CategoryRole,
    // A numeric key, so rows sort by id and not by their caption.
    SortKeyRole,
};

constexpr int ActionCaptionWrap = 60;
constexpr int ActionHintWrap = 100;
constexpr int ParameterRowHeight = 18;
// The colour actions that run for the colour timer's duration.
constexpr int ColorTimerMaps[] = {1704, 1710, 1804, 1809, 1814, 1819, 1824};

constexpr TTextContext Text("QxActionDialogsHelper");

// The cast is unchecked: T must be the type stored under that role. A node without the role gives
// null.
template <typename T>
T* NodePointer(const QModelIndex& index, int role)
{
    return static_cast<T*>(index.data(role).value<void*>());
}

// QVariant carries a plain void pointer, so const is taken off here and put back by the type given
// to NodePointer.
QVariant Pointer(const void* p)
{
    return QVariant::fromValue(const_cast<void*>(p));
}

// A caption just over the line is broken once, at a blank.
QString ActionNodeCaption(const TQuorixActionMap& map, const TChannel* subject)
{
    // With a wrap of 60, captions of 61 to 69 characters get the break. One of 70 or more is
    // returned whole and left to the tree's word wrap.
    const QString caption = GetActionMapCaption(map, subject);
    if (caption.size() > ActionCaptionWrap && caption.size() < ActionCaptionWrap + 10)
        return WrapActionText(caption, ActionCaptionWrap, QStringLiteral("\n"));
    return caption;
}

// Finds out by trying: an exception from CreateEditorLink means that this kind of parameter cannot
// be edited, and the row is then left out.
bool HasEditor(const TParameter& row)
{
    try {
        CreateEditorLink(row, nullptr);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

} // namespace

TActionDialogsHelper::TActionDialogsHelper(QTreeView& actionTree, QTreeView& parameterTree,
                                           bool multipleActionsWizard, const TApplicationSettings& settings,
                                           const TModResource* resources)
    : FActionTree(actionTree), FParameterTree(parameterTree), FMultipleActionsWizard(multipleActionsWizard),
      FSettings(settings), FResources(resources)
{
    // Both models are children of their trees, so they live as long as the trees and the helper
    // does not delete them.
    FActionModel = new QStandardItemModel(0, 2, &FActionTree);
    FActionModel->setHorizontalHeaderLabels({Text("Name"), Text("Number")});
    FActionModel->setSortRole(SortKeyRole);
    FActionTree.setModel(FActionModel);
    FActionTree.setEditTriggers(QAbstractItemView::NoEditTriggers);
    FActionTree.setSelectionMode(QAbstractItemView::SingleSelection);
    // An action is chosen by its name: a long one takes the lines it needs.
    FActionTree.setUniformRowHeights(false);
    FActionTree.setWordWrap(true);
    FActionTree.setItemDelegateForColumn(acName, new TWrappedTextDelegate(FActionTree));
    FActionTree.header()->setStretchLastSection(false);
    FActionTree.header()->setSectionResizeMode(acName, QHeaderView::Stretch);
    FActionTree.header()->setSectionResizeMode(acNumber, QHeaderView::ResizeToContents);
    FActionTree.setContextMenuPolicy(Qt::CustomContextMenu);
    // The tree is the context of these connections, so Qt would keep them after the helper is
    // gone. They are collected for the destructor to cut.
    FConnections.push_back(QObject::connect(&FActionTree, &QWidget::customContextMenuRequested, &FActionTree,
                                            [this](const QPoint& position) { ShowInfoMenu(position); }));
    // Connected after setModel, because setting a model gives the view a new selection model.
    FConnections.push_back(QObject::connect(FActionTree.selectionModel(), &QItemSelectionModel::currentChanged,
                                            &FActionTree, [this] { SelectedActionChanged(); }));

    FParameterModel = new TParameterTreeModel(&FParameterTree);
    FParameterTree.setModel(FParameterModel);
    FParameterTree.setItemDelegateForColumn(TParameterTreeModel::pcValue,
                                            new TParameterEditorDelegate(*FParameterModel, &FParameterTree));
    FParameterTree.setRootIsDecorated(false);
    FParameterTree.setUniformRowHeights(true);
    // The value editors stay open in the rows, so the tree itself needs neither selection nor
    // focus.
    FParameterTree.setSelectionMode(QAbstractItemView::NoSelection);
    FParameterTree.setFocusPolicy(Qt::NoFocus);
    FParameterTree.setStyleSheet(QStringLiteral("QTreeView::item { min-height: %1px; }").arg(ParameterRowHeight));
}

// The trees outlive the helper inside their owner's destruction.
TActionDialogsHelper::~TActionDialogsHelper()
{
    // Otherwise a tree that clears its selection while being destroyed could call a lambda whose
    // helper no longer exists.
    for (const QMetaObject::Connection& connection : FConnections)
        QObject::disconnect(connection);
}

QStandardItem* TActionDialogsHelper::AddCategoryNode(const TQuorixActionCategory& category)
{
    // An existing node is found by the category's address, not its name, so the actions of one
    // category gather under one node.
    for (int row = 0; row < FActionModel->rowCount(); ++row) {
        QStandardItem* item = FActionModel->item(row);
        if (item->data(KindRole).toInt() == nkCategory && item->data(CategoryRole).value<void*>() == &category)
            return item;
    }
    // The id is padded to two digits: category 3 reads "(03)" and then its name.
    auto* item = new QStandardItem(QStringLiteral("(%1) %2").arg(category.Id(), 2, 10, QLatin1Char('0')).arg(category.Name()));
    item->setData(nkCategory, KindRole);
    item->setData(Pointer(&category), CategoryRole);
    item->setData(category.Id(), SortKeyRole);
    if (FResources)
        item->setIcon(FResources->imlActionCategory.Icon(SharedPicture::ActionCategory));
    FActionModel->appendRow({item, new QStandardItem});
    return item;
}

// Adds a top-level row when the parent is null. The action may be null too, as in LoadAllActions,
// where a node stands for a map alone. The caption depends on the first subject, so FSubjects must
// be set before the tree is filled.
QStandardItem* TActionDialogsHelper::AddMapNode(QStandardItem* parent, const TQuorixActionMap& map,
                                                const TQuorixAction* action)
{
    auto* item = new QStandardItem(ActionNodeCaption(map, FSubjects.empty() ? nullptr : FSubjects.front()));
    item->setData(nkAction, KindRole);
    item->setData(Pointer(action), ActionRole);
    item->setData(Pointer(&map), MapRole);
    item->setData(map.Id(), SortKeyRole);
    item->setToolTip(Format(Text("%s\r\n\r\nRight click on the action for more information"),
                            {WrapActionText(map.ShortDescription(), ActionHintWrap, QStringLiteral("\r\n"))}));
    // Padded to four digits: map 115 shows as 0115.
    auto* number = new QStandardItem(QStringLiteral("%1").arg(map.Id(), 4, 10, QLatin1Char('0')));
    if (parent)
        parent->appendRow({item, number});
    else
        FActionModel->appendRow({item, number});
    return item;
}

// Sorting moves rows and collapsing closes the groups, so take row numbers and expand nodes after
// this call.
void TActionDialogsHelper::SortAndCollapse()
{
    FActionModel->sort(acName);
    FActionTree.collapseAll();
}

void TActionDialogsHelper::Clear()
{
    // Removing rows can move the current row and so run SelectedActionChanged, unless the caller
    // blocks the selection model. The parameter rows go before the bytes they point to.
    FActionModel->removeRows(0, FActionModel->rowCount());
    FParameterModel->SetParameters({}, nullptr);
    FParameters = {};
    FParameterValues.clear();
}

void TActionDialogsHelper::LoadActionTree(TChannel* subject, bool showCategories)
{
    if (!subject) {
        Clear();
        FSubjects.clear();
        return;
    }
    // Action throws in multiple-actions mode, so it is not asked there. The map is what is
    // remembered, because the new subject's list may hold another action object for the same map.
    const TQuorixAction* previous = FMultipleActionsWizard ? nullptr : Action();
    const TQuorixActionMap* previousMap = previous ? previous->ActionMap() : nullptr;
    std::vector<std::pair<int32_t, uint8_t>> previousValues;
    if (previousMap) {
        // Finalized first so that the latest edits are carried over. Ids and bytes are copied
        // because Clear empties both lists.
        FinalizeParameters();
        for (int i = 0; i < FParameters.Count(); ++i)
            previousValues.emplace_back(FParameters.Items(i)->Id(), FParameterValues[std::size_t(i)]);
    }

    {
        // Blocked so that clearing the old rows does not load parameters for a row about to
        // vanish, nor call the owner halfway through the reload.
        const QSignalBlocker blocker(FActionTree.selectionModel());
        Clear();
    }
    // The nodes store bare pointers to these actions, so the list is kept in a member, and it is
    // replaced after Clear has removed the old nodes.
    FActions = GetChannelActions(ActionsLoader, *subject);
    FSubjects = {subject};

    QStandardItem* mostUsed = nullptr;
    if (FActions->Count() > 0) {
        mostUsed = new QStandardItem(Text("Most used"));
        mostUsed->setData(nkMostUsed, KindRole);
        // The key -1 puts this group ahead of ids from 0 upwards.
        mostUsed->setData(-1, SortKeyRole);
        if (FResources)
            mostUsed->setIcon(FResources->imlActionCategory.Icon(SharedPicture::MostUsedActions));
        FActionModel->appendRow({mostUsed, new QStandardItem});
    }
    const int build = subject->Parent().Build();
    const auto& mostUsedMaps = ActionsLoader->MostUsed();
    for (const TQuorixAction* action : *FActions) {
        // An action for another build is not offered, and one without a map could not be shown or
        // found again.
        if (!action->AppliesToBuild(build) || !action->ActionMap())
            continue;
        const TQuorixActionMap& map = *action->ActionMap();
        QStandardItem* parent = showCategories && map.Category() ? AddCategoryNode(*map.Category()) : nullptr;
        AddMapNode(parent, map, action);
        // The group exists whenever this loop has an action to visit, so mostUsed is not null
        // here. A listed action gets a second node beside the one in the tree proper.
        if (std::find(mostUsedMaps.begin(), mostUsedMaps.end(), &map) != mostUsedMaps.end())
            AddMapNode(mostUsed, map, action);
    }
    SortAndCollapse();

    if (mostUsed) {
        // The index is read after the sort, which may have moved the group. If none of the
        // subject's actions is listed as most used, the empty group is hidden.
        const QModelIndex group = mostUsed->index();
        FActionTree.setRowHidden(group.row(), {}, !mostUsed->hasChildren());
        if (mostUsed->hasChildren())
            FActionTree.expand(group);
    }
    const QModelIndex previousNode = previousMap ? FindMapNode(previousMap) : QModelIndex();
    if (previousNode.isValid()) {
        // Selecting the node runs SelectedActionChanged, which fills in the new subject's
        // defaults. Old values then replace them by parameter id, not by position: with old ids 5
        // and 7 and new ids 7 and 9, the value of 7 is kept and 9 has its default.
        FActionTree.setCurrentIndex(previousNode);
        for (int i = 0; i < FParameters.Count(); ++i)
            for (const auto& [id, value] : previousValues)
                if (FParameters.Items(i)->Id() == id)
                    FParameterValues[std::size_t(i)] = value;
    }
    // Rebuilt once more because the rows made by the selection were created before the old values
    // were put back.
    UpdateParameterRows();
}

void TActionDialogsHelper::LoadAllActions(const TModules& modules)
{
    {
        const QSignalBlocker blocker(FActionTree.selectionModel());
        Clear();
    }
    FActions.reset();
    // The set gives each map one node, however many modules offer it. Its order is that of
    // addresses, so the sort below decides what the user sees.
    std::set<const TQuorixActionMap*> maps;
    for (const TModule* module : modules) {
        const auto actions = GetModuleActions(ActionsLoader, module);
        for (const TQuorixAction* action : *actions)
            if (action->ActionMap())
                maps.insert(action->ActionMap());
    }
    // These nodes carry no action, just the map, so callers read the choice through ActionMap.
    for (const TQuorixActionMap* map : maps)
        AddMapNode(map->Category() ? AddCategoryNode(*map->Category()) : nullptr, *map, nullptr);
    SortAndCollapse();
}

QModelIndex TActionDialogsHelper::FindMapNode(const TQuorixActionMap* map) const
{
    // The search covers all levels and returns all hits, since a map can stand in the tree proper
    // and under "Most used".
    const auto found = FActionModel->match(FActionModel->index(0, acName), MapRole, Pointer(map), -1,
                                           Qt::MatchExactly | Qt::MatchRecursive);
    // The node in the tree proper before its copy under "Most used".
    for (const QModelIndex& index : found)
        if (index.parent().data(KindRole).toInt() != nkMostUsed)
            return index;
    return found.isEmpty() ? QModelIndex() : found.front();
}

const TQuorixAction* TActionDialogsHelper::Action() const
{
    // Throws instead of returning null, so code that runs in both modes tests the mode first, as
    // LoadActionTree and UpdateParameterRows do.
    if (FMultipleActionsWizard)
        throw Exception(QStringLiteral("Can not get Action for Multiple Actions Wizard"));
    const QModelIndex current = FActionTree.currentIndex().siblingAtColumn(acName);
    // Null also covers a selected category or the "Most used" heading.
    if (!current.isValid() || current.data(KindRole).toInt() != nkAction)
        return nullptr;
    return NodePointer<const TQuorixAction>(current, ActionRole);
}

void TActionDialogsHelper::SetAction(const TQuorixAction* action)
{
    if (FMultipleActionsWizard)
        throw Exception(QStringLiteral("Can not set action for Multiple Actions Wizard"));
    // Looked up by map, so the action passed in need not be the same object as the one in the
    // tree. With a null action or no matching node the present selection stays.
    const QModelIndex node = action ? FindMapNode(action->ActionMap()) : QModelIndex();
    if (!node.isValid())
        return;
    FActionTree.expand(node.parent());
    FActionTree.setCurrentIndex(node);
    FActionTree.scrollTo(node);
}

const TQuorixActionMap* TActionDialogsHelper::ActionMap() const
{
    // A selected action node wins over the map set through SetActionMap, which is the fallback
    // when no action row is current.
    const QModelIndex current = FActionTree.currentIndex().siblingAtColumn(acName);
    if (current.isValid() && current.data(KindRole).toInt() == nkAction)
        return NodePointer<const TQuorixActionMap>(current, MapRole);
    return FActionMap;
}

void TActionDialogsHelper::SetActionMap(const TQuorixActionMap* map)
{
    // Remembered even when the tree has no node for it, and before the selection changes, so that
    // ActionMap can answer without a selected row.
    FActionMap = map;
    const QModelIndex node = map ? FindMapNode(map) : QModelIndex();
    if (node.isValid()) {
        FActionTree.expand(node.parent());
        FActionTree.setCurrentIndex(node);
        FActionTree.scrollTo(node);
    }
}

void TActionDialogsHelper::SelectedActionChanged()
{
    // The old parameters go first, so a category row or multiple-actions mode ends with an empty
    // list.
    FParameterModel->SetParameters({}, nullptr);
    FParameters = {};
    FParameterValues.clear();
    const QModelIndex current = FActionTree.currentIndex().siblingAtColumn(acName);
    if (!FMultipleActionsWizard && current.data(KindRole).toInt() == nkAction) {
        FigureOutParameters();
        UpdateParameterRows();
    }
    // Called last and for all kinds of row, so the owner can already read the new action and its
    // parameters, and also learns that no action is chosen.
    if (OnActionChanged)
        OnActionChanged();
}

// Keeps the first subject's parameters that all the other subjects have too, compared by id. With
// ids 1, 2, 3 on the first and 1, 3 on the second, 1 and 3 remain with the first subject's values.
// A further subject without this action leaves none.
void TActionDialogsHelper::FigureOutParameters()
{
    FParameterModel->SetParameters({}, nullptr);
    FParameters = {};
    FParameterValues.clear();
    const TQuorixActionMap* map = ActionMap();
    if (!map || FSubjects.empty())
        return;
    const TQuorixAction* first = GetChannelActionByMap(ActionsLoader, map, *FSubjects.front());
    if (!first)
        return;
    FParameters = first->Parameters().Share();
    for (int i = 0; i < first->Parameters().Count(); ++i)
        FParameterValues.push_back(uint8_t(first->Parameters().Items(i)->Value()));
    // A newly chosen action starts with the release choice off, so a stored choice has to be set
    // after the selection.
    FExecuteOnRelease = 0;

    // Parameters are marked here and filtered afterwards in one pass, which keeps the parameters
    // and their bytes in step. With one subject the loop below does not run and all stay.
    std::vector<bool> keep(std::size_t(FParameters.Count()), true);
    for (std::size_t s = 1; s < FSubjects.size(); ++s) {
        const TQuorixAction* other = GetChannelActionByMap(ActionsLoader, map, *FSubjects[s]);
        for (int i = FParameters.Count() - 1; i >= 0; --i) {
            const int32_t id = FParameters.Items(i)->Id();
            const bool shared = other && std::any_of(other->Parameters().begin(), other->Parameters().end(),
                                                     [id](const TQuorixActionParameter* p) { return p->Id() == id; });
            if (!shared)
                keep[std::size_t(i)] = false;
        }
    }
    std::vector<TQuorixActionParameter*> items;
    std::vector<uint8_t> values;
    for (int i = 0; i < FParameters.Count(); ++i)
        if (keep[std::size_t(i)]) {
            items.push_back(FParameters.Items(i));
            values.push_back(FParameterValues[std::size_t(i)]);
        }
    FParameters = TQuorixActionParameterList(std::move(items));
    FParameterValues = std::move(values);
}

void TActionDialogsHelper::UpdateParameterRows()
{
    TChannel* subject = FSubjects.empty() ? nullptr : FSubjects.front();
    std::vector<TParameter> rows;
    for (int i = 0; i < FParameters.Count(); ++i) {
        // One parameter may unwrap into several parts. Each part gets its own row, but they all
        // point to the same byte.
        for (const TQuorixActionParameter* part : ActionsLoader->UnwrapParameter(FParameters.Items(i))) {
            // The row keeps the address of the byte, so FParameterValues must not change its size
            // while these rows are in the model. Writing in place, as SetParameter does, is fine.
            TParameter row{part->ParameterType(), part->Name(), &FParameterValues[std::size_t(i)], part->Hint(),
                           part->Value(), {}};
            if (row.ParamType == TQuorixActionParameterType::vtDelayTimeBlind && subject
                && subject->Parent().Build() < LongBlindDelaysBuild) {
                row.Hint = Text("Upgrade your blind module to select up to 14 minutes");
                if (FResources)
                    row.Picture = FResources->Icon({TImageListId::Options, OptionIcon::Information});
            }
            rows.push_back(row);
        }
    }
    const TQuorixActionMap* map = ActionMap();
    // The duration row has no byte behind it, so it adds nothing to ParameterValues.
    if (map && std::find(std::begin(ColorTimerMaps), std::end(ColorTimerMaps), map->Id()) != std::end(ColorTimerMaps))
        rows.push_back({TQuorixActionParameterType::vtColorTimer, Text("Duration"), nullptr, {}, 0, {}});
    // The mode is tested first because Action would throw. This row writes to FExecuteOnRelease
    // and not to the parameter bytes.
    if (!FMultipleActionsWizard && Action() && Action()->SupportsOnRelease())
        rows.push_back({TQuorixActionParameterType::vtExecuteOnRelease, Text("Execute on initiator release"),
                        &FExecuteOnRelease, {}, 0, {}});
    // Only the row is dropped, not its byte: with three parameters and the middle one hidden,
    // ParameterValues still returns three bytes in their places.
    std::erase_if(rows, [](const TParameter& row) { return row.Name.isEmpty() || !HasEditor(row); });

    FParameterModel->SetParameters(rows, subject);
    // The editors are opened after the rows are set, one for each new row, so a value can be
    // changed without first starting an edit.
    for (int row = 0; row < FParameterModel->rowCount(); ++row)
        FParameterTree.openPersistentEditor(FParameterModel->index(row, TParameterTreeModel::pcValue));
    FParameterTree.resizeColumnToContents(TParameterTreeModel::pcName);
}

void TActionDialogsHelper::FinalizeParameters()
{
    // The qualifier is needed: inside the class the plain name means this method and hides the
    // free function.
    Quorix::FinalizeParameters(FParameterTree, *FParameterModel);
}

std::vector<uint8_t> TActionDialogsHelper::ParameterValues()
{
    // Editors are settled before the bytes are read. The result is a copy, so a later change of
    // selection does not touch it.
    FinalizeParameters();
    return FParameterValues;
}

void TActionDialogsHelper::SetParameter(int index, uint8_t value)
{
    // An index outside the current parameters is ignored: with two bytes, index 2 changes nothing.
    // The rows are not refreshed, so call UpdateParameterRows after the last value.
    if (index >= 0 && index < int(FParameterValues.size()))
        FParameterValues[std::size_t(index)] = value;
}

bool TActionDialogsHelper::ExecuteOnRelease()
{
    // The check box row is an editor too, so it is settled before its value is read.
    FinalizeParameters();
    return FExecuteOnRelease != 0;
}

void TActionDialogsHelper::ShowInfoMenu(const QPoint& position)
{
    // Takes the row under the mouse, which need not be the selected one. Category rows and empty
    // space give no menu.
    const QModelIndex node = FActionTree.indexAt(position).siblingAtColumn(acName);
    if (!node.isValid() || node.data(KindRole).toInt() != nkAction)
        return;
    const auto* map = NodePointer<const TQuorixActionMap>(node, MapRole);
    QMenu menu(&FActionTree);
    QAction* info = menu.addAction(Text("Info"));
    // The position is relative to the viewport, so the viewport maps it to the screen. Closing the
    // menu without a choice returns null and shows nothing.
    if (menu.exec(FActionTree.viewport()->mapToGlobal(position)) == info)
        ShowActionGuide(map->Id(), FSettings);
}

} // namespace Quorix
