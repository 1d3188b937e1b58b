/*
 * Switches a hazard's collider, art and picture as one and carries out what a touch does to it.
 * Awake finds the parts and, for a hazard that keeps hurting, makes sure an emitter is linked. A
 * touch starts that emitter; the character leaving the trigger or the component being disabled
 * stops it.
 */
#include "game/level/Obstacle.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level/DamageEmitter.h"
#include "game/level/LevelPlayer.h"
#include "game/level/Round.h"
#include "services/FXMaster.h"

namespace game {

namespace {
constexpr const char* kTagPlayer = "Player";
}  // namespace

void Obstacle::FindMissingParts() {
    if (!collider) collider = gameObject().GetComponentInChildren<engine::Collider2D>(true);
    if (!spriteRenderer) spriteRenderer = gameObject().GetComponentInChildren<engine::SpriteRenderer>(true);
}

void Obstacle::RemapReferences(const engine::CloneMap& map) {
    map.Remap(artContainer);
    map.Remap(spriteRenderer);
    map.Remap(collider);
    map.Remap(dmgEmitter);
}

void Obstacle::Awake() {
    FindMissingParts();
    if (!collider)
        engine::Log::Warningf("{}: an obstacle without a collider can never be touched", gameObject().name());
    if (!continuesToDamageAfterFirstTouch || dmgEmitter) return;
    // A copy of a live obstacle already carries its emitter.
    DamageEmitter* emitter = gameObject().GetComponent<DamageEmitter>();
    if (emitter == nullptr) emitter = &gameObject().AddComponent<DamageEmitter>();
    dmgEmitter = emitter;
}

void Obstacle::OnEnable() {
    SetObstacleActive(true, false);
}

void Obstacle::OnDisable() {
    // An emitter left running would hit the character from afar as soon as
    // the kit is shown again.
    if (auto* emitter = dmgEmitter.Get()) emitter->SetEnabled(false);
}

void Obstacle::SetObstacleActive(bool newState, bool /*emitFX*/) {
    // Switching off leaves the object itself active, so only the parts disappear; a later OnEnable
    // switches them back on.
    if (newState) gameObject().SetActive(true);
    if (auto* c = collider.Get()) c->SetEnabled(newState);
    // Hiding the art must never deactivate the obstacle itself.
    if (auto* art = artContainer.Get(); art != nullptr && art != &gameObject()) art->SetActive(newState);
    if (auto* r = spriteRenderer.Get()) r->SetEnabled(newState);
}

void Obstacle::TouchedFromPlayer() {
    const Round* round = Round::Of(world());
    const LevelPlayer* character = round != nullptr ? round->player.Get() : nullptr;
    // The shield is tested first: an obstacle that also breaks on touch goes without effect or
    // sound when it is blocked.
    if (destroyOnShield && character != nullptr && character->IsBlocking()) {
        gameObject().SetActive(false);
        return;
    }
    // Breaking wins over repeated damage, so the emitter is not started even though
    // continuesToDamageAfterFirstTouch is true by default.
    if (destroyOnTouch) {
        if (vanishFX != services::FXTypes::None)
            services::FXMaster::EmitFX(world(), vanishFX, transform().position());
        engine::audio::Audio::Play("SFX_Block_Crumble_Fall");
        SetObstacleActive(false, false);
    } else if (continuesToDamageAfterFirstTouch) {
        if (auto* emitter = dmgEmitter.Get()) {
            emitter->BeginDamagingPlayer(damage, timeInterval);
        }
    }
}

void Obstacle::OnTriggerExit2D(engine::Collider2D& other) {
    // Other colliders leaving the trigger must not end hits on a character still in contact.
    if (!other.gameObject().CompareTag(kTagPlayer)) return;
    if (auto* emitter = dmgEmitter.Get()) emitter->SetEnabled(false);
}

}  // namespace game
