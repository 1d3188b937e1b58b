#pragma once
// One picture a slot can show: a sprite placed relative to its slot's bone.
// Attachments are immutable once loaded and shared between skins and figures.
#include <string>

namespace engine {

struct Attachment {
    std::string name;    // the attachment name inside its skin entry
    std::string sprite;  // resource path of the art, e.g. "Art/Characters/Cat/head"
    float x = 0, y = 0;  // offset from the bone, in the bone's space (world units)
    float rotation = 0;  // degrees, counter-clockwise, relative to the bone
    float scaleX = 1, scaleY = 1;
    // Drawn size in world units; 0 means the sprite's own size at the art's
    // pixels per unit. The picture is placed by the sprite's own pivot.
    float width = 0, height = 0;
    // Name of the shared material that draws it ("" = the built-in sprite
    // defaults). Tints set on a shared material reach every figure drawing
    // with it.
    std::string material;
    // Index of `material` in SkeletonData::materials (the figure renderer's
    // material slot), -1 for none.
    int materialIndex = -1;
};

}  // namespace engine
