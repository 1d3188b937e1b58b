#pragma once
// Per-renderer overrides of material values: a renderer draws with its
// materials' values except where its block sets one. Blocks are copied in and
// out of renderers (Renderer::SetPropertyBlock / GetPropertyBlock), so a block
// can be kept, changed and applied again, as the damage flash does.
#include <string_view>

#include "engine/render/MaterialProperties.h"

namespace engine {

class MaterialPropertyBlock {
public:
    void SetFloat(int id, float value) { m_values.SetFloat(id, value); }
    void SetFloat(std::string_view name, float value) { SetFloat(MaterialProperty::ToID(name), value); }
    void SetColor(int id, Color value) { m_values.SetColor(id, value); }
    void SetColor(std::string_view name, Color value) { SetColor(MaterialProperty::ToID(name), value); }
    void SetTextureOffset(int id, Vec2 offset) { m_values.SetTextureOffset(id, offset); }
    void SetTextureScale(int id, Vec2 scale) { m_values.SetTextureScale(id, scale); }

    // Unset values read as 0 / clear / identity (a block has no defaults).
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(MaterialProperty::ToID(name)); }
    Color GetColor(int id) const;
    Color GetColor(std::string_view name) const { return GetColor(MaterialProperty::ToID(name)); }
    bool HasProperty(int id) const { return m_values.HasProperty(id); }

    bool isEmpty() const { return m_values.empty(); }
    void Clear() { m_values.Clear(); }

    const MaterialProperties& values() const { return m_values; }
    MaterialProperties& values() { return m_values; }

private:
    MaterialProperties m_values;
};

}  // namespace engine
