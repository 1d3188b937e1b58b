#include "game/session/autoplay/AutoplayBot.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderService.h"
#include "game/character/Character.h"
#include "game/level/PlatformVanisher.h"
#include "game/session/autoplay/BotCombat.h"

namespace game {
namespace {

// Whether a blinking platform's pattern is solid at game time `t` (the same
// step rule the platform itself follows).
bool SolidAt(const PlatformVanisher& v, double t) {
    const auto& pattern = v.colliderActiveSequence;
    if (pattern.empty() || v.timePerSequence <= 0) return true;
    const double length = static_cast<double>(pattern.size());
    double phase = v.timeOffset + t / v.timePerSequence;
    phase -= std::floor(phase / length) * length;
    size_t step = static_cast<size_t>(phase);
    if (step >= pattern.size()) step = pattern.size() - 1;
    return pattern[step];
}

bool SolidThroughout(const PlatformVanisher& v, double from, double to) {
    for (double t = from; t <= to; t += 0.02) {
        if (!SolidAt(v, t)) return false;
    }
    return SolidAt(v, to);
}

// Seconds from a request until the hop lands: the request is read in the
// next frame, the hop then takes whole physics steps to reach progress 1 and
// lands one step later.
double HopDuration(const Character& character, float fixedStep) {
    const float speed = character.hopSpeed > 0 ? character.hopSpeed : 3.0f;
    const double steps = std::ceil(1.0 / (static_cast<double>(fixedStep) * speed)) + 1.0;
    return steps * fixedStep + 2.0 / 60.0;
}

}  // namespace

engine::ScriptedInputSource* AutoplayBot::source() const {
    auto* input = world().GetService<engine::Input>();
    return input ? dynamic_cast<engine::ScriptedInputSource*>(input->source()) : nullptr;
}

AutoplayBot::Verdict AutoplayBot::AssessNextColumn(const Character& character) const {
    auto* physics = world().GetService<engine::PhysicsWorld>();
    if (!physics) return Verdict::Wait;
    const engine::Vec3 at = character.transform().position();
    // The character's own target search: one column right, from jumpHeight
    // above its feet, straight down.
    const engine::Vec2 origin{at.x + 1.0f, at.y + character.jumpHeight};
    auto hit = physics->Raycast(origin, {0, -1}, 10000.0f, character.platformLayers);
    if (!hit || !hit->collider) return Verdict::Wait;

    const PlatformVanisher* vanisher = hit->collider->gameObject().GetComponent<PlatformVanisher>();
    if (!vanisher || !vanisher->enabled()) return Verdict::Safe;
    const double now = world().time().timeAsDouble();
    const double landing = now + HopDuration(character, world().time().fixedDeltaTime());
    switch (vanisher->vanishType) {
        case VanishType::Reappearing:
            return SolidThroughout(*vanisher, now, landing + landingMargin) ? Verdict::Safe : Verdict::Wait;
        case VanishType::Crumbles:
        case VanishType::Exploding:
            if (vanisher->markedForVanish && vanisher->vanishTime < landing + landingMargin)
                return Verdict::Wait;
            return Verdict::Safe;
    }
    return Verdict::Safe;
}

bool AutoplayBot::StandingOnBorrowedTime(const Character& character) const {
    const PlatformVanisher* under = character.vanishingPlatform.Get();
    if (!under) return false;
    if (under->vanishType == VanishType::Reappearing) {
        const double now = world().time().timeAsDouble();
        return !SolidThroughout(*under, now, now + landingMargin);
    }
    return under->markedForVanish;
}

void AutoplayBot::RequestHop() {
    engine::ScriptedInputSource* input = source();
    if (!input) return;
    // Alternate between the two ways a player hops, as chosen by the seed.
    if (world().random().Chance(0.5f)) {
        input->PressKey(engine::KeyCode::Space);
    } else {
        const auto* render = world().GetService<engine::RenderService>();
        const float w = render ? static_cast<float>(render->outputWidth()) : 1280.0f;
        const float h = render ? static_cast<float>(render->outputHeight()) : 720.0f;
        input->Tap({w * 0.75f, h * 0.5f});
    }
    m_hopFrame = world().time().frameCount();
    ++m_hopsRequested;
}

void AutoplayBot::Reset() {
    m_standingSince = -1;
    m_waitStart = -1;
}

void AutoplayBot::Update() {
    if (!source()) {
        if (!m_warnedNoSource) {
            engine::Log::Error("AutoplayBot: the Input service has no scripted source to play through");
            m_warnedNoSource = true;
        }
        return;
    }
    BotCombat::Drive(*this);  // attacks and blocks, also mid-hop
    const Character* character = Character::instance.Get();
    if (!character || character->isDead || character->isHopping || character->isFalling) {
        Reset();
        return;
    }
    const long frame = world().time().frameCount();
    // A request takes two frames to reach the character; don't stack them.
    if (frame - m_hopFrame < 3) return;
    if (m_standingSince < 0) {
        m_standingSince = frame;
        m_reactionFrames = world().random().Range(minReactionFrames, maxReactionFrames + 1);
    }

    if (AssessNextColumn(*character) == Verdict::Safe) {
        m_waitStart = -1;
        if (StandingOnBorrowedTime(*character) || frame - m_standingSince >= m_reactionFrames) RequestHop();
        return;
    }
    const double now = world().time().timeAsDouble();
    if (m_waitStart < 0) {
        m_waitStart = now;
        if (world().random().Chance(errorRate)) RequestHop();  // the bot's mistake: it does not wait
        return;
    }
    if (now - m_waitStart > patience) RequestHop();
}

}  // namespace game
