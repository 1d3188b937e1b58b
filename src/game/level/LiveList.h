#pragma once
// A world-owned list of live objects of one kind (the round's vanishing
// platforms, its enemies): handles in the order the objects joined, each
// object at most once. An object joins as it wakes, so a reader walking the
// list later in the same frame (a continue's reset) sees it; a destroyed
// object drops out by itself.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/core/Object.h"

namespace game {

template <typename T>
class LiveList {
public:
    void Add(T& item) {
        if (!Contains(item)) m_items.push_back(engine::Handle<T>(&item));
    }
    void Remove(const T& item) {
        std::erase_if(m_items, [&](const engine::Handle<T>& h) { return h.Get() == &item || !h; });
    }
    bool Contains(const T& item) const {
        return std::any_of(m_items.begin(), m_items.end(), [&](const engine::Handle<T>& h) { return h.Get() == &item; });
    }
    // Calls `f(T&)` on each live member in joining order. Members that join
    // during the walk wait for the next one; members destroyed during it are
    // skipped.
    template <typename F>
    void ForEach(F&& f) {
        Prune();
        const std::vector<engine::Handle<T>> now = m_items;
        for (const engine::Handle<T>& h : now) {
            if (T* item = h.Get()) f(*item);
        }
    }
    std::size_t size() const {
        return static_cast<std::size_t>(std::count_if(m_items.begin(), m_items.end(),
                                                      [](const engine::Handle<T>& h) { return static_cast<bool>(h); }));
    }
    void Clear() { m_items.clear(); }

private:
    void Prune() {
        std::erase_if(m_items, [](const engine::Handle<T>& h) { return !h; });
    }
    std::vector<engine::Handle<T>> m_items;
};

}  // namespace game
