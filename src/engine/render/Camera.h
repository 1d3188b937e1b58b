#pragma once
// An orthographic camera looking along +z at its object's x, y.
//
// It shows a world rectangle centred on its position, orthographicSize world
// units above and below the centre, as wide as the output's aspect ratio
// allows. The output is the window's drawable size (pixels) times the
// camera's viewport rectangle; in headless runs it is the 1280x720 reference
// size, so world/screen maths and visibility match a window of that size.
// Cameras do not rotate.
//
// Screen points are output pixels with the origin at the bottom-left corner
// and y up; z is the distance along the view (world z - camera z). Viewport
// points are the same in fractions of the camera's viewport (0..1).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RenderService;

enum class CameraClearFlags { SolidColor, Nothing };

class Camera : public ComponentT<Camera> {
public:
    Camera() = default;
    Camera(const Camera& other);
    ~Camera() override;

    std::string_view TypeName() const override { return "Camera"; }

    // Fields (template names).
    float orthographicSize = 5;  // half the view height, world units
    float depth = 0;             // lower depths draw first
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    Rect rect{0, 0, 1, 1};               // viewport in fractions of the output, from bottom-left
    unsigned cullingMask = 0xFFFFFFFFu;  // object layers this camera draws and sees
    // Shifts what this camera draws by this many world units without moving
    // it (a view shake): its position, viewRect, visibility and the
    // world/screen maths ignore it. Not a template field; copies start at zero.
    Vec2 drawOffset;

    // Output of the whole window (or the headless reference) in pixels.
    int outputWidth() const;
    int outputHeight() const;
    // The viewport in output pixels (x, y from bottom-left).
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    // How many output pixels one world unit covers.
    float pixelsPerUnit() const;
    // The world rectangle in view.
    Rect viewRect() const;
    // The world rectangle drawn: viewRect moved by drawOffset.
    Rect drawRect() const;
    bool Sees(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }

    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;

    RenderService* renderService() const { return m_service; }

    void Awake() override;
    void OnDestroy() override;

private:
    friend class RenderService;
    RenderService* m_service = nullptr;
};

}  // namespace engine
