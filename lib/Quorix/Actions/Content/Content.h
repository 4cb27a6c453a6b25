#pragma once

// The built-in content of the action catalogue: texts of parameters, categories and maps, and the
// action lists per module type. Only the catalogue's constructor reads it.

#include "Quorix/Actions/Parameter.h"
#include "Quorix/Enums.h"

#include <array>
#include <cstdint>
#include <span>

namespace Quorix::ActionContent {

// The translation context of every catalogue text.
inline constexpr const char* Context = "Quorix.Actions.Loader";

struct TParameterRow
{
    int32_t Id;
    TQuorixActionParameterType Kind;
    const char* Label; // a user text, or empty for a slot that is never shown
    int32_t DefaultValue;
    bool Translated = true;
};

struct TElementaryParameterRow
{
    int32_t Id;
    TQuorixActionParameterType Kind;
    const char* Label;
};

struct TCategoryRow
{
    int32_t Id;
    const char* Name;
    // The disambiguation of a name that an action map shares in English, so that each has its own
    // translation.
    const char* Meaning = nullptr;
};

// One action map: Id is category id x 100 + internal id.
struct TMapRow
{
    int32_t Id;
    const char* Name;
    const char* ShortDescription;
};

std::span<const TParameterRow> ActionParameters();
std::span<const TElementaryParameterRow> ElementaryParameters();
std::span<const TCategoryRow> Categories();
// Every map but the scene maps, in id order.
std::span<const TMapRow> ActionMaps();
inline constexpr int32_t SceneCategory = 22;
inline constexpr int32_t SceneMapCount = 32;
// The name of scene map n, filled with n - 1.
const char* SceneMapName();
std::span<const int32_t> MostUsedMapIds();

// One action of a module type's list: its number, the id of its map, the ids of its action
// parameters in the order of the parameter bytes (0 ends the list) and whether it can run on release.
struct TActionRow
{
    uint8_t Number;
    uint16_t Map;
    std::array<uint8_t, 4> Parameters{};
    bool OnRelease = false;
};
inline constexpr bool OnRelease = true;

struct TBuildRange
{
    int32_t Minimum;
    int32_t Maximum;
};
inline constexpr TBuildRange AllBuilds{0, 0x9999};

// Rows that a module type accepts on one channel type for one build range. A module numbers a
// shared set of rows from a base of its own: each row's number is NumberBase + its Number.
struct TActionSection
{
    TChannelType ChannelType;
    TBuildRange Builds;
    std::span<const TActionRow> Rows;
    uint8_t NumberBase = 0;
};

// The list of one module type: its own sections, then a common run of sections, in this order.
struct TModuleActions
{
    TModuleType Type;
    std::span<const TActionSection> Sections;
    std::span<const TActionSection> CommonSections = {};
};

std::span<const TModuleActions> RelayModules();
std::span<const TModuleActions> DimmerModules();
std::span<const TModuleActions> BlindModules();
std::span<const TModuleActions> InputModules();
std::span<const TModuleActions> SensorModules();
std::span<const TModuleActions> PanelModules();
std::span<const TModuleActions> DaliModules();

// One step of filling the lists: a module type's own list, or a copy of the list that another
// type holds at that moment.
struct TBuildStep
{
    TModuleType Type;
    TModuleType CopyTo;
    bool IsCopy;
};
constexpr TBuildStep Block(TModuleType type) { return {type, type, false}; }
constexpr TBuildStep Copy(TModuleType from, TModuleType to) { return {from, to, true}; }

// The steps in their order: a copy takes the source's list as it stands then.
std::span<const TBuildStep> BuildSteps();

} // namespace Quorix::ActionContent
