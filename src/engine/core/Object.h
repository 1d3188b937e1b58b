#pragma once
// Base of everything a World owns (game objects and components), and the
// handle type that refers to one across frames.
//
// A Handle reads as none once its target has been freed: targets are freed at
// the end of the frame in which they were destroyed, so a handle fetched
// earlier never dangles. Raw pointers from the engine are valid only for the
// frame in which they were fetched.
#include <memory>
#include <string>
#include <utility>

namespace engine {

class Object {
public:
    Object() : m_life(std::make_shared<char>(0)) {}
    virtual ~Object() = default;
    // A copy is a new identity: it gets its own life token, handles to the
    // original keep pointing at the original.
    Object(const Object&) : m_life(std::make_shared<char>(0)) {}
    Object& operator=(const Object&) = delete;

    // Shared only with handles; expires when the object is freed.
    std::weak_ptr<void> LifeToken() const { return m_life; }
    // True from the moment Destroy was called on it (or an ancestor).
    bool IsDestroyPending() const { return m_destroyPending; }

protected:
    friend class World;
    bool m_destroyPending = false;

private:
    std::shared_ptr<char> m_life;
};

template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}             // NOLINT: allows `handle = nullptr`
    Handle(T* target) { Reset(target); }  // NOLINT: implicit, as a reference would be
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : m_ptr(other.m_ptr), m_life(other.m_life) {}  // NOLINT

    void Reset(T* target = nullptr) {
        m_ptr = target;
        m_life = target ? static_cast<const Object*>(target)->LifeToken() : std::weak_ptr<void>{};
    }
    T* Get() const { return m_life.expired() ? nullptr : m_ptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    // Live and not waiting for its end-of-frame destruction.
    bool IsAlive() const {
        T* p = Get();
        return p != nullptr && !static_cast<const Object*>(p)->IsDestroyPending();
    }

private:
    template <typename U>
    friend class Handle;
    T* m_ptr = nullptr;
    std::weak_ptr<void> m_life;
};

}  // namespace engine
