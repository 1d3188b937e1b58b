/*
 * Supplies the sprite art extensions from one list, built on first call.
 */
#include "engine/render/Sprite.h"

namespace engine {

const std::vector<std::string>& Sprite::AssetExtensions() {
    static const std::vector<std::string> extensions = {".svg", ".png"};
    return extensions;
}

}  // namespace engine
