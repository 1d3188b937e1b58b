/*
 * Draws the fading crescent of a strike from a single clock, m_age. OnEnable sets it to 0 and
 * Update advances it; ShapeNow turns it into head, tail and opacity, and CollectDraws cuts that
 * arc into quads. Drawing changes no state, so it can be repeated within a frame with the same
 * result.
 */
#include "game/character/SwooshTrail.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/DrawList.h"

namespace game {

void SwooshTrail::OnEnable() {
    m_age = 0;
}

void SwooshTrail::Update() {
    // The clock stops once the trail has finished, and only a new OnEnable starts it again.
    if (showing()) m_age += world().time().deltaTime();
}

SwooshTrail::Shape SwooshTrail::ShapeNow() const {
    // The empty shape has opacity 0, which makes CollectDraws draw nothing; the duration test also
    // guards the division below.
    if (!showing() || duration <= 0) return {};
    const float p = std::clamp(m_age / duration, 0.0f, 1.0f);
    // The lower limit keeps a sweep of 0 from dividing by zero.
    const float s = std::clamp(sweep, 0.01f, 1.0f);
    const float run = std::min(1.0f, p / s);
    Shape shape;
    // With the defaults, at 0.0405 s p is 0.225 and run 0.5, so the head is already 0.75 of the
    // way.
    shape.head = 1 - (1 - run) * (1 - run);  // fast out of the wind-up, easing into the end
    // The tail sets off a little after the head and catches it at the end.
    constexpr float kTailLag = 0.2f;
    // At p = 0.6 the tail is halfway, (0.6 - 0.2) / 0.8. The min keeps it from passing the head.
    shape.tail = std::min(shape.head, std::max(0.0f, (p - kTailLag) / (1 - kTailLag)));
    shape.opacity = 1 - p * p;
    return shape;
}

engine::Rect SwooshTrail::bounds() const {
    // The square around the full circle holds the arc at any angle and age.
    const engine::Vec3 c = transform().position();
    const float r = radius * std::abs(transform().lossyScale().x);
    return {c.x - r, c.y - r, 2 * r, 2 * r};
}

void SwooshTrail::CollectDraws(engine::DrawList& out) const {
    const Shape shape = ShapeNow();
    const int n = std::max(1, segments);
    if (shape.opacity <= 0 || shape.head <= shape.tail) return;
    const engine::Vec3 centre3 = transform().position();
    const engine::Vec2 centre{centre3.x, centre3.y};
    const float scale = std::abs(transform().lossyScale().x);
    const float outer = radius * scale;
    constexpr float kRad = std::numbers::pi_v<float> / 180;
    auto at = [&](float u, float r) {
        const float a = (startAngle + (endAngle - startAngle) * u) * kRad;
        return engine::Vec2{centre.x + std::cos(a) * r, centre.y + std::sin(a) * r};
    };
    // k: 0 at the tail, 1 at the head.
    auto thickness = [&](float k) { return width * scale * k; };
    for (int i = 0; i < n; ++i) {
        const float k0 = static_cast<float>(i) / static_cast<float>(n);
        const float k1 = static_cast<float>(i + 1) / static_cast<float>(n);
        const float u0 = shape.tail + (shape.head - shape.tail) * k0;
        const float u1 = shape.tail + (shape.head - shape.tail) * k1;
        // Faint at the tail, full at the head.
        const float fade = shape.opacity * (0.2f + 0.8f * (k0 + k1) * 0.5f);
        // The tinted full-width band, then the bright edge over its outside.
        for (const bool edge : {false, true}) {
            const float share = edge ? 0.4f : 1.0f;
            const engine::Color& c = edge ? color : bandColor;
            engine::DrawItem item;
            // Each piece ends at the u where the next begins, so there are no gaps. At the tail
            // the thickness is 0 and the first quad narrows to a triangle.
            item.corners = {at(u0, outer - thickness(k0) * share), at(u1, outer - thickness(k1) * share),
                            at(u1, outer), at(u0, outer)};
            item.color = {c.r, c.g, c.b, c.a * fade};
            out.Add(*this, item);
        }
    }
}

}  // namespace game
