/*
 * Reads overrides by id, turning an unset value into zero or clear instead of a null pointer.
 */
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {

float MaterialPropertyBlock::GetFloat(int id) const {
    const float* v = m_values.FindFloat(id);
    return v ? *v : 0.0f;
}

Color MaterialPropertyBlock::GetColor(int id) const {
    const Color* v = m_values.FindColor(id);
    return v ? *v : Color::Clear();
}

}  // namespace engine
