/*
 * Switches a platform between standing and blown away, by turning its picture, collider and child
 * art on or off together. Hide and Reset are exact opposites, and isHidden records which of them
 * ran last. BlowAway applies Hide to the platforms found by an explosion, after letting go of a
 * character standing on one.
 */
#include "game/level/PlatformElement.h"

#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"
#include "game/level/LevelPlayer.h"
#include "game/level/Round.h"
#include "services/FXMaster.h"

namespace game {

// Fills only empty handles, so parts set by the template are kept. Reset and Hide call it too,
// which lets them work on a platform whose Awake has not run yet.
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

void PlatformElement::BlowAway(std::span<engine::Collider2D*> hits, const engine::GameObject& source,
                               services::FXTypes fx) {
    const Round* round = Round::Of(source.world());
    // Stays null outside a round; platforms are then hidden without a character to drop.
    LevelPlayer* character = round != nullptr ? round->LivePlayer() : nullptr;
    for (engine::Collider2D*& hit : hits) {
        engine::Collider2D* collider = hit;
        hit = nullptr;  // the result buffer never outlives the blast
        if (collider == nullptr) continue;
        PlatformElement* element = collider->gameObject().GetComponent<PlatformElement>();
        if (element == nullptr || &element->gameObject() == &source) continue;
        // The character is dropped while the platform is still whole; Hide follows.
        if (character != nullptr && character->CurrentPlatform() == element) character->FallFromPlatform();
        element->Hide();
        if (fx != services::FXTypes::None)
            services::FXMaster::EmitFX(source.world(), fx, element->transform().position());
    }
}

}  // namespace game
