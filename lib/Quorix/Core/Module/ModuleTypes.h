#pragma once

#include "Quorix/Enums.h"
#include "Quorix/Set.h"

#include <QLatin1String>
#include <QString>

#include <array>
#include <cstdint>

namespace Quorix {

// A microcontroller model, as the firmware images name it (0 = none).
using TMicroControllerModel = uint16_t;

// Bus addresses 0 to 255, bit n for address n.
using TByteSet = TSet<uint8_t, 256>;

// The fixed facts of one module type.
struct TModuleTypeInfo
{
    QLatin1String Name;
    QLatin1String DisplayName;
    double CurrentDraw = 0; // amperes of bus current per module
    QLatin1String Description;
    TModuleCategories Categories;
    TByteSet ReservedAddresses; // main addresses reserved for the manual learning mode
    std::array<TMicroControllerModel, 2> Processors{};
    bool MultiProcessor = false;
    bool BroadcastUpdate = false;
    bool Supported = false;
};

// One record per module-type code, indexed by the TModuleType ordinal.
const std::array<TModuleTypeInfo, ModuleTypeCount>& ModuleTypeTable();

inline const TModuleTypeInfo& ModuleTypeInfo(TModuleType type)
{
    return ModuleTypeTable()[std::size_t(type)];
}

// Unreleased module types may appear in module lists. False from program start until the main
// window applies the stored debug setting; the debug window sets it again when it closes. Read and
// written on the UI thread only.
extern bool ShowUnreleasedModules;

// The first type whose display name or name equals the text, ignoring case; false (and typeId
// unchanged) when none does. An empty text finds UNUSED.
bool FindModuleTypeByName(const QString& text, TModuleType& typeId);

} // namespace Quorix
