/*
 * Builds the kits of each level from their templates and returns a list of messages about what
 * would make them broken, unfair or impossible to cross. CheckLevelContent drives the work: it
 * gathers the rules (hop, layers, sounds, pooled effects) from the asset folder, builds kit
 * managers and kits in a private world, and hands each kit to a KitChecker. The checker reads the
 * pivots, then the platforms, which fill a map of columns that the later column, timing and
 * obstacle checks rely on. Rules that could not be read stay unset, and the checks that need them
 * are skipped. Milestone tables are checked as text, apart from the kits.
 */
#include "app/KitValidation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorControllerLoader.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ResourcePath.h"
#include "engine/audio/AudioCatalogue.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "game/level/Obstacle.h"
#include "game/level/Pickup.h"
#include "game/level/PlatformElement.h"
#include "game/level/PlatformMovement.h"
#include "game/level/PlatformVanisher.h"
#include "game/level/RegisterLevelComponents.h"
#include "game/progression/MilestoneReward.h"
#include "game/session/BackgroundScroller.h"
#include "game/session/KitManager.h"
#include "game/session/LevelKit.h"

namespace app {

using game::BackgroundScroller;
using game::KitManager;
using game::LevelKit;
using game::MilestoneReward;
using game::Obstacle;
using game::Pickup;
using game::PickupReward;
using game::PickupType;
using game::PlatformDirection;
using game::PlatformElement;
using game::PlatformMovement;
using game::PlatformMoveSoundEvent;
using game::PlatformVanisher;
using game::VanishType;

namespace {

// Slack for positions and heights held as floats: x 2.9995 counts as column 3, being 0.0005 away,
// while 2.99 does not.
constexpr float kEpsilon = 1e-3f;
// The checks read field 1 as the distance, 2 as the prize, 3 to 7 as the amounts and 8 as the
// repeat flag. Field 0 must be there but its content is not looked at.
constexpr int kMilestoneColumns = 9;
constexpr int kMaxMilestoneRows = 20;
// Levels are numbered from 0, so a LevelUnlock row may name 0 to 3. It must change together with
// the number of levels the game offers.
constexpr int kLevelCount = 4;

std::string Fmt(float v) {
    // The general format drops trailing zeros, so 2.0 reads as "2" and 0.25 as "0.25" in messages.
    return fmt::format("{:g}", v);
}

bool IsWhole(float v) {
    // A NaN fails the comparison and so counts as not whole, which makes the callers report it.
    return std::fabs(v - std::round(v)) < kEpsilon;
}

// What a column offers to land on: the lowest and highest platform top, and
// whether one of them is a plain static platform.
struct Column {
    // Both heights mean nothing until `any` is true; test that first, since 0 is also a real
    // height.
    float lowTop = 0;
    float highTop = 0;
    bool any = false;
    bool staticPlatform = false;
    // Something to land on and leave at once: static, crumbling or exploding.
    bool waitFree = false;
    // Counts down once landed on.
    bool crumbles = false;
    // Matters for two columns: this one must be left in time, and CheckTiming also treats the next
    // one as lost to the blast.
    bool explodes = false;
    bool moving = false;  // a moving platform passes (the player may wait on it)
    // Every blinking platform of the column (a column of only blinkers is
    // timed by them).
    std::vector<const PlatformVanisher*> blinkers;
    // Counts the calls to Add. It is compared with the number of blinkers, so each platform must
    // be added exactly once per column it serves.
    int platforms = 0;
    // Widens the column's range by one platform. The first call sets both ends outright; taking
    // the minimum with the default 0 would give a lone platform at height 2 a lowTop of 0. After
    // Add(0, 0) and Add(1, 3) the range is 0 to 3.
    void Add(float low, float high, bool isStatic) {
        lowTop = any ? std::min(lowTop, low) : low;
        highTop = any ? std::max(highTop, high) : high;
        any = true;
        staticPlatform = staticPlatform || isStatic;
        ++platforms;
    }
    // False for an empty column and as soon as another kind of platform shares it: one blinker
    // beside one static platform gives 1 against 2.
    bool OnlyBlinkers() const { return platforms > 0 && static_cast<int>(blinkers.size()) == platforms; }
};

// Whether a blinking platform is solid at game time `t`.
bool SolidAt(const PlatformVanisher& v, double t) {
    const int n = static_cast<int>(v.colliderActiveSequence.size());
    // An empty pattern or a step time that is zero, negative or NaN counts as never solid. It also
    // keeps the division and the fmod below away from zero.
    if (n == 0 || !(v.timePerSequence > 0)) return false;
    // Gives the position in the pattern, counted in steps. With two steps of 2 s and an offset of
    // 0.5, time 4 gives 0.5 + 4 / 2 = 2.5, which wraps to 0.5 and so picks step 0.
    double wrapped = std::fmod(static_cast<double>(v.timeOffset) + t / v.timePerSequence, n);
    // fmod keeps the sign of its first argument, so a negative offset needs lifting: -0.5 in a
    // pattern of two becomes 1.5, step 1.
    if (wrapped < 0) wrapped += n;
    // The clamp covers rounding: a tiny negative remainder plus n can come out as exactly n, one
    // past the last step.
    return v.colliderActiveSequence[static_cast<size_t>(std::clamp(static_cast<int>(wrapped), 0, n - 1))];
}

// A player standing on `from` can hop at some moment it is solid and land on
// `to` while it is solid, with `stay` seconds to hop on before it goes.
bool CanCross(const PlatformVanisher& from, const PlatformVanisher& to, float hop, float stay) {
    // Tries take-off moments every 0.01 s over 30 s, both platforms running on the same clock from
    // 0. A chance to cross that first comes after those 30 s counts as no chance, so the span must
    // cover the joint rhythm of the two patterns.
    constexpr double kSpan = 30.0, kStep = 0.01;
    for (double t = 0; t < kSpan; t += kStep) {
        if (!SolidAt(from, t)) continue;
        bool holds = true;
        // The target has to hold for the whole stay, not just at touch-down. With a hop of 0.4 s
        // and a stay of 0.3 s, a take-off at 1.0 needs it solid from 1.4 to 1.7; the first gap
        // ends the loop.
        for (double u = t + hop; u <= t + hop + stay && holds; u += kStep) holds = SolidAt(to, u);
        if (holds) return true;
    }
    return false;
}

// A box in kit coordinates.
struct Box {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    // The comparisons are strict, so boxes that merely share an edge do not overlap: 0 to 1 and 1
    // to 2 are apart. A hazard flush with the body's side is therefore no hit.
    bool Overlaps(const Box& o) const {
        return minX < o.maxX && o.minX < maxX && minY < o.maxY && o.minY < maxY;
    }
};

// The character's body with its feet at (x, feet).
Box Body(const KitValidation::Rules::Hop& hop, float x, float feet) {
    // bodyBottom and bodyTop are distances from the feet, not heights. A body from 0 to 1.2 with
    // its feet at 2 covers 2 to 3.2.
    return {x - hop.bodyHalfWidth, feet + hop.bodyBottom, x + hop.bodyHalfWidth, feet + hop.bodyTop};
}

std::string FxName(services::FXTypes type) {
    for (const auto& member : EnumMembers(type))
        if (member.value == type) return std::string(member.name);
    // A value without a listed name is still shown, as its number, so the message does not lose
    // it.
    return std::to_string(static_cast<int>(type));
}

// Checks one built kit and collects the messages. Use a fresh one per kit: Run moves the messages
// out and the column map is never cleared. It keeps references to the kit's root and to the rules,
// and pointers to blinking platforms, so all of these must outlive it.
class KitChecker {
public:
    KitChecker(const engine::GameObject& root, const std::string& name, const KitValidation::Rules& rules)
        : m_root(root), m_name(name), m_rules(rules) {}

    // Runs the checks in an order that matters, since later ones read what earlier ones store.
    // `summary` may be null; it is left as it was when the kit has no LevelKit.
    std::vector<std::string> Run(KitValidation::KitSummary* summary) {
        const LevelKit* kit = m_root.GetComponent<LevelKit>();
        if (kit == nullptr) {
            Problem("has no LevelKit at its root");
            // The move is spelled out because a member, unlike a local, is not moved by a plain
            // return.
            return std::move(m_problems);
        }
        // Must be first: it stores the number of columns and the spawn position, which the column
        // and obstacle checks use.
        CheckPivots(*kit);
        for (const PlatformElement* element : m_root.GetComponentsInChildren<PlatformElement>(true))
            CheckPlatform(*element);
        // Needs the finished column map, so it follows the loop over all platforms.
        CheckColumns();
        // Also after the platforms: the path of a hop is worked out from the tops of both columns
        // it joins.
        for (const Obstacle* obstacle : m_root.GetComponentsInChildren<Obstacle>(true))
            CheckObstacle(*obstacle);
        CheckPickups();
        if (summary != nullptr) *summary = m_summary;
        return std::move(m_problems);
    }

private:
    void Problem(const std::string& what) { m_problems.push_back(m_name + ": " + what); }

    engine::Vec3 Local(const engine::GameObject& object) const {
        // Going through the root's inverse transform makes the result independent of where the kit
        // was placed in the world, so column numbers can be read from x.
        return m_root.transform().InverseTransformPoint(object.transform().position());
    }
    std::string Label(const engine::GameObject& object) const {
        std::string path = object.name();
        // Puts the parents' names in front up to, but not including, the kit's root: a Spike below
        // Platform is shown as 'Platform/Spike'. It also ends at an object without a parent.
        for (const engine::Transform* t = object.transform().parent(); t && t != &m_root.transform();
             t = t->parent())
            path = t->gameObject().name() + "/" + path;
        return "'" + path + "'";
    }

    // Where a collider covers, in kit coordinates (boxes and circles; other
    // shapes by a half-unit square round their centre).
    Box Covers(const engine::Collider2D& collider) const {
        const engine::Transform& t = collider.transform();
        const engine::Vec3 scale = t.lossyScale();
        // The collider's offset is in its object's own space, so it passes through that object's
        // transform before being brought back to the kit's.
        const engine::Vec3 world = t.TransformPoint(engine::Vec3(collider.offset().x, collider.offset().y, 0));
        const engine::Vec3 c = m_root.transform().InverseTransformPoint(world);
        // The half sizes for shapes that match neither cast below.
        engine::Vec2 half{0.5f, 0.5f};
        // Absolute values keep a mirrored object (negative scale) from giving a box whose minimum
        // lies above its maximum, which would never overlap. A 2 by 1 box at scale (-1, 2) has
        // half sizes 1 and 1. A circle takes the larger of the two scales for both directions.
        if (const auto* box = dynamic_cast<const engine::BoxCollider2D*>(&collider))
            half = {std::fabs(box->size().x * scale.x) / 2, std::fabs(box->size().y * scale.y) / 2};
        else if (const auto* circle = dynamic_cast<const engine::CircleCollider2D*>(&collider))
            half.x = half.y = circle->radius() * std::max(std::fabs(scale.x), std::fabs(scale.y));
        return {c.x - half.x, c.y - half.y, c.x + half.x, c.y + half.y};
    }

    bool Pooled(services::FXTypes fx) const {
        // An empty list means the pools are not known, so nothing is reported; None asks for no
        // effect and needs no pool.
        return fx == services::FXTypes::None || m_rules.pooledFX.empty() ||
               std::find(m_rules.pooledFX.begin(), m_rules.pooledFX.end(), fx) != m_rules.pooledFX.end();
    }
    bool KnownSound(const std::string& item) const {
        // As with effects, an empty list means the catalogue gave no names, and then each name is
        // accepted rather than reported.
        return m_rules.soundItems.empty() || std::find(m_rules.soundItems.begin(), m_rules.soundItems.end(),
                                                       item) != m_rules.soundItems.end();
    }

    // The bodies of a character crossing column c: standing on it, and along
    // the hop to column c + 1. Columns with moving platforms are left out
    // (where the character stands there depends on when it comes).
    std::vector<Box> Crossing(int c) const {
        // Returns no boxes without a known hop, an empty column or one with a moving platform, and
        // only the standing box when the next column rules out the hop. The lookups use find
        // because this method is const and must not add columns.
        std::vector<Box> out;
        if (!m_rules.hop) return out;
        const KitValidation::Rules::Hop& hop = *m_rules.hop;
        auto here = m_columns.find(c);
        if (here == m_columns.end() || !here->second.any || here->second.moving) return out;
        // Columns with platforms at several heights are judged by their highest top alone, at both
        // ends of the hop.
        const float top = here->second.highTop;
        out.push_back(Body(hop, static_cast<float>(c), top));
        auto next = m_columns.find(c + 1);
        if (next == m_columns.end() || !next->second.any || next->second.moving) return out;
        // Samples the flight in steps of a twentieth. The feet follow the straight line between
        // the two tops with the hop's arc added: from top 0 to top 1, halfway is 0.5 plus
        // Arc(0.5).
        for (float p = 0.05f; p < 1; p += 0.05f) {
            const float feet = top + (next->second.highTop - top) * p + hop.Arc(p);
            out.push_back(Body(hop, c + p, feet));
        }
        return out;
    }

    // Checks the set-up of one hazard first, then where it stands. The placement part gives at
    // most one message per hazard, because each finding returns.
    void CheckObstacle(const Obstacle& obstacle) {
        const std::string label = Label(obstacle.gameObject());
        const engine::Collider2D* collider = obstacle.collider.Get();
        // Uses the collider the component refers to, else one found on the object or below it.
        if (collider == nullptr)
            collider = obstacle.gameObject().GetComponentInChildren<engine::Collider2D>(true);
        if (collider == nullptr) {
            Problem("obstacle " + label + " has no collider: the character can never touch it");
            return;
        }
        // The tag and the layer are read from the object that carries the collider, which may be a
        // child of the one with the Obstacle component.
        const engine::GameObject& shape = collider->gameObject();
        if (!collider->isTrigger())
            Problem("obstacle " + label +
                    "'s collider must be a trigger: a solid one would push the character");
        if (!shape.CompareTag("Obstacle"))
            Problem("obstacle " + label +
                    "'s collider must be on an object tagged \"Obstacle\": the character "
                    "walks through anything else");
        // A negative rule means the layer's name was not found. That has been reported once
        // already, so it is not repeated for each hazard.
        if (m_rules.obstacleLayer >= 0 && shape.layer() != m_rules.obstacleLayer)
            Problem(fmt::format("obstacle {} is on layer {}; hazards belong on layer {} (Obstacle)", label,
                                shape.layer(), m_rules.obstacleLayer));
        if (!obstacle.instaDeath && obstacle.damage <= 0)
            Problem("obstacle " + label + " neither kills nor hurts (damage " +
                    std::to_string(obstacle.damage) + ")");
        // Written as "not above 0" so that a NaN interval is caught as well. A hazard that breaks
        // on touch is exempt, as it is gone before it could repeat.
        if (obstacle.continuesToDamageAfterFirstTouch && !obstacle.destroyOnTouch &&
            !(obstacle.timeInterval > 0))
            Problem("obstacle " + label + " repeats its damage every " + Fmt(obstacle.timeInterval) +
                    " s: it would hit every frame");
        if (!obstacle.hitPlayerSound.empty() && !KnownSound(obstacle.hitPlayerSound))
            Problem("obstacle " + label + ": hitPlayerSound '" + obstacle.hitPlayerSound +
                    "' is not in the sound catalogue");
        // The effect is checked only for hazards that break when touched; for others the field is
        // ignored.
        if (obstacle.destroyOnTouch && !Pooled(obstacle.vanishFX))
            Problem("obstacle " + label + ": vanishFX " + FxName(obstacle.vanishFX) +
                    " has no pool in the game scene, so breaking it shows nothing");
        // A hazard carried by a mover comes and goes on its clock; one that
        // stays put hits everyone whose way it stands in.
        if (collider->gameObject().GetComponentInParent<PlatformMovement>(true) != nullptr) return;
        const Box covers = Covers(*collider);
        // Needs both the spawn pivot and the hop, because the size of the body comes with the hop.
        // A pivot at height 1.5 puts the feet at 1.
        if (m_spawn && m_rules.hop) {
            // A respawn stands the character half a unit under the pivot.
            const Box body = Body(*m_rules.hop, m_spawn->x, m_spawn->y - 0.5f);
            if (covers.Overlaps(body)) {
                Problem("obstacle " + label + " stands on the spawnPivot: a respawn would land in it");
                return;
            }
        }
        // The map is walked in rising column order, so the message names the leftmost column whose
        // standing or hopping bodies meet the hazard. One above column 2 may thus be reported for
        // column 1, whose hop ends there.
        for (const auto& [c, column] : m_columns) {
            for (const Box& body : Crossing(c)) {
                if (!covers.Overlaps(body)) continue;
                Problem(
                    fmt::format("obstacle {} stays put where every player standing on column {} or "
                                "hopping on from it passes: an unavoidable {} (make it move on a "
                                "readable rhythm, or move it)",
                                label, c, obstacle.instaDeath ? "death" : "hit"));
                return;
            }
        }
    }

    void CheckPickups() {
        // Remembers the area of each pickup that has a collider, for the pairwise test after the
        // loop.
        struct Placed {
            std::string label;
            Box box;
        };
        std::vector<Placed> placed;
        for (const Pickup* pickup : m_root.GetComponentsInChildren<Pickup>(true)) {
            const engine::GameObject& object = pickup->gameObject();
            const std::string label = Label(object);
            const engine::Collider2D* collider = pickup->collider.Get();
            // Looks on the pickup's own object only, unlike obstacles, where a child's collider is
            // accepted too.
            if (collider == nullptr) collider = object.GetComponent<engine::Collider2D>();
            if (collider == nullptr) {
                Problem("pickup " + label + " has no collider on its object: it can never be collected");
            } else {
                if (!collider->isTrigger()) Problem("pickup " + label + "'s collider must be a trigger");
                // Pickups that are collected by a weapon hit alone are excused from the tag, since
                // the character's touch is not meant to take them.
                if (!pickup->collectOnWeaponHitOnly && !collider->gameObject().CompareTag("Pickup"))
                    Problem("pickup " + label +
                            " must be tagged \"Pickup\": the character's touch collects only those");
                if (m_rules.pickupLayer >= 0 && collider->gameObject().layer() != m_rules.pickupLayer)
                    Problem(fmt::format("pickup {} is on layer {}; pickups belong on layer {} (Pickup)",
                                        label, collider->gameObject().layer(), m_rules.pickupLayer));
                placed.push_back({label, Covers(*collider)});
            }
            if (pickup->renderer.Get() == nullptr &&
                object.GetComponentInChildren<engine::Renderer>(true) == nullptr)
                Problem("pickup " + label + " has no picture");
            // Testing for "inside the range" and negating it also catches NaN. Zero lies inside,
            // so it has a message of its own in the next branch.
            if (!(pickup->spawnChance >= 0 && pickup->spawnChance <= 1))
                Problem("pickup " + label + ": spawnChance " + Fmt(pickup->spawnChance) +
                        " is not a chance in [0, 1]");
            else if (pickup->spawnChance == 0)
                Problem("pickup " + label + " has spawnChance 0: it is never there");
            if (!Pooled(pickup->pickupFX))
                Problem("pickup " + label + ": pickupFX " + FxName(pickup->pickupFX) +
                        " has no pool in the game scene, so collecting it shows nothing");
            // Some types carry rules of their own. There is no default branch, so a compiler that
            // checks enum switches can point out a type added later.
            switch (pickup->type) {
                case PickupType::Coin:
                    if (pickup->pickupFX != services::FXTypes::CoinPickup)
                        Problem("coin " + label +
                                " pays nothing: the character credits a coin only when its "
                                "pickupFX is CoinPickup");
                    if (pickup->pickupValue <= 0)
                        Problem("coin " + label + " is worth " + std::to_string(pickup->pickupValue) +
                                " coins");
                    break;
                case PickupType::Chest:
                    if (pickup->chestItems.empty()) Problem("chest " + label + " holds nothing");
                    for (const PickupReward& item : pickup->chestItems)
                        if (item.count <= 0)
                            Problem("chest " + label + " holds an item of count " +
                                    std::to_string(item.count) + ": it gives nothing");
                    break;
                case PickupType::Portal:
                    // Each portal is counted, however unlikely; `sureExits` counts those that are
                    // certain to be there. CheckLevelContent compares the two once the whole level
                    // is known, as one kit alone cannot tell where a portal leads.
                    ++m_summary.portals;
                    if (pickup->spawnChance >= 1) ++m_summary.sureExits;
                    break;
                case PickupType::Potion:
                case PickupType::Heart:
                case PickupType::TumoHuge:
                    break;
            }
        }
        // Starting j after i compares each pair once and nothing with itself. Three pickups in one
        // spot give three messages, one per pair.
        for (size_t i = 0; i < placed.size(); ++i)
            for (size_t j = i + 1; j < placed.size(); ++j)
                if (placed[i].box.Overlaps(placed[j].box))
                    Problem("pickups " + placed[i].label + " and " + placed[j].label +
                            " overlap: one touch would take both");
    }

    // Besides reporting, this fills m_endColumns and m_spawn for the later checks. Both are stored
    // even when the pivot is slightly misplaced, so one mistake does not hide the others.
    void CheckPivots(const LevelKit& kit) {
        // The authoring check of the kit manager, as messages.
        if (const engine::GameObject* start = kit.startPivot.Get()) {
            const engine::Vec3 p = Local(*start);
            if (engine::Vec3::Distance(p, {0, 0, 0}) > kEpsilon)
                Problem(fmt::format("the startPivot must be at the kit's origin, not ({}, {}, {})", Fmt(p.x),
                                    Fmt(p.y), Fmt(p.z)));
        } else {
            Problem("Make sure the startPivot is specified on a levelKit");
        }
        if (const engine::GameObject* end = kit.endPivot.Get()) {
            const engine::Vec3 p = Local(*end);
            // The end pivot's x is the number of columns, since the start lies at 0: an end at x 6
            // means columns 0 to 5. Without an end pivot the count stays 0 and CheckColumns does
            // nothing.
            m_endColumns = static_cast<int>(std::lround(p.x));
            if (!IsWhole(p.x)) Problem("the endPivot must be on a whole column, not x " + Fmt(p.x));
            if (std::fabs(p.z) > kEpsilon) Problem("the endPivot must have z 0, not " + Fmt(p.z));
            if (std::fabs(p.y) > kEpsilon)
                Problem("the endPivot must stay at the startPivot's height (y 0, not " + Fmt(p.y) +
                        "): the camera keeps one height for the whole level");
            // Uses the rounded count, so an end at x 0.4 is reported here as well as for not being
            // whole.
            if (m_endColumns < 1)
                Problem("the endPivot must lie at least one column to the right of the start");
        } else {
            Problem("Make sure the endPivot is specified on a levelKit");
        }
        if (const engine::GameObject* spawn = kit.spawnPivot.Get()) {
            // Kept even when x is not whole; the users of its column round it. It stays empty
            // without a pivot, which turns the respawn checks off.
            m_spawn = Local(*spawn);
            if (!IsWhole(m_spawn->x))
                Problem("the spawnPivot must be on a whole column, not x " + Fmt(m_spawn->x));
        } else {
            Problem("has no spawnPivot: the character could not respawn in it");
        }
    }

    // Checks one platform by itself, then enters it into the columns it serves. A bad platform is
    // still entered, so the column checks do not also complain about a gap that is not there.
    void CheckPlatform(const PlatformElement& element) {
        const engine::GameObject& object = element.gameObject();
        const std::string label = Label(object);
        const engine::Collider2D* collider = element.collider.Get();
        // Falls back to the platform's own object; children are not searched.
        if (collider == nullptr) collider = object.GetComponent<engine::Collider2D>();
        if (collider == nullptr) Problem("platform " + label + " has no collider: nothing can land on it");
        if (element.renderer.Get() == nullptr && object.GetComponent<engine::Renderer>() == nullptr)
            Problem("platform " + label + " has no picture");
        if (!object.CompareTag("Platform")) Problem("platform " + label + " must be tagged \"Platform\"");
        if (m_rules.platformLayer >= 0 && object.layer() != m_rules.platformLayer)
            Problem(fmt::format("platform {} is on layer {}; platforms belong on layer {} (Platform)", label,
                                object.layer(), m_rules.platformLayer));

        const engine::Vec3 p = Local(object);
        // Which of these two components are present decides the kind: neither makes a static
        // platform, and a mover counts as moving even when it also vanishes.
        const PlatformMovement* movement = object.GetComponent<PlatformMovement>();
        const PlatformVanisher* vanisher = object.GetComponent<PlatformVanisher>();
        if (movement != nullptr) CheckMovement(*movement, label);
        if (vanisher != nullptr) CheckVanisher(*vanisher, label);

        const bool isStatic = movement == nullptr && vanisher == nullptr;
        // Only a vanisher that stays in place is noted here. A platform that both moves and
        // vanishes marks its columns as moving, but not as free of waiting.
        if (movement == nullptr && vanisher != nullptr) {
            Column& column = m_columns[static_cast<int>(std::lround(p.x))];
            if (vanisher->vanishType == VanishType::Reappearing) {
                // A blinker does not set `waitFree`: the player may arrive while it is off. It is
                // kept by pointer so that CheckTiming can compare its pattern with its
                // neighbours'.
                column.blinkers.push_back(vanisher);
            } else {
                // Crumbling and exploding platforms are solid on arrival and start their countdown
                // when landed on, so they are ready for a player in a hurry.
                column.waitFree = true;
                column.crumbles = column.crumbles || vanisher->vanishType == VanishType::Crumbles;
                column.explodes = column.explodes || vanisher->vanishType == VanishType::Exploding;
            }
        } else if (isStatic) {
            m_columns[static_cast<int>(std::lround(p.x))].waitFree = true;
        }
        if (movement != nullptr && movement->direction == PlatformDirection::LeftRight) {
            // A sideways mover is taken to run from its placed position to the right by its
            // distance.
            const float far = p.x + movement->distance;
            if (!IsWhole(p.x) || !IsWhole(far))
                Problem("moving platform " + label + " must run between whole columns");
            // Enters the mover into each column it passes: from x 2 with distance 3 that is 2, 3,
            // 4 and 5. With a negative distance the loop may not run at all; CheckMovement has
            // reported that already.
            for (int c = static_cast<int>(std::lround(p.x)); c <= static_cast<int>(std::lround(far)); ++c) {
                AddTop(c, p.y, p.y, false, label);
                m_columns[c].moving = true;
            }
        } else {
            if (!IsWhole(p.x)) Problem("platform " + label + " is between columns (x " + Fmt(p.x) + ")");
            // Movers of another direction are taken to rise from where they stand: placed at -1
            // with distance 2, the column's range is -1 to 1. A negative distance counts as no
            // rise, which keeps low at or below high.
            const float rise = movement != nullptr ? std::max(0.0f, movement->distance) : 0.0f;
            AddTop(static_cast<int>(std::lround(p.x)), p.y, p.y + rise, isStatic, label);
            if (movement != nullptr) m_columns[static_cast<int>(std::lround(p.x))].moving = true;
        }
    }

    // The one way a platform's heights get into the map. A height outside the band is reported but
    // still added. For a band of -1 to 3, a lift from 2 to 4 is reported because its upper end
    // leaves the band.
    void AddTop(int column, float low, float high, bool isStatic, const std::string& label) {
        if (low < m_rules.lowestTop - kEpsilon || high > m_rules.highestTop + kEpsilon)
            Problem(fmt::format("platform {} reaches heights {} to {}, outside the camera's band {} to {}",
                                label, Fmt(low), Fmt(high), Fmt(m_rules.lowestTop), Fmt(m_rules.highestTop)));
        m_columns[column].Add(low, high, isStatic);
    }

    void CheckMovement(const PlatformMovement& m, const std::string& label) {
        // Here and below, "not above 0" in place of "at most 0" makes NaN count as wrong too.
        if (!(m.distance > 0)) Problem("moving platform " + label + " needs a distance above 0");
        if (!(m.movementSpeed > 0)) Problem("moving platform " + label + " needs a movementSpeed above 0");
        if (m.movementCurve.length() == 0) Problem("moving platform " + label + " has no movementCurve");
        if (!m.standingPosition) Problem("moving platform " + label + " has no standingPosition");
        if (m.useSounds && m.platformMoveSoundEvents.empty())
            Problem("moving platform " + label + " uses sounds but has no platformMoveSoundEvents");
        // Below the smallest allowed time, so that a first cue at exactly 0 is not taken for one
        // out of order.
        float previous = -1;
        for (const PlatformMoveSoundEvent& cue : m.platformMoveSoundEvents) {
            if (cue.time < 0 || cue.time >= 1)
                Problem("moving platform " + label + ": a sound cue's time must be a loop phase in [0, 1)");
            // Equal times are refused as well: with cues at 0, 0.5 and 0.5 the third is reported.
            if (cue.time <= previous)
                Problem("moving platform " + label + ": sound cues must be in increasing time order");
            // Set even after a bad cue, so each cue is compared with its direct predecessor.
            previous = cue.time;
            if (!m_rules.soundItems.empty() && std::find(m_rules.soundItems.begin(), m_rules.soundItems.end(),
                                                         cue.soundEvent) == m_rules.soundItems.end())
                Problem("moving platform " + label + ": sound cue '" + cue.soundEvent +
                        "' is not in the sound catalogue");
        }
    }

    // Which fields matter depends on the vanish type; a field that its type does not use is not
    // looked at.
    void CheckVanisher(const PlatformVanisher& v, const std::string& label) {
        const engine::Animator* animator = v.anim.Get();
        if (animator == nullptr) animator = v.gameObject().GetComponent<engine::Animator>();
        switch (v.vanishType) {
            case VanishType::Reappearing: {
                const auto& pattern = v.colliderActiveSequence;
                if (pattern.empty()) Problem("blinking platform " + label + " has no colliderActiveSequence");
                // Skipped for an empty pattern, which has its own message just above.
                if (!pattern.empty() && std::find(pattern.begin(), pattern.end(), true) == pattern.end())
                    Problem("blinking platform " + label + " is never solid");
                if (!(v.timePerSequence > 0))
                    Problem("blinking platform " + label + " needs a timePerSequence above 0");
                if (animator == nullptr)
                    Problem("blinking platform " + label +
                            " needs an Animator with On, Off, Crumble and Reset");
                break;
            }
            case VanishType::Exploding:
                if (!(v.explodeRadius > 0))
                    Problem("exploding platform " + label + " needs an explodeRadius above 0");
                // An exploding platform also counts down before it goes, so it needs the time
                // check of the next case too.
                [[fallthrough]];
            case VanishType::Crumbles:
                if (!(v.timeToVanish > 0))
                    Problem("vanishing platform " + label + " needs a timeToVanish above 0");
                break;
        }
        // An Animator is demanded of blinking platforms only, but where there is one its
        // controller must be complete, whatever the type.
        if (animator != nullptr) CheckController(*animator, label);
    }

    void CheckController(const engine::Animator& animator, const std::string& label) {
        // Without an asset root there is no place to load the file from, so the animations are
        // left unchecked.
        if (m_rules.assetRoot.empty()) return;
        const std::string& path = animator.controllerPath;
        if (path.empty()) {
            Problem("platform " + label + " has an Animator without a controller");
            return;
        }
        std::filesystem::path file = m_rules.assetRoot / path;
        // Appends the ending instead of replacing one, so a dotted name such as "Blink.v2" becomes
        // "Blink.v2.json" and not "Blink.json".
        if (file.extension() != ".json") file += ".json";
        std::vector<std::string> errors;
        auto controller = engine::AnimatorControllerLoader::FromFile(file, &errors);
        if (!controller) {
            Problem("platform " + label + ": its animations '" + path + "' do not load");
            return;
        }
        // All four are required, and each must be a trigger: a parameter called "On" of another
        // type counts as missing.
        for (const char* trigger : {"On", "Off", "Crumble", "Reset"}) {
            const int index = controller->FindParameter(std::string_view(trigger));
            if (index < 0 || controller->parameters[static_cast<size_t>(index)].type !=
                                 engine::AnimatorParameterType::Trigger)
                Problem("platform " + label + ": animations '" + path + "' lack the trigger \"" + trigger +
                        "\"");
        }
    }

    // Judges the kit as a path from left to right. It may run only after all platforms are in the
    // map, and it does nothing when the number of columns is unknown, since that already has a
    // message.
    void CheckColumns() {
        if (m_endColumns < 1) return;
        for (int c = 0; c < m_endColumns; ++c) {
            // Indexing adds an empty entry for a gap. That is harmless: each later use tests
            // `any`, and the entries added here lie inside the kit's range.
            if (!m_columns[c].any)
                Problem(fmt::format("column {} has no platform: a one-column hop there always falls", c));
        }
        // Without a hop the loop ends at once, because there is no reach to compare with.
        for (int c = 0; c + 1 < m_endColumns && m_rules.hop; ++c) {
            // Both references stay valid although the next line may insert a column: a std::map
            // does not move its elements.
            const Column& from = m_columns[c];
            const Column& to = m_columns[c + 1];
            if (!from.any || !to.any) continue;
            // Measures the kindest case, from the highest top here to the lowest one there. Tops
            // of 0 to 1 followed by 2 to 3 make a rise of 1, not 3.
            const float rise = to.lowTop - from.highTop;
            if (rise > m_rules.hop->reach + kEpsilon)
                Problem(
                    fmt::format("the step up from column {} to {} is {}; a hop finds platforms at most {} up",
                                c, c + 1, Fmt(rise), Fmt(m_rules.hop->reach)));
        }
        // Any kit may follow any other: the chain stays crossable when every
        // kit starts and ends near the pivots' height.
        const Column& first = m_columns[0];
        // Only the hard direction is limited at the seams: a start that is too high and an end
        // that is too low. With an entry band of 1, the worst seam goes from -1 up to 1, a step of
        // 2.
        const Column& last = m_columns[m_endColumns - 1];
        if (first.any && first.lowTop > m_rules.entryBand + kEpsilon)
            Problem(fmt::format("column 0 starts {} up; a kit must start within {} of the pivots' height",
                                Fmt(first.lowTop), Fmt(m_rules.entryBand)));
        if (last.any && last.highTop < -m_rules.entryBand - kEpsilon)
            Problem(
                fmt::format("the last column ends {} down; a kit must end within {} of the pivots' height",
                            Fmt(last.highTop), Fmt(m_rules.entryBand)));
        for (const auto& [c, column] : m_columns) {
            // Finds platforms left of the start or at or beyond the end pivot: with an end at x 6,
            // a platform in column 6 belongs to the next kit's first column.
            if (c < 0 || c >= m_endColumns)
                Problem(fmt::format("a platform lies in column {}, outside the kit's columns 0 to {}", c,
                                    m_endColumns - 1));
        }
        CheckTiming();
        if (m_spawn) {
            const int c = static_cast<int>(std::lround(m_spawn->x));
            // Uses find so that a spawn pivot outside the kit does not add a column of its own.
            auto it = m_columns.find(c);
            if (it == m_columns.end() || !it->second.staticPlatform)
                Problem(fmt::format("the spawnPivot (column {}) must stand over a static platform", c));
            else if (m_spawn->y < it->second.lowTop - kEpsilon)
                Problem("the spawnPivot is below the platform of its column");
        }
    }

    // A player who cannot wait (on a platform that counts down or blinks)
    // must find the next column ready to land on.
    void CheckTiming() {
        // Walks neighbouring columns and asks whether a player who has to leave one finds the next
        // ready. CheckColumns must have run its gap test first; empty columns are passed over
        // here.
        if (m_endColumns < 1) return;
        if (m_columns[0].any && !m_columns[0].waitFree)
            Problem(
                "column 0 must be a static, crumbling or exploding platform: any kit may follow a kit whose "
                "last platform cannot be waited on");
        for (int c = 0; c + 1 < m_endColumns; ++c) {
            const Column& here = m_columns[c];
            const Column& next = m_columns[c + 1];
            if (!here.any || !next.any) continue;
            // One place to wait is enough: a crumbling platform beside a static one does not force
            // the player on.
            const bool canWaitHere = here.staticPlatform || here.moving;
            const bool mustLeave = !canWaitHere && (here.crumbles || here.explodes || here.OnlyBlinkers());
            // Fine when the next column has something that is ready on arrival. Otherwise only
            // blinker to blinker can still work out, if their rhythms fit.
            if (mustLeave && !next.waitFree) {
                if (here.OnlyBlinkers() && next.OnlyBlinkers()) {
                    // Starting at true without a hop does two jobs: nothing is reported, and the
                    // short-circuit below never reaches m_rules.hop, which is empty then. Once one
                    // pair works, it also spares the remaining pairs the long scan.
                    bool crossable = !m_rules.hop;  // without the hop's time, not checked
                    for (const PlatformVanisher* from : here.blinkers)
                        for (const PlatformVanisher* to : next.blinkers)
                            crossable = crossable ||
                                        CanCross(*from, *to, m_rules.hop->seconds, m_rules.staySeconds);
                    if (!crossable)
                        Problem(
                            fmt::format("the blinking platforms of columns {} and {} are never solid in turn "
                                        "with {} s to hop on: a player cannot cross",
                                        c, c + 1, Fmt(m_rules.staySeconds)));
                } else {
                    // For example a crumbling column followed by one that has just a moving
                    // platform: the player cannot stay until it comes by.
                    Problem(fmt::format("column {} cannot be waited on, but column {} must be waited for", c,
                                        c + 1));
                }
            }
            // A bomb also blows the next column away: the one after it must be ready too.
            if (here.explodes && c + 2 < m_endColumns && m_columns[c + 2].any && !m_columns[c + 2].waitFree)
                Problem(fmt::format(
                    "column {} explodes and blows column {} away: column {} must be ready to land on", c,
                    c + 1, c + 2));
        }
    }

    const engine::GameObject& m_root;
    std::string m_name;
    const KitValidation::Rules& m_rules;
    std::vector<std::string> m_problems;
    // Keyed by the rounded x, so misplaced platforms may give keys below 0 or past the end. The
    // sorted order puts messages in order from left to right, and references to entries survive
    // insertions.
    std::map<int, Column> m_columns;
    // 0 means unknown: there is no end pivot, or it sits at the start.
    int m_endColumns = 0;
    std::optional<engine::Vec3> m_spawn;
    KitValidation::KitSummary m_summary;
};

std::string Lower(std::string_view s) {
    std::string out(s);
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold for bytes outside ASCII.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::optional<int> ParseInt(std::string_view field) {
    int value = 0;
    const char* end = field.data() + field.size();
    auto [ptr, ec] = std::from_chars(field.data(), end, value);
    // The whole field has to be used up: "12 ", " 12", "+5" and "1.5" are refused, as is a number
    // too large for an int. "-3" is read, so callers check the sign themselves.
    if (ec != std::errc() || ptr != end || field.empty()) return std::nullopt;
    return value;
}

// Keeps empty pieces: "a,,b" gives three and "a," gives two, which is what lets the caller count a
// row's fields. Even an empty text gives one empty piece. The results are views into `text`, which
// must stay alive and unchanged.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

bool Blank(std::string_view line) {
    // An empty line counts as blank too, since all_of is true for an empty range.
    return std::all_of(line.begin(), line.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// A JSON file, or nothing when it cannot be read or parsed.
std::optional<nlohmann::json> ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    // The last argument turns exceptions off; a syntax error then gives a discarded value, which
    // is tested next.
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded()) return std::nullopt;
    return json;
}

// Calls `visit` on every component object ({"type": ...}) of a scene or
// template document, depth first.
void EachComponent(const nlohmann::json& doc, const std::function<void(const nlohmann::json&)>& visit) {
    if (doc.is_object()) {
        // An object counts as a component as soon as it has a string under "type", so visitors may
        // read that key without testing it. The descent goes on inside visited objects, so nested
        // ones are found as well.
        if (doc.contains("type") && doc["type"].is_string()) visit(doc);
        for (const auto& [key, value] : doc.items()) EachComponent(value, visit);
    } else if (doc.is_array()) {
        for (const auto& value : doc) EachComponent(value, visit);
    }
}

// The effect types the game scene's effects pool holds (its FXMaster's
// pools); none when the scene could not be read, which leaves effects
// unchecked.
std::vector<services::FXTypes> PooledEffects(const nlohmann::json& scene) {
    std::vector<services::FXTypes> out;
    EachComponent(scene, [&](const nlohmann::json& c) {
        const auto pools = c.find("pools");
        if (c["type"] != "FXMaster" || pools == c.end() || !pools->is_array()) return;
        for (const auto& pool : *pools) {
            // Malformed entries are passed over without a message; they simply do not count as
            // pooled.
            if (!pool.is_object() || !pool.contains("fXType") || !pool["fXType"].is_string()) continue;
            const std::string name = pool["fXType"].get<std::string>();
            // The scene holds names, so each is translated through the enum's list; one that
            // matches no member is dropped.
            for (const auto& member : EnumMembers(services::FXTypes{}))
                if (member.name == name) out.push_back(member.value);
        }
    });
    return out;
}

// The game adds fixed step x hopSpeed to a hop's progress at each fixed
// step while it is below 1, and lands at the first step that finds it at 1
// or more: the time from the tap to the landing step.
std::optional<float> HopSeconds(float hopSpeed, float fixedStep) {
    // A limit for speeds so small that progress would take forever or stop growing in float
    // precision; the result is then empty instead of an endless loop.
    constexpr int kMaxSteps = 100000;
    float progress = 0;
    int steps = 0;
    while (progress < 1) {
        progress += fixedStep * hopSpeed;
        if (++steps > kMaxSteps) return std::nullopt;
    }
    // The extra step is the one that finds progress at 1. With speed 4 and a step of 0.02, each
    // adds 0.08: 13 steps reach 1.04, the 14th lands, so the hop takes 0.28 s.
    return static_cast<float>(steps + 1) * fixedStep;
}

std::optional<float> Number(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return std::nullopt;
    const float value = it->get<float>();
    // A number too large for a float would become infinite; it is treated like a missing one.
    return std::isfinite(value) ? std::optional<float>(value) : std::nullopt;
}

std::optional<engine::Vec2> Pair(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() ||
        !(*it)[1].is_number())
        return std::nullopt;
    return engine::Vec2{(*it)[0].get<float>(), (*it)[1].get<float>()};
}

// The hop of the character template that the game scene's GameLogic names:
// its Character component's jumpHeight, hopSpeed, hopCurve and hopHeight,
// and the collider on its root object (its body). Problems go to `problems`.
std::optional<KitValidation::Rules::Hop> ReadHop(const std::filesystem::path& assetRoot,
                                                 const std::optional<nlohmann::json>& scene,
                                                 std::vector<std::string>& problems) {
    // Follows the chain from the scene to the character's template and gives up at the first
    // break, leaving one message. An empty result turns off the hop-based checks, not the whole
    // validation.
    const std::string sceneName = "Scenes/Game";
    if (!scene) {
        problems.push_back(sceneName + ": cannot be read; the kits' hops are not checked");
        return std::nullopt;
    }
    std::string templatePath;
    EachComponent(*scene, [&](const nlohmann::json& c) {
        // The first GameLogic that names a template wins; later ones are ignored because the path
        // is no longer empty.
        if (templatePath.empty() && c["type"] == "GameLogic" && c.contains("characterTemplate") &&
            c["characterTemplate"].is_string())
            templatePath = c["characterTemplate"].get<std::string>();
    });
    std::string unsafe;
    // The path comes from a data file, so it is normalised before it is joined to the asset root.
    // When it is refused, `unsafe` may hold the reason, which goes into the message.
    const std::optional<std::string> tidy = engine::ResourcePath::Normalise(templatePath, unsafe);
    if (templatePath.empty() || !tidy) {
        problems.push_back(sceneName + ": its GameLogic names no usable characterTemplate" +
                           (unsafe.empty() ? std::string() : " (" + unsafe + ")") +
                           "; the kits' hops are not checked");
        return std::nullopt;
    }
    const std::optional<nlohmann::json> character = ReadJson(assetRoot / (*tidy + ".json"));
    if (!character || !character->is_object()) {
        problems.push_back(*tidy + ": cannot be read; the kits' hops are not checked");
        return std::nullopt;
    }
    // Records the message and returns nullopt, so that `return broken(...)` both reports and
    // leaves ReadHop.
    auto broken = [&](const std::string& what) {
        problems.push_back(*tidy + ": " + what + "; the kits' hops are not checked");
        return std::nullopt;
    };

    // Both point into `character`, which is not changed below, so they stay valid until the end of
    // the function.
    const nlohmann::json* fields = nullptr;
    const nlohmann::json* body = nullptr;
    if (const auto components = character->find("components");
        components != character->end() && components->is_array()) {
        // Looks at the root's own list and not at children. The first match of each kind is taken.
        for (const auto& c : *components) {
            if (!c.is_object() || !c.contains("type")) continue;
            if (c["type"] == "Character" && fields == nullptr) fields = &c;
            if ((c["type"] == "CapsuleCollider2D" || c["type"] == "BoxCollider2D") && body == nullptr) body = &c;
        }
    }
    if (fields == nullptr) return broken("has no Character component at its root");
    if (body == nullptr) return broken("has no capsule or box collider at its root for the character's body");

    KitValidation::Rules::Hop hop;
    const auto jumpHeight = Number(*fields, "jumpHeight");
    if (!jumpHeight || *jumpHeight <= 0) return broken("the Character's jumpHeight must be a number above 0");
    hop.reach = *jumpHeight;
    const auto hopSpeed = Number(*fields, "hopSpeed");
    if (!hopSpeed || *hopSpeed <= 0) return broken("the Character's hopSpeed must be a number above 0");
    // Takes the fixed step from a newly made Time, so the landing time matches the engine's
    // default step.
    const auto seconds = HopSeconds(*hopSpeed, engine::Time().fixedDeltaTime());
    if (!seconds) return broken("the Character's hopSpeed " + Fmt(*hopSpeed) + " never lands a hop");
    hop.seconds = *seconds;
    const auto hopHeight = Number(*fields, "hopHeight");
    if (!hopHeight) return broken("the Character's hopHeight must be a number");
    hop.height = *hopHeight;
    std::string curveError;
    const auto curve = fields->contains("hopCurve")
                           ? engine::AnimationCurve::FromJson((*fields)["hopCurve"], &curveError)
                           : std::nullopt;
    // An empty error text tells a missing curve from one that failed to parse.
    if (!curve)
        return broken("the Character's hopCurve is " + (curveError.empty() ? "missing" : "broken: " + curveError));
    hop.curve = *curve;

    const auto size = Pair(*body, "size");
    if (!size || !(size->x > 0) || !(size->y > 0))
        return broken("the character's collider needs a size above 0 in both directions");
    // A missing or malformed offset counts as none, which centres the body on the feet position.
    const engine::Vec2 offset = Pair(*body, "offset").value_or(engine::Vec2{0, 0});
    // Turns centre and size into distances from the feet. A 0.6 by 1.2 collider with offset y 0.6
    // gives a half width of 0.3 and a body from 0 to 1.2.
    hop.bodyHalfWidth = size->x / 2;
    hop.bodyBottom = offset.y - size->y / 2;
    hop.bodyTop = offset.y + size->y / 2;
    return hop;
}

// A layer number by name, or -1 with a problem.
int LayerNamed(const engine::PhysicsLayers& layers, const char* name, const char* forWhat,
               std::vector<std::string>& problems) {
    // The -1 is passed on to the rules, where the checker takes a negative layer as "do not
    // check".
    const int layer = layers.NameToLayer(name);
    if (layer < 0)
        problems.push_back(fmt::format("Physics/layers.json: has no \"{}\" layer for {}", name, forWhat));
    return layer;
}

}  // namespace

// Gathers what the kits are measured against. Each part that cannot be read stays empty or
// negative, so a broken file costs its own checks and leaves the others working.
KitValidation::Rules KitValidation::Rules::FromAssets(const std::filesystem::path& assetRoot,
                                                     std::vector<std::string>& problems) {
    Rules rules;
    rules.assetRoot = assetRoot;
    const engine::PhysicsLayers layers =
        engine::PhysicsLayers::LoadFromFile(assetRoot / "Physics" / "layers.json");
    rules.platformLayer = LayerNamed(layers, "Platform", "platform colliders", problems);
    rules.obstacleLayer = LayerNamed(layers, "Obstacle", "hazard triggers", problems);
    rules.pickupLayer = LayerNamed(layers, "Pickup", "pickup triggers", problems);
    // Read once and shared by the hop and the effect pools below.
    const std::optional<nlohmann::json> scene = ReadJson(assetRoot / "Scenes" / "Game.json");
    rules.hop = ReadHop(assetRoot, scene, problems);
    // A catalogue that does not load leaves the list of sounds empty, and sound names are then not
    // checked.
    if (auto catalogue = engine::audio::AudioCatalogue::Load(assetRoot); catalogue.catalogue)
        for (const auto& item : catalogue.catalogue->items) rules.soundItems.push_back(item.name);
    if (scene) rules.pooledFX = PooledEffects(*scene);
    return rules;
}

std::vector<std::string> KitValidation::LevelIdentifiers(const std::filesystem::path& assetRoot,
                                                         std::vector<std::string>& problems) {
    std::vector<std::string> levels;
    const std::optional<nlohmann::json> scene = ReadJson(assetRoot / "Scenes" / "Game.json");
    bool found = false;
    if (scene) {
        EachComponent(*scene, [&](const nlohmann::json& c) {
            // Only the first GameLogic with a list of levels counts; `found` makes the walk ignore
            // later ones.
            if (found || c["type"] != "GameLogic" || !c.contains("levels") || !c["levels"].is_array()) return;
            found = true;
            for (const nlohmann::json& level : c["levels"])
                if (level.is_string()) levels.push_back(level.get<std::string>());
        });
    }
    // A list that is there but has no usable names is reported too; otherwise the check would pass
    // without having looked at a single kit.
    if (!found || levels.empty())
        problems.push_back("Scenes/Game: its GameLogic names no levels; no level's kits are checked");
    return levels;
}

std::vector<std::string> KitValidation::CheckKit(const engine::GameObject& kitRoot, const std::string& name,
                                                 const Rules& rules, KitSummary* summary) {
    // A new checker for each call, since it keeps its columns and messages between steps.
    return KitChecker(kitRoot, name, rules).Run(summary);
}

// Checks the table's text row by row and carries on after a bad row, so one run lists the mistakes
// of the whole file.
std::vector<std::string> KitValidation::CheckMilestoneTable(std::string_view rawText,
                                                            const std::string& name) {
    std::vector<std::string> problems;
    auto problem = [&](const std::string& what) { problems.push_back(name + ": " + what); };

    // A copy of its own: the line and field views below point into it, so it must not change after
    // the split.
    std::string text(rawText);
    // Only the carriage return is erased. Left in, it would cling to the last field, and "True" at
    // the end of a row would not be recognised.
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.erase(at, 1);
    const std::vector<std::string_view> lines = Split(text, '\n');
    if (lines.empty() || Blank(lines[0])) {
        problem("the table needs a header line");
        return problems;
    }
    int rows = 0;
    bool blankSeen = false;
    // Starts after the header. Messages add 1 to the index, so they show the line number an editor
    // shows.
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (Blank(line)) {
            // Not a problem yet: blank lines at the end of the file are fine. It is reported once
            // a row follows, and again for each further row, since they are all shifted.
            blankSeen = true;
            continue;
        }
        if (blankSeen)
            problem(fmt::format("line {}: a blank line above it shifts the saved progress of every row below",
                                i + 1));
        // Counted before the fields are checked, because a malformed row takes up a place in the
        // table as well.
        ++rows;
        const std::vector<std::string_view> fields = Split(line, ',');
        if (static_cast<int>(fields.size()) != kMilestoneColumns) {
            problem(fmt::format("line {}: {} fields, a milestone row has {}", i + 1, fields.size(),
                                kMilestoneColumns));
            // The fields cannot be told apart when their number is wrong, and reading on could
            // index past the end.
            continue;
        }
        const auto distance = ParseInt(fields[1]);
        if (!distance || *distance < 1)
            problem(fmt::format("line {}: Distance '{}' is not a whole number of hops above 0", i + 1,
                                fields[1]));
        // Upper and lower case do not matter, but spaces do: " Coins" is not recognised.
        const std::string prize = Lower(fields[2]);
        // None is listed although it is refused, so that it gets its own message instead of the
        // one for unknown prizes.
        static const std::vector<std::pair<std::string, MilestoneReward>> kPrizes = {
            {"none", MilestoneReward::None},
            {"coins", MilestoneReward::Coins},
            {"gems", MilestoneReward::Gems},
            {"standardkey", MilestoneReward::StandardKey},
            {"specialkey", MilestoneReward::SpecialKey},
            {"levelunlock", MilestoneReward::LevelUnlock}};
        auto found =
            std::find_if(kPrizes.begin(), kPrizes.end(), [&](const auto& p) { return p.first == prize; });
        if (found == kPrizes.end())
            problem(fmt::format(
                "line {}: Prize '{}' is not one of Coins, Gems, StandardKey, SpecialKey, LevelUnlock", i + 1,
                fields[2]));
        else if (found->second == MilestoneReward::None)
            problem(fmt::format("line {}: Prize None gives nothing and has no icon", i + 1));
        // Fields 3 to 7 are shown as Amount1 to Amount5, hence a - 2. For a LevelUnlock row the
        // first amount is a level number, so 4 is refused there while it would be fine as a number
        // of coins.
        for (int a = 3; a < 8; ++a) {
            const auto amount = ParseInt(fields[static_cast<size_t>(a)]);
            if (!amount || *amount < 0)
                problem(fmt::format("line {}: Amount{} '{}' is not a whole number of 0 or more", i + 1, a - 2,
                                    fields[static_cast<size_t>(a)]));
            else if (a == 3 && found != kPrizes.end() && found->second == MilestoneReward::LevelUnlock &&
                     *amount >= kLevelCount)
                problem(fmt::format("line {}: LevelUnlock names level {}, there are levels 0 to {}", i + 1,
                                    *amount, kLevelCount - 1));
        }
        const std::string repeat = Lower(fields[8]);
        if (repeat != "true" && repeat != "false")
            problem(fmt::format("line {}: RepeatableForever '{}' is not True or False", i + 1, fields[8]));
    }
    // Compares the count of all non-blank rows after the header, good or bad.
    if (rows > kMaxMilestoneRows)
        problem(fmt::format("{} rows; the save keeps progress for at most {}", rows, kMaxMilestoneRows));
    return problems;
}

std::vector<std::string> CheckLevelContent(const std::filesystem::path& assetRoot) {
    // Has to come before a template is loaded, because templates refer to these components by
    // their registered names.
    game::RegisterLevelComponents();
    std::vector<std::string> problems;
    auto add = [&](std::vector<std::string> more) {
        problems.insert(problems.end(), std::make_move_iterator(more.begin()),
                        std::make_move_iterator(more.end()));
    };

    const KitValidation::Rules rules = KitValidation::Rules::FromAssets(assetRoot, problems);
    const engine::PhysicsLayers layers =
        engine::PhysicsLayers::LoadFromFile(assetRoot / "Physics" / "layers.json");

    // A world of its own: nothing here runs, the templates are only built
    // below a switched-off holder and looked at.
    engine::World world;
    // Both services are added before the first template is built, so they are in the world when
    // components are created.
    auto& assets = world.AddService<engine::Assets>(world, assetRoot);
    world.AddService<engine::PhysicsWorld>(layers);
    engine::GameObject& holder = world.CreateGameObject("KitValidation");
    // Switched off before anything is placed under it, so that what is built there does not start
    // to run.
    holder.SetActive(false);

    // Gives null after noting a message when the template does not load. What it returns belongs
    // to the world and should go to `release` after use.
    auto build = [&](const std::string& path) -> engine::GameObject* {
        auto tpl = assets.LoadTemplate(path);
        if (!tpl) {
            problems.push_back(path + ": does not load (see its template problems)");
            return nullptr;
        }
        return assets.Instantiate(*tpl, &holder.transform());
    };
    auto release = [&](engine::GameObject* object) {
        if (object != nullptr) world.Destroy(*object);
        // Flushes straight away so that a destroyed kit is gone before the next one is built,
        // instead of waiting for a frame that never runs here.
        world.FlushDestroyed();
    };

    // Shared by all levels: a kit used by two levels, or listed twice, is built and reported once,
    // and its portal counts are looked up again for each level.
    std::map<std::string, KitValidation::KitSummary> checkedKits;
    for (const std::string& level : KitValidation::LevelIdentifiers(assetRoot, problems)) {
        const std::string path = "KitManagers/" + level;
        // Tested before loading, so a missing file gets a clearer message than one that is there
        // but broken.
        if (!std::filesystem::exists(assetRoot / (path + ".json"))) {
            problems.push_back(path + ": missing; every level needs its kit manager");
            continue;
        }
        engine::GameObject* root = build(path);
        if (root == nullptr) continue;
        const KitManager* manager = root->GetComponent<KitManager>();
        if (manager == nullptr) {
            problems.push_back(path + ": has no KitManager at its root");
            release(root);
            continue;
        }
        struct Named {
            const char* name;
            const KitManager::KitList* list;
        };
        // Pairs each list with its field name for the messages. These pointers, like `manager`,
        // are valid only until `release(root)` further down.
        const Named lists[] = {{"startKits", &manager->startKits},
                               {"levelKitsEasy", &manager->levelKitsEasy},
                               {"levelKitsMedium", &manager->levelKitsMedium},
                               {"levelKitsHard", &manager->levelKitsHard},
                               {"timeWarpKits", &manager->timeWarpKits}};
        // Holds copies of the paths of both worlds' kits, because they are checked after the
        // manager has been released.
        std::vector<std::string> kits;
        // Kits of the level and of the portal world, kept past the manager's release.
        std::vector<std::string> levelKits;
        std::vector<std::string> portalWorldKits;
        for (const Named& n : lists) {
            if (n.list->empty())
                problems.push_back(path + ": " + n.name + " is empty; nothing can be drawn from it");
            // An empty entry is reported but does not stop the walk, so the other kits of the list
            // are still checked.
            for (const auto& ref : *n.list) {
                if (ref.empty()) {
                    problems.push_back(path + ": " + n.name + " holds an empty entry");
                    continue;
                }
                kits.push_back(ref.path());
                (n.list == &manager->timeWarpKits ? portalWorldKits : levelKits).push_back(ref.path());
            }
        }
        if (manager->totalEasyKits < 0 || manager->totalMediunKits < 0)
            problems.push_back(path + ": totalEasyKits and totalMediunKits cannot be negative");
        // Goes over both backgrounds by address, which lets the next line tell them apart for the
        // messages.
        for (const auto* bg : {&manager->normalBG, &manager->timeWarpBG}) {
            const char* which = bg == &manager->normalBG ? "normalBG" : "timeWarpBG";
            if (bg->empty()) {
                problems.push_back(path + ": " + which + " is not set");
                continue;
            }
            if (engine::GameObject* background = build(bg->path())) {
                if (background->GetComponent<BackgroundScroller>() == nullptr)
                    problems.push_back(bg->path() + ": has no BackgroundScroller at its root (" + which +
                                       " of " + path + ")");
                release(background);
            }
        }
        if (manager->milestoneCSV.empty()) {
            problems.push_back(path + ": milestoneCSV is not set");
        } else if (auto table = assets.LoadText(manager->milestoneCSV.path())) {
            // The table is named by its own path, as its mistakes belong to that file and not to
            // the manager.
            add(KitValidation::CheckMilestoneTable(table->text, manager->milestoneCSV.path()));
        } else {
            problems.push_back(manager->milestoneCSV.path() + ": cannot be read");
        }
        // From here on only the copied paths are used.
        release(root);

        for (const std::string& kitPath : kits) {
            if (checkedKits.count(kitPath) != 0) continue;
            // The entry is made before the build, so a kit that does not load is not tried again
            // for another list or level. Its counts stay at 0. The reference holds while the kit
            // is checked, because nothing is inserted into the map meanwhile.
            KitValidation::KitSummary& summary = checkedKits[kitPath];
            if (engine::GameObject* kit = build(kitPath)) {
                add(KitValidation::CheckKit(*kit, kitPath, rules, &summary));
                release(kit);
            }
        }
        // Portals: each one in the level needs a portal world to lead to, and
        // the portal world needs a way back that is always there (without one
        // the only way out is falling off its end).
        for (const std::string& kitPath : portalWorldKits)
            if (checkedKits[kitPath].sureExits == 0)
                problems.push_back(kitPath + ": a portal world kit of " + path +
                                   " needs a portal with spawnChance 1 to lead back out");
        // The opposite case: without portal world kits, each portal in a level kit would lead
        // nowhere, even one that appears only by chance.
        if (portalWorldKits.empty())
            for (const std::string& kitPath : levelKits)
                if (checkedKits[kitPath].portals > 0)
                    problems.push_back(kitPath + ": holds a portal, but " + path +
                                       " has no portal world kits for it to lead to");
    }
    return problems;
}

}  // namespace app
