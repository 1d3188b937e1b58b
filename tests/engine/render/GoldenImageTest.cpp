// The starter scene drawn by the software renderer at 320 x 180, compared with
// the stored reference picture.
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

}  // namespace
