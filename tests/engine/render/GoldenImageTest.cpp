// The starter scene drawn by the software renderer at 320 x 180, compared with
// the stored reference picture; and the same scene drawn by SDL's own
// blitters, which the engine's rasteriser stands in for, compared with it.
//
// When the art or the drawing changes on purpose, run this test with
// HOPRUN_UPDATE_GOLDEN=1 to rewrite the reference, then LOOK at
// tests/engine/render/golden/starter_scene.png before committing it. A failing
// run leaves the actual picture and a difference picture in the build folder.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ImageCompare.h"
#include "RenderFixture.h"
#include "StarterScene.h"
#include "support/TestSupport.h"

using namespace engine;

namespace {

const std::filesystem::path kGolden =
    testsupport::TestSourceDir() / "engine/render/golden/starter_scene.png";

TEST(GoldenImageTest, StarterSceneMatchesTheReference) {
    rendertest::RenderWorld scene(true, testsupport::AssetDir(), 320, 180);
    ASSERT_EQ(scene.render().rendererName(), "software");
    rendertest::BuildStarterScene(scene.world(), 7.5f);
    scene.world().Tick(1.0f / 60);
    const rendertest::Image actual = scene.Snapshot();
    ASSERT_EQ(actual.width, 320);

    if (const char* update = std::getenv("HOPRUN_UPDATE_GOLDEN"); update && *update == '1') {
        ASSERT_TRUE(rendertest::SavePng(actual, kGolden));
        GTEST_SKIP() << "reference rewritten: " << kGolden << " - look at it before committing";
    }

    const rendertest::Image expected = rendertest::LoadPng(kGolden);
    ASSERT_GT(expected.width, 0) << "no reference picture at " << kGolden;
    // Blend rounding may differ by a level or two between SDL builds; a real
    // change moves many pixels by much more.
    const rendertest::ImageDifference d = rendertest::Compare(expected, actual, 3);
    ASSERT_TRUE(d.sameSize);
    if (d.differingFraction() > 0.002) {
        const std::filesystem::path out = testsupport::BuildDir() / "golden";
        rendertest::SavePng(actual, out / "starter_scene.actual.png");
        rendertest::SavePng(rendertest::DifferenceImage(expected, actual), out / "starter_scene.diff.png");
        FAIL() << d.differingPixels << " of " << d.totalPixels
               << " pixels differ (largest channel difference " << d.largestDifference
               << "); pictures written to " << out;
    }
}

// Both ways of drawing the software renderer's frame place every picture in
// the same pixels with the same colours; they differ only in rounding and
// in which texel a rotated picture's edge pixel takes (nearest sampling).
TEST(GoldenImageTest, TheRasteriserDrawsWhatSdlDraws) {
    auto draw = [](bool ownRasteriser) {
        rendertest::RenderWorld scene(true, testsupport::AssetDir(), 320, 180, ownRasteriser);
        rendertest::BuildStarterScene(scene.world(), 7.5f);
        scene.world().Tick(1.0f / 60);
        return scene.Snapshot();
    };
    const rendertest::Image sdl = draw(false), own = draw(true);
    const rendertest::ImageDifference d = rendertest::Compare(sdl, own, 3);
    ASSERT_TRUE(d.sameSize);
    EXPECT_LT(d.differingFraction(), 0.02) << d.differingPixels << " of " << d.totalPixels << " pixels differ";
    // Far apart only where an edge texel differs: a wrong blend or a shifted
    // picture would move whole areas by more than this.
    const rendertest::ImageDifference coarse = rendertest::Compare(sdl, own, 48);
    EXPECT_LT(coarse.differingFraction(), 0.01) << coarse.differingPixels << " pixels differ by more than 48";
}

}  // namespace
