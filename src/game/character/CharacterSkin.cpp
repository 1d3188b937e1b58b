#include "game/character/CharacterSkin.h"

namespace game {

// The skin's animations and flash land with the character skin issue.
void CharacterSkin::PlayIdleAnim() {}
void CharacterSkin::PlayJumpAnim() {}
void CharacterSkin::PlayRunAnim() {}
void CharacterSkin::PlayDeathAnim() {}
void CharacterSkin::PlayHitAnim() {}
void CharacterSkin::ShrinkTumoHuge() {}
void CharacterSkin::SetFlash(const engine::Color& /*color*/, bool /*on*/) {}

}  // namespace game
