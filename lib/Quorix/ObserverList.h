#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Quorix {

// An ordered list of registered observers (`T*` for records that others own, or
// `std::unique_ptr<T>` for records that the list owns).
//
// A handler may add or remove observers, its own included, while the list notifies: the
// notification covers the observers registered when it began, skips any of them removed in the
// meantime, and calls none added during it. An owned observer removed during a notification is
// freed only when the outermost notification has returned, so a handler can remove itself.
template <typename T, typename Ptr = T*>
class TObserverList
{
public:
    TObserverList() = default;
    TObserverList(const TObserverList&) = delete;
    TObserverList& operator=(const TObserverList&) = delete;

    T* Add(Ptr item)
    {
        T* raw = Get(item);
        FItems.push_back(std::move(item));
        return raw;
    }

    // Removes the first entry that is `item` (an owned one is freed); false when it is not registered.
    bool Remove(const T* item)
    {
        for (std::size_t i = 0; i < FItems.size(); ++i) {
            if (Get(FItems[i]) != item)
                continue;
            if (FNotifying > 0) {
                FRemoved.push_back(std::move(FItems[i]));
                FItems[i] = Ptr{};
                FHasHoles = true;
            } else {
                FItems.erase(FItems.begin() + std::ptrdiff_t(i));
            }
            return true;
        }
        return false;
    }

    bool Contains(const T* item) const
    {
        for (const Ptr& p : FItems)
            if (Get(p) == item)
                return true;
        return false;
    }

    int Count() const
    {
        int n = 0;
        for (const Ptr& p : FItems)
            n += Get(p) != nullptr;
        return n;
    }
    bool IsEmpty() const { return FItems.empty(); }

    // Calls `call(observer)` for every observer in registration order, as described above.
    template <typename F>
    void Notify(F&& call)
    {
        if (FItems.empty())
            return;
        TNotifying guard(*this);
        const std::size_t count = FItems.size();
        for (std::size_t i = 0; i < count; ++i)
            if (T* raw = Get(FItems[i]))
                call(*raw);
    }

private:
    static T* Get(const Ptr& p)
    {
        if constexpr (std::is_pointer_v<Ptr>)
            return p;
        else
            return p.get();
    }

    struct TNotifying
    {
        explicit TNotifying(TObserverList& list) : List(list) { ++List.FNotifying; }
        ~TNotifying()
        {
            if (--List.FNotifying > 0)
                return;
            if (List.FHasHoles) {
                std::erase_if(List.FItems, [](const Ptr& p) { return Get(p) == nullptr; });
                List.FHasHoles = false;
            }
            List.FRemoved.clear();
        }
        TObserverList& List;
    };

    std::vector<Ptr> FItems;
    std::vector<Ptr> FRemoved;
    int FNotifying = 0;
    bool FHasHoles = false;
};

} // namespace Quorix
