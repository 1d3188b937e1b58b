/*
 * Reads material values, falling back to a default when the lookup returns null for an unset
 * property, and makes independent copies.
 */
#include "engine/render/Material.h"

namespace engine {

Color DefaultColorOf(int id) {
    if (id == MaterialProperty::kColor || id == MaterialProperty::kFillColor) return Color::White();
    return Color::Clear();
}

float Material::GetFloat(int id) const {
    const float* v = m_values.FindFloat(id);
    return v ? *v : 0.0f;
}

Color Material::GetColor(int id) const {
    const Color* v = m_values.FindColor(id);
    return v ? *v : DefaultColorOf(id);
}

Vec2 Material::GetTextureOffset(int id) const {
    const TextureTransform* t = m_values.FindTexture(id);
    return t ? t->offset : Vec2{0, 0};
}

Vec2 Material::GetTextureScale(int id) const {
    const TextureTransform* t = m_values.FindTexture(id);
    // Unset scale reads as 1, not 0, so the picture keeps its normal size.
    return t ? t->scale : Vec2{1, 1};
}

std::shared_ptr<Material> Material::Instance(std::string name) const {
    auto copy = std::make_shared<Material>(std::move(name));
    // Copies the values, so later changes to either material don't reach the other.
    copy->m_values = m_values;
    return copy;
}

}  // namespace engine
