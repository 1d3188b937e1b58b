/*
 * Looks the session up among the world's services and casts the round's player to a Character,
 * null without one.
 */
#include "game/session/Session.h"

#include "engine/core/World.h"
#include "game/character/Character.h"
#include "game/level/Round.h"

namespace game {

Session* Session::Of(const engine::World& world) {
    return world.GetService<Session>();
}

Character* Session::character() const {
    const Round* round = Round::Of(m_world);
    return round ? dynamic_cast<Character*>(round->player.Get()) : nullptr;
}

}  // namespace game
