#pragma once
// A small set of named material values (floats, colours, texture offset and
// scale), keyed by property id. Materials hold one for their own values and
// property blocks hold one for a renderer's overrides. Sets are tiny (a
// handful of entries), so they are flat vectors searched linearly.
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MaterialProperty.h"

namespace engine {

// Texture placement of a texture property: the picture's texture
// coordinates are multiplied by `scale`, then `offset` is added; both are in
// fractions of the texture, and coordinates past 0..1 repeat the texture.
struct TextureTransform {
    Vec2 scale{1, 1};
    Vec2 offset{0, 0};
    bool operator==(const TextureTransform&) const = default;
};

class MaterialProperties {
public:
    void SetFloat(int id, float value) { Put(m_floats, id, value); }
    void SetColor(int id, Color value) { Put(m_colors, id, value); }
    void SetTextureOffset(int id, Vec2 offset);
    void SetTextureScale(int id, Vec2 scale);

    const float* FindFloat(int id) const { return Find(m_floats, id); }
    const Color* FindColor(int id) const { return Find(m_colors, id); }
    const TextureTransform* FindTexture(int id) const { return Find(m_textures, id); }

    bool HasProperty(int id) const { return FindFloat(id) || FindColor(id) || FindTexture(id); }
    bool empty() const { return m_floats.empty() && m_colors.empty() && m_textures.empty(); }
    void Clear() {
        m_floats.clear();
        m_colors.clear();
        m_textures.clear();
    }
    bool operator==(const MaterialProperties&) const = default;

private:
    template <typename T>
    static void Put(std::vector<std::pair<int, T>>& list, int id, const T& value) {
        for (auto& entry : list) {
            if (entry.first == id) {
                entry.second = value;
                return;
            }
        }
        list.emplace_back(id, value);
    }
    template <typename T>
    static const T* Find(const std::vector<std::pair<int, T>>& list, int id) {
        for (const auto& entry : list) {
            if (entry.first == id) return &entry.second;
        }
        return nullptr;
    }

    std::vector<std::pair<int, float>> m_floats;
    std::vector<std::pair<int, Color>> m_colors;
    std::vector<std::pair<int, TextureTransform>> m_textures;
};

}  // namespace engine
