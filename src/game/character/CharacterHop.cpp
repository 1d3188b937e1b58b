// The character's movement: hopping, the hop target probe, falling, binding
// onto platforms and respawning.
#include <cmath>
#include <cstdlib>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/particles/ParticleEmitter.h"
#include "game/character/Character.h"
#include "game/character/CharacterSkin.h"
#include "game/character/Shield.h"
#include "game/level/PlatformElement.h"
#include "game/level/PlatformMovement.h"
#include "game/level/PlatformVanisher.h"
#include "game/level/Slime.h"
#include "game/session/KitManager.h"
#include "services/AnalyticsManager.h"
#include "ui/screens/HudPanel.h"

namespace game {

using engine::audio::Audio;

namespace {

constexpr engine::Vec2 kDown{0, -1};

// The platform component on a collider's object (or above it, for platforms
// whose collider sits on a child).
template <typename T>
T* PlatformPart(const engine::Collider2D& collider) {
    return collider.gameObject().GetComponentInParent<T>();
}

// Where the character stands on a moving platform.
engine::Vec3 StandingPoint(const PlatformMovement& platform) {
    if (const engine::GameObject* point = platform.standingPosition.Get())
        return point->transform().position();
    return platform.transform().position();
}

KitManager* LiveKitManager() {
    KitManager* kits = KitManager::instance.Get();
    return kits != nullptr && !kits->IsDestroyPending() ? kits : nullptr;
}

}  // namespace

void Character::SetPositionTo(engine::Vec3 p) {
    // The body follows its Transform before the next step or query.
    trans->SetPosition(p);
}

void Character::DetachFromPlatform() {
    if (trans->parent() != nullptr) trans->SetParent(nullptr, true);
}

void Character::TriggerHop() {
    if (isHopping || isFalling || isDead) return;

    if (Shield* shield = equippedShield.Get();
        shield != nullptr && shield->endsOnHopOrAttack && shield->IsBlocking())
        shield->DisableShield();

    DetachFromPlatform();
    vanishingPlatform = nullptr;
    currentPlatform = nullptr;
    movingPlatform = nullptr;

    KitManager* kits = LiveKitManager();
    if (kits == nullptr || !kits->inPortalWorld) {
        if (Slime* slime = Slime::instance.Get()) slime->TriggerHop();
    }

    hopProgress = 0;
    hopTargetPosition = GetNextHopPosition();
    hopPreviousPosition = trans->position();

    if (HudPanel* hud = HudPanel::instance.Get()) {
        hud->UpdateMilestonePosition(static_cast<float>(distance));
        hud->TriggerProgressAnim(false);
    }

    hugeHop = isHuge && std::fabs(hopTargetPosition.y - hopPreviousPosition.y) > hugeHopThreshold;

    isHopping = true;
    Audio::Play("SFX_Player_Jump");
    if (CharacterSkin* s = skin.Get()) s->PlayJumpAnim();
    services::AnalyticsManager::TrackStep();
}

void Character::QueuePlatformBind(bool forceCamera) {
    bindQueued = true;
    if (forceCamera) cameraOffsetQueued = true;
}

void Character::RecursiveBindQueue() {
    recursiveBindQueued = true;
}

void Character::SetFalling(float initialVelocity) {
    if (isFalling) return;
    isFalling = true;
    fallSpeed = initialVelocity;
}

engine::Vec3 Character::GetNextHopPosition() {
    const engine::Vec3 from = trans->position();
    float x = from.x;
    const float y = from.y;
    engine::PhysicsWorld* physics = Physics();
    if (physics == nullptr)
        engine::Log::Error("The character cannot find its next platform: no physics in this world");

    for (int attempts = 0;; ++attempts) {
        x += 1;
        if (physics != nullptr) {
            if (auto hit = physics->Raycast({x, y + jumpHeight}, kDown, kHopProbeLength, platformLayers)) {
                const engine::Collider2D& platform = *hit->collider;
                engine::Vec3 target(platform.transform().position().x, hit->point.y, 0);
                movingPlatform = PlatformPart<PlatformMovement>(platform);
                if (PlatformMovement* mover = movingPlatform.Get())
                    target = StandingPoint(*mover);
                else
                    vanishingPlatform = PlatformPart<PlatformVanisher>(platform);
                currentPlatform = PlatformPart<PlatformElement>(platform);
                return target;
            }
        }
        // A normal character probes one column; a giant up to five.
        if (!isHuge || attempts >= kGiantExtraProbes) break;
    }

    // Nothing below: the hop flies to the empty column at the same height and
    // the fall follows, unless a moving platform passes right there.
    isFalling = true;
    // A fall into a gap starts from rest, as a fall off a vanished platform
    // does; a speed left over from an earlier fall would drop it at once.
    fallSpeed = 0;
    if (physics != nullptr) {
        if (engine::Collider2D* near =
                physics->OverlapCircle({x, y}, kEmptyColumnProbeRadius, platformLayers)) {
            movingPlatform = PlatformPart<PlatformMovement>(*near);
            if (PlatformMovement* mover = movingPlatform.Get()) {
                isFalling = false;
                currentPlatform = PlatformPart<PlatformElement>(*near);
                return StandingPoint(*mover);
            }
        }
    }
    return {x, y, from.z};
}

void Character::UpdateHop() {
    if (hopProgress < 1) {
        hopProgress += world().time().fixedDeltaTime() * hopSpeed;
        if (HudPanel* hud = HudPanel::instance.Get())
            hud->UpdateMilestonePosition(hopProgress + static_cast<float>(distance));
        // Multiplied at every step: a flat giant hop accelerates and is over
        // in a few steps.
        if (isHuge && !hugeHop) hopProgress *= hugeSpeedMultiplier;
        // The hop homes in on a moving platform's standing point.
        if (PlatformMovement* mover = movingPlatform.Get()) hopTargetPosition = StandingPoint(*mover);
        engine::Vec3 p =
            engine::Vec3::Lerp(hopPreviousPosition, hopTargetPosition, engine::Mathf::Clamp01(hopProgress));
        if (!isHuge || hugeHop) p.y += hopCurve.Evaluate(hopProgress) * hopHeight;
        SetPositionTo(p);
        return;
    }
    Land();
}

void Character::Land() {
    isHopping = false;
    if (CharacterSkin* s = skin.Get()) s->PlayIdleAnim();

    // Off and on again restarts the dust burst.
    engine::ParticleEmitter* dust = dustEmitter.Get();
    if (dust != nullptr) dust->gameObject().SetActive(false);
    distance += 1;
    if (HudPanel* hud = HudPanel::instance.Get()) hud->UpdateScore(distance);
    if (dust != nullptr) dust->gameObject().SetActive(true);

    Audio::Play("SFX_Player_Land");

    if (PlatformMovement* mover = movingPlatform.Get()) trans->SetParent(&mover->transform(), true);
    if (PlatformVanisher* vanisher = vanishingPlatform.Get()) vanisher->CharacterHasLanded();

    CheckForMilestone(distance);

    if (isHuge) ContinueOrEndGiantMode();
}

void Character::UpdateFalling() {
    fallSpeed += world().time().fixedDeltaTime() * gravitySpeed;
    engine::Vec3 p = trans->position();
    p.y += fallSpeed;
    SetPositionTo(p);
    if (p.y < kDeathHeight) {
        lastDamageCause = DamageCause::Fall;
        Audio::Play("MUS_Sting_PlayerDeath");
        isFalling = false;
        Die();
    }
}

void Character::BindToNearestPlatform(engine::Collider2D* newCollider, PlatformMovement* tmpMovingPlatform) {
    engine::Vec3 origin = newCollider != nullptr ? newCollider->transform().position() : trans->position();
    origin.y += 2 * jumpHeight;

    if (tmpMovingPlatform != nullptr) {
        // Caught by a moving platform: onto its standing point, carried by it.
        movingPlatform = tmpMovingPlatform;
        const engine::Vec3 p = StandingPoint(*tmpMovingPlatform);
        hopTargetPosition = p;
        SetPositionTo(p);
        artContainerPos = p;
        isFalling = false;
        if (!isHopping) trans->SetParent(&tmpMovingPlatform->transform(), true);
        return;
    }

    engine::PhysicsWorld* physics = Physics();
    if (physics == nullptr) return;
    auto hit = physics->Raycast(origin.xy(), kDown, kBindProbeLength, platformLayers);
    if (!hit) return;  // a queued recursive bind tries again at the next step

    recursiveBindQueued = false;
    const engine::Collider2D& platform = *hit->collider;
    engine::Vec3 p(platform.transform().position().x, hit->point.y, 0);
    movingPlatform = PlatformPart<PlatformMovement>(platform);
    if (PlatformMovement* mover = movingPlatform.Get()) p = StandingPoint(*mover);
    SetPositionTo(p);
    artContainerPos = p;
    firstBoundComplete = true;
}

void Character::Respawn() {
    KitManager* kits = LiveKitManager();
    const bool inPortalWorld = kits != nullptr && kits->inPortalWorld;
    engine::Log::Infof("WE WERE IN PORTAL WORLD! {}", inPortalWorld ? "True" : "False");
    if (HudPanel* hud = HudPanel::instance.Get()) hud->ShowPauseButton(true);
    if (inPortalWorld) kits->SpawnPortalWorld(true);

    timeAlive = 0;
    lastDamageCause = DamageCause::None;
    movingPlatform = nullptr;
    vanishingPlatform = nullptr;
    // Beyond the two above: the platform stood on at death is far away now;
    // an explosion there must not drop the revived character.
    currentPlatform = nullptr;
    // A death in mid-hop leaves the hop unfinished; it must not resume from
    // where the character died.
    isHopping = false;
    hopProgress = 0;
    DetachFromPlatform();

    if (kits != nullptr)
        SetPositionTo(kits->NearestSpawnPosition(trans->position()));
    else
        engine::Log::Warning("Respawn without a kit manager: the character stays where it is");
    BindToNearestPlatform(nullptr, nullptr);

    isFalling = false;
    currentHealth = maxHealth;
    if (CharacterSkin* s = skin.Get()) s->PlayIdleAnim();
    isDead = false;
}

}  // namespace game
