#pragma once

#include "Quorix/Exception.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Quorix {

// A dictionary that refuses a second entry for a key and raises for a key it does not hold,
// as the system's catalogues expect. Entries are kept sorted by key, so iteration runs in key
// order; adding keys in ascending order (as catalogues are built) is cheap.
template <typename K, typename V>
class TDictionary
{
public:
    using value_type = std::pair<K, V>;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    void Add(const K& key, V value)
    {
        const auto it = LowerBound(FItems, key);
        if (it != FItems.end() && it->first == key)
            throw Exception(QStringLiteral("Duplicates not allowed"));
        FItems.emplace(it, key, std::move(value));
    }

    const V& Items(const K& key) const { return Find(FItems, key).second; }
    void SetItems(const K& key, V value) { Find(FItems, key).second = std::move(value); }

    bool ContainsKey(const K& key) const
    {
        const auto it = LowerBound(FItems, key);
        return it != FItems.end() && it->first == key;
    }

    int Count() const { return int(FItems.size()); }
    void Reserve(int count) { FItems.reserve(std::size_t(count)); }
    const_iterator begin() const { return FItems.begin(); }
    const_iterator end() const { return FItems.end(); }

private:
    template <typename Items>
    static auto LowerBound(Items& items, const K& key)
    {
        if (items.empty() || items.back().first < key)
            return items.end();
        return std::lower_bound(items.begin(), items.end(), key,
                                [](const value_type& item, const K& k) { return item.first < k; });
    }

    template <typename Items>
    static auto& Find(Items& items, const K& key)
    {
        const auto it = LowerBound(items, key);
        if (it == items.end() || !(it->first == key))
            throw Exception(QStringLiteral("Item not found"));
        return *it;
    }

    std::vector<value_type> FItems;
};

} // namespace Quorix
