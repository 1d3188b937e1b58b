/*
 * Runs the three ways a platform can vanish from one Update: Reappearing follows a pattern read
 * from the clock, while Crumbles and Exploding wait for a countdown that CharacterHasLanded
 * starts. When a countdown ends, the collider and the component go off, and the disabled collider
 * is what later marks the platform as gone. Reset turns the collider on again. The visibility
 * callbacks switch the component and its animator, so Reset leaves that part to OnBecameVisible
 * when the platform is off screen.
 */
#include "game/level/PlatformVanisher.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level/LevelPlayer.h"
#include "game/level/PlatformElement.h"
#include "game/level/Round.h"
#include "services/FXMaster.h"

namespace game {

using engine::audio::Audio;

namespace {
// Trigger names of the platform animations.
constexpr const char* kTriggerOn = "On";
constexpr const char* kTriggerOff = "Off";
constexpr const char* kTriggerCrumble = "Crumble";
constexpr const char* kTriggerReset = "Reset";

// Null outside a round or when the round has no live player, so callers test the result before
// using it.
LevelPlayer* LiveCharacter(const engine::World& world) {
    const Round* round = Round::Of(world);
    return round != nullptr ? round->LivePlayer() : nullptr;
}
}  // namespace

// Keeps handles the template has set and looks up only the empty ones. A part the platform lacks
// stays null, which is why later uses check first.
void PlatformVanisher::FindParts() {
    if (!collider) collider = gameObject().GetComponent<engine::Collider2D>();
    if (!renderer) renderer = gameObject().GetComponent<engine::SpriteRenderer>();
    if (!anim) anim = gameObject().GetComponent<engine::Animator>();
    if (!m_element) m_element = gameObject().GetComponent<PlatformElement>();
}

void PlatformVanisher::Awake() {
    FindParts();
    // At Awake, so a continue's reset later in the same frame sees it.
    if (Round* round = Round::Of(world())) round->platforms.Add(*this);
    animOn = engine::Animator::StringToHash(kTriggerOn);
    animOff = engine::Animator::StringToHash(kTriggerOff);
}

void PlatformVanisher::OnDestroy() {
    if (Round* round = Round::Of(world())) round->platforms.Remove(*this);
}

void PlatformVanisher::RemapReferences(const engine::CloneMap& map) {
    map.Remap(collider);
    map.Remap(renderer);
    map.Remap(anim);
    map.Remap(m_element);
}

bool PlatformVanisher::PictureOnScreen() const {
    const engine::SpriteRenderer* r = renderer.Get();
    return r != nullptr && r->isVisible();
}

void PlatformVanisher::Tint(const engine::Color& colour) {
    if (auto* r = renderer.Get()) r->color = colour;
}

engine::Vec2 PlatformVanisher::Centre() const {
    if (const auto* c = collider.Get()) return transform().TransformPoint(engine::Vec3(c->offset())).xy();
    return transform().position().xy();
}

void PlatformVanisher::Start() {
    // Off-screen platforms begin switched off; OnBecameVisible or a landing switches them on.
    if (!PictureOnScreen()) SetEnabled(false);
}

void PlatformVanisher::Update() {
    const double clock = world().time().timeAsDouble();
    if (scheduledDisable && clock > disableTime) {
        // Off from the next frame on; this frame's work still runs.
        SetEnabled(false);
        scheduledDisable = false;
    }
    if (vanishType == VanishType::Reappearing)
        UpdateBlinkPattern(clock);
    else
        UpdateCountdown(clock);
}

void PlatformVanisher::UpdateBlinkPattern(double clock) {
    // Blown away by an explosion: gone until the next continue, whatever
    // the pattern says.
    if (const PlatformElement* element = m_element.Get(); element != nullptr && element->isHidden) return;
    const int length = static_cast<int>(colliderActiveSequence.size());
    // Guards the division and the modulo below; written as a negated comparison, it also turns
    // away a NaN step time.
    if (length == 0 || !(timePerSequence > 0)) return;  // the asset check reports such platforms
    // With 4 steps of 0.25 seconds and an offset of 1, clock 1.6 gives 1 + 6.4 = 7.4 steps, which
    // wraps to 3.4 and selects step 3. A negative count of -0.5 wraps to 3.5, also step 3. The
    // clamp covers a tiny negative value that rounds up to the full length when the length is
    // added.
    const double steps = static_cast<double>(timeOffset) + clock / static_cast<double>(timePerSequence);
    double wrapped = std::fmod(steps, static_cast<double>(length));
    if (wrapped < 0) wrapped += length;
    const int step = std::clamp(static_cast<int>(std::floor(wrapped)), 0, length - 1);
    const bool solid = colliderActiveSequence[static_cast<size_t>(step)];

    if (auto* c = collider.Get()) c->SetEnabled(solid);
    // The collider is set on every frame, but the sound and the trigger fire only when the state
    // changes.
    if (solid != previousVisibilityState) {
        previousVisibilityState = solid;
        auto* animator = anim.Get();
        if (solid) {
            Audio::Play("SFX_Block_Vanish_Reappear");
            if (animator) animator->SetTrigger(animOn);
        } else {
            Audio::Play("SFX_Block_Vanish_Disappear");
            if (animator) animator->SetTrigger(animOff);
        }
    }
    if (solid) {
        Tint(engine::Color::White());
    } else {
        Tint(invisibleCol);
        // Checked on each frame of a gone step, not just at the change, and only for the character
        // whose vanishing platform is this one.
        if (LevelPlayer* character = LiveCharacter(world());
            character && character->VanishingPlatform() == this)
            character->FallFromPlatform();
    }
}

// Ends a countdown once. markedForVanish stays set, so it is the switch-off below that stops the
// next frame from firing again; OnBecameVisible enables the component but clears the mark in the
// same call.
void PlatformVanisher::UpdateCountdown(double clock) {
    if (!markedForVanish || !(clock > vanishTime)) return;
    // Without an animator, the tint is what hides the picture. With one, the picture is left to
    // the Crumble trigger sent at landing.
    if (!anim) Tint(invisibleCol);
    if (auto* c = collider.Get()) c->SetEnabled(false);
    SetEnabled(false);
    if (LevelPlayer* character = LiveCharacter(world()); character && character->VanishingPlatform() == this)
        character->FallFromPlatform();
    // Runs after the platform's own collider is off and the character has been dropped. Explode
    // can still find the centre, since that needs only the collider's offset and the transform.
    if (vanishType == VanishType::Exploding) Explode();
    if (vanishingFX != services::FXTypes::None)
        services::FXMaster::EmitFX(world(), vanishingFX, transform().position());
}

void PlatformVanisher::CharacterHasLanded() {
    // The countdown advances only in Update, so a platform that had switched itself off must be
    // enabled before it can vanish.
    if (!enabled()) SetEnabled(true);
    if (vanishType == VanishType::Crumbles || vanishType == VanishType::Exploding) {
        markedForVanish = true;
        // With timeToVanish 0.5, a landing at 12.0 sets 12.5; another at 12.3 moves it to 12.8.
        vanishTime = world().time().time() + timeToVanish;  // each landing restarts the countdown
        Audio::Play(vanishType == VanishType::Crumbles ? "SFX_Block_Crumble_Land" : "SFX_Block_Bomb_Fuse");
    }
    if (auto* animator = anim.Get()) animator->SetTrigger(kTriggerCrumble);
}

// Hurts the character by distance alone, then asks physics for the neighbours. Without a physics
// service the damage and the sounds still happen, but found stays 0 and BlowAway receives an empty
// span.
void PlatformVanisher::Explode() {
    const engine::Vec2 centre = Centre();
    LevelPlayer* character = LiveCharacter(world());
    // Measured from the collider's centre to the character's position; a character exactly
    // explodeRadius away is not hurt.
    if (character && engine::Vec2::Distance(character->transform().position().xy(), centre) < explodeRadius)
        character->Hurt(1, false, DamageCause::Hazard);  // a shield cannot block an explosion

    // The area query's result, for this explosion only.
    std::array<engine::Collider2D*, kExplosionBufferSize> hits{};
    int found = 0;
    if (auto* physics = world().GetService<engine::PhysicsWorld>()) {
        // The platform's own layer is the fallback; the round's ground layers replace it when they
        // are set.
        engine::LayerMask ground = engine::LayerMask::Layer(gameObject().layer());
        const Round* round = Round::Of(world());
        if (round != nullptr && !round->groundLayer.IsEmpty())
            ground = round->groundLayer;
        else
            engine::Log::Warning(
                "Platform explosion with no ground layers known: only its own layer counts as ground");
        found =
            physics->OverlapCircleNonAlloc(centre, explodeRadius, hits.data(), kExplosionBufferSize, ground);
    } else {
        engine::Log::Error("Platform explosion without physics: no neighbour is blown away");
    }

    if (Audio::IsPlaying("SFX_Block_Bomb_Fuse")) Audio::Stop("SFX_Block_Bomb_Fuse");
    Audio::Play("SFX_Block_Bomb_Explo");

    // Neighbours show this platform's vanishingFX. BlowAway skips the source, so UpdateCountdown
    // emits the effect for the exploding platform itself.
    PlatformElement::BlowAway(std::span(hits.data(), static_cast<size_t>(found)), gameObject(), vanishingFX);
}

// Cancels any countdown and makes a crumbled or exploded platform solid again. Off screen, the
// component and animator are left alone: the collider is on again, so OnBecameVisible later takes
// the platform as whole and sends Reset, not Off. A Reappearing platform only gets its On trigger,
// because its pattern sets the collider from the clock.
void PlatformVanisher::Reset() {
    const bool onScreen = PictureOnScreen();
    auto* animator = anim.Get();
    if (vanishType == VanishType::Crumbles || vanishType == VanishType::Exploding) {
        markedForVanish = false;
        scheduledDisable = false;
        Tint(engine::Color::White());
        if (auto* c = collider.Get()) c->SetEnabled(true);
        if (animator && onScreen) {
            animator->SetEnabled(true);
            animator->SetTrigger(kTriggerReset);
        }
        if (onScreen) SetEnabled(true);
    } else if (animator && onScreen) {
        // The animator is enabled before the trigger because OnBecameInvisible may have turned it
        // off.
        animator->SetEnabled(true);
        animator->SetTrigger(animOn);
    }
}

void PlatformVanisher::ResetAll(engine::World& world) {
    // A reset never adds or removes vanishers; the list walks a snapshot all
    // the same and skips any destroyed meanwhile.
    if (Round* round = Round::Of(world)) round->platforms.ForEach([](PlatformVanisher& p) { p.Reset(); });
}

void PlatformVanisher::OnBecameInvisible() {
    scheduledDisable = true;
    // Leaving the screen at 30.0 lets Update work until the clock passes 40.0; the animator stops
    // at once.
    disableTime = world().time().time() + kOffscreenGraceSeconds;
    if (auto* animator = anim.Get()) animator->SetEnabled(false);
}

void PlatformVanisher::OnBecameVisible() {
    SetEnabled(true);
    scheduledDisable = false;
    // A countdown still running when the platform comes back into view is dropped; a new landing
    // starts another.
    markedForVanish = false;
    // A crumbled or exploded platform has no collider until the next
    // continue; it must not come back into view looking whole.
    const engine::Collider2D* c = collider.Get();
    // Reappearing is left out because its collider is off during ordinary gone steps. A platform
    // without a collider counts as whole.
    const bool gone = vanishType != VanishType::Reappearing && c != nullptr && !c->enabled();
    if (auto* animator = anim.Get()) {
        animator->SetEnabled(true);
        animator->SetTrigger(gone ? kTriggerOff : kTriggerReset);
    }
    if (vanishType == VanishType::Crumbles) Tint(gone ? invisibleCol : engine::Color::White());
}

}  // namespace game
