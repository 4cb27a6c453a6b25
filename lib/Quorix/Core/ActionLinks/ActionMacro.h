#pragma once

#include "Quorix/Actions/Parameter.h"
#include "Quorix/Core/Channel/Channel.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace Quorix {

class TQuorixActionMap;

// The parameter bytes of a macro, one per parameter definition of the same index.
using TParameterValues = std::vector<uint8_t>;

// One bulk edit of action links: every selected subject is to get the action of ActionMap from
// every selected initiator, with the given parameter values. The macro refers to the catalogue's
// map and parameters and to the installation's channels; it owns none of them.
class TQuorixActionMacro
{
public:
    TQuorixActionMacro() = default;

    const QString& Title() const { return FTitle; }
    void SetTitle(const QString& value) { FTitle = value; }
    // Null when no action has been chosen yet.
    const TQuorixActionMap* ActionMap() const { return FActionMap; }
    void SetActionMap(const TQuorixActionMap* value) { FActionMap = value; }

    // The definitions and the values grow independently; each setter lengthens its own array to
    // idx + 1 when it is shorter (new definitions null, new values 0). Raises ERangeError for a
    // negative idx, and the getters for an idx outside their array.
    const TParameters& Parameters() const { return FParameters; }
    const TQuorixActionParameter* GetParameter(int idx) const;
    void SetParameter(int idx, const TQuorixActionParameter* value);
    uint8_t GetParameterValue(int idx) const;
    void SetParameterValue(int idx, uint8_t value);

    // Until an eligible list has been set, every channel counts as eligible on that side; once
    // set, only the channels in it (none for an empty list).
    bool HasEligibleInitiators() const { return FHasEligibleInitiators; }
    const TChannelArray& EligibleInitiators() const { return FEligibleInitiators; }
    void SetEligibleInitiators(const TChannelArray& value);
    const TChannelArray& SelectedInitiators() const { return FSelectedInitiators; }
    void SetSelectedInitiators(const TChannelArray& value) { FSelectedInitiators = value; }
    bool HasEligibleSubjects() const { return FHasEligibleSubjects; }
    const TChannelArray& EligibleSubjects() const { return FEligibleSubjects; }
    void SetEligibleSubjects(const TChannelArray& value);
    const TChannelArray& SelectedSubjects() const { return FSelectedSubjects; }
    void SetSelectedSubjects(const TChannelArray& value) { FSelectedSubjects = value; }

private:
    QString FTitle;
    const TQuorixActionMap* FActionMap = nullptr;
    TParameters FParameters;
    TParameterValues FParameterValues;
    bool FHasEligibleInitiators = false;
    TChannelArray FEligibleInitiators;
    TChannelArray FSelectedInitiators;
    bool FHasEligibleSubjects = false;
    TChannelArray FEligibleSubjects;
    TChannelArray FSelectedSubjects;
};

} // namespace Quorix
