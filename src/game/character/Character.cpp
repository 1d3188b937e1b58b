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
#include "game/session/GameLogic.h"
#include "game/session/Global.h"
#include "game/session/LevelCam.h"
#include "ui/screens/HudPanel.h"
#include "ui/screens/IngameFTUEManager.h"

namespace game {

engine::Handle<Character> Character::instance;
float Character::lastCoinPickupTime = 0;

namespace {
// Seconds alive before a player who never started the tutorial is shown it.
constexpr float kFirstTutorialDelay = 3.0f;
}  // namespace

engine::PhysicsWorld* Character::Physics() const {
    return world().GetService<engine::PhysicsWorld>();
}

float Character::GameTime() const {
    return world().time().time();
}

engine::Transform* Character::hugeTrans() const {
    engine::GameObject* figure = huge.Get();
    return figure != nullptr ? &figure->transform() : nullptr;
}

void Character::Awake() {
    rb = gameObject().GetComponent<engine::Rigidbody2D>();
    if (!rb) engine::Log::Error("The character controller has no 2D physics body (Rigidbody2D)");

    if (Character* previous = instance.Get();
        previous != nullptr && previous != this && !previous->IsDestroyPending())
        engine::Log::Info("A new character replaces the live one as Character.instance");
    instance = this;
    if (Round* round = Round::Of(world())) round->player = this;
    trans = &transform();

    // The visual moves on its own, smoothed toward the body each frame.
    if (engine::GameObject* art = artContainer.Get()) art->transform().SetParent(nullptr, true);

    if (engine::ParticleEmitter* dust = dustEmitter.Get()) dust->gameObject().SetActive(false);

    collider = gameObject().GetComponent<engine::CapsuleCollider2D>();
    if (engine::CapsuleCollider2D* capsule = collider.Get()) {
        colSize = capsule->size;
        colOffset = capsule->offset;
    } else {
        engine::Log::Warning("The character has no capsule collider: giant mode cannot grow it");
    }

    if (engine::GameObject* figure = huge.Get()) {
        hugeSkin = figure->GetComponentInChildren<CharacterSkin>(true);
        tumoRenderer = figure->GetComponentInChildren<engine::Renderer>(true);
        figure->SetActive(false);
    }

    // Delayed calls after a death (game time, so a paused game waits).
    RegisterInvokable("UseExtraLife", [this] { UseExtraLife(); });
    RegisterInvokable("ShowEOR", [] {
        if (GameLogic* logic = GameLogic::instance.Get())
            logic->ShowEOR();
        else
            engine::Log::Warning("The character died with no GameLogic to show the end of the round");
    });
}

void Character::Start() {
    LoadBaseStats();
    if (HudPanel* hud = HudPanel::instance.Get()) {
        hud->UpdateScore(distance);
        hud->UpdateCoins(coinsCollected);
        hud->UpdateGems(gemsCollected);
    }
    isHuge = false;
    if (HudPanel* hud = HudPanel::instance.Get()) hud->ShowPauseButton(true);
}

void Character::OnDestroy() {
    // Detached at creation, so it does not go with the character by itself.
    if (engine::GameObject* art = artContainer.Get(); art != nullptr && !art->IsDestroyPending())
        world().Destroy(*art);
    if (instance == this) instance = nullptr;
    if (Round* round = Round::Of(world()); round != nullptr && round->player == this) round->player = nullptr;
}

void Character::FixedUpdate() {
    if (!GameLogic::shouldUpdate) return;

    if (Global::highestIngameFTUEAchieved == 0 && timeAlive > kFirstTutorialDelay &&
        !IngameFTUEManager::hasFTUELive) {
        if (IngameFTUEManager* ftue = IngameFTUEManager::instance.Get()) ftue->ShowFTUEFlow();
    }

    if (!firstBoundComplete) BindToNearestPlatform(nullptr, nullptr);
    if (bindQueued || recursiveBindQueued) {
        BindToNearestPlatform(nullptr, nullptr);
        bindQueued = false;  // recursiveBindQueued is cleared only by a bind that finds a platform
    }
    if (cameraOffsetQueued) {
        if (LevelCam* cam = LevelCam::instance.Get()) cam->ForceOffset();
        cameraOffsetQueued = false;
    }

    if (!isHuge && hugeOnscreen) {
        const engine::Renderer* figure = tumoRenderer.Get();
        if (figure == nullptr || !figure->isVisible()) {
            if (engine::GameObject* giant = huge.Get()) giant->SetActive(false);
            hugeOnscreen = false;
        }
    }

    if (!isDead) {
        if (isHopping)
            UpdateHop();
        else if (isFalling)
            UpdateFalling();
        timeAlive += world().time().fixedDeltaTime();
    }

    if (!isHopping && !isFalling && !isDead) {
        if (Shield* shield = equippedShield.Get();
            shield != nullptr && shield->showingAnim && !shield->IsBlocking()) {
            if (CharacterSkin* s = skin.Get()) s->PlayIdleAnim();
            shield->showingAnim = false;
        }
    }

    artContainerPos = trans->position();
}

void Character::Update() {
    if (GameLogic::shouldUpdate) UpdateArtContainer();
}

void Character::UpdateArtContainer() {
    if (!isHuge && hugeOnscreen) {
        if (engine::Transform* giant = hugeTrans()) giant->SetPosition(tumoHugeRestingPosition);
    }
    engine::GameObject* art = artContainer.Get();
    if (art == nullptr) return;
    engine::Transform& visual = art->transform();
    if (!isHopping && movingPlatform) {
        // Riding: the visual sticks to the body, no smoothing lag.
        artContainerPos = trans->position() + artContainerOffset;
        visual.SetPosition(artContainerPos);
    } else {
        // A per-frame blend (not scaled by time); the offset goes on the
        // blended position, not on the target.
        const float t = engine::Mathf::Clamp01(artContainerLerpSpeed);
        visual.SetPosition(engine::Vec3::Lerp(visual.position(), artContainerPos, t) + artContainerOffset);
    }
}

bool Character::IsBlocking() const {
    const Shield* shield = equippedShield.Get();
    return shield != nullptr && shield->IsBlocking();
}

void Character::RemapReferences(const engine::CloneMap& map) {
    map.Remap(artContainer);
    map.Remap(huge);
    map.Remap(skin);
    map.Remap(rb);
    map.Remap(tumoRenderer);
    map.Remap(hugeSkin);
    map.Remap(collider);
    map.Remap(dustEmitter);
    map.Remap(equippedWeapon);
    map.Remap(equippedShield);
}

}  // namespace game
