#pragma once
// A full-screen coloured layer that fades in, fades out or flashes, for
// changes between menus and play. One per ScreenCoverIDs slot of the world
// (a second cover for a taken slot is refused with an error).
//
// FadeOn/FadeOff/Flash colour the layer (black unless a colour is given),
// switch it on and play "FadeOn", "FadeOff" or "Flash" at speed 1/duration,
// so a one-second clip lasts `duration` seconds. The clips end in the events
// CoverFadeOnComplete (runs and forgets the fade-on callback) and
// CoverFadeOffComplete (switches the layer off). The cover's animator runs on
// real time, so a fade started while the game's time scale is 0 still ends.
#include <functional>
#include <optional>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "ui/framework/FrameworkState.h"

namespace ui {

class ScreenCover : public engine::ComponentT<ScreenCover> {
    HOPRUN_COMPONENT("ScreenCover")
    static constexpr float defaultFadeTime = 0.5f;

    ScreenCover() = default;
    ScreenCover(const ScreenCover& other)
        : ComponentT(other), id(other.id), fadeAnim(other.fadeAnim), colorImage(other.colorImage),
          colorRenderer(other.colorRenderer) {}

    ScreenCoverIDs id = ScreenCoverIDs::Main;
    engine::Handle<engine::Animator> fadeAnim;
    engine::Handle<engine::ui::Image> colorImage;
    engine::Handle<engine::Renderer> colorRenderer;
    std::function<void()> callbackWhenFaded;

    // The world's cover in `slot`, or null.
    static ScreenCover* Of(const engine::World& world, ScreenCoverIDs slot);

    void FadeOn(float duration, std::optional<engine::Color> fadeColor = std::nullopt,
                std::function<void()> endOfFadeCallback = {});
    void FadeOff(float duration, std::optional<engine::Color> fadeColor = std::nullopt);
    void Flash(float duration, std::optional<engine::Color> fadeColor = std::nullopt);
    void CoverFadeOnComplete();
    void CoverFadeOffComplete();
    void hideComplete();

    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void Play(std::string_view state, float duration, std::optional<engine::Color> fadeColor);
    engine::MaterialPropertyBlock matPropertyBlock;
    bool m_registered = false;
};

}  // namespace ui
