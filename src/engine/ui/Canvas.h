#pragma once
// The root of a UI tree drawn over the game (screen space). Its object's
// RectTransform is sized to the screen in canvas units (see CanvasScaler) and
// placed so that canvas coordinates map onto screen pixels; everything below
// is laid out inside it.
//
// Canvases draw in sortingOrder (higher on top; equal orders in the order
// they were switched on); the top-most is hit first. A canvas placed under
// another canvas's tree is just part of that tree.
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

class Canvas : public ComponentT<Canvas> {
    HOPRUN_COMPONENT("Canvas")
    int sortingOrder = 0;

    // Screen pixels per canvas unit at the last layout.
    float scaleFactor() const { return m_scaleFactor; }
    // Sizes the root for a screen of `screen` pixels (the UI system does
    // this before each layout).
    void ApplyScreen(Vec2 screen);
    // Whether this canvas is a root (not inside another canvas's tree).
    bool isRootCanvas() const;

    void OnEnable() override;
    void OnDisable() override;

    // Order of switching on, for ties in sortingOrder.
    long enableOrder() const { return m_enableOrder; }

private:
    float m_scaleFactor = 1;
    long m_enableOrder = 0;
};

}  // namespace engine::ui
