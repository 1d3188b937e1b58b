/*
 * Connects the level's C++ components to the templates that configure them. Each component is
 * registered with a list of named fields bound to its members, and some field types get a parser
 * here that turns a JSON value into the C++ object. The two object parsers keep reading after a
 * bad field, so one pass can report several mistakes, and return false if anything was wrong.
 * RegisterLevelComponents puts the parsers in first, then the components, and ends with the enemy
 * ones.
 */
#include "game/level/RegisterLevelComponents.h"

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/CustomFieldParsers.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level/DamageEmitter.h"
#include "game/level/Enemy.h"
#include "game/level/Obstacle.h"
#include "game/level/Pickup.h"
#include "game/level/PlatformElement.h"
#include "game/level/PlatformMoveSoundEvent.h"
#include "game/level/PlatformMovement.h"
#include "game/level/PlatformVanisher.h"
#include "game/level/RegisterEnemyComponents.h"
#include "game/level/RendererEnabler.h"
#include "game/level/Slime.h"
#include "services/FXMaster.h"
#include "services/PopFade.h"

namespace game {

namespace {

using engine::Json;
using engine::ParseContext;

// {"time": 0.25, "soundEvent": "SFX_Block_Move_Start"}; `triggered` may be
// given but is run-time state and starts false when left out.
bool ParseSoundEvent(const Json& value, ParseContext& ctx, PlatformMoveSoundEvent& out) {
    if (!value.is_object()) {
        ctx.Error("expected a sound cue {\"time\": phase, \"soundEvent\": audio item}");
        return false;
    }
    bool ok = true;
    // Both flags mean "present and readable", not just present; the check after the loop tells the
    // two cases apart.
    bool haveTime = false;
    bool haveEvent = false;
    for (const auto& [key, field] : value.items()) {
        if (engine::IsCommentKey(key)) continue;
        // Scoped to the loop body, so it covers this one field; the checks after the loop run
        // without it.
        ParseContext::Segment at(ctx, key);
        if (key == "time") {
            haveTime = engine::FieldCodec<float>::Parse(field, ctx, out.time);
            ok = ok && haveTime;
            // The range is checked only once the number was read, since otherwise out.time holds
            // nothing from the template. 0 and 0.25 pass, while 1 and -0.1 are errors.
            if (haveTime && (out.time < 0 || out.time >= 1)) {
                ctx.Error("a cue's time is a loop phase in [0, 1)");
                ok = false;
            }
        } else if (key == "soundEvent") {
            haveEvent = engine::FieldCodec<std::string>::Parse(field, ctx, out.soundEvent);
            ok = ok && haveEvent;
        } else if (key == "triggered") {
            // Parse stands before `&& ok` on purpose: the other way round, an earlier failure
            // would short-circuit and this field would never be read.
            ok = engine::FieldCodec<bool>::Parse(field, ctx, out.triggered) && ok;
        } else {
            // An unknown key fails the cue instead of being skipped, so a misspelt field name
            // cannot quietly leave a default in place.
            ctx.Error("unknown field '" + key + "' of a sound cue (time, soundEvent, triggered)");
            ok = false;
        }
    }
    // A field that is present but unreadable is not also reported as missing. For {"time": "soon"}
    // haveTime is false, yet contains("time") holds, so the only message added here is the one for
    // the absent soundEvent.
    if (!haveTime || !haveEvent) {
        if (!haveTime && !value.contains("time")) ctx.Error("a sound cue needs its 'time'");
        if (!haveEvent && !value.contains("soundEvent")) ctx.Error("a sound cue needs its 'soundEvent'");
        ok = false;
    }
    return ok;
}

// {"rewardItem": "Coins", "count": 10, "rewardFX": "Coin", "iconSprite": "Art/Pickups/coin"}
bool ParseReward(const Json& value, ParseContext& ctx, PickupReward& out) {
    if (!value.is_object()) {
        ctx.Error("expected a reward {\"rewardItem\": item, \"count\": n}");
        return false;
    }
    // No field is required, unlike in a sound cue: a key that is left out keeps the value `out`
    // came in with.
    bool ok = true;
    for (const auto& [key, field] : value.items()) {
        if (engine::IsCommentKey(key)) continue;
        ParseContext::Segment at(ctx, key);
        if (key == "rewardItem")
            ok = engine::FieldCodec<RewardItem>::Parse(field, ctx, out.rewardItem) && ok;
        else if (key == "count")
            ok = engine::FieldCodec<int>::Parse(field, ctx, out.count) && ok;
        else if (key == "rewardFX")
            ok = engine::FieldCodec<services::FXTypes>::Parse(field, ctx, out.rewardFX) && ok;
        else if (key == "iconSprite")
            ok = engine::FieldCodec<std::string>::Parse(field, ctx, out.iconSprite) && ok;
        else {
            ctx.Error("unknown field '" + key + "' of a reward (rewardItem, count, rewardFX, iconSprite)");
            ok = false;
        }
    }
    // Checked after the loop, so it also covers a count that `out` already held. Zero is allowed.
    // When a field has already failed, this test is skipped and the result is false anyway.
    if (ok && out.count < 0) {
        ctx.Error("a reward's count is never negative");
        ok = false;
    }
    return ok;
}

// Leaves the reading to AnimationCurve::FromJson and passes its reason on to the context. `out` is
// assigned only on success, so a failure keeps the previous curve; the two parsers above write
// field by field and may return false with `out` partly filled.
bool ParseCurve(const Json& value, ParseContext& ctx, engine::AnimationCurve& out) {
    std::string error;
    auto curve = engine::AnimationCurve::FromJson(value, &error);
    if (!curve) {
        ctx.Error("not a curve: " + error);
        return false;
    }
    out = std::move(*curve);
    return true;
}

}  // namespace

// The strings given to Field are the names templates use. A member can be renamed without touching
// any template, but a changed string breaks the templates that use the former name. A new field
// has to be listed here before templates can set it.
void RegisterLevelComponents() {
    // Asking Has first keeps an earlier registration in place, so a repeated call does not
    // register the parser again.
    if (!engine::CustomFieldParsers::Has(typeid(PlatformMoveSoundEvent)))
        engine::CustomFieldParsers::Register<PlatformMoveSoundEvent>(ParseSoundEvent);
    // Curves may already be readable when the animation module registered them.
    if (!engine::CustomFieldParsers::Has(typeid(engine::AnimationCurve)))
        engine::CustomFieldParsers::Register<engine::AnimationCurve>(ParseCurve);

    services::RegisterFXPoolParser();
    if (!engine::CustomFieldParsers::Has(typeid(PickupReward)))
        engine::CustomFieldParsers::Register<PickupReward>(ParseReward);
    engine::ComponentRegistry::Register<Pickup>()
        .Field("spawnChance", &Pickup::spawnChance)
        .Field("chestItems", &Pickup::chestItems)
        .Field("renderer", &Pickup::renderer)
        .Field("collider", &Pickup::collider)
        .Field("additionalFX", &Pickup::additionalFX)
        .Field("anim", &Pickup::anim)
        .Field("hideDelay", &Pickup::hideDelay)
        .Field("collectOnWeaponHitOnly", &Pickup::collectOnWeaponHitOnly)
        .Field("pickupType", &Pickup::type)  // "type" names the component itself
        .Field("pickupValue", &Pickup::pickupValue)
        .Field("pickupFX", &Pickup::pickupFX)
        .Field("zOffset", &Pickup::zOffset);
    engine::ComponentRegistry::Register<Obstacle>()
        .Field("artContainer", &Obstacle::artContainer)
        .Field("spriteRenderer", &Obstacle::spriteRenderer)
        .Field("instaDeath", &Obstacle::instaDeath)
        .Field("damage", &Obstacle::damage)
        .Field("destroyOnTouch", &Obstacle::destroyOnTouch)
        .Field("destroyOnShield", &Obstacle::destroyOnShield)
        .Field("continuesToDamageAfterFirstTouch", &Obstacle::continuesToDamageAfterFirstTouch)
        .Field("timeInterval", &Obstacle::timeInterval)
        .Field("canBeBlocked", &Obstacle::canBeBlocked)
        .Field("vanishFX", &Obstacle::vanishFX)
        .Field("hitPlayerSound", &Obstacle::hitPlayerSound)
        .Field("collider", &Obstacle::collider)
        .Field("isGroundSpike", &Obstacle::isGroundSpike)
        .Field("isFloatingSpike", &Obstacle::isFloatingSpike);
    engine::ComponentRegistry::Register<DamageEmitter>()
        .Field("damage", &DamageEmitter::damage)
        .Field("timeInterval", &DamageEmitter::timeInterval);
    // The template key componentToEnable fills componentObject, not the member of the same name: a
    // template names the holding object, and RendererEnabler::Awake then searches it for a
    // component whose type name equals componentType.
    engine::ComponentRegistry::Register<RendererEnabler>()
        .Field("componentToEnable", &RendererEnabler::componentObject)
        .Field("componentType", &RendererEnabler::componentType)
        .Field("pickup", &RendererEnabler::pickup);
    // Only authored values are listed. The rise per step is missing because Slime::Awake derives
    // it from maxTravelDistance and maxIdleTime, and currentHeight and secondTimer are run-time
    // state.
    engine::ComponentRegistry::Register<Slime>()
        .Field("resetPos", &Slime::resetPos)
        .Field("staggeredIncrementing", &Slime::staggeredIncrementing)
        .Field("maxTravelDistance", &Slime::maxTravelDistance)
        .Field("maxIdleTime", &Slime::maxIdleTime)
        .Field("lerpSpeed", &Slime::lerpSpeed)
        .Field("speedModifierForScepter", &Slime::speedModifierForScepter)
        .Field("collider", &Slime::collider);
    engine::ComponentRegistry::Register<services::FXMaster>().Field("pools", &services::FXMaster::pools);
    engine::ComponentRegistry::Register<services::PopFade>()
        .Field("duration", &services::PopFade::duration)
        .Field("endScale", &services::PopFade::endScale);

    engine::ComponentRegistry::Register<PlatformElement>()
        .Field("renderer", &PlatformElement::renderer)
        .Field("collider", &PlatformElement::collider)
        .Field("childArt", &PlatformElement::childArt)
        .Field("isHidden", &PlatformElement::isHidden);

    engine::ComponentRegistry::Register<PlatformMovement>()
        .Field("movementCurve", &PlatformMovement::movementCurve)
        .Field("movementSpeed", &PlatformMovement::movementSpeed)
        .Field("direction", &PlatformMovement::direction)
        .Field("distance", &PlatformMovement::distance)
        .Field("timingOffset", &PlatformMovement::timingOffset)
        .Field("useSounds", &PlatformMovement::useSounds)
        .Field("platformMoveSoundEvents", &PlatformMovement::platformMoveSoundEvents)
        .Field("standingPosition", &PlatformMovement::standingPosition);

    engine::ComponentRegistry::Register<PlatformVanisher>()
        .Field("collider", &PlatformVanisher::collider)
        .Field("renderer", &PlatformVanisher::renderer)
        .Field("anim", &PlatformVanisher::anim)
        .Field("vanishType", &PlatformVanisher::vanishType)
        .Field("timeToVanish", &PlatformVanisher::timeToVanish)
        .Field("vanishingFX", &PlatformVanisher::vanishingFX)
        .Field("explodeRadius", &PlatformVanisher::explodeRadius)
        .Field("colliderActiveSequence", &PlatformVanisher::colliderActiveSequence)
        .Field("timePerSequence", &PlatformVanisher::timePerSequence)
        .Field("timeOffset", &PlatformVanisher::timeOffset)
        .Field("invisibleCol", &PlatformVanisher::invisibleCol);

    // Included here so that one call to RegisterLevelComponents covers the enemies as well.
    RegisterEnemyComponents();
}

}  // namespace game
