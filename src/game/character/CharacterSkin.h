#pragma once
// Drives one figure's look and animations: the player's character, the menu
// character, the giant figure and enemies.
//
// Only the operations the character calls are declared here; assembling the
// look from named skins, the save game's colours and the animations land
// with the character skin issue. Until then a figure keeps the look its
// template gives it.
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class CharacterSkin : public engine::ComponentT<CharacterSkin> {
    HOPRUN_COMPONENT("CharacterSkin")

public:
    void PlayIdleAnim();
    // The hop animation once, then idle.
    void PlayJumpAnim();
    void PlayRunAnim();
    // The death animation once, staying on its last frame.
    void PlayDeathAnim();
    void PlayHitAnim();
    // The giant figure's end of giant mode: hit, then death looping.
    void ShrinkTumoHuge();
    // One step of the damage flash: the figure tinted `color` while `on`.
    void SetFlash(const engine::Color& color, bool on);
};

}  // namespace game
