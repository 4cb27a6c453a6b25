#pragma once

#include "Quorix/Actions/Action.h"
#include "Quorix/Actions/Category.h"
#include "Quorix/Actions/Map.h"
#include "Quorix/Actions/Parameter.h"
#include "Quorix/Dictionary.h"
#include "Quorix/Enums.h"

#include <array>
#include <deque>
#include <vector>

namespace Quorix {

namespace ActionContent {
struct TActionSection;
}

// The action catalogue: every category, parameter and action map, and for every module type the
// actions its modules accept. Built completely by the constructor, in the user-interface
// language, and read-only afterwards. It owns every object it holds; an action that several
// module types share through copies is one object.
class TQuorixActionsLoader
{
public:
    TQuorixActionsLoader();
    TQuorixActionsLoader(const TQuorixActionsLoader&) = delete;
    TQuorixActionsLoader& operator=(const TQuorixActionsLoader&) = delete;

    // Every module type 0 to 97 is a key; a type without actions has an empty list.
    const TDictionary<TModuleType, const TQuorixActionsList*>& Modules() const { return FModules; }
    const TDictionary<int32_t, const TQuorixActionCategory*>& Categories() const { return FCategories; }
    // The action parameters by id.
    const TDictionary<int32_t, const TQuorixActionParameter*>& Parameters() const { return FParameters; }
    // The maps by Id (category id x 100 + internal id).
    const TDictionary<int32_t, const TQuorixActionMap*>& ActionMaps() const { return FActionMaps; }
    // The maps that the action dialogs also offer as the most used ones, in their order.
    const std::vector<const TQuorixActionMap*>& MostUsed() const { return FMostUsedAM; }
    // True for a module type whose own list has module-level (chHub) actions.
    const TDictionary<TModuleType, bool>& HubActions() const { return FHubActions; }
    // True for the module types where bit 7 of a stored action number can mean "on release".
    const TDictionary<TModuleType, bool>& DualSupport() const { return FDualSupport; }
    // The elementary parameters by kind.
    const TDictionary<TQuorixActionParameterType, const TQuorixActionParameter*>& UnwrappedParameters() const
    {
        return FUnwrappedParameters;
    }

    // The elementary parts of a parameter in their fixed order, or the parameter itself when it
    // is not composite. The parts belong to the catalogue.
    TParameters UnwrapParameter(const TQuorixActionParameter* AParameter) const;

private:
    void AddActionParameter(int32_t id, TQuorixActionParameterType kind, const QString& label, int32_t defaultValue);
    void AddUnwrappedParameter(int32_t id, TQuorixActionParameterType kind, const QString& label);
    void AddActionCategory(int32_t id, const QString& name);
    void AddActionMap(int32_t categoryId, int32_t internalId, const QString& name, const QString& shortDescription,
                      bool allowDuplicate);
    void AddSceneActionMaps();
    TQuorixAction* AddModuleAction(TModuleType type, int32_t number, const TQuorixActionMap* map,
                                   TChannelType channelType, int32_t minimumBuild, int32_t maximumBuild,
                                   TQuorixActionParameterList parameters);
    void AddModuleActions(TModuleType type, std::span<const ActionContent::TActionSection> sections);
    void CopyModuleActions(TModuleType source, TModuleType destination);

    void LoadParameters();
    void LoadCategoriesAndMaps();
    void LoadModuleLists();
    void LoadModuleActions();
    void LoadMostUsed();

    // The objects the catalogue owns; deques keep them in place while they grow.
    std::deque<TQuorixActionParameter> FParameterStore;
    std::deque<TQuorixActionCategory> FCategoryStore;
    std::deque<TQuorixActionMap> FMapStore;
    std::deque<TQuorixAction> FActionStore;
    std::deque<TQuorixActionsList> FListStore;
    // The action parameters by id, writable, for the parameter lists of the actions.
    std::vector<TQuorixActionParameter*> FParameterById;
    std::array<TQuorixActionsList*, ModuleTypeCount> FLists{};

    TDictionary<TModuleType, const TQuorixActionsList*> FModules;
    TDictionary<TModuleType, bool> FHubActions;
    TDictionary<int32_t, const TQuorixActionMap*> FActionMaps;
    TDictionary<int32_t, const TQuorixActionCategory*> FCategories;
    TDictionary<int32_t, const TQuorixActionParameter*> FParameters;
    std::vector<const TQuorixActionMap*> FMostUsedAM;
    TDictionary<TQuorixActionParameterType, const TQuorixActionParameter*> FUnwrappedParameters;
    TDictionary<TModuleType, bool> FDualSupport;
};

// The process-wide catalogue; null before CreateActionsLoader and after FreeActionsLoader.
extern TQuorixActionsLoader* ActionsLoader;

// Start-up builds the catalogue before the program-step catalogue; shut-down frees it after that.
void CreateActionsLoader();
void FreeActionsLoader();

} // namespace Quorix
