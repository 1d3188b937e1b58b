#pragma once
// The arc a melee strike leaves in the air: a crescent around the object's
// position, its head running from `startAngle` to `endAngle` over the first
// `sweep` of `duration` while its tail follows and the whole arc fades out.
// The crescent is thickest at the head and thins to nothing at the tail.
//
// Restarted whenever its object becomes active: a weapon restarts its swing
// effect (off, then on) at every strike, and the trail is a child of it.
// Its clock is game time counted in Update, so a paused game or a round
// stopped by the run switch holds the trail where it is. Drawing only: it
// touches nothing in the game.
//
// Angles in degrees, counter-clockwise from +x (a strike in front of the
// character from above its head to its feet runs from about 100 to -40);
// lengths in world units before the object's scale; times in seconds.
#include <string_view>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace game {

class SwooshTrail : public engine::ComponentT<SwooshTrail, engine::Renderer> {
    HOPRUN_COMPONENT("SwooshTrail")

public:
    // Outer edge of the crescent from the centre, and its width at the head.
    float radius = 0.65f;
    float width = 0.2f;
    float startAngle = 105;
    float endAngle = -35;
    float duration = 0.18f;
    // Fraction of `duration` the head takes to reach endAngle.
    float sweep = 0.45f;
    // The bright edge along the outside, and the tinted band inside it (the
    // tint is what shows the arc on a pale background).
    engine::Color color{1, 1, 1, 0.95f};
    engine::Color bandColor{0.6f, 0.85f, 1, 0.7f};
    // Pieces the arc is drawn in.
    int segments = 20;

    // Seconds since the strike began.
    float age() const { return m_age; }
    // Whether anything is drawn now.
    bool showing() const { return m_age < duration; }
    // The arc drawn now, as fractions of the way from startAngle to
    // endAngle (tail <= head), and how far it has faded in (1 = full).
    struct Shape {
        float tail = 0, head = 0, opacity = 0;
    };
    Shape ShapeNow() const;

    engine::Rect bounds() const override;
    void CollectDraws(engine::DrawList& out) const override;

    bool FollowsRunSwitch() const override { return true; }
    void OnEnable() override;
    void Update() override;

private:
    // Starts finished: nothing shows before the first strike.
    float m_age = 1e9f;
};

}  // namespace game
