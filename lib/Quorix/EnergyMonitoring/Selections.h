#pragma once

#include "Quorix/Generics/Collections.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Quorix {

// The selections of one kind, in insertion order. The list owns them; Remove hands a selection
// back to the caller, who frees it.
template <typename T>
class TEnergySelections
{
public:
    TEnergySelections() = default;
    TEnergySelections(const TEnergySelections&) = delete;
    TEnergySelections& operator=(const TEnergySelections&) = delete;

    T* Add(std::unique_ptr<T> item) { return FList.emplace_back(std::move(item)).get(); }
    // Takes the selection out; null when it is not in the list.
    std::unique_ptr<T> Remove(const T* item)
    {
        const auto it = std::find_if(FList.begin(), FList.end(), [item](const auto& own) { return own.get() == item; });
        if (it == FList.end())
            return nullptr;
        std::unique_ptr<T> taken = std::move(*it);
        FList.erase(it);
        return taken;
    }
    // Frees every selection for which pred holds.
    template <typename Pred>
    void RemoveIf(Pred pred)
    {
        std::erase_if(FList, [&pred](const std::unique_ptr<T>& own) { return pred(*own); });
    }
    // Raises ERangeError outside the list.
    T* GetItem(int index) const
    {
        if (index < 0 || index >= Count())
            RaiseListIndexError(index);
        return FList[std::size_t(index)].get();
    }
    int Count() const { return int(FList.size()); }

    template <typename Pred>
    int CountIf(Pred pred) const
    {
        return int(std::count_if(FList.begin(), FList.end(), [&pred](const auto& own) { return pred(*own); }));
    }
    template <typename Pred>
    bool AnyOf(Pred pred) const
    {
        return std::any_of(FList.begin(), FList.end(), [&pred](const auto& own) { return pred(*own); });
    }

private:
    std::vector<std::unique_ptr<T>> FList;
};

} // namespace Quorix
