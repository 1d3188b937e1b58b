#pragma once
// The rising slime below the play area. It follows the level camera
// sideways and creeps up for every second the character is alive; every hop
// (outside the portal world) pushes it back down one step. Idling for
// `maxIdleTime` seconds lets it rise by `maxTravelDistance`; the sceptre
// slows the continuous rise. It stays still for a player who has not passed
// the forced tutorial stages.
//
// Its own code only moves it: what a touch costs comes from the obstacle
// authored on the slime's object.
//
// Units: world units; `currentHeight` is in steps (one step per second of
// idling, one step off per hop). Positions are the slime's pivot, the top
// edge of its art.
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Collider2D;
class Transform;
}  // namespace engine

namespace game {

class Slime : public engine::ComponentT<Slime> {
    HOPRUN_COMPONENT("Slime")

public:
    // The round's one slime is Round::slime (the game's Slime.instance).
    // The save's equipped weapon that slows the rise.
    static constexpr const char* kSceptreWeapon = "Melee_Septar";

    engine::Transform* trans = nullptr;  // its own node (lives as long as this)
    // Rest position; its y is the lowest the slime goes.
    engine::Vec3 resetPos{0, 46, -1};
    // Rise per step: maxTravelDistance / maxIdleTime.
    float incrementDistance = 0;
    // Whole steps once a second instead of a continuous rise.
    bool staggeredIncrementing = false;
    float maxTravelDistance = 3.8f;
    // Steps (seconds of idling) for a rise of maxTravelDistance.
    float maxIdleTime = 10;
    // Fraction of the remaining height gap closed each frame (per frame,
    // not per second).
    float lerpSpeed = 0.05f;
    // Factor on the continuous rise while the sceptre is equipped.
    float speedModifierForScepter = 0.8f;
    engine::Vec3 currentPos;
    // Steps above rest; never below 0.
    float currentHeight = 0;
    // Seconds towards the next whole step (staggered rise).
    float secondTimer = 0;
    // Its contact shape; found on the object or below it when not set.
    engine::Handle<engine::Collider2D> collider;
    bool hasSeptar = false;

    // One step lower, never below the rest height. The character calls it at
    // the start of each hop outside the portal world.
    void TriggerHop();
    // Back to the rest height at once, under the level camera. Also reads
    // the equipped weapon again (it may have changed since the last round).
    void Reset();
    // The height the slime is moving towards: resetPos.y + incrementDistance
    // x currentHeight.
    float TargetHeight() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Not paused by the world's run switch, on purpose: a paused clock gives
    // frames of zero length, so the height holds by itself.
    void Update() override;
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void ReadEquippedWeapon();
    // The game camera's x, or the slime's own when there is no camera.
    float CameraX() const;
    void Place();
};

}  // namespace game
