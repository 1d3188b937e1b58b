#pragma once
// A material: a named set of drawing values shared by every renderer that
// uses it. Changing a shared material changes every renderer drawing with it
// (the skin tints rely on this); a renderer that needs its own values either
// takes its own instance (Renderer::material()) or overrides single values
// with a MaterialPropertyBlock.
//
// The sprite drawing honours these properties (defaults in brackets):
//   _Color      [white]  tint multiplied into the picture, alpha included
//   _FillPhase  [0]      0..1: how far the picture's colour is pushed towards _FillColor
//   _FillColor  [white]  the flash colour; the picture's alpha is kept
//   _MainTex    [scale (1,1), offset (0,0)]  texture placement; repeats past the edges
// Other properties are stored and read back but do not change the drawing.
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/MaterialProperties.h"

namespace engine {

class Material {
public:
    explicit Material(std::string name) : m_name(std::move(name)) {}

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    void SetFloat(int id, float value) { m_values.SetFloat(id, value); }
    void SetFloat(std::string_view name, float value) { SetFloat(MaterialProperty::ToID(name), value); }
    void SetColor(int id, Color value) { m_values.SetColor(id, value); }
    void SetColor(std::string_view name, Color value) { SetColor(MaterialProperty::ToID(name), value); }
    void SetTextureOffset(int id, Vec2 offset) { m_values.SetTextureOffset(id, offset); }
    void SetTextureOffset(std::string_view name, Vec2 offset) {
        SetTextureOffset(MaterialProperty::ToID(name), offset);
    }
    void SetTextureScale(int id, Vec2 scale) { m_values.SetTextureScale(id, scale); }
    void SetTextureScale(std::string_view name, Vec2 scale) {
        SetTextureScale(MaterialProperty::ToID(name), scale);
    }

    // Values read back with the drawing's defaults for the built-in
    // properties; other unset properties read as 0 / clear / identity.
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(MaterialProperty::ToID(name)); }
    Color GetColor(int id) const;
    Color GetColor(std::string_view name) const { return GetColor(MaterialProperty::ToID(name)); }
    Vec2 GetTextureOffset(int id) const;
    Vec2 GetTextureOffset(std::string_view name) const {
        return GetTextureOffset(MaterialProperty::ToID(name));
    }
    Vec2 GetTextureScale(int id) const;
    Vec2 GetTextureScale(std::string_view name) const {
        return GetTextureScale(MaterialProperty::ToID(name));
    }
    bool HasProperty(int id) const { return m_values.HasProperty(id); }
    bool HasProperty(std::string_view name) const { return HasProperty(MaterialProperty::ToID(name)); }

    // Shorthands for _Color.
    Color color() const { return GetColor(MaterialProperty::kColor); }
    void SetColor(Color value) { SetColor(MaterialProperty::kColor, value); }

    const MaterialProperties& values() const { return m_values; }

    // A copy with its own values, e.g. "Body (Instance)".
    std::shared_ptr<Material> Instance(std::string name) const;

private:
    std::string m_name;
    MaterialProperties m_values;
};

// The drawing's default for a property id (white for the colours, 0 otherwise).
Color DefaultColorOf(int id);

}  // namespace engine
