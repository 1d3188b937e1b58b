/*
 * Turns a label's text into a sprite shown through the Image's override, so the authored sprite is
 * not written to. SetTextContent finds the Image on first use, drops the earlier override, then
 * sets a new one only if SpriteExists finds a file for the path. loadedImage records whether an
 * override chosen here is in place.
 */
#include "localisation/LocalisedImageSwitch.h"

#include <filesystem>

#include "engine/assets/Assets.h"
#include "engine/assets/ResourcePath.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"

namespace localisation {

namespace {

// Whether `path` names sprite art under the world's asset root.
bool SpriteExists(const engine::World& world, const std::string& path) {
    auto* assets = world.GetService<engine::Assets>();
    if (!assets) return false;
    std::string problem;
    const std::optional<std::string> tidy = engine::ResourcePath::Normalise(path, problem);
    if (!tidy) return false;
    std::error_code ec;
    // The path carries no extension, so each sprite extension is tried in turn; with the
    // error_code form a failed file query counts as not found instead of throwing.
    for (const std::string& extension : engine::Sprite::AssetExtensions())
        if (std::filesystem::is_regular_file(assets->root() / (*tidy + extension), ec)) return true;
    return false;
}

}  // namespace

void LocalisedImageSwitch::Init() { imageToSwitch = gameObject().GetComponent<engine::ui::Image>(); }

void LocalisedImageSwitch::SetTextContent(const std::string& text) {
    if (!IsTextInitialised()) Init();
    engine::ui::Image* image = imageToSwitch.Get();
    if (!image) return;
    // Let go of the picture this switch chose before (the image's override).
    if (loadedImage) {
        image->overrideSprite = engine::Sprite();
        loadedImage = false;
    }
    if (SpriteExists(world(), text)) {
        image->overrideSprite = engine::Sprite(engine::SpritePath(text));
        loadedImage = true;
    } else {
        image->overrideSprite = engine::Sprite();
    }
}

}  // namespace localisation
