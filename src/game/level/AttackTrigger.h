#pragma once
// An enemy's attack range: a trigger shape that starts the enemy's attack
// when the character enters it and tells the enemy whether the character is
// still inside when the strike lands.
//
// The range's object must not be tagged "Enemy": the character treats every
// "Enemy" shape it meets as a body contact.
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class Enemy;
class LevelPlayer;

class AttackTrigger : public engine::ComponentT<AttackTrigger> {
    HOPRUN_COMPONENT("AttackTrigger")

public:
    // The enemy this range belongs to; the nearest one above when not set.
    engine::Handle<Enemy> enemy;
    // The character inside the range, if any.
    engine::Handle<LevelPlayer> character;

    bool IsTouchingPlayer() const;

    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace game
