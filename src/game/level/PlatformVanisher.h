#pragma once
// Makes a platform vanish: blink in and out on a timed pattern
// (Reappearing), crumble a moment after the character lands on it
// (Crumbles), or explode a moment after landing, hurting a character close
// by and blowing away the neighbouring platforms (Exploding).
//
// A platform that went off screen keeps working for 10 seconds, then
// switches itself off until it comes into view again. Times are game-clock
// seconds; timeOffset is in pattern steps.
#include <span>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EnumMembers.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "services/FXTypes.h"

namespace engine {
class Animator;
class Collider2D;
class SpriteRenderer;
class World;
}  // namespace engine

namespace game {

class PlatformElement;

enum class VanishType {
    Reappearing = 0,
    Crumbles = 1,
    Exploding = 2,
};

inline std::span<const engine::EnumMember<VanishType>> EnumMembers(VanishType) {
    static constexpr engine::EnumMember<VanishType> kMembers[] = {
        {VanishType::Reappearing, "Reappearing"},
        {VanishType::Crumbles, "Crumbles"},
        {VanishType::Exploding, "Exploding"},
    };
    return kMembers;
}

class PlatformVanisher : public engine::ComponentT<PlatformVanisher> {
    HOPRUN_COMPONENT("PlatformVanisher")

public:
    static constexpr float kOffscreenGraceSeconds = 10.0f;
    // Most neighbours one explosion blows away.
    static constexpr int kExplosionBufferSize = 10;

    bool scheduledDisable = false;
    float disableTime = 0;
    engine::Handle<engine::Collider2D> collider;
    engine::Handle<engine::SpriteRenderer> renderer;
    // Optional for crumbling and exploding platforms, always there on
    // reappearing ones; its states are "On", "Off", "Crumble" and "Reset".
    engine::Handle<engine::Animator> anim;
    VanishType vanishType = VanishType::Reappearing;
    float timeToVanish = 0.5f;
    services::FXTypes vanishingFX = services::FXTypes::SmokePuff;
    float explodeRadius = 1;
    // The blink pattern: true = solid, false = gone.
    std::vector<bool> colliderActiveSequence;
    float timePerSequence = 0.25f;
    float timeOffset = 0;
    float vanishTime = 0;
    bool markedForVanish = false;
    engine::Color invisibleCol{0, 0, 0, 0};
    int animOn = 0;
    int animOff = 0;
    bool previousVisibilityState = false;

    // Reset() on every vanisher in the round's `platforms` of `world`, in
    // the order they woke: each joins the list at its Awake and leaves it on
    // destruction.
    static void ResetAll(engine::World& world);

    // The character's hop ended on this platform.
    void CharacterHasLanded();
    // Restores the platform after a continue.
    void Reset();
    // Hurts a character in reach and blows away the platforms around.
    void Explode();

    void Awake() override;
    void Start() override;
    void Update() override;
    // Holds still while the round is paused (the world's run switch).
    bool FollowsRunSwitch() const override { return true; }
    void OnDestroy() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void FindParts();
    bool PictureOnScreen() const;
    void Tint(const engine::Color& colour);
    void UpdateBlinkPattern(double clock);
    void UpdateCountdown(double clock);
    // World centre of the platform's collider (its transform when it has none).
    engine::Vec2 Centre() const;

    engine::Handle<PlatformElement> m_element;
};

}  // namespace game
