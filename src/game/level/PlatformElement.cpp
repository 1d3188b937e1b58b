#include "game/level/PlatformElement.h"

#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"

namespace game {

void PlatformElement::FindMissingParts() {
    if (!renderer) renderer = gameObject().GetComponent<engine::Renderer>();
    if (!collider) collider = gameObject().GetComponent<engine::Collider2D>();
}

void PlatformElement::Awake() {
    FindMissingParts();
}

void PlatformElement::RemapReferences(const engine::CloneMap& map) {
    map.Remap(renderer);
    map.Remap(collider);
    map.Remap(childArt);
}

void PlatformElement::Reset() {
    FindMissingParts();
    if (auto* r = renderer.Get()) r->SetEnabled(true);
    if (auto* c = collider.Get()) c->SetEnabled(true);
    isHidden = false;
    if (auto* art = childArt.Get()) art->SetActive(true);
}

void PlatformElement::Hide() {
    FindMissingParts();
    isHidden = true;
    if (auto* art = childArt.Get()) art->SetActive(false);
    if (auto* r = renderer.Get()) r->SetEnabled(false);
    if (auto* c = collider.Get()) c->SetEnabled(false);
}

}  // namespace game
