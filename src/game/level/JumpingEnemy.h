#pragma once
// An enemy that jumps straight up and down in a loop driven by the game
// clock: `jumpSpeed` loops per second, phase shifted by `timingOffset`
// loops, height `jumpHeight` × `jumpCurve`(phase). Enemies with equal
// settings move in step. While its picture is on screen it plays
// `jumpAudioEvent` and its jump animation once per loop, when the phase
// passes `jumpTime`.
//
// It stays off until its on-screen trigger switches it on.
#include <string>

#include "engine/anim/AnimationCurve.h"
#include "game/level/Enemy.h"

namespace engine {
class Transform;
}

namespace game {

class JumpingEnemy : public engine::ComponentT<JumpingEnemy, Enemy> {
    HOPRUN_COMPONENT("JumpingEnemy")

public:
    // Fraction of the jump height over the loop phase [0, 1).
    engine::AnimationCurve jumpCurve;
    float jumpSpeed = 1;
    float jumpHeight = 3;
    float timingOffset = 0;
    std::string jumpAudioEvent;
    float jumpTime = 0;

    engine::Transform* trans = nullptr;
    // Rest position and top of the jump (local).
    engine::Vec3 startPos;
    engine::Vec3 endPos;
    bool playedJumpSound = false;

    // The loop phase at game time `clock`, in [0, 1).
    float PhaseAt(double clock) const;

    void Awake() override;
    void Update() override;
    // Holds still while the round is paused (the world's run switch).
    bool FollowsRunSwitch() const override { return true; }

private:
    float m_lastPhase = 0;
};

}  // namespace game
