/*
 * Stores the parameters and channel lists of a bulk edit, with bounds-checked reads and with
 * writes that lengthen the arrays as needed.
 */
#include "Quorix/Core/ActionLinks/ActionMacro.h"

#include "Quorix/Generics/Collections.h"

namespace Quorix {

namespace {

template <typename T>
const T& Element(const std::vector<T>& array, int idx)
{
    if (idx < 0 || std::size_t(idx) >= array.size())
        RaiseListIndexError(idx);
    return array[std::size_t(idx)];
}

// Lengthens the array to idx + 1 when it is shorter, the new slots value-initialised.
template <typename T>
void Put(std::vector<T>& array, int idx, T value)
{
    // This has to come before the casts: -1 would become the largest size_t, and adding 1 would
    // wrap it to 0, so nothing would be resized and the write would miss the array.
    if (idx < 0)
        RaiseListIndexError(idx);
    // With two elements, idx 4 gives a size of five, and slots 2 and 3 stay null or 0.
    if (array.size() < std::size_t(idx) + 1)
        array.resize(std::size_t(idx) + 1);
    array[std::size_t(idx)] = value;
}

} // namespace

const TQuorixActionParameter* TQuorixActionMacro::GetParameter(int idx) const
{
    return Element(FParameters, idx);
}

void TQuorixActionMacro::SetParameter(int idx, const TQuorixActionParameter* value)
{
    Put(FParameters, idx, value);
}

uint8_t TQuorixActionMacro::GetParameterValue(int idx) const
{
    return Element(FParameterValues, idx);
}

void TQuorixActionMacro::SetParameterValue(int idx, uint8_t value)
{
    Put(FParameterValues, idx, value);
}

void TQuorixActionMacro::SetEligibleInitiators(const TChannelArray& value)
{
    // Set for an empty list too, which separates "no channel is eligible" from "no list given".
    FHasEligibleInitiators = true;
    FEligibleInitiators = value;
}

void TQuorixActionMacro::SetEligibleSubjects(const TChannelArray& value)
{
    FHasEligibleSubjects = true;
    FEligibleSubjects = value;
}

} // namespace Quorix
