/*
 * Builds the in-memory catalogue of module actions from the static tables of ActionContent and
 * serves it through one global loader. The constructor runs the whole load: parameters, then
 * categories and maps, then an empty list per module type, then the actions that tie these
 * together, and last the most-used maps. Later steps find the objects of earlier ones by id or
 * type, so the order is fixed. The objects sit in the loader's stores, while the indexes and lists
 * hold pointers to them that last no longer than the loader.
 */
#include "Quorix/Actions/Loader.h"

#include "Quorix/Actions/Content/Content.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QCoreApplication>

#include <memory>

namespace Quorix {

namespace {

using enum TQuorixActionParameterType;
using namespace ActionContent;

// The parts of the composite parameter kinds, in their fixed order; vtNone ends a list.
struct TUnwrapRule
{
    TQuorixActionParameterType Kind;
    // Slots left out of a rule are zero-initialised, so ending the list this way needs vtNone to
    // be 0. A rule with five parts, such as vtPageEdge, has no end marker and stops at the end of
    // the array.
    std::array<TQuorixActionParameterType, 5> Parts;
};

constexpr TUnwrapRule UnwrapRules[] = {
    {vtColorNumberPriorityBlink, {vtBPCBlink, vtBPCPriority, vtBPCColorNumber}},
    {vtColorNumberPriorityBlinkFeedback, {vtBPCBlink, vtBPCPriority, vtBPCColorNumberFeedback}},
    {vtEdge, {vtLeftEdge, vtTopEdge, vtRightEdge, vtBottomEdge}},
    {vtPageEdge, {vtLeftEdge, vtTopEdge, vtRightEdge, vtBottomEdge, vtPage}},
    {vtUnlockKeyPressPage, {vtUnlockKeyPressPage_KeyPress, vtUnlockKeyPressPage_Page}},
    {vtTargetChannelId, {vtTargetLevel, vtChannelId7}},
    {vt_Channel_FadeModeOnPress, {vtFadeModeOnShortPress, vtChannelBits20}},
    {vt_Channel_FadeModeOnTimeout, {vtFadeModeOnTimeout, vtChannelBits20}},
    {vt_Channel_FadeModeOnPress_FadeModeOnTimeout, {vtFadeModeOnShortPress, vtFadeModeOnTimeout, vtChannelBits20}},
    {vt_Channel_FadeModeOnPress_FadeModeOnTimeout_MinDimLevel,
     {vtFadeModeOnShortPress, vtFadeModeOnTimeout, vtMinDimLevel, vtChannelBits20}},
    // The long-press part comes before the timeout part, whatever the order in the name.
    {vt_Channel_FadeModeOnTimeout_FadeModeOnLongPress, {vtFadeModeOnLongPress, vtFadeModeOnTimeout, vtChannelBits20}},
    {vt_Channel_FadeModeOnPress_FadeModeOnTimeout_FadeModeOnLongPress,
     {vtFadeModeOnShortPress, vtFadeModeOnLongPress, vtFadeModeOnTimeout, vtChannelBits20}},
    {vt_Channel_FadeModeOnPress_FadeModeOnTimeout_FadeModeOnLongPress_MinDimLevel,
     {vtFadeModeOnShortPress, vtFadeModeOnLongPress, vtFadeModeOnTimeout, vtMinDimLevel, vtChannelBits20}},
};

// The module types where bit 7 of a stored action number can mean "on release".
constexpr TModuleType DualSupportTypes[] = {
    TModuleType::KMQ06_20, TModuleType::KMDALI,   TModuleType::KMQ58_20,  TModuleType::KMPIR_20,
    TModuleType::KMQ60_20, TModuleType::KMQ35_20, TModuleType::KMDALI_20,
};

// Maps of these categories allow a second link with the same initiator and number.
constexpr int32_t GeneralLightingCategory = 17;
constexpr int32_t AdvancedLightingCategory = 18;

QString Translated(const char* text, const char* meaning = nullptr)
{
    // Empty texts skip the translation lookup and give a null QString.
    return *text == '\0' ? QString() : Tr(Context, text, meaning);
}

std::unique_ptr<TQuorixActionsLoader> TheActionsLoader;

} // namespace

// Non-owning view of TheActionsLoader; null before CreateActionsLoader and after
// FreeActionsLoader.
TQuorixActionsLoader* ActionsLoader = nullptr;

TQuorixActionsLoader::TQuorixActionsLoader()
{
    LoadParameters();
    LoadCategoriesAndMaps();
    LoadModuleLists();
    LoadModuleActions();
    LoadMostUsed();
}

// Splits a composite parameter into its elementary parts, looked up by kind; vtTargetChannelId
// gives vtTargetLevel, then vtChannelId7. A kind without a rule comes back as a list holding just
// the parameter itself. The parts are shared objects of the loader, not copies.
TParameters TQuorixActionsLoader::UnwrapParameter(const TQuorixActionParameter* AParameter) const
{
    for (const TUnwrapRule& rule : UnwrapRules) {
        if (rule.Kind != AParameter->ParameterType())
            continue;
        TParameters parts;
        for (TQuorixActionParameterType part : rule.Parts) {
            if (part == vtNone)
                break;
            parts.push_back(FUnwrappedParameters.Items(part));
        }
        return parts;
    }
    return {AParameter};
}

void TQuorixActionsLoader::AddActionParameter(int32_t id, TQuorixActionParameterType kind, const QString& label,
                                              int32_t defaultValue)
{
    // The address taken here is kept in two indexes, so the store must not move its elements as it
    // grows.
    TQuorixActionParameter& parameter = FParameterStore.emplace_back(id, kind, label, QString(), defaultValue);
    FParameters.Add(id, &parameter);
    // The index grows to fit the highest id so far: id 31 on an empty index makes 32 slots. Ids
    // that no row defines stay null.
    if (FParameterById.size() <= std::size_t(id))
        FParameterById.resize(std::size_t(id) + 1);
    FParameterById[std::size_t(id)] = &parameter;
}

void TQuorixActionsLoader::AddUnwrappedParameter(int32_t id, TQuorixActionParameterType kind, const QString& label)
{
    // Keyed by kind and not entered in FParameterById, so action rows cannot reach these by id;
    // UnwrapParameter is what fetches them.
    FUnwrappedParameters.Add(kind, &FParameterStore.emplace_back(id, kind, label, label, 0));
}

void TQuorixActionsLoader::AddActionCategory(int32_t id, const QString& name)
{
    FCategories.Add(id, &FCategoryStore.emplace_back(id, name));
}

void TQuorixActionsLoader::AddActionMap(int32_t categoryId, int32_t internalId, const QString& name,
                                        const QString& shortDescription, bool allowDuplicate)
{
    const TQuorixActionMap& map = FMapStore.emplace_back(internalId, name, shortDescription,
                                                         FCategories.Items(categoryId), allowDuplicate);
    // The key is the full map number that action rows give in their Map field, not the internalId,
    // which is unique only within its category.
    FActionMaps.Add(map.Id(), &map);
}

void TQuorixActionsLoader::AddSceneActionMaps()
{
    const QString pattern = Translated(SceneMapName());
    for (int32_t internalId = 1; internalId <= SceneMapCount; ++internalId) {
        // Internal ids start at 1 but the number shown starts at 0, so map 1 is named with 0.
        const QString name = Format(pattern, {internalId - 1});
        AddActionMap(SceneCategory, internalId, name, name, false);
    }
}

void TQuorixActionsLoader::LoadParameters()
{
    for (const TParameterRow& row : ActionParameters())
        AddActionParameter(row.Id, row.Kind, row.Translated ? Translated(row.Label) : QString::fromLatin1(row.Label),
                           row.DefaultValue);
    for (const TElementaryParameterRow& row : ElementaryParameters())
        AddUnwrappedParameter(row.Id, row.Kind, Translated(row.Label));
}

void TQuorixActionsLoader::LoadCategoriesAndMaps()
{
    for (const TCategoryRow& row : ActionContent::Categories())
        AddActionCategory(row.Id, Translated(row.Name, row.Meaning));
    FActionMaps.Reserve(int(ActionContent::ActionMaps().size()) + SceneMapCount);
    bool scenesAdded = false;
    for (const TMapRow& row : ActionContent::ActionMaps()) {
        // A map id is the category times 100 plus the internal id: 1001 is category 10, map 1, and
        // 136 is category 1, map 36.
        const int32_t categoryId = row.Id / 100;
        // The generated scene maps go in before the first row of a higher category, which keeps
        // the maps in category order as long as the table is sorted by id.
        if (!scenesAdded && categoryId > SceneCategory) {
            AddSceneActionMaps();
            scenesAdded = true;
        }
        AddActionMap(categoryId, row.Id % 100, Translated(row.Name), Translated(row.ShortDescription),
                     categoryId == GeneralLightingCategory || categoryId == AdvancedLightingCategory);
    }
    // Covers a table with no category above SceneCategory.
    if (!scenesAdded)
        AddSceneActionMaps();
}

void TQuorixActionsLoader::LoadModuleLists()
{
    for (int type = 0; type < ModuleTypeCount; ++type) {
        const auto moduleType = TModuleType(type);
        // The lists only refer to actions, which FActionStore holds, so one action can stand in
        // the lists of several module types.
        FLists[std::size_t(type)] = &FListStore.emplace_back(TQuorixActionsList::TOwnership::RefersToActions);
        FModules.Add(moduleType, FLists[std::size_t(type)]);
        FHubActions.Add(moduleType, false);
        FDualSupport.Add(moduleType, std::find(std::begin(DualSupportTypes), std::end(DualSupportTypes), moduleType) !=
                                         std::end(DualSupportTypes));
    }
}

TQuorixAction* TQuorixActionsLoader::AddModuleAction(TModuleType type, int32_t number, const TQuorixActionMap* map,
                                                     TChannelType channelType, int32_t minimumBuild,
                                                     int32_t maximumBuild, TQuorixActionParameterList parameters)
{
    // A single module-level action is enough to set the flag for the type.
    if (channelType == TChannelType::chHub)
        FHubActions.SetItems(type, true);
    TQuorixAction& action =
        FActionStore.emplace_back(number, map, channelType, std::move(parameters), minimumBuild, maximumBuild);
    FLists.at(std::size_t(type))->Add(&action);
    return &action;
}

void TQuorixActionsLoader::AddModuleActions(TModuleType type, std::span<const TActionSection> sections)
{
    for (const TActionSection& section : sections) {
        for (const TActionRow& row : section.Rows) {
            TQuorixActionParameterList parameters;
            // Id 0 marks an unused parameter slot, so a row with {} yields an action without
            // parameters.
            for (uint8_t id : row.Parameters)
                if (id != 0)
                    parameters.Add(FParameterById.at(id));
            // Row numbers are relative to the section. With base 35, the absence timer rows 0 and
            // 128 of KMPIR_20 become 35 and 163, still 128 apart.
            TQuorixAction* action = AddModuleAction(type, section.NumberBase + row.Number, FActionMaps.Items(row.Map),
                                                    section.ChannelType, section.Builds.Minimum,
                                                    section.Builds.Maximum, std::move(parameters));
            if (row.OnRelease)
                action->SetOnPressOnReleaseSupport();
        }
    }
}

// Shares the source's actions instead of creating new ones. Only what the source list holds at
// this moment is taken, so the build step that fills the source must come before the copy.
void TQuorixActionsLoader::CopyModuleActions(TModuleType source, TModuleType destination)
{
    TQuorixActionsList* to = FLists.at(std::size_t(destination));
    for (const TQuorixAction* action : *FLists.at(std::size_t(source)))
        to->Add(action);
}

void TQuorixActionsLoader::LoadModuleActions()
{
    // Indexing the tables by type first lets BuildSteps alone decide the order of building. A type
    // without a build step gets no actions, even if a family lists it.
    std::array<const TModuleActions*, ModuleTypeCount> tables{};
    for (auto family : {RelayModules(), DimmerModules(), BlindModules(), InputModules(), SensorModules(),
                        PanelModules(), DaliModules()})
        for (const TModuleActions& module : family)
            tables.at(std::size_t(module.Type)) = &module;

    for (const TBuildStep& step : BuildSteps()) {
        if (step.IsCopy) {
            CopyModuleActions(step.Type, step.CopyTo);
            continue;
        }
        const TModuleActions* module = tables.at(std::size_t(step.Type));
        // Thrown out of the constructor, so CreateActionsLoader fails before it changes either
        // global pointer.
        if (module == nullptr)
            throw Exception(Format(QStringLiteral("No actions for module type %d"), {int(step.Type)}, QLocale::c()));
        AddModuleActions(step.Type, module->Sections);
        AddModuleActions(step.Type, module->CommonSections);
    }
}

void TQuorixActionsLoader::LoadMostUsed()
{
    for (int32_t id : MostUsedMapIds())
        FMostUsedAM.push_back(FActionMaps.Items(id));
}

void CreateActionsLoader()
{
    // ActionsLoader is set only once loading is complete, so code that runs during construction
    // cannot reach the new loader through it.
    TheActionsLoader = std::make_unique<TQuorixActionsLoader>();
    ActionsLoader = TheActionsLoader.get();
}

void FreeActionsLoader()
{
    // Cleared first so that the global never points at a loader being destroyed. Pointers to its
    // parameters, maps and actions end with it.
    ActionsLoader = nullptr;
    TheActionsLoader.reset();
}

} // namespace Quorix
