/*
 * Ties field names to member pointers, one chain per component type, so that templates can set
 * those fields by name. The weapon types are registered first through their own function, then the
 * character and the components around it. Nothing is created here; the code only describes types
 * to the registry.
 */
#include "game/character/RegisterCharacterComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/particles/ParticleEmitter.h"
#include "game/character/Character.h"
#include "game/character/CharacterArea.h"
#include "game/character/CharacterSkin.h"
#include "game/character/HurtShake.h"
#include "game/character/OffsetUICharacter.h"
#include "game/character/RegisterWeaponComponents.h"

namespace game {

void RegisterCharacterComponents() {
    // Called from here so that the app needs just one entry point for both groups.
    RegisterWeaponComponents();
    // The strings are the keys templates use, and they are independent of the member names:
    // "maxHealth" fills m_maxHealth. Renaming a member therefore leaves existing data valid, while
    // renaming a key cuts off the data written under it. The members must be accessible to this
    // free function, or taking their address does not compile.
    engine::ComponentRegistry::Register<Character>()
        .Field("isGod", &Character::isGod)
        .Field("artContainer", &Character::artContainer)
        .Field("hopCurve", &Character::hopCurve)
        .Field("artContainerOffset", &Character::artContainerOffset)
        .Field("deathTime", &Character::deathTime)
        .Field("damageFlashColour", &Character::damageFlashColour)
        .Field("huge", &Character::huge)
        .Field("hugeSpeedMultiplier", &Character::hugeSpeedMultiplier)
        .Field("hugeHopThreshold", &Character::hugeHopThreshold)
        .Field("obstacleLayer", &Character::obstacleLayer)
        .Field("hopSpeed", &Character::hopSpeed)
        .Field("jumpHeight", &Character::jumpHeight)
        .Field("platformLayers", &Character::platformLayers)
        .Field("hopHeight", &Character::hopHeight)
        .Field("artContainerLerpSpeed", &Character::artContainerLerpSpeed)
        .Field("skin", &Character::skin)
        .Field("gravitySpeed", &Character::gravitySpeed)
        .Field("maxHealth", &Character::m_maxHealth)
        .Field("maxTimeBetweenCoinPickupsForAudioPitch", &Character::maxTimeBetweenCoinPickupsForAudioPitch)
        .Field("pickupSound", &Character::pickupSound)
        .Field("dustEmitter", &Character::dustEmitter);

    // A member missing from this list cannot be set by name through this registration, so a new
    // setting needs a line here as well as in the class.
    engine::ComponentRegistry::Register<CharacterSkin>()
        .Field("isPlayer", &CharacterSkin::isPlayer)
        .Field("startRunning", &CharacterSkin::startRunning)
        .Field("idleAnimation", &CharacterSkin::idleAnimation)
        .Field("attackAnimation", &CharacterSkin::attackAnimation)
        .Field("jumpAnimation", &CharacterSkin::jumpAnimation)
        .Field("blockAnimation", &CharacterSkin::blockAnimation)
        .Field("deathAnimation", &CharacterSkin::deathAnimation)
        .Field("takeHitAnimation", &CharacterSkin::takeHitAnimation)
        .Field("runAnimation", &CharacterSkin::runAnimation)
        .Field("bodyIndex", &CharacterSkin::bodyIndex)
        .Field("mandatorySkins", &CharacterSkin::mandatorySkins);

    // The member pointer carries the field's type along, so giving a member another type also
    // changes what the data under its key has to hold.
    engine::ComponentRegistry::Register<CharacterArea>()
        .Field("character", &CharacterArea::character)
        .Field("defaultCharacterPosition", &CharacterArea::defaultCharacterPosition)
        .Field("voidArt", &CharacterArea::voidArt)
        .Field("backgroundArt", &CharacterArea::backgroundArt);
    engine::ComponentRegistry::Register<OffsetUICharacter>()
        .Field("characterPosition", &OffsetUICharacter::characterPosition)
        .Field("showVoid", &OffsetUICharacter::showVoid);
    // Keys need to be distinct only within one type: "duration" is used here and again for
    // SwooshTrail.
    engine::ComponentRegistry::Register<HurtShake>()
        .Field("duration", &HurtShake::duration)
        .Field("amplitude", &HurtShake::amplitude)
        .Field("frequency", &HurtShake::frequency);
}

}  // namespace game
