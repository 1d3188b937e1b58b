/*
 * Keeps the listener list: subscribing first removes the listener's earlier entry, so it moves to
 * the end, and also drops entries whose owner is gone.
 */
#include "game/level/RoundEvents.h"

#include <algorithm>

namespace game {

void RoundEvents::Subscribe(engine::Component& owner, RoundListener& listener) {
    Unsubscribe(listener);
    std::erase_if(m_listeners, [](const Subscriber& s) { return !s.owner; });
    m_listeners.push_back({engine::Handle<engine::Component>(&owner), &listener});
}

void RoundEvents::Unsubscribe(const RoundListener& listener) {
    std::erase_if(m_listeners, [&](const Subscriber& s) { return s.listener == &listener; });
}

}  // namespace game
