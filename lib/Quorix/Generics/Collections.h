#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace Quorix {

// Raises ERangeError "List index out of bounds (index)".
[[noreturn]] void RaiseListIndexError(int index);
// Raises Exception "Exceeded".
[[noreturn]] void RaiseLimitExceeded();

// A list with an optional limit on its count. An add that would take it past the limit raises
// Exception "Exceeded" and leaves the list as it was. T may own its item (std::unique_ptr).
template <typename T>
class TLimitedList
{
public:
    using const_iterator = typename std::vector<T>::const_iterator;

    TLimitedList() = default;
    TLimitedList(const TLimitedList&) = delete;
    TLimitedList& operator=(const TLimitedList&) = delete;
    virtual ~TLimitedList() = default;

    bool HasLimit() const { return FHasLimit; }
    int Limit() const { return FLimit; }
    // Sets the limit; the items from index value on leave the list.
    void SetLimit(int value)
    {
        FHasLimit = true;
        FLimit = value;
        if (Count() > value)
            FItems.erase(FItems.begin() + std::max(value, 0), FItems.end());
    }
    // Room for one more item.
    bool CanAdd() const { return !FHasLimit || Count() < FLimit; }

    int Count() const { return int(FItems.size()); }
    bool IsEmpty() const { return FItems.empty(); }
    // Raises ERangeError for an index outside the list.
    const T& Item(int index) const { return FItems[CheckedIndex(index)]; }
    const T& operator[](int index) const { return Item(index); }
    const_iterator begin() const { return FItems.begin(); }
    const_iterator end() const { return FItems.end(); }

    template <typename V>
    int IndexOf(const V& item) const
    {
        for (std::size_t i = 0; i < FItems.size(); ++i)
            if (FItems[i] == item)
                return int(i);
        return -1;
    }
    template <typename V>
    bool Contains(const V& item) const
    {
        return IndexOf(item) >= 0;
    }

    const T& Add(T item)
    {
        CheckRoom();
        FItems.push_back(std::move(item));
        return FItems.back();
    }
    // index may be Count() (an append).
    const T& Insert(int index, T item)
    {
        if (index != Count())
            CheckedIndex(index);
        CheckRoom();
        return *FItems.insert(FItems.begin() + index, std::move(item));
    }
    void Delete(int index) { FItems.erase(FItems.begin() + CheckedIndex(index)); }
    // Removes the first occurrence; false when the item is not in the list.
    template <typename V>
    bool Remove(const V& item)
    {
        const int index = IndexOf(item);
        if (index >= 0)
            Delete(index);
        return index >= 0;
    }
    // Takes the item at index out of the list and hands it to the caller.
    T Extract(int index)
    {
        T item = std::move(FItems[CheckedIndex(index)]);
        FItems.erase(FItems.begin() + index);
        return item;
    }
    void Clear() { FItems.clear(); }

private:
    std::size_t CheckedIndex(int index) const
    {
        if (index < 0 || index >= Count())
            RaiseListIndexError(index);
        return std::size_t(index);
    }
    void CheckRoom() const
    {
        if (!CanAdd())
            RaiseLimitExceeded();
    }

    std::vector<T> FItems;
    bool FHasLimit = false;
    int FLimit = 0;
};

// Iterates a list of owned objects as plain pointers.
template <typename T>
class TOwnedIterator
{
public:
    using Base = typename std::vector<std::unique_ptr<T>>::const_iterator;
    using iterator_category = std::forward_iterator_tag;
    using value_type = T*;
    using difference_type = std::ptrdiff_t;
    using pointer = T* const*;
    using reference = T*;

    TOwnedIterator() = default;
    explicit TOwnedIterator(Base it) : FIt(it) {}
    T* operator*() const { return FIt->get(); }
    TOwnedIterator& operator++()
    {
        ++FIt;
        return *this;
    }
    TOwnedIterator operator++(int)
    {
        TOwnedIterator old = *this;
        ++FIt;
        return old;
    }
    bool operator==(const TOwnedIterator& other) const = default;

private:
    Base FIt;
};

// An ordered list that owns its items and hands them out as plain pointers; the base of the
// model's lists, which add and remove items in their own ways.
template <typename T>
class TOwnedList
{
public:
    using const_iterator = TOwnedIterator<T>;

    TOwnedList(const TOwnedList&) = delete;
    TOwnedList& operator=(const TOwnedList&) = delete;

    int Count() const { return int(FItems.size()); }
    bool IsEmpty() const { return FItems.empty(); }
    const_iterator begin() const { return const_iterator(FItems.begin()); }
    const_iterator end() const { return const_iterator(FItems.end()); }
    // Raises ERangeError for an index outside the list.
    T* Item(int idx) const
    {
        if (idx < 0 || idx >= Count())
            RaiseListIndexError(idx);
        return FItems[std::size_t(idx)].get();
    }
    int IndexOf(const T* item) const
    {
        for (std::size_t i = 0; i < FItems.size(); ++i)
            if (FItems[i].get() == item)
                return int(i);
        return -1;
    }
    bool Contains(const T* item) const { return IndexOf(item) >= 0; }

protected:
    TOwnedList() = default;
    // Frees the items in list order.
    ~TOwnedList()
    {
        for (auto& item : FItems)
            item.reset();
    }

    T* Append(std::unique_ptr<T> item) { return FItems.emplace_back(std::move(item)).get(); }
    // Takes the item at a valid index out of the list.
    std::unique_ptr<T> Take(int idx)
    {
        std::unique_ptr<T> item = std::move(FItems[std::size_t(idx)]);
        FItems.erase(FItems.begin() + idx);
        return item;
    }

private:
    std::vector<std::unique_ptr<T>> FItems;
};

} // namespace Quorix
