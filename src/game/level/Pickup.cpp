/*
 * Decides by chance whether a pickup appears, pays out what it holds and flies it towards the
 * character. The first roll, in Awake, can destroy the object; later rolls, on coming into view or
 * in a rerolling Reset, only hide it. Collect marks the pickup taken and branches on its type,
 * with chests paying into the round through CreditChest. Update finishes what takes time, the
 * delayed hide and the flight, whose counters are negative while idle.
 */
#include "game/level/Pickup.h"

#include <algorithm>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"
#include "game/level/LevelPlayer.h"
#include "game/level/PlatformMovement.h"
#include "game/level/Round.h"
#include "game/level/RoundHost.h"
#include "services/FXMaster.h"

namespace game {

namespace {

using engine::audio::Audio;

// The first entry alone decides what kind of chest this is; an empty chest is of no kind.
bool FirstItemIs(const std::vector<PickupReward>& items, RewardItem item) {
    return !items.empty() && items[0].rewardItem == item;
}

}  // namespace

float Pickup::BoostedSpawnChance(PickupType type, const std::vector<PickupReward>& items, float base,
                                 const Loadout& loadout) {
    if (type != PickupType::Chest) return base;
    float chance = base;
    // Each group takes its strongest equipped mod only.
    if (loadout.HasMod(WeaponMods::ChestSpawn15))
        chance += 0.15f;
    else if (loadout.HasMod(WeaponMods::ChestSpawn10))
        chance += 0.10f;
    if (FirstItemIs(items, RewardItem::Potion)) {
        if (loadout.HasMod(WeaponMods::PotionSpawn15))
            chance += 0.15f;
        else if (loadout.HasMod(WeaponMods::PotionSpawn10))
            chance += 0.10f;
    }
    if (FirstItemIs(items, RewardItem::Keys)) {
        if (loadout.HasMod(WeaponMods::KeySpawn10))
            chance += 0.10f;
        else if (loadout.HasMod(WeaponMods::KeySpawn5))
            chance += 0.05f;
    }
    return chance;
}

// The static empty loadout gives the returned reference something to point to when there is no
// round.
const Loadout& Pickup::RoundLoadout() const {
    static const Loadout kNone;
    const Round* round = Round::Of(world());
    return round != nullptr ? round->loadout : kNone;
}

void Pickup::FindMissingParts() {
    if (!renderer) renderer = gameObject().GetComponentInChildren<engine::Renderer>(true);
    if (!collider) collider = gameObject().GetComponent<engine::Collider2D>();
    if (!anim) anim = gameObject().GetComponent<engine::Animator>();
}

void Pickup::RemapReferences(const engine::CloneMap& map) {
    map.Remap(renderer);
    map.Remap(collider);
    map.Remap(additionalFX);
    map.Remap(anim);
}

float Pickup::Roll() {
    return world().random().Range(0.0f, 1.0f);
}

void Pickup::Awake() {
    FindMissingParts();
    // The steps below overwrite spawnChance and may double a coin count, so a second pass would
    // apply both boosts twice.
    if (m_rolled) return;
    m_rolled = true;
    SetEnabled(false);
    if (auto* a = anim.Get()) a->SetEnabled(false);
    const Loadout& loadout = RoundLoadout();
    spawnChance = BoostedSpawnChance(type, chestItems, spawnChance, loadout);
    // A roll above the chance fails: with 0.3, a roll of 0.7 fails and one of 0.3 passes. Failure
    // here removes the whole object unless a power keeps the chest.
    if (Roll() > spawnChance) {
        const bool keepChest =
            type == PickupType::Chest && loadout.HasPowerup(PowerupType::ChestsMoreFrequent);
        const bool keepPotion = type == PickupType::Chest && FirstItemIs(chestItems, RewardItem::Potion) &&
                                loadout.HasPowerup(PowerupType::MoreHealthPotions);
        if (!keepChest && !keepPotion) {
            world().Destroy(gameObject());
            return;
        }
        // Kept by a power, its gold is not doubled as well.
        m_keptBy = keepChest ? PowerupType::ChestsMoreFrequent : PowerupType::MoreHealthPotions;
        return;
    }
    if (type == PickupType::Chest && FirstItemIs(chestItems, RewardItem::Coins) &&
        loadout.HasPowerup(PowerupType::MoreGoldInChests)) {
        // Doubled in the chest's own list, 10 becoming 20, so CreditChest needs no special case.
        // Here m_keptBy only names the power to announce on opening; the chest passed its roll by
        // itself.
        chestItems[0].count *= 2;
        m_keptBy = PowerupType::MoreGoldInChests;
    }
}

// Enabling a collected pickup brings it back through a fresh roll; any other only gets its
// animator and collider switched on.
void Pickup::OnEnable() {
    if (collected) {
        Reset(true);
        return;
    }
    if (auto* a = anim.Get()) a->SetEnabled(true);
    if (auto* c = collider.Get()) c->SetEnabled(true);
}

void Pickup::OnBecameVisible() {
    SetEnabled(true);
    if (Roll() > spawnChance) {
        HideAbsent();
        return;
    }
    // The roll was already made above, so Reset must not make a second one.
    Reset(false);
}

// The component stays enabled, so a hide countdown or a flight goes on off screen.
void Pickup::OnBecameInvisible() {
    if (auto* fx = additionalFX.Get()) fx->SetActive(false);
    if (auto* a = anim.Get()) a->SetEnabled(false);
}

void Pickup::HideAbsent() {
    if (auto* c = collider.Get()) c->SetEnabled(false);
    if (auto* r = renderer.Get()) r->SetEnabled(false);
    if (auto* a = anim.Get()) a->SetEnabled(false);
    if (auto* fx = additionalFX.Get()) fx->SetActive(false);
}

void Pickup::Reset(bool reroll) {
    FindMissingParts();
    // Cancels a pending hide or flight, which would otherwise go on acting on the restored pickup.
    m_hideLeft = -1;
    m_lerpT = -1;
    if (reroll && Roll() > spawnChance) {
        HideAbsent();
        return;
    }
    engine::Renderer* r = renderer.Get();
    if (r != nullptr) r->SetEnabled(true);
    if (auto* c = collider.Get()) c->SetEnabled(true);
    collected = false;
    // Effect and animator start only while the picture is on screen; otherwise OnBecameVisible
    // starts them through its own Reset.
    const bool onScreen = r != nullptr && r->isVisible();
    if (auto* fx = additionalFX.Get(); fx != nullptr && onScreen) fx->SetActive(true);
    if (auto* a = anim.Get()) a->SetEnabled(onScreen);
}

void Pickup::CreditChest() {
    Round* round = Round::Of(world());
    LevelPlayer* character = round != nullptr ? round->player.Get() : nullptr;
    if (character == nullptr) {
        engine::Log::Warningf("{}: a chest was opened with no live character; its contents are lost",
                              gameObject().name());
        return;
    }
    RoundStats& stats = round->stats;
    if (m_keptBy) round->events.SuperPowerShown(*m_keptBy);
    for (const PickupReward& item : chestItems) {
        switch (item.rewardItem) {
            case RewardItem::Coins:
                // The total is raised first because the event carries the new total, not the
                // amount added.
                stats.coinsCollected += item.count;
                round->events.CoinsChanged(stats.coinsCollected);
                break;
            case RewardItem::Gems:
                stats.gemsCollected += item.count;
                round->events.GemsChanged(stats.gemsCollected);
                break;
            case RewardItem::Keys:
                stats.keysCollected += item.count;
                break;
            case RewardItem::SpecialKeys:
                stats.specialKeysCollected += item.count;
                break;
            case RewardItem::Potion:
            case RewardItem::Health:
                // Potions and health count alike: an item with count 1 gives one heart, or two
                // with the power.
                if (round->loadout.HasPowerup(PowerupType::PotionsDoubleStrength)) {
                    character->AddHealth(2 * item.count);
                    round->events.SuperPowerShown(PowerupType::PotionsDoubleStrength);
                } else {
                    character->AddHealth(item.count);
                }
                break;
        }
    }
}

void Pickup::Collect() {
    // A pickup pays once; repeated calls do nothing until Reset clears the flag.
    if (collected) return;
    FindMissingParts();
    collected = true;
    if (auto* c = collider.Get()) c->SetEnabled(false);
    // Taken before the switch, since a portal destroys its object there and the effect below still
    // needs the position.
    const engine::Vec3 at = transform().position() + engine::Vec3(0, 0, zOffset);
    switch (type) {
        case PickupType::Coin:
            if (auto* r = renderer.Get()) r->SetEnabled(false);
            // min() is the smallest positive normal float, so this branch means no delay: the
            // effect goes off at once. Otherwise Update switches it off after hideDelay seconds.
            if (hideDelay < std::numeric_limits<float>::min()) {
                if (auto* fx = additionalFX.Get()) fx->SetActive(false);
            } else {
                m_hideLeft = hideDelay;
            }
            if (auto* a = anim.Get()) a->SetEnabled(false);
            break;
        case PickupType::Chest:
            if (auto* a = anim.Get()) {
                a->SetTrigger("Open");
                Audio::Play("SFX_Pickup_Crate");
            }
            CreditChest();
            break;
        case PickupType::TumoHuge:
            if (const Round* round = Round::Of(world()); round != nullptr && round->player)
                round->player->SetHuge(true, 5);
            Audio::SetCategoryVolume("SFX_Player", 0);
            Audio::Stop("MUS_Gameplay_Lp");
            Audio::Play("MUS_Sting_TumoHuge_Start");
            Audio::Play("MUS_Sting_TumoHuge_Loop");
            if (auto* a = anim.Get()) a->SetTrigger("Collected");
            break;
        case PickupType::Portal:
            if (const Round* round = Round::Of(world()); round != nullptr && round->host)
                round->host->BeginSpawningPortalWorld();
            world().Destroy(gameObject());
            break;
        case PickupType::Potion:
        case PickupType::Heart:
            break;
    }
    if (pickupFX != services::FXTypes::None) services::FXMaster::EmitFX(world(), pickupFX, at);
}

void Pickup::LerpToPlayer(float speed) {
    if (collected) return;
    // Its own movement would compete with the flight for the position.
    if (auto* move = gameObject().GetComponent<PlatformMovement>()) move->SetEnabled(false);
    m_lerpSpeed = speed;
    m_lerpT = 0;
    m_lerpFrom = transform().position();
    // The flight advances in Update, which needs the component enabled; Awake leaves it off.
    SetEnabled(true);
}

void Pickup::Update() {
    const float dt = world().time().deltaTime();
    if (m_hideLeft >= 0) {
        m_hideLeft -= dt;
        // Crossing below zero happens once; the counter then stays negative and this block is not
        // entered again.
        if (m_hideLeft < 0) {
            if (auto* fx = additionalFX.Get()) fx->SetActive(false);
            if (auto* r = renderer.Get()) r->SetEnabled(false);
        }
    }
    // Only the magnet's flight pauses with the round (the world's run
    // switch): a collected coin's effect still hides on time.
    if (m_lerpT >= 0 && !collected && world().runSwitch()) {
        const Round* round = Round::Of(world());
        const LevelPlayer* character = round != nullptr ? round->player.Get() : nullptr;
        // Progress reaches 1 in one update and the flight is ended in the next, after the pickup
        // has been placed on the character.
        if (character == nullptr || m_lerpT >= 1) {
            m_lerpT = -1;
        } else {
            m_lerpT = std::min(1.0f, m_lerpT + dt * m_lerpSpeed);
            // The start is fixed but the target is read again each frame, so a moving character is
            // still reached. At speed 2 the flight takes half a second, and at progress 0.5 the
            // pickup is midway between its start and where the character is now.
            const engine::Vec3 to = character->transform().position();
            transform().SetPosition(m_lerpFrom + (to - m_lerpFrom) * m_lerpT);
        }
    }
}

}  // namespace game
