/*
 * Fits a canvas's root rectangle to the screen and enters the canvas in the UI system while it is
 * enabled. ApplyScreen refreshes the stored scale factor first, since the root's size, position
 * and scale all derive from it. Registration hands back the enable order that breaks sortingOrder
 * ties.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        if (t->gameObject().GetComponent<Canvas>()) return false;
    }
    return true;
}

void Canvas::ApplyScreen(Vec2 screen) {
    const CanvasScaler* scaler = gameObject().GetComponent<CanvasScaler>();
    m_scaleFactor = scaler && scaler->enabled() ? scaler->ScaleFactor(screen) : 1.0f;
    // The factor divides the screen size below, so zero or less falls back to 1.
    if (m_scaleFactor <= 0) m_scaleFactor = 1;
    RectTransform* rt = RectTransform::Of(gameObject());
    if (!rt) return;
    // At factor 1.5, a 1920x1080 screen gives a 1280x720 root; with pivot 0.5 it sits at (960,
    // 540).
    rt->DriveAsRoot(screen / m_scaleFactor);
    const Vec2 pivot = rt->pivot();
    const Vec3 position{screen.x * pivot.x, screen.y * pivot.y, 0};
    const Vec3 scale{m_scaleFactor, m_scaleFactor, 1};
    Transform& t = transform();
    if (t.localPosition() != position) t.SetLocalPosition(position);
    if (t.localScale() != scale) t.SetLocalScale(scale);
    if (t.localRotation() != 0) t.SetLocalRotation(0);
}

void Canvas::OnEnable() {
    if (!RectTransform::Of(gameObject()))
        Log::Warningf("Canvas '{}' has no RectTransform; it is not drawn", gameObject().name());
    if (UiSystem* ui = world().GetService<UiSystem>()) m_enableOrder = ui->Register(*this);
}

void Canvas::OnDisable() {
    if (UiSystem* ui = world().GetService<UiSystem>()) ui->Unregister(*this);
}

}  // namespace engine::ui
