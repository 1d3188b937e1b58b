#pragma once
// Pictures with their colour and alpha baked in, for the software renderer:
// a colour- or alpha-modulated copy takes it three to four times longer than
// a plain one, and most UI tints (a panel's colour, a dimmed button, a
// label's colour) stay the same for many frames.
//
// A tint is baked once it has been asked for in two paints running, so a
// colour or a fade that changes every frame keeps using modulation (no new
// picture per frame) and only settles into a baked copy when it stops.
// Baked copies unused for a while are dropped.
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <unordered_set>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine::ui {

class TintedTextures {
public:
    struct Key {
        std::uint64_t picture;  // who made it and which picture (see UiPainter)
        std::uint32_t size;     // width << 16 | height
        std::uint32_t rgba;
        bool operator==(const Key&) const = default;
    };

    // The baked texture, or nullptr (draw with modulation this time).
    // `makeSource` gives the untinted picture (the caller keeps ownership
    // when `ownsSource` is false, else it is freed here).
    SDL_Texture* Get(SDL_Renderer& renderer, const Key& key, const std::function<SDL_Surface*()>& makeSource,
                     bool ownsSource);
    // Call after each paint.
    void EndPaint(long keepPaints);
    // Forgets everything without touching SDL (the renderer is gone).
    void Forget();
    size_t size() const { return m_baked.size(); }

private:
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<std::uint64_t>()(k.picture * 1000003u ^ k.size * 7919u ^ k.rgba);
        }
    };
    struct Baked {
        SDL_Texture* texture = nullptr;
        long lastUsed = 0;
    };
    std::unordered_map<Key, Baked, KeyHash> m_baked;
    std::unordered_set<Key, KeyHash> m_askedLast, m_askedNow;
    long m_paint = 0;
};

}  // namespace engine::ui
