/*
 * Each setter copies the stored transform first, or the identity when none exists, so changing the
 * offset keeps the scale and vice versa.
 */
#include "engine/render/MaterialProperties.h"

namespace engine {

void MaterialProperties::SetTextureOffset(int id, Vec2 offset) {
    TextureTransform t;
    if (const TextureTransform* old = FindTexture(id)) t = *old;
    t.offset = offset;
    Put(m_textures, id, t);
}

void MaterialProperties::SetTextureScale(int id, Vec2 scale) {
    TextureTransform t;
    if (const TextureTransform* old = FindTexture(id)) t = *old;
    t.scale = scale;
    Put(m_textures, id, t);
}

}  // namespace engine
