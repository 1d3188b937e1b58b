#pragma once
// Shakes the drawn view for a moment whenever the character on its object
// loses health. Only the picture moves: the main camera's drawOffset, never
// the camera's position, so the level camera and everything that reads it
// carry on as if nothing happened. Nothing shakes while the effects
// service's viewShake is off (a reduced-motion setting).
//
// The shake is a fixed, decaying side-to-side wobble (no random draws: the
// game's random source belongs to the game). It runs on game time in Update, so a paused
// game or a round stopped by the run switch holds it.
//
// Units: world units, seconds, hertz.
#include <string_view>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
}  // namespace engine

namespace game {

class HurtShake : public engine::ComponentT<HurtShake> {
    HOPRUN_COMPONENT("HurtShake")

public:
    float duration = 0.3f;
    float amplitude = 0.1f;
    float frequency = 24;

    // Starts a shake (again from full strength when one is running), unless
    // the view may not shake.
    void Shake();
    bool shaking() const { return m_left > 0; }
    // The offset this shake gives the view now.
    engine::Vec2 offset() const;

    bool FollowsRunSwitch() const override { return true; }
    void Update() override;
    void OnDisable() override;

private:
    bool Allowed() const;
    // Puts the view back where the camera is.
    void Settle();

    float m_left = 0;
    int m_seenHealth = -1;
    engine::Handle<engine::Camera> m_camera;
};

}  // namespace game
