#include "game/level/JumpingEnemy.h"

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace game {

void JumpingEnemy::Awake() {
    trans = &transform();
    startPos = trans->localPosition();
    endPos = startPos + engine::Vec3(0, jumpHeight, 0);
    if (health == 0) health = 1;
    Enemy::Awake();
    // Off until its on-screen trigger wakes it.
    SetEnabled(false);
}

float JumpingEnemy::PhaseAt(double clock) const {
    const double loops = static_cast<double>(timingOffset) + clock * static_cast<double>(jumpSpeed);
    double phase = loops - std::floor(loops);
    if (phase >= 1.0) phase = 0.0;  // rounding at the top of a loop
    return static_cast<float>(phase);
}

void JumpingEnemy::Update() {
    if (isDead) return;
    const float phase = PhaseAt(world().time().timeAsDouble());
    const engine::Renderer* picture = renderer.Get();
    if (picture != nullptr && picture->isVisible()) {
        if (playedJumpSound) {
            // A new loop re-arms the cue too: with jumpTime 0 the phase
            // never drops below it.
            if (phase < jumpTime || phase < m_lastPhase) playedJumpSound = false;
        } else if (phase > jumpTime) {
            playedJumpSound = true;
            if (!jumpAudioEvent.empty()) engine::audio::Audio::Play(jumpAudioEvent);
            PlayJump();
        }
    }
    m_lastPhase = phase;
    trans->SetLocalPosition(engine::Vec3::Lerp(startPos, endPos, jumpCurve.Evaluate(phase)));
}

}  // namespace game
