// The screen cover: fades on real time (the pause screen stops the game
// clock), its colour and callback, and one cover per slot.
#include <gtest/gtest.h>

#include "FrameworkWorld.h"
#include "engine/ui/Image.h"
#include "ui/framework/ScreenCover.h"
#include "ui/framework/TriggerScreenCover.h"

namespace {

using namespace fwtest;

// Everything sits on one object, so "." in fadeAnim and colorImage points back at the cover
// itself.
const char* kCover = R"({"name": "Cover", "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    {"type": "Canvas", "sortingOrder": 100}, {"type": "GraphicRaycaster"},
    {"type": "Image"}, {"type": "Animator", "controller": "Anim/ScreenCover"},
    {"type": "ScreenCover", "id": "Main", "fadeAnim": ".", "colorImage": "."},
    {"type": "TriggerScreenCover", "coverColor": [0.2, 0.4, 0.6, 1]}]})";

TEST(ScreenCover, AFadeStartedWithTheClockStoppedEndsAndRunsItsCallbackOnce) {
    FrameworkWorld w;
    GameObject* cover = w.Build(kCover);
    ASSERT_NE(cover, nullptr) << w.errors.front().ToString();
    ui::ScreenCover* c = ui::ScreenCover::Of(w.world, ui::ScreenCoverIDs::Main);
    ASSERT_NE(c, nullptr);
    auto* image = cover->GetComponent<engine::ui::Image>();
    EXPECT_FALSE(image->enabled());  // starts hidden

    // From here the Seconds() calls advance real time only, so a fade that followed the game clock
    // would never reach its callback.
    w.world.time().SetTimeScale(0);
    int faded = 0;
    c->FadeOn(0.25f, std::nullopt, [&] { ++faded; });
    EXPECT_TRUE(image->enabled());
    EXPECT_EQ(image->color.r, 0);  // black unless told
    // The requested length becomes the animator's speed: 1 / 0.25 s = 4.
    EXPECT_FLOAT_EQ(cover->GetComponent<engine::Animator>()->speed, 4);
    w.Seconds(0.1f);
    EXPECT_EQ(faded, 0);
    // 0.1 s is short of the 0.25 s fade; with these 0.3 s the total is 0.4 s, past its end.
    w.Seconds(0.3f);
    EXPECT_EQ(faded, 1);
    c->CoverFadeOnComplete();  // the callback is forgotten once run
    EXPECT_EQ(faded, 1);

    // The colour comes from the trigger's own coverColor, whose green is 0.4, and replaces the
    // black of the earlier fade.
    cover->GetComponent<ui::TriggerScreenCover>()->FadeOffColor(0.5f);
    EXPECT_FLOAT_EQ(image->color.g, 0.4f);
    w.Seconds(0.6f);
    EXPECT_FALSE(image->enabled());
}

TEST(ScreenCover, ASecondCoverForATakenSlotIsRefused) {
    FrameworkWorld w;
    GameObject* first = w.Build(kCover);
    // Capturing starts after the first build, so the error can only come from the second. Build()
    // also overwrites root, which is why `first` is kept apart.
    engine::LogCapture log;
    w.Build(kCover);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ScreenCover singleton already created!"));
    EXPECT_EQ(&ui::ScreenCover::Of(w.world, ui::ScreenCoverIDs::Main)->gameObject(), first);
}

}  // namespace
