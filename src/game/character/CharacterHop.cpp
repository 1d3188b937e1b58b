// The character's movement: hopping, the hop target probe, falling, binding
// onto platforms and respawning.
#include <cmath>
#include <cstdlib>
#include <optional>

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
#include "game/level/Round.h"
#include "game/level/Slime.h"
#include "services/AnalyticsManager.h"

namespace game {

using engine::audio::Audio;

namespace {

constexpr engine::Vec2 kDown{0, -1};

// The platform component on a collider's object (or above it, for platforms
// whose collider sits on a child).
template <typename T>
T* PlatformPart(const engine::Collider2D& m_collider) {
    return m_collider.gameObject().GetComponentInParent<T>();
}

// Where the character stands on a moving platform.
engine::Vec3 StandingPoint(const PlatformMovement& platform) {
    if (const engine::GameObject* point = platform.standingPosition.Get())
        return point->transform().position();
    return platform.transform().position();
}


}  // namespace

void Character::SetPositionTo(engine::Vec3 p) {
    // The body follows its Transform before the next step or query.
    m_trans->SetPosition(p);
}

void Character::DetachFromPlatform() {
    if (m_trans->parent() != nullptr) m_trans->SetParent(nullptr, true);
}

void Character::TriggerHop() {
    if (m_isHopping || m_isFalling || m_isDead) return;

    if (Shield* shield = m_equippedShield.Get();
        shield != nullptr && shield->endsOnHopOrAttack && shield->IsBlocking())
        shield->DisableShield();

    DetachFromPlatform();
    m_vanishingPlatform = nullptr;
    m_currentPlatform = nullptr;
    m_movingPlatform = nullptr;

    Round* round = ThisRound();
    RoundHost* host = round != nullptr ? round->host.Get() : nullptr;
    if (host == nullptr || !host->InPortalWorld()) {
        if (Slime* slime = round != nullptr ? round->slime.Get() : nullptr) slime->TriggerHop();
    }

    m_hopProgress = 0;
    m_hopTargetPosition = GetNextHopPosition();
    m_hopPreviousPosition = m_trans->position();

    if (round != nullptr) {
        round->events.MilestonePosition(static_cast<float>(round->stats.distance));
        round->events.MilestoneProgress(false);
    }

    m_hugeHop = m_isHuge && std::fabs(m_hopTargetPosition.y - m_hopPreviousPosition.y) > hugeHopThreshold;

    m_isHopping = true;
    Audio::Play("SFX_Player_Jump");
    if (CharacterSkin* s = skin.Get()) s->PlayJumpAnim();
    services::AnalyticsManager::TrackStep();
}

void Character::QueuePlatformBind(bool forceCamera) {
    m_bindQueued = true;
    if (forceCamera) m_cameraOffsetQueued = true;
}

void Character::RecursiveBindQueue() {
    m_recursiveBindQueued = true;
}

void Character::SetFalling(float initialVelocity) {
    if (m_isFalling) return;
    m_isFalling = true;
    m_fallSpeed = initialVelocity;
}

engine::Vec3 Character::GetNextHopPosition() {
    const engine::Vec3 from = m_trans->position();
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
                m_movingPlatform = PlatformPart<PlatformMovement>(platform);
                if (PlatformMovement* mover = m_movingPlatform.Get())
                    target = StandingPoint(*mover);
                else
                    m_vanishingPlatform = PlatformPart<PlatformVanisher>(platform);
                m_currentPlatform = PlatformPart<PlatformElement>(platform);
                return target;
            }
        }
        // A normal character probes one column; a giant up to five.
        if (!m_isHuge || attempts >= kGiantExtraProbes) break;
    }

    // Nothing below: the hop flies to the empty column at the same height and
    // the fall follows, unless a moving platform passes right there.
    m_isFalling = true;
    // A fall into a gap starts from rest, as a fall off a vanished platform
    // does; a speed left over from an earlier fall would drop it at once.
    m_fallSpeed = 0;
    if (physics != nullptr) {
        if (engine::Collider2D* near =
                physics->OverlapCircle({x, y}, kEmptyColumnProbeRadius, platformLayers)) {
            m_movingPlatform = PlatformPart<PlatformMovement>(*near);
            if (PlatformMovement* mover = m_movingPlatform.Get()) {
                m_isFalling = false;
                m_currentPlatform = PlatformPart<PlatformElement>(*near);
                return StandingPoint(*mover);
            }
        }
    }
    return {x, y, from.z};
}

void Character::UpdateHop() {
    if (m_hopProgress < 1) {
        m_hopProgress += world().time().fixedDeltaTime() * hopSpeed;
        if (Round* round = ThisRound())
            round->events.MilestonePosition(m_hopProgress + static_cast<float>(round->stats.distance));
        // Multiplied at every step: a flat giant hop accelerates and is over
        // in a few steps.
        if (m_isHuge && !m_hugeHop) m_hopProgress *= hugeSpeedMultiplier;
        // The hop homes in on a moving platform's standing point.
        if (PlatformMovement* mover = m_movingPlatform.Get()) m_hopTargetPosition = StandingPoint(*mover);
        engine::Vec3 p =
            engine::Vec3::Lerp(m_hopPreviousPosition, m_hopTargetPosition, engine::Mathf::Clamp01(m_hopProgress));
        if (!m_isHuge || m_hugeHop) p.y += hopCurve.Evaluate(m_hopProgress) * hopHeight;
        SetPositionTo(p);
        return;
    }
    Land();
}

void Character::Land() {
    m_isHopping = false;
    if (CharacterSkin* s = skin.Get()) s->PlayIdleAnim();

    // Off and on again restarts the dust burst.
    engine::ParticleEmitter* dust = dustEmitter.Get();
    if (dust != nullptr) dust->gameObject().SetActive(false);
    Round* round = ThisRound();
    // A character in a world without a round still hops; only the score is missing.
    const int distance = round != nullptr ? ++round->stats.distance : 0;
    if (round != nullptr) round->events.ScoreChanged(distance);
    if (dust != nullptr) dust->gameObject().SetActive(true);

    Audio::Play("SFX_Player_Land");

    if (PlatformMovement* mover = m_movingPlatform.Get()) m_trans->SetParent(&mover->transform(), true);
    if (PlatformVanisher* vanisher = m_vanishingPlatform.Get()) vanisher->CharacterHasLanded();

    CheckForMilestone(distance);

    if (m_isHuge) ContinueOrEndGiantMode();
}

void Character::UpdateFalling() {
    m_fallSpeed += world().time().fixedDeltaTime() * gravitySpeed;
    engine::Vec3 p = m_trans->position();
    p.y += m_fallSpeed;
    SetPositionTo(p);
    if (p.y < kDeathHeight) {
        m_lastDamageCause = DamageCause::Fall;
        Audio::Play("MUS_Sting_PlayerDeath");
        m_isFalling = false;
        Die();
    }
}

void Character::BindToNearestPlatform(engine::Collider2D* newCollider, PlatformMovement* tmpMovingPlatform) {
    engine::Vec3 origin = newCollider != nullptr ? newCollider->transform().position() : m_trans->position();
    origin.y += 2 * jumpHeight;

    if (tmpMovingPlatform != nullptr) {
        // Caught by a moving platform: onto its standing point, carried by it.
        m_movingPlatform = tmpMovingPlatform;
        const engine::Vec3 p = StandingPoint(*tmpMovingPlatform);
        m_hopTargetPosition = p;
        SetPositionTo(p);
        m_artContainerPos = p;
        m_isFalling = false;
        if (!m_isHopping) m_trans->SetParent(&tmpMovingPlatform->transform(), true);
        return;
    }

    engine::PhysicsWorld* physics = Physics();
    if (physics == nullptr) return;
    auto hit = physics->Raycast(origin.xy(), kDown, kBindProbeLength, platformLayers);
    if (!hit) return;  // a queued recursive bind tries again at the next step

    m_recursiveBindQueued = false;
    const engine::Collider2D& platform = *hit->collider;
    engine::Vec3 p(platform.transform().position().x, hit->point.y, 0);
    m_movingPlatform = PlatformPart<PlatformMovement>(platform);
    if (PlatformMovement* mover = m_movingPlatform.Get()) p = StandingPoint(*mover);
    SetPositionTo(p);
    m_artContainerPos = p;
    m_firstBoundComplete = true;
}

void Character::Respawn() {
    Round* round = ThisRound();
    RoundHost* host = round != nullptr ? round->host.Get() : nullptr;
    const bool inPortalWorld = host != nullptr && host->InPortalWorld();
    engine::Log::Infof("WE WERE IN PORTAL WORLD! {}", inPortalWorld ? "True" : "False");
    if (round != nullptr) round->events.PauseButtonShown(true);
    if (inPortalWorld) host->LeavePortalWorld();

    m_timeAlive = 0;
    m_lastDamageCause = DamageCause::None;
    m_movingPlatform = nullptr;
    m_vanishingPlatform = nullptr;
    // Beyond the two above: the platform stood on at death is far away now;
    // an explosion there must not drop the revived character.
    m_currentPlatform = nullptr;
    // A death in mid-hop leaves the hop unfinished; it must not resume from
    // where the character died.
    m_isHopping = false;
    m_hopProgress = 0;
    DetachFromPlatform();

    if (const std::optional<engine::Vec3> spawn = host ? host->NearestSpawnPosition(m_trans->position()) : std::nullopt)
        SetPositionTo(*spawn);
    else
        engine::Log::Warning("Respawn without a kit manager: the character stays where it is");
    BindToNearestPlatform(nullptr, nullptr);

    m_isFalling = false;
    m_currentHealth = m_maxHealth;
    if (CharacterSkin* s = skin.Get()) s->PlayIdleAnim();
    m_isDead = false;
}

}  // namespace game
