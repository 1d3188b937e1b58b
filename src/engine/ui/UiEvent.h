#pragma once
// A list of code listeners for a UI event (a click, a value change).
// Listeners are not copied with their component: a copy's code adds its own,
// so no listener of the original ever runs for the copy.
#include <functional>
#include <utility>
#include <vector>

namespace engine::ui {

template <typename... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    UiEvent() = default;
    UiEvent(const UiEvent&) {}
    UiEvent& operator=(const UiEvent&) { return *this; }

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        m_listeners.emplace_back(++m_nextId, std::move(listener));
        return m_nextId;
    }
    void RemoveListener(int id) {
        std::erase_if(m_listeners, [id](const auto& l) { return l.first == id; });
    }
    void RemoveAllListeners() { m_listeners.clear(); }
    size_t listenerCount() const { return m_listeners.size(); }

    void Invoke(Args... args) const {
        // A copy: listeners may add or remove listeners.
        const auto listeners = m_listeners;
        for (const auto& [id, l] : listeners)
            if (l) l(args...);
    }

private:
    std::vector<std::pair<int, Listener>> m_listeners;
    int m_nextId = 0;
};

}  // namespace engine::ui
