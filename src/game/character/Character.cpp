// The character's lifecycle: creation, first activation, the fixed step, the
// per-frame visual and destruction. Movement is in CharacterHop.cpp, health
// and contacts in CharacterHealth.cpp.
#include "game/character/Character.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/particles/ParticleEmitter.h"
#include "game/character/CharacterSkin.h"
#include "game/character/Shield.h"
#include "game/character/Weapon.h"
#include "game/level/PlatformElement.h"
#include "game/level/Round.h"
#include "game/level/PlatformMovement.h"
#include "game/level/PlatformVanisher.h"

namespace game {


namespace {
// Seconds alive before a player who never started the tutorial is shown it.
constexpr float kFirstTutorialDelay = 3.0f;
}  // namespace

engine::PhysicsWorld* Character::Physics() const {
    return world().GetService<engine::PhysicsWorld>();
}

Round* Character::ThisRound() const {
    return Round::Of(world());
}

float Character::GameTime() const {
    return world().time().time();
}

// Null when the template has no giant figure or it is already gone, so callers test the result.
engine::Transform* Character::hugeTrans() const {
    engine::GameObject* figure = huge.Get();
    return figure != nullptr ? &figure->transform() : nullptr;
}

void Character::Awake() {
    m_rb = gameObject().GetComponent<engine::Rigidbody2D>();
    if (!m_rb) engine::Log::Error("The character controller has no 2D physics body (Rigidbody2D)");

    // The newest character takes the round's player slot, even from a live one; OnDestroy allows
    // for this when it clears the slot.
    if (Round* round = ThisRound()) {
        if (const LevelPlayer* previous = round->player.Get();
            previous != nullptr && previous != this && !previous->IsDestroyPending())
            engine::Log::Info("A new character replaces the live one as the round's player");
        round->player = this;
    }
    m_trans = &transform();

    // The visual moves on its own, smoothed toward the body each frame.
    if (engine::GameObject* art = artContainer.Get()) art->transform().SetParent(nullptr, true);

    if (engine::ParticleEmitter* dust = dustEmitter.Get()) dust->gameObject().SetActive(false);

    m_collider = gameObject().GetComponent<engine::CapsuleCollider2D>();
    if (engine::CapsuleCollider2D* capsule = m_collider.Get()) {
        // Taken before giant mode can scale the capsule, so these stay the normal-size values.
        m_colSize = capsule->size();
        m_colOffset = capsule->offset();
    } else {
        engine::Log::Warning("The character has no capsule collider: giant mode cannot grow it");
    }

    if (engine::GameObject* figure = huge.Get()) {
        m_hugeSkin = figure->GetComponentInChildren<CharacterSkin>(true);
        m_tumoRenderer = figure->GetComponentInChildren<engine::Renderer>(true);
        figure->SetActive(false);
    }

    // Delayed calls after a death (game time, so a paused game waits).
    RegisterInvokable("UseExtraLife", [this] { UseExtraLife(); });
    // The round and its host are looked up when the delayed call runs, not when it is registered,
    // since either may have changed by then.
    RegisterInvokable("ShowEOR", [this] {
        Round* round = ThisRound();
        if (RoundHost* host = round != nullptr ? round->host.Get() : nullptr)
            host->ShowEOR();
        else
            engine::Log::Warning("The character died with no session to show the end of the round");
    });
}

// Loads the stats, then sends the round's current counters once, so listeners show the right
// values before the first change. Without a round only the stats and the giant flag are set.
void Character::Start() {
    LoadBaseStats();
    Round* round = ThisRound();
    if (round != nullptr) {
        round->events.ScoreChanged(round->stats.distance);
        round->events.CoinsChanged(round->stats.coinsCollected);
        round->events.GemsChanged(round->stats.gemsCollected);
    }
    m_isHuge = false;
    if (round != nullptr) round->events.PauseButtonShown(true);
}

void Character::OnDestroy() {
    // Detached at creation, so it does not go with the character by itself.
    if (engine::GameObject* art = artContainer.Get(); art != nullptr && !art->IsDestroyPending())
        world().Destroy(*art);
    // Clears the slot only if it still holds this character: a replacement may have taken it in
    // its own Awake, and must not be dropped when the old one goes.
    if (Round* round = ThisRound(); round != nullptr && round->player == this) round->player = nullptr;
}

// The order matters: binds come first so movement starts from the platform, then the hop or fall,
// and last the position that the per-frame visual follows.
void Character::FixedUpdate() {
    Round* round = ThisRound();
    // Raised again at each step while the conditions hold; it stops once the round marks the flow
    // as live or its tutorial progress leaves 0.
    if (round != nullptr && round->highestIngameFTUEAchieved == 0 && m_timeAlive > kFirstTutorialDelay &&
        !round->tutorialFlowLive)
        round->events.TutorialFlowDue();

    // Retried at each step until a platform has been found once.
    if (!m_firstBoundComplete) BindToNearestPlatform(nullptr, nullptr);
    if (m_bindQueued || m_recursiveBindQueued) {
        BindToNearestPlatform(nullptr, nullptr);
        m_bindQueued = false;  // the recursive bind is cleared only by a bind that finds a platform
    }
    // Comes after the binds, so the host sees the position the character was snapped to. The
    // request is dropped even when there is no host.
    if (m_cameraOffsetQueued) {
        if (RoundHost* host = round != nullptr ? round->host.Get() : nullptr) host->ForceCameraOffset();
        m_cameraOffsetQueued = false;
    }

    // Giant mode is over but its figure is still shown: it stays active until its renderer is no
    // longer visible, or is gone, and only then is switched off.
    if (!m_isHuge && m_hugeOnscreen) {
        const engine::Renderer* figure = m_tumoRenderer.Get();
        if (figure == nullptr || !figure->isVisible()) {
            if (engine::GameObject* giant = huge.Get()) giant->SetActive(false);
            m_hugeOnscreen = false;
        }
    }

    if (!m_isDead) {
        // The hop is tested first because both flags can be set: a hop into an empty column marks
        // the fall at once, but the hop must finish before the fall moves the character.
        if (m_isHopping)
            UpdateHop();
        else if (m_isFalling)
            UpdateFalling();
        // Counts only steps spent alive, in fixed time, so the tutorial delay and the grace period
        // stand still while the character is dead.
        m_timeAlive += world().time().fixedDeltaTime();
    }

    // The flags are read again after the movement, so a hop that landed in this step already
    // counts as standing. Once the block is over, the idle animation is restored a single time,
    // because showingAnim is cleared.
    if (!m_isHopping && !m_isFalling && !m_isDead) {
        if (Shield* shield = m_equippedShield.Get();
            shield != nullptr && shield->showingAnim && !shield->IsBlocking()) {
            if (CharacterSkin* s = skin.Get()) s->PlayIdleAnim();
            shield->showingAnim = false;
        }
    }

    m_artContainerPos = m_trans->position();
}

void Character::Update() {
    UpdateArtContainer();
}

void Character::UpdateArtContainer() {
    // Holds the shrinking giant at its resting place each frame, whatever the character's own
    // movement does meanwhile.
    if (!m_isHuge && m_hugeOnscreen) {
        if (engine::Transform* giant = hugeTrans()) giant->SetPosition(m_tumoHugeRestingPosition);
    }
    engine::GameObject* art = artContainer.Get();
    if (art == nullptr) return;
    engine::Transform& visual = art->transform();
    if (!m_isHopping && m_movingPlatform) {
        // Riding: the visual sticks to the body, no smoothing lag.
        m_artContainerPos = m_trans->position() + artContainerOffset;
        visual.SetPosition(m_artContainerPos);
    } else {
        // A per-frame blend (not scaled by time); the offset goes on the
        // blended position, not on the target.
        const float t = engine::Mathf::Clamp01(artContainerLerpSpeed);
        // With a speed of 0.2 and no offset, a visual at x = 10 following a body at 11 goes to
        // 10.2, then 10.36. The offset is added again each frame, so it builds up: at rest the
        // visual stands offset / t from the body, and 0.1 becomes 0.5.
        visual.SetPosition(engine::Vec3::Lerp(visual.position(), m_artContainerPos, t) + artContainerOffset);
    }
}

bool Character::IsBlocking() const {
    const Shield* shield = m_equippedShield.Get();
    return shield != nullptr && shield->IsBlocking();
}

// Points the handles at the clone's own parts when the character is copied from its template. A
// new handle to one of the character's parts needs a line here.
void Character::RemapReferences(const engine::CloneMap& map) {
    map.Remap(artContainer);
    map.Remap(huge);
    map.Remap(skin);
    map.Remap(m_rb);
    map.Remap(m_tumoRenderer);
    map.Remap(m_hugeSkin);
    map.Remap(m_collider);
    map.Remap(dustEmitter);
    map.Remap(m_equippedWeapon);
    map.Remap(m_equippedShield);
}

}  // namespace game
