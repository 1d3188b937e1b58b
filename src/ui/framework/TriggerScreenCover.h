#pragma once
// Lets animations and buttons fade the world's screen cover in slot
// targetId: black, white or coverColor, each with a duration in seconds and
// no callback.
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "ui/framework/FrameworkState.h"

namespace ui {

class ScreenCover;

class TriggerScreenCover : public engine::ComponentT<TriggerScreenCover> {
    HOPRUN_COMPONENT("TriggerScreenCover")
    ScreenCoverIDs targetId = ScreenCoverIDs::Main;
    engine::Color coverColor{0, 0, 0, 1};

    void FadeOnBlack(float duration);
    void FadeOnWhite(float duration);
    void FadeOnColor(float duration);
    void FadeOffBlack(float duration);
    void FadeOffWhite(float duration);
    void FadeOffColor(float duration);
    void FadeFlashBlack(float duration);
    void FadeFlashWhite(float duration);
    void FadeFlashColor(float duration);

private:
    ScreenCover* Target() const;
};

}  // namespace ui
