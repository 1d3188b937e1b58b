/*
 * Watches the character's health each frame and, on a drop, starts a countdown that becomes a
 * fading camera offset. Shake only sets the time left; Update counts it down, looks up the main
 * camera when it holds none and writes the offset, and Settle clears it.
 */
#include "game/character/HurtShake.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderService.h"
#include "game/character/Character.h"
#include "services/FXService.h"

namespace game {

bool HurtShake::Allowed() const {
    const auto* fx = world().GetService<services::FXService>();
    return fx == nullptr || fx->viewShake;
}

void HurtShake::Shake() {
    if (!Allowed() || duration <= 0) return;
    m_left = duration;
}

engine::Vec2 HurtShake::offset() const {
    if (m_left <= 0 || duration <= 0) return {};
    const float t = duration - m_left;
    // Squaring makes the wobble die away quickly: with a duration of 0.3 and 0.15 left, strength
    // is 0.5 * 0.5 = 0.25, so an amplitude of 0.1 gives at most 0.025.
    const float strength = (m_left / duration) * (m_left / duration);
    constexpr float kTurn = 2 * std::numbers::pi_v<float>;
    // Side to side only: the level's art ends at the top and bottom of the
    // view, and a vertical shake would show the empty world beyond them.
    return {amplitude * strength * std::cos(kTurn * frequency * t), 0};
}

void HurtShake::Update() {
    if (const Character* character = gameObject().GetComponent<Character>()) {
        const int health = character->currentHealth();
        // The initial -1 means no health has been read yet, so the first reading never counts as a
        // loss.
        if (m_seenHealth >= 0 && health < m_seenHealth) Shake();
        m_seenHealth = health;
    }
    if (m_left <= 0) return;
    if (!Allowed()) {
        m_left = 0;
        Settle();
        return;
    }
    m_left = std::max(0.0f, m_left - world().time().deltaTime());
    if (m_left <= 0) {
        Settle();
        return;
    }
    if (!m_camera) {
        const auto* render = world().GetService<engine::RenderService>();
        m_camera.Reset(render != nullptr ? render->mainCamera() : nullptr);
    }
    if (engine::Camera* camera = m_camera.Get()) camera->drawOffset = offset();
}

void HurtShake::OnDisable() {
    m_left = 0;
    Settle();
}

void HurtShake::Settle() {
    if (engine::Camera* camera = m_camera.Get()) camera->drawOffset = {};
    m_camera.Reset();
}

}  // namespace game
