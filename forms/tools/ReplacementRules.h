#pragma once

#include "Quorix/Enums.h"

namespace Quorix {

class TModule;

// What the replacement dialog is for: moving a defective module onto a new one, or copying one
// module onto another of its type and build.
enum class TReplacementType : uint8_t { rtReplace, rtCopy };

// The candidate's type may take over a defective module of the other type: the same type, the
// two-way families and the one-way upgrades.
bool IsCompatibleReplacement(TModuleType defective, TModuleType candidate);
// The pairs whose replacement converts names and action numbers instead of copying the image.
bool IsConvertingPair(TModuleType defective, TModuleType replacement);
// The edge-lit upgrades, whose defective model first serialises as the upgrades' first build.
bool IsEdgeLitUpgrade(TModuleType defective, TModuleType replacement);

// The left list: in replace mode, while onlyUndetected, only undetected modules that have a main
// address.
bool IsListedAsSource(const TModule& module, bool onlyUndetected);
// The right list for the module selected on the left.
bool IsReplacementCandidate(TReplacementType type, const TModule& source, const TModule& candidate,
                            bool onlyWithoutAddress);

} // namespace Quorix
