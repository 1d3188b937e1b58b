#pragma once
// Fields a renderer's world bounds are made from. They read like the plain
// value, and every assignment tells the renderer (Renderer::BoundsChanged),
// so the visibility pass looks at a renderer only when something it covers
// changed instead of comparing every field of every renderer each frame.
//
// Each one belongs to the renderer that constructed it. A copy of the
// renderer binds its own: its copy constructor builds the fields from the
// original's values (copy construction of a field alone is deleted so a
// forgotten rebinding does not compile). Templates write them like plain
// members: the registry parses the `FieldValue` type and assigns it.
#include <string>
#include <string_view>
#include <utility>

#include "engine/render/Sprite.h"

namespace engine {

class Renderer;

namespace boundsdetail {
// Defined in Renderer.cpp: calls owner.BoundsChanged().
void Announce(Renderer& owner);
}  // namespace boundsdetail

template <typename T>
class BoundsInput {
public:
    using FieldValue = T;

    explicit BoundsInput(Renderer& owner, T value = T{}) : m_value(std::move(value)), m_owner(&owner) {}
    BoundsInput(const BoundsInput&) = delete;
    BoundsInput& operator=(const BoundsInput& other) { return *this = other.m_value; }
    BoundsInput& operator=(const T& value) {
        m_value = value;
        boundsdetail::Announce(*m_owner);
        return *this;
    }
    BoundsInput& operator=(T&& value) {
        m_value = std::move(value);
        boundsdetail::Announce(*m_owner);
        return *this;
    }

    const T& get() const { return m_value; }
    operator const T&() const { return m_value; }
    const T* operator->() const { return &m_value; }

private:
    T m_value;
    Renderer* m_owner;
};

// A renderer's sprite. Its art path can be written in place (`r.sprite.path =
// "Art/..."`); its region, pivot and pixels per unit change by assigning a
// whole Sprite. Reads as a const Sprite&.
class SpriteInput {
public:
    using FieldValue = Sprite;

    // The sprite's art path: reads like a SpritePath, assignments tell the
    // renderer.
    class Path {
    public:
        Path(const Path&) = delete;
        Path& operator=(const Path& other) { return Set(other.get()); }
        Path& operator=(const SpritePath& text) { return Set(text); }
        Path& operator=(const std::string& text) { return Set(SpritePath(text)); }
        Path& operator=(std::string&& text) { return Set(SpritePath(std::move(text))); }
        Path& operator=(std::string_view text) { return Set(SpritePath(text)); }
        Path& operator=(const char* text) { return Set(SpritePath(text)); }

        const SpritePath& get() const { return m_sprite->m_value.path; }
        operator const SpritePath&() const { return get(); }
        operator const std::string&() const { return get().str(); }
        operator std::string_view() const { return get().str(); }
        const std::string& str() const { return get().str(); }
        bool empty() const { return get().empty(); }
        std::size_t size() const { return get().size(); }
        const char* c_str() const { return get().c_str(); }
        std::uint64_t revision() const { return get().revision(); }
        friend bool operator==(const Path& a, std::string_view b) { return a.get() == b; }
        friend bool operator==(const Path& a, const char* b) { return a.get() == b; }

    private:
        friend class SpriteInput;
        explicit Path(SpriteInput& sprite) : m_sprite(&sprite) {}
        Path& Set(const SpritePath& text);
        SpriteInput* m_sprite;
    };

    explicit SpriteInput(Renderer& owner, Sprite value = {}) : m_value(std::move(value)), m_owner(&owner) {}
    SpriteInput(const SpriteInput&) = delete;
    SpriteInput& operator=(const SpriteInput& other) { return *this = other.m_value; }
    SpriteInput& operator=(const Sprite& value) {
        m_value = value;
        boundsdetail::Announce(*m_owner);
        return *this;
    }

    const Sprite& get() const { return m_value; }
    operator const Sprite&() const { return m_value; }
    const Sprite* operator->() const { return &m_value; }
    bool empty() const { return m_value.empty(); }

    Path path{*this};

private:
    Sprite m_value;
    Renderer* m_owner;
};

inline SpriteInput::Path& SpriteInput::Path::Set(const SpritePath& text) {
    m_sprite->m_value.path = text;
    boundsdetail::Announce(*m_sprite->m_owner);
    return *this;
}

}  // namespace engine
