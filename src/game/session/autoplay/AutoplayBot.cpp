#include "game/session/autoplay/AutoplayBot.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderService.h"
#include "game/character/Character.h"
#include "game/level/Round.h"
#include "game/session/Session.h"
#include "game/level/DamageEmitter.h"
#include "game/level/Obstacle.h"
#include "game/level/PlatformMovement.h"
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

// An axis-aligned box in world units.
struct Box {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool Overlaps(const Box& o) const {
        return minX < o.maxX && o.minX < maxX && minY < o.maxY && o.minY < maxY;
    }
    Box Shifted(engine::Vec2 d) const { return {minX + d.x, minY + d.y, maxX + d.x, maxY + d.y}; }
};

Box Around(engine::Vec2 centre, engine::Vec2 half) {
    return {centre.x - half.x, centre.y - half.y, centre.x + half.x, centre.y + half.y};
}

// Where a trigger covers now: boxes and circles exactly (unrotated), other
// shapes by a half-unit square round their centre.
Box ColliderBox(const engine::Collider2D& collider) {
    const engine::Transform& t = collider.transform();
    const engine::Vec3 scale = t.lossyScale();
    const engine::Vec2 centre = t.TransformPoint(engine::Vec3(collider.offset().x, collider.offset().y, 0)).xy();
    if (const auto* box = dynamic_cast<const engine::BoxCollider2D*>(&collider))
        return Around(centre, {std::fabs(box->size().x * scale.x) / 2, std::fabs(box->size().y * scale.y) / 2});
    if (const auto* circle = dynamic_cast<const engine::CircleCollider2D*>(&collider)) {
        const float r = circle->radius() * std::max(std::fabs(scale.x), std::fabs(scale.y));
        return Around(centre, {r, r});
    }
    return Around(centre, {0.5f, 0.5f});
}

// How far a clock-driven mover will have carried its object at game time
// `t` from where it is now (the same loop rule the mover follows). A mover
// that is off, or not started yet, stays put.
engine::Vec2 MoverShift(const PlatformMovement* mover, double t) {
    if (mover == nullptr || !mover->enabled() || mover->startPos == mover->endPos) return {0, 0};
    const double phase =
        static_cast<double>(mover->timingOffset) + t * static_cast<double>(mover->movementSpeed);
    const float loop = static_cast<float>(phase - std::floor(phase));
    const float blend = engine::Mathf::Clamp01(mover->movementCurve.Evaluate(loop));
    const engine::Vec3 local = engine::Vec3::Lerp(mover->startPos, mover->endPos, blend);
    const engine::Transform* parent = mover->transform().parent();
    const engine::Vec3 at = parent != nullptr ? parent->TransformPoint(local) : local;
    return (at - mover->transform().position()).xy();
}

// The character's capsule as a box, with its feet at `feet`.
Box CapsuleBoxAt(const Character& character, engine::Vec3 feet) {
    engine::Vec2 size{0.5f, 1.0f};
    engine::Vec2 offset{0, 0.5f};
    if (const engine::CapsuleCollider2D* capsule = character.collider()) {
        size = capsule->size();
        offset = capsule->offset();
    }
    return Around({feet.x + offset.x, feet.y + offset.y}, size * 0.5f);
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

struct AutoplayBot::HazardView {
    const Obstacle* obstacle = nullptr;
    Box box;  // the trigger now
    // What carries it round its loop; none when it stays put.
    const PlatformMovement* mover = nullptr;
    // Its repeat hits are running (the character is in it).
    bool repeating = false;
};

int AutoplayBot::SeeHazards(const Character& character, HazardView* out) const {
    auto* physics = world().GetService<engine::PhysicsWorld>();
    if (!physics) return 0;
    const engine::Vec3 at = character.transform().position();
    engine::Collider2D* found[kMaxHazards];
    // Covers the next column and every rest point of a hazard moving through it.
    const int n = physics->OverlapCircleNonAlloc({at.x + 0.5f, at.y + 0.75f}, kHazardSightRadius, found,
                                                 kMaxHazards, character.obstacleLayer);
    int count = 0;
    for (int i = 0; i < n; ++i) {
        Obstacle* obstacle = found[i]->gameObject().GetComponentInParent<Obstacle>();
        if (obstacle == nullptr || (!obstacle->instaDeath && obstacle->damage <= 0)) continue;
        HazardView& view = out[count++];
        view.obstacle = obstacle;
        view.box = ColliderBox(*found[i]);
        view.mover = found[i]->gameObject().GetComponentInParent<PlatformMovement>();
        if (view.mover != nullptr && !view.mover->enabled()) view.mover = nullptr;
        const DamageEmitter* emitter = obstacle->dmgEmitter.Get();
        view.repeating = emitter != nullptr && emitter->enabled() && emitter->firstInit;
    }
    return count;
}

AutoplayBot::HazardVerdict AutoplayBot::AssessHazards(const Character& character, engine::Vec3 target) const {
    HazardView hazards[kMaxHazards];
    const int n = SeeHazards(character, hazards);
    if (n == 0) return HazardVerdict::Clear;
    const float step = world().time().fixedDeltaTime();
    const float speed = character.hopSpeed > 0 ? character.hopSpeed : 3.0f;
    const engine::Vec3 from = character.transform().position();
    // The request reaches the character one or two frames from now and the
    // hop then moves once per fixed step: every start in that spread, and a
    // frame either side, must be clear.
    const double now = world().time().timeAsDouble();
    bool timed = false;
    bool toll = false;
    bool deadly = false;
    auto test = [&](const Box& body, double t) {
        for (int i = 0; i < n; ++i) {
            const HazardView& h = hazards[i];
            Box box = h.box.Shifted(MoverShift(h.mover, t));
            box = {box.minX - kHazardMargin, box.minY - kHazardMargin, box.maxX + kHazardMargin,
                   box.maxY + kHazardMargin};
            if (!box.Overlaps(body)) continue;
            if (h.mover != nullptr)
                timed = true;
            else if (h.obstacle->instaDeath)
                deadly = true;
            else
                toll = true;
        }
    };
    const double dwell = maxReactionFrames / 60.0 + kLeaveSeconds + landingMargin;
    const Box standing = CapsuleBoxAt(character, target);
    for (int lag = 0; lag <= 3; ++lag) {
        const double start = now + lag / 60.0;
        double t = start;
        for (int k = 1;; ++k) {
            const float p = std::min(1.0f, static_cast<float>(k) * step * speed);
            engine::Vec3 feet = engine::Vec3::Lerp(from, target, p);
            feet.y += character.hopCurve.Evaluate(p) * character.hopHeight;
            t = start + k * static_cast<double>(step);
            test(CapsuleBoxAt(character, feet), t);
            if (p >= 1) break;
        }
        // Standing on the landing spot until the bot has reacted and hopped on.
        for (double u = t; u <= t + dwell; u += 0.02) test(standing, u);
    }
    if (timed || deadly) return deadly && !timed ? HazardVerdict::Deadly : HazardVerdict::Timed;
    return toll ? HazardVerdict::Toll : HazardVerdict::Clear;
}

bool AutoplayBot::HazardComingHere(const Character& character) const {
    HazardView hazards[kMaxHazards];
    const int n = SeeHazards(character, hazards);
    const double now = world().time().timeAsDouble();
    const Box body = CapsuleBoxAt(character, character.transform().position());
    for (int i = 0; i < n; ++i) {
        const HazardView& h = hazards[i];
        // A repeating hazard is biting right now: every moment here costs.
        if (h.repeating) return true;
        if (h.mover == nullptr) continue;
        for (double u = now; u <= now + kLeaveSeconds + landingMargin; u += 0.02)
            if (h.box.Shifted(MoverShift(h.mover, u)).Overlaps(body)) return true;
    }
    return false;
}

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
    const PlatformMovement* mover = hit->collider->gameObject().GetComponentInParent<PlatformMovement>();
    engine::Vec3 target(hit->collider->transform().position().x, hit->point.y, 0);
    if (mover != nullptr) {
        const PlatformMovement* platform = mover;
        if (const engine::GameObject* stand = platform->standingPosition.Get())
            target = stand->transform().position();
        else
            target = platform->transform().position();
    }
    // Waiting cannot clear a hazard that never moves: pay its toll. A moving
    // one, or one that kills, is waited out.
    const HazardVerdict hazards = AssessHazards(character, target);
    if (hazards == HazardVerdict::Timed || hazards == HazardVerdict::Deadly) return Verdict::Wait;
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
    if (HazardComingHere(character)) return true;
    const PlatformVanisher* under = character.VanishingPlatform();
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
    // Alternate between the two ways a player hops, as chosen by the seed:
    // the key, or a touch on the screen's right third where that hops (no
    // HUD buttons on screen); the draw is made either way, so a seed plays
    // the same with and without the HUD.
    const Round* round = Round::Of(world());
    const bool thirdsHop = round == nullptr || !round->touchButtonsShown;
    if (world().random().Chance(0.5f) || !thirdsHop) {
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
    if (BotCombat::Drive(*this)) return;  // attacks and blocks (also mid-hop); holds a hop into an enemy
    const Session* session = Session::Of(world());
    const Character* character = session ? session->character() : nullptr;
    if (!character || character->IsDead() || character->isHopping() || character->isFalling()) {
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
