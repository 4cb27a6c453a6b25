#pragma once

#include <cstdint>
#include <vector>

namespace Quorix {

class TProgramStepActionMap;

// One action number that a program step of some kind accepts, with its meaning.
class TProgramStepAction
{
public:
    TProgramStepAction(int32_t ANumber, TProgramStepActionMap* AActionMap, int32_t AMinimumBuild,
                       int32_t AMaximumBuild);

    int32_t Number() const { return FNumber; }
    TProgramStepActionMap* ActionMap() const { return FActionMap; }
    int32_t MinimumBuild() const { return FMinimumBuild; }
    int32_t MaximumBuild() const { return FMaximumBuild; }

private:
    int32_t FNumber;
    TProgramStepActionMap* FActionMap; // owned by the catalogue; shared by several actions
    int32_t FMinimumBuild;
    int32_t FMaximumBuild;
};

// The actions of one program-step kind in presentation order; each number occurs at most once.
class TProgramStepActionList
{
public:
    using const_iterator = std::vector<TProgramStepAction>::const_iterator;

    void Add(const TProgramStepAction& action) { FItems.push_back(action); }

    int Count() const { return int(FItems.size()); }
    const TProgramStepAction& Items(int index) const { return FItems.at(std::size_t(index)); }
    const_iterator begin() const { return FItems.begin(); }
    const_iterator end() const { return FItems.end(); }

    // The map of the first action with this number; raises Exception when there is none.
    TProgramStepActionMap* GetActionMapByNumber(int number) const;
    bool ContainsActionNumber(int number) const;

private:
    const TProgramStepAction* Find(int number) const;

    std::vector<TProgramStepAction> FItems;
};

} // namespace Quorix
