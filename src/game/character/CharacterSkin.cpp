/*
 * Builds a figure's look by merging named skins into one skin and turns play requests into entries
 * on a single animation track. Awake takes the component handles the rest relies on; Start then
 * dresses the figure, begins its first animation and lets non-player figures rest while off
 * screen. A player figure reads its worn list, weapon and colours from the live save record, so
 * reloading that record changes what GenerateSkin and Tint see. GenerateSkin, its next-frame
 * routine, Awake and OnDisable share one flag that keeps a single delayed tint waiting at a time.
 */
#include "game/character/CharacterSkin.h"

#include "engine/anim/skeleton/AnimationState.h"
#include "engine/anim/skeleton/Skeleton.h"
#include "engine/anim/skeleton/SkeletonAnimation.h"
#include "engine/anim/skeleton/SkeletonData.h"
#include "engine/anim/skeleton/SkeletonRenderer.h"
#include "engine/anim/skeleton/Skin.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/MaterialProperty.h"
#include "game/character/Weapon.h"
#include "game/progression/CharacterSave.h"
#include "game/progression/GameTables.h"
#include "game/progression/SaveGame.h"
#include "game/progression/WeaponDataStats.h"

namespace game {

namespace {
// Each play method uses this one track, so a newly set animation takes over from the last instead
// of layering on it.
constexpr int kTrack = 0;
}  // namespace

// --- creation ---------------------------------------------------------------

void CharacterSkin::TakeComponents() {
    skeletonAnimation = gameObject().GetComponent<engine::SkeletonAnimation>();
    if (!skeletonAnimation) {
        engine::Log::Errorf("{}: the skeletal animation system has no animation on this figure",
                            gameObject().name());
    }
    // A missing renderer is not reported here; Start, Tint and SetFlash each test the handle
    // before using it.
    meshRenderer = gameObject().GetComponent<engine::SkeletonRenderer>();
    characterMat = engine::MaterialPropertyBlock();
    fillAlpha = engine::MaterialProperty::ToID("_FillPhase");
    fillColor = engine::MaterialProperty::ToID("_FillColor");
    colorID = engine::MaterialProperty::ToID("_Color");
}

void CharacterSkin::Awake() {
    m_tintAgainPending = false;  // a copy of a figure does not inherit a waiting routine
    TakeComponents();
}

void CharacterSkin::Start() {
    // The result can be ignored, since false only means that this is not a player figure.
    LoadSkin();
    if (startRunning)
        PlayRunAnim();
    else
        PlayIdleAnim();
    // Off-screen figures stand still until their renderer first shows; one
    // already on screen keeps animating (its OnBecameVisible has been and gone).
    if (!isPlayer) {
        if (engine::SkeletonAnimation* animation = skeletonAnimation.Get()) {
            const engine::SkeletonRenderer* renderer = meshRenderer.Get();
            // A figure with no renderer counts as off screen, so its animation is switched off
            // too.
            animation->SetEnabled(renderer != nullptr && renderer->isVisible());
        }
    }
    // Comes after LoadSkin, because loading replaces the held record and would drop unlocks made
    // before it.
    UnlockAllForDevelopment();
}

void CharacterSkin::UnlockAllForDevelopment() {
    const GameTables* tables = world().GetService<GameTables>();
    // There is no isPlayer test, so each figure that starts goes through this. The two switches
    // work separately: with only unlockAllWeapons set, the costume loop is skipped and the weapon
    // loop runs.
    if (!tables || (!tables->unlockAllCostumes && !tables->unlockAllWeapons)) return;
    SaveGame* saves = world().GetService<SaveGame>();
    if (!saves) return;
    if (tables->unlockAllCostumes) {
        for (const CostumeDataStat& costume : tables->costumes.stats) saves->UnlockCostume(costume.name);
    }
    if (tables->unlockAllWeapons) {
        for (const WeaponDataStat& weapon : tables->weapons.stats) saves->UnlockWeapon(weapon.templateName);
    }
}

void CharacterSkin::OnDisable() {
    // Left true, the flag would keep GenerateSkin from starting another delayed tint, because the
    // routine that clears it is gone.
    m_tintAgainPending = false;  // routines stop with the component
}

void CharacterSkin::OnBecameVisible() {
    if (isPlayer) return;
    if (engine::SkeletonAnimation* animation = skeletonAnimation.Get()) animation->SetEnabled(true);
}

void CharacterSkin::OnBecameInvisible() {
    if (isPlayer) return;
    if (engine::SkeletonAnimation* animation = skeletonAnimation.Get()) animation->SetEnabled(false);
}

// Passes both component handles through the clone map, so that a copied figure refers to its own
// components and not to those of its source.
void CharacterSkin::RemapReferences(const engine::CloneMap& map) {
    map.Remap(skeletonAnimation);
    map.Remap(meshRenderer);
}

engine::AnimationState* CharacterSkin::skeletonAnimState() const {
    engine::SkeletonAnimation* animation = skeletonAnimation.Get();
    return animation ? animation->state() : nullptr;
}

// --- look -------------------------------------------------------------------

CharacterSave* CharacterSkin::LiveSave() const {
    // The pointer leads into the record that the service owns, so callers fetch it afresh each
    // time instead of keeping it.
    SaveGame* saves = world().GetService<SaveGame>();
    return saves != nullptr ? &saves->record() : nullptr;
}

std::vector<std::string>& CharacterSkin::activeSkins() {
    if (isPlayer) {
        if (CharacterSave* save = LiveSave()) return save->activeSkins;
    }
    // A player figure without a save ends up here too, so there is a list to refer to in every
    // case.
    return m_ownActiveSkins;
}

bool CharacterSkin::LoadSkin() {
    if (!isPlayer) return false;
    // The held record is replaced by the stored one: changes not saved
    // before a round starts are dropped.
    if (SaveGame* saves = world().GetService<SaveGame>()) {
        // A missing store is only warned about: Load still runs, and the figure is dressed from
        // the record it leaves.
        if (saves->store() == nullptr)
            engine::Log::Warning("No save game store in this world: the figure wears a fresh save game");
        saves->Load();
    } else {
        engine::Log::Warning("No save game in this world: the figure wears its template's look");
    }
    // Runs even without a save service; the figure then wears its mandatory skins and its own
    // list.
    GenerateSkin();
    return true;
}

void CharacterSkin::AddSkinEntries(const engine::Skin* source, engine::Skin* destination) {
    if (!source) {
        engine::Log::Error("Source was null");
        return;
    }
    // Our skins always carry their attachment table; the one that can be
    // missing is the table to copy into.
    if (!destination) {
        engine::Log::Error("Attachments were null");
        return;
    }
    destination->AddSkin(*source);
}

std::string CharacterSkin::WeaponSkinName(const std::string& weaponTemplate) const {
    auto* assets = world().GetService<engine::Assets>();
    // An empty name has to stop here, or the bare folder path would be requested as a template.
    if (!assets || weaponTemplate.empty()) return {};
    auto templ = assets->LoadTemplate(std::string(kWeaponTemplateFolder) + weaponTemplate);
    if (!templ) return {};
    // Read the Weapon's fields without building the weapon: make a bare
    // component of the template's type and give it the template's values.
    for (const engine::ObjectSpec& object : templ->objects()) {
        for (const engine::ComponentSpec& spec : object.components) {
            // The cast on the probe accepts Weapon and classes derived from it; entries without a
            // type are passed over.
            if (!spec.type || !dynamic_cast<const Weapon*>(&spec.type->probe())) continue;
            std::unique_ptr<engine::Component> bare = spec.type->Create();
            // Until these run, customSkin holds only what a newly created component starts with.
            for (const auto& apply : spec.values) apply(*bare);
            // The static cast is valid because the probe of the same type passed the dynamic cast
            // above. The name is returned by value, so it outlives the temporary component. The
            // first Weapon found ends the search.
            return static_cast<const Weapon&>(*bare).customSkin;
        }
    }
    engine::Log::Warningf("The weapon template '{}{}' has no Weapon", kWeaponTemplateFolder, weaponTemplate);
    return {};
}

void CharacterSkin::GenerateSkin() {
    // Starting from an empty skin drops whatever was taken off since the last call; adding to the
    // old one would keep those entries.
    currentSkin = std::make_shared<engine::Skin>(std::string(kLiveSkinName));
    // Covers a call made while the handle is still empty, for instance before Awake.
    if (!skeletonAnimation) skeletonAnimation = gameObject().GetComponent<engine::SkeletonAnimation>();
    engine::SkeletonAnimation* animation = skeletonAnimation.Get();
    if (!animation) {
        engine::Log::Error("This character has no animation");
        return;
    }
    skeletonData = animation->skeletonDataShared();
    // This does not return: the new skin stays empty but still goes on the skeleton below, and a
    // player figure is still tinted.
    if (!skeletonData) engine::Log::Info("Wait, we're cooked - no skeletonData");

    std::vector<std::string>& worn = activeSkins();
    // With "Species/Cat_White" mandatory and a worn list of "Eyes/Round" and a name the data
    // lacks, the result holds the entries of the first two.
    if (skeletonData) {
        // Names without a skin (an unknown costume in a save) are skipped.
        for (const std::string& name : mandatorySkins) {
            if (auto skin = skeletonData->FindSkin(name)) AddSkinEntries(skin.get(), currentSkin.get());
        }
        for (const std::string& name : worn) {
            if (auto skin = skeletonData->FindSkin(name)) AddSkinEntries(skin.get(), currentSkin.get());
        }
    }

    if (isPlayer) {
        CharacterSave* save = LiveSave();
        if (!save) {
            // Only the weapon's skin is lost in this case; the skins gathered so far are still
            // applied.
            engine::Log::Error("Something is cooked");
        } else {
            engine::Log::Info("Character is attempting to add " + save->equippedWeapon + " to Skin system");
            const std::string weaponSkin = WeaponSkinName(save->equippedWeapon);
            if (skeletonData && !weaponSkin.empty()) {
                if (auto skin = skeletonData->FindSkin(weaponSkin))
                    AddSkinEntries(skin.get(), currentSkin.get());
            }
        }
    }

    if (engine::Skeleton* skeleton = animation->skeleton()) {
        // The order matters: resetting the slots takes attachments from the skin set at that
        // moment, so the new skin must be in place first. ApplyNow then poses the figure from its
        // current animation again, instead of leaving it in the setup pose.
        skeleton->SetSkin(currentSkin);
        skeleton->SetSlotsToSetupPose();
        animation->ApplyNow();
    }

    if (isPlayer) {
        Tint();
        // Again once the frame has passed: a renderer that took its materials
        // after this call (woken later in the same frame) gets them tinted too.
        if (!m_tintAgainPending && gameObject().activeInHierarchy() && enabled()) {
            // Set before the routine starts, so a second rebuild in the same frame sees it and
            // starts none. A figure that is inactive or disabled never gets here, which leaves the
            // flag clear for a later rebuild.
            m_tintAgainPending = true;
            StartRoutine(TintAgainNextFrame());
        }
    }
}

engine::Routine CharacterSkin::TintAgainNextFrame() {
    co_await engine::NextFrame{};
    m_tintAgainPending = false;
    Tint();
}

void CharacterSkin::SaveSkin() {
    if (!isPlayer) return;
    CharacterSave* save = LiveSave();
    if (!save) {
        engine::Log::Warning("SaveSkin: there is no live save game to store");
        return;
    }
    // Needs no null test, because LiveSave returns a record only when this service exists.
    SaveGame* saves = world().GetService<SaveGame>();
    if (saves->store() == nullptr) {
        engine::Log::Warning("SaveSkin: no save game store in this world");
        return;
    }
    // The worn names need no copying beforehand, since activeSkins hands out the record's own
    // list.
    saves->Save();
}

std::vector<std::shared_ptr<const engine::Skin>> CharacterSkin::GetSkins() const {
    if (skeletonData) return skeletonData->GetSkins();
    // Until GenerateSkin has run there is no cached data, so the component is asked directly.
    // LoadSkin never assembles non-player figures, and this lets them list their skins as well.
    if (const engine::SkeletonAnimation* animation = skeletonAnimation.Get()) {
        if (const engine::SkeletonData* data = animation->skeletonData()) return data->GetSkins();
    }
    return {};
}

void CharacterSkin::Tint() {
    const engine::SkeletonRenderer* renderer = meshRenderer.Get();
    const CharacterSave* save = LiveSave();
    // With no isPlayer test here, a direct call on another figure also writes the save's colours
    // if it has a renderer.
    if (!renderer || !save) return;
    for (const auto& material : renderer->sharedMaterials()) {
        if (!material) continue;
        const std::string& name = material->name();
        // The first match wins, so a name holding both "Hair" and "Body" gets the skin colour. The
        // search is case-sensitive: "body" does not match.
        if (name.find("Body") != std::string::npos)
            material->SetColor(colorID, save->skinColor);
        else if (name.find("Hair") != std::string::npos)
            material->SetColor(colorID, save->hairColor);
        else if (name.find("Pupil") != std::string::npos)
            material->SetColor(colorID, save->eyeColor);
    }
}

// --- animations -------------------------------------------------------------

float CharacterSkin::DurationOf(std::string_view name) const {
    const engine::SkeletonAnimation* animation = skeletonAnimation.Get();
    const engine::SkeletonData* data = animation ? animation->skeletonData() : nullptr;
    const engine::Animation* found = data ? data->FindAnimation(name) : nullptr;
    return found ? found->duration : 0.0f;
}

void CharacterSkin::PlayOnceThen(std::string_view name, std::string_view then, float delay) {
    engine::AnimationState* state = skeletonAnimState();
    // A template that names no such animation plays nothing; an unknown name
    // is logged by the state and queues nothing.
    if (!state || name.empty()) return;
    if (!state->SetAnimation(kTrack, name, false)) return;
    if (!then.empty()) state->AddAnimation(kTrack, then, true, delay);
}

// An empty name is ignored, so a figure whose template leaves an animation out carries on with
// what it was playing.
void CharacterSkin::Play(std::string_view name, bool loop) {
    engine::AnimationState* state = skeletonAnimState();
    if (state && !name.empty()) state->SetAnimation(kTrack, name, loop);
}

void CharacterSkin::PlayIdleAnim() {
    if (!skeletonAnimation) {
        engine::Log::Info(
            "PlayIdleAnim failed, the animation state is missing - the figure regenerates its components");
        // The lookup may fail again, in which case Play finds no state and does nothing.
        TakeComponents();
    }
    Play(idleAnimation, true);
}

void CharacterSkin::PlayJumpAnim() {
    // For a hop lasting 0.8 seconds, idle is queued with a delay of 0.8, which lets the hop play
    // through.
    PlayOnceThen(jumpAnimation, idleAnimation, DurationOf(jumpAnimation));
}

void CharacterSkin::PlayRunAnim() {
    Play(runAnimation, true);
}

void CharacterSkin::PlayDeathAnim() {
    Play(deathAnimation, false);
}

void CharacterSkin::PlayHitAnim() {
    // No idle is queued behind the hit, unlike the jump, block and attack, so another call has to
    // bring the figure back.
    Play(takeHitAnimation, false);
}

void CharacterSkin::PlayBlockAnim(float duration) {
    // The caller's time replaces the animation's own length: a duration of 0.5 asks for idle after
    // half a second, however long the block animation is.
    PlayOnceThen(blockAnimation, idleAnimation, duration);
}

void CharacterSkin::PlayAttackAnim(std::string_view customAnim, bool shouldCancelPreviousAnim) {
    engine::AnimationState* state = skeletonAnimState();
    if (!state) return;
    // The view refers to the caller's text or to the member string, and both outlive this call, so
    // no copy is needed.
    const std::string_view name = customAnim.empty() ? std::string_view(attackAnimation) : customAnim;
    // Clearing has to come before PlayOnceThen, or it would remove the attack and the idle queued
    // behind it.
    if (shouldCancelPreviousAnim) state->ClearTrack(kTrack);
    PlayOnceThen(name, idleAnimation, DurationOf(name));
}

void CharacterSkin::ShrinkTumoHuge() {
    // Death repeats here because PlayOnceThen loops its second animation, whereas PlayDeathAnim
    // asks for a single run.
    PlayOnceThen(takeHitAnimation, deathAnimation, DurationOf(takeHitAnimation));
}

// --- flash ------------------------------------------------------------------

void CharacterSkin::SetFlash(const engine::Color& color, bool on) {
    if (isPlayer) {
        // White is the resting value, as multiplying by it leaves the figure's colours unchanged.
        if (engine::SkeletonAnimation* animation = skeletonAnimation.Get()) {
            if (engine::Skeleton* skeleton = animation->skeleton())
                skeleton->color = on ? color : engine::Color::White();
        }
        return;
    }
    if (on) {
        characterMat.SetColor(fillColor, color);
        characterMat.SetFloat(fillAlpha, 1.0f);
    } else {
        characterMat.SetFloat(fillAlpha, 0.0f);
    }
    // Both branches lead here, so that switching the flash off reaches the renderer just as
    // switching it on does.
    if (engine::SkeletonRenderer* renderer = meshRenderer.Get())
        renderer->SetPropertyBlock(characterMat, bodyIndex);
}

}  // namespace game
