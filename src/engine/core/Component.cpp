/*
 * Turns changes of the enabled flag and of the object's active state into Awake, OnEnable and
 * OnDisable calls, all through ApplyActiveState. Routines and delayed calls are handed to the
 * world with this component as their owner, while the named methods they refer to are kept here.
 */
#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Transform& Component::transform() const {
    return m_gameObject->transform();
}
World& Component::world() const {
    return m_gameObject->world();
}

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    if (m_gameObject && !IsDestroyPending()) ApplyActiveState(m_gameObject->activeInHierarchy());
}

void Component::ApplyActiveState(bool activeInHierarchy) {
    OnPresenceChanged();
    if (activeInHierarchy && !m_awoken) {
        // Set before the call because Awake may call SetEnabled, which re-enters this function and
        // would otherwise run Awake again.
        m_awoken = true;
        Awake();
    }
    // Re-read: Awake may have switched the component or its object off.
    const bool run = m_enabled && m_gameObject->activeInHierarchy() && !IsDestroyPending();
    // m_enabledCalled keeps the callbacks paired: if Awake switches the component off and on, the
    // nested call has already run OnEnable and this one does nothing.
    if (run && !m_enabledCalled) {
        m_enabledCalled = true;
        OnEnable();
    } else if (!run && m_enabledCalled) {
        m_enabledCalled = false;
        world().StopRoutines(*this);
        OnDisable();
    }
}

void Component::StartRoutine(Routine routine) {
    world().StartRoutine(*this, std::move(routine));
}
void Component::StopAllRoutines() {
    world().StopRoutines(*this);
}

void Component::RegisterInvokable(std::string name, std::function<void()> method) {
    // Registering a name again replaces its method, so each name has one entry.
    for (auto& [n, m] : m_invokables) {
        if (n == name) {
            m = std::move(method);
            return;
        }
    }
    m_invokables.emplace_back(std::move(name), std::move(method));
}

bool Component::CallRegistered(std::string_view name) {
    for (auto& [n, m] : m_invokables) {
        if (n == name) {
            if (m) m();
            return true;
        }
    }
    return false;
}

void Component::Invoke(std::string_view name, float seconds) {
    InvokeRepeating(name, seconds, 0);
}

void Component::InvokeRepeating(std::string_view name, float seconds, float repeatRate) {
    world().AddInvoke(*this, std::string(name), seconds, repeatRate);
}

void Component::CancelInvoke(std::string_view name) {
    world().CancelInvokes(*this, name);
}
void Component::CancelInvoke() {
    world().CancelInvokes(*this, "");
}
bool Component::IsInvoking(std::string_view name) const {
    return world().IsInvoking(*this, name);
}

}  // namespace engine
