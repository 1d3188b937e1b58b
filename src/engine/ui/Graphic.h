#pragma once
// Base of everything a canvas draws (images, raw images, texts).
//
// A graphic draws its object's rectangle (RectTransform) in `color`, times
// the tint a control may put on it (pressed, disabled), times the alpha of
// the canvas groups above it. With raycastTarget it can be hit by the
// pointer, which is what makes a button under it pressable.
//
// Graphics are drawn in hierarchy order: parents before children, children
// in sibling order, so a later sibling draws (and is hit) on top.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class SpriteLoader;
}

namespace engine::ui {

class RectTransform;
class UiDrawList;
class UiSystem;

// What a graphic needs to know to draw itself this frame.
struct GraphicContext {
    const RectTransform* rectTransform = nullptr;
    Rect rect;        // the object's rectangle in its local space
    float alpha = 1;  // canvas groups above, multiplied
    bool clipped = false;
    Rect clip{};                      // screen pixels
    float canvasScale = 1;            // screen pixels per canvas unit, local scales left out
    SpriteLoader* sprites = nullptr;  // nullptr when nothing can be drawn
    UiSystem* system = nullptr;
};

class Graphic : public Component {
public:
    Graphic() = default;
    Graphic(const Graphic& other)
        : Component(other), color(other.color), raycastTarget(other.raycastTarget) {}

    Color color = Color::White();
    bool raycastTarget = true;

    // Set by controls (pressed, disabled); multiplies `color` when drawn.
    Color tint = Color::White();

    // Adds this frame's drawing; called only while active and enabled.
    virtual void Populate(UiDrawList& out, const GraphicContext& ctx) = 0;
    // Whether a point of the local rectangle counts as a hit (the default:
    // all of it).
    virtual bool IsRaycastLocationValid(Vec2 /*local*/) const { return true; }

    // Animation tracks: "color" (all four channels), "alpha".
    bool SetAnimatedFloat(std::string_view property, float value) override;
    bool SetAnimatedColor(std::string_view property, const Color& value) override;

    void SetColor(Color c) { color = c; }
    void SetAlpha(float a) { color.a = a; }

    void Awake() override;
    void OnDestroy() override;

protected:
    // Colour to draw with: color x tint x group alpha.
    Color FinalColor(const GraphicContext& ctx) const;
    // Adds a quad covering `local` (a rectangle in the object's local space)
    // showing the picture part uv (fractions, from the top-left).
    static void AddQuad(UiDrawList& out, const GraphicContext& ctx, const Rect& local, Vec2 uvMin,
                        Vec2 uvMax);
};

}  // namespace engine::ui
