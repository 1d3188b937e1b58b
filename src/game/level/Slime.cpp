/*
 * Moves the slime each frame towards a height that grows with idle time and shrinks with hops.
 * Update and TriggerHop change currentHeight, TargetHeight turns those steps into world units, and
 * currentPos.y eases towards the result before Place writes it to the transform. Awake has to run
 * first, since it sets the transform and the rise per step.
 */
#include "game/level/Slime.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "game/level/LevelPlayer.h"
#include "game/level/Round.h"
#include "game/progression/SaveGame.h"
#include "game/progression/TutorialStages.h"

namespace game {

void Slime::Awake() {
    if (Round* round = Round::Of(world())) {
        if (round->slime && round->slime.Get() != this)
            engine::Log::Warning("A second Slime was created; it replaces the first");
        round->slime = this;
    }
    trans = &transform();
    if (!collider) collider = gameObject().GetComponentInChildren<engine::Collider2D>(true);
    if (!collider)
        engine::Log::Warningf("{}: a slime without a collider can never touch the character",
                              gameObject().name());
    currentPos = resetPos;
    if (maxIdleTime <= 0) {
        engine::Log::Warningf("{}: maxIdleTime {} is not positive; the slime does not rise",
                              gameObject().name(), maxIdleTime);
        // Avoids a division by zero and pins TargetHeight to resetPos.y, whatever the step count.
        incrementDistance = 0;
    } else {
        // With the defaults 3.8 / 10 gives 0.38 units per step, so five steps aim 1.9 above rest.
        incrementDistance = maxTravelDistance / maxIdleTime;
    }
    ReadEquippedWeapon();
}

void Slime::OnEnable() {
    currentHeight = 0;
    secondTimer = 0;
}

// The position goes back here and the counters in OnEnable, so a slime switched on again starts
// from rest.
void Slime::OnDisable() {
    currentPos = resetPos;
    Place();
}

void Slime::OnDestroy() {
    // Clears the slot only while it still points here, because a second slime may have taken it
    // over.
    if (Round* round = Round::Of(world()); round != nullptr && round->slime == this) round->slime = nullptr;
}

void Slime::RemapReferences(const engine::CloneMap& map) {
    map.Remap(collider);
}

void Slime::ReadEquippedWeapon() {
    const SaveGame* save = world().GetService<SaveGame>();
    hasSeptar = save != nullptr && save->record().equippedWeapon == kSceptreWeapon;
}

float Slime::CameraX() const {
    const Round* round = Round::Of(world());
    if (const engine::GameObject* cam = round != nullptr ? round->camera.Get() : nullptr)
        return cam->transform().position().x;
    return currentPos.x;
}

void Slime::Place() {
    if (trans != nullptr) trans->SetPosition(currentPos);
}

float Slime::TargetHeight() const {
    return resetPos.y + incrementDistance * currentHeight;
}

void Slime::TriggerHop() {
    // At 0.4 steps a hop gives 0, not -0.6.
    currentHeight = std::max(0.0f, currentHeight - 1);
}

void Slime::Reset() {
    ReadEquippedWeapon();
    currentHeight = 0;
    secondTimer = 0;
    currentPos.y = resetPos.y;
    currentPos.x = CameraX();
    Place();
}

void Slime::Update() {
    const Round* round = Round::Of(world());
    const LevelPlayer* character = round != nullptr ? round->player.Get() : nullptr;
    if (character == nullptr || IsInForcedTutorial(round->highestIngameFTUEAchieved)) return;

    const float frameTime = world().time().deltaTime();
    // Game time standing still (the pause screen) holds the slime where it
    // is: its catch-up is a step per frame, not per second.
    if (frameTime <= 0) return;
    if (!character->IsDead()) {
        if (staggeredIncrementing) {
            // A long frame still gives a single step: the timer restarts
            // from 0 rather than keeping the overshoot.
            secondTimer += frameTime;
            if (secondTimer > 1) {
                secondTimer = 0;
                currentHeight += 1;
            }
        } else {
            // With the sceptre and the default factor 0.8, ten idle seconds give 8 steps, a target
            // 3.04 above rest.
            currentHeight += frameTime * (hasSeptar ? speedModifierForScepter : 1.0f);
        }
    }
    // After a death the height stops growing but the slime still closes in
    // on its target; there is no upper limit.
    currentPos.y += (TargetHeight() - currentPos.y) * lerpSpeed;
    currentPos.x = CameraX();
    Place();
}

}  // namespace game
