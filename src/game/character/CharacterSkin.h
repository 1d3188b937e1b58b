#pragma once
// Drives one skeletal figure: the player's character in a round, the menu
// character, the giant figure and enemies. It assembles the figure's look
// from named skins of the skeleton ("Species/Cat_White", "Eyes/Round" ...),
// plays the figure's animations on track 0, tints the player's body, hair and
// pupil materials with the save game's colours and shows the damage flash.
//
// Player figures (`isPlayer`) load the save game when they start and wear
// its costume and equipped weapon; other figures keep the look their
// template gives (the animation component's skins) and only animate while
// on screen.
//
// Assembly order, so that a later skin replaces an earlier skin's attachment
// at the same slot and attachment name: the mandatory skins, then the worn
// skins in list order, then the equipped weapon's skin.
//
// Lives on the same object as the SkeletonAnimation and its SkeletonRenderer.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/MaterialProperty.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "game/level/Figure.h"

namespace engine {
class AnimationState;
class Skeleton;
class SkeletonAnimation;
class SkeletonData;
class SkeletonRenderer;
class Skin;
}  // namespace engine

namespace game {

class CharacterSave;

class CharacterSkin : public engine::ComponentT<CharacterSkin, Figure> {
    HOPRUN_COMPONENT("CharacterSkin")

public:
    // Name of the skin assembled by GenerateSkin.
    static constexpr std::string_view kLiveSkinName = "Live Skin";
    // Where equipped weapons' templates live ("Characters/WeaponsAndShields/Melee_Stick").
    static constexpr std::string_view kWeaponTemplateFolder = "Characters/WeaponsAndShields/";

    // --- set on the template ------------------------------------------------
    bool isPlayer = false;
    bool startRunning = false;
    // Animation names, looked up in the skeleton data.
    std::string idleAnimation;
    std::string attackAnimation;
    std::string jumpAnimation;
    std::string blockAnimation;
    std::string deathAnimation;
    std::string takeHitAnimation;
    std::string runAnimation;
    // Material slot of the figure's renderer that receives a non-player
    // figure's flash.
    int bodyIndex = 0;
    // Skins always put on first (the base figure).
    std::vector<std::string> mandatorySkins;

    // --- state --------------------------------------------------------------
    engine::Handle<engine::SkeletonAnimation> skeletonAnimation;
    // The assembled look (named "Live Skin"); null until GenerateSkin.
    std::shared_ptr<engine::Skin> currentSkin;
    std::shared_ptr<const engine::SkeletonData> skeletonData;
    // Material property ids of "_FillPhase", "_FillColor" and "_Color".
    int fillAlpha = engine::MaterialProperty::kFillPhase;
    int fillColor = engine::MaterialProperty::kFillColor;
    int colorID = engine::MaterialProperty::kColor;
    // The flash values of non-player figures, applied to slot `bodyIndex`.
    engine::MaterialPropertyBlock characterMat;
    engine::Handle<engine::SkeletonRenderer> meshRenderer;

    // The skin names worn. For a player figure this is the live save game's
    // own list (changes made to one show in the other); for other figures a
    // list of their own, empty at creation.
    std::vector<std::string>& activeSkins();
    // The animation component's state; null without an animation component.
    engine::AnimationState* skeletonAnimState() const;

    // --- look ---------------------------------------------------------------
    // Player figures only: loads the save game, wears its skins, true.
    // Other figures: false, nothing changes.
    bool LoadSkin();
    // Rebuilds the look from mandatorySkins, activeSkins and (player figures)
    // the equipped weapon's skin.
    void GenerateSkin();
    // Player figures only: stores the live save game.
    void SaveSkin();
    // Every skin of the skeleton data (empty without data).
    std::vector<std::shared_ptr<const engine::Skin>> GetSkins() const;
    // Puts the save game's colours on the shared materials whose names hold
    // "Body" (skin colour), else "Hair" (hair colour), else "Pupil" (eye
    // colour). Shared: every figure drawing with those materials changes.
    void Tint();

    // --- animations (track 0; nothing without an animation component) --------
    void PlayIdleAnim() override;
    // The hop animation once, then idle.
    void PlayJumpAnim() override;
    void PlayRunAnim();
    // The death animation once, staying on its last frame.
    void PlayDeathAnim() override;
    void PlayHitAnim();
    // The block animation once, then idle after `duration` seconds.
    void PlayBlockAnim(float duration);
    // `customAnim` (attackAnimation when empty) once, then idle after its
    // duration. With `shouldCancelPreviousAnim` the entry playing now is
    // dropped first, so the attack does not blend out of it (a block cut short).
    void PlayAttackAnim(std::string_view customAnim = {}, bool shouldCancelPreviousAnim = false) override;
    // The giant figure's end of giant mode: hit once, then death looping.
    void ShrinkTumoHuge();

    // One step of the damage flash. Player figures: the whole skeleton is
    // multiplied by `color` while `on`. Others: the body material slot is
    // filled with `color` while `on`.
    void SetFlash(const engine::Color& color, bool on) override;

    // Copies every attachment entry of `source` into `destination`, replacing
    // entries with the same slot and attachment name.
    static void AddSkinEntries(const engine::Skin* source, engine::Skin* destination);

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    // The creation steps (also redone when the idle animation finds no
    // animation component).
    void TakeComponents();
    // The save game a player figure reads; null when there is none.
    CharacterSave* LiveSave() const;
    // The equipped weapon's skin name from its template ("" when none).
    std::string WeaponSkinName(const std::string& weaponTemplate) const;
    // `name` once, then `then` looping `delay` seconds later.
    void PlayOnceThen(std::string_view name, std::string_view then, float delay);
    void Play(std::string_view name, bool loop);
    // Duration of the named animation; 0 when unknown.
    float DurationOf(std::string_view name) const;
    engine::Routine TintAgainNextFrame();
    void UnlockAllForDevelopment();

    std::vector<std::string> m_ownActiveSkins;
    // A second tint is already waiting for the next frame (a rebuild or
    // several in one frame need only one).
    bool m_tintAgainPending = false;
};

}  // namespace game
