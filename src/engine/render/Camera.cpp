/*
 * Turns a camera's position, orthographicSize and viewport rect into pixel and world rectangles,
 * and converts points between them. Everything is computed on request from the output size, so a
 * resize or move needs no update call. World and screen points convert by way of viewport
 * fractions. Until m_service is set, the output is the reference size.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderService.h"

namespace engine {
namespace {
constexpr int kReferenceWidth = 1280;
constexpr int kReferenceHeight = 720;
}  // namespace

// m_service stays null in the copy, so it has nothing to unregister from until that pointer is set
// for it.
Camera::Camera(const Camera& other)
    : ComponentT<Camera>(other),
      orthographicSize(other.orthographicSize),
      depth(other.depth),
      clearFlags(other.clearFlags),
      backgroundColor(other.backgroundColor),
      rect(other.rect),
      cullingMask(other.cullingMask) {}

Camera::~Camera() {
    if (m_service) m_service->Unregister(*this);
}

void Camera::Awake() {
    if (RenderService* service = world().GetService<RenderService>()) service->Register(*this);
}

void Camera::OnDestroy() {
    if (m_service) m_service->Unregister(*this);
    // Cleared so that the destructor does not unregister a second time.
    m_service = nullptr;
}

int Camera::outputWidth() const {
    return m_service ? m_service->outputWidth() : kReferenceWidth;
}

int Camera::outputHeight() const {
    return m_service ? m_service->outputHeight() : kReferenceHeight;
}

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(outputWidth()), h = static_cast<float>(outputHeight());
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

int Camera::pixelWidth() const {
    return static_cast<int>(std::lround(pixelRect().width));
}

int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 16.0f / 9.0f;
}

float Camera::pixelsPerUnit() const {
    // The floor keeps a zero or negative size from dividing by zero or flipping the sign. With
    // size 5 and 720 pixels of height, a unit covers 720 / 10 = 72 pixels.
    const float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    return pixelRect().height / (2 * size);
}

Rect Camera::viewRect() const {
    const Vec3 p = transform().position();
    const float halfH = orthographicSize;
    // Size 5 at 1280x720 gives a half width of 5 * 1.778 = 8.89, so the view is about 17.78 by 10
    // units.
    const float halfW = orthographicSize * aspect();
    return {p.x - halfW, p.y - halfH, 2 * halfW, 2 * halfH};
}

Rect Camera::drawRect() const {
    Rect v = viewRect();
    v.x += drawOffset.x;
    v.y += drawOffset.y;
    return v;
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Rect v = viewRect();
    const float camZ = transform().position().z;
    // An empty view yields 0 on that axis instead of a division by zero.
    return {v.width > 0 ? (world.x - v.x) / v.width : 0, v.height > 0 ? (world.y - v.y) / v.height : 0,
            world.z - camZ};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    const Rect v = viewRect();
    const float camZ = transform().position().z;
    return {v.x + viewport.x * v.width, v.y + viewport.y * v.height, camZ + viewport.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    // With the camera at the origin and a full 1280x720 viewport, world (0, 0) becomes viewport
    // (0.5, 0.5), then screen (640, 360).
    const Vec3 vp = WorldToViewportPoint(world);
    const Rect px = pixelRect();
    return {px.x + vp.x * px.width, px.y + vp.y * px.height, vp.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Rect px = pixelRect();
    const Vec3 vp{px.width > 0 ? (screen.x - px.x) / px.width : 0,
                  px.height > 0 ? (screen.y - px.y) / px.height : 0, screen.z};
    return ViewportToWorldPoint(vp);
}

}  // namespace engine
