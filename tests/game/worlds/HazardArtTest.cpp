// Nothing that hurts is seen floating: every hazard that rides a loop up and
// down through a gap is drawn held by something that runs out of the level's
// view at both ends of its travel (a post or an arm out of the pit, a chain
// from above or a mooring below), or by the spout it is part of. Checked on
// the real templates of every level, in the real headless game.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "WorldGame.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level/Obstacle.h"
#include "game/level/PlatformMovement.h"
#include "support/TestSupport.h"

namespace {

// Where the shelves' surface is, and how far the level camera shows above and
// below it (the view is 5.6 units high with the surface 1.2 units above its
// bottom edge).
constexpr float kSurface = 50;
constexpr float kViewBelow = 1.15f;
constexpr float kViewAbove = 4.4f;
// Each moving hazard is placed at the surface plus its rest offset.
const std::map<std::string, float> kRestOffset = {
    {"SpikeBall", -0.45f},   {"FireJet", -0.75f},    {"Brick", -0.4f},       {"Saw", -0.5f},
    {"BeachPincer", -0.45f}, {"BeachSpout", -0.75f}, {"BeachUrchin", -0.4f}, {"LaserGate", -0.75f},
    {"SpaceMine", -0.45f},   {"Blade", -0.5f},       {"LavaVent", -0.75f},   {"Stalactite", -0.4f},
};

class HazardArt : public worldtest::WorldGame {
protected:
    HazardArt() : WorldGame("hazard-art", 5) {}
};

// The resource paths of every hazard template of every level.
std::vector<std::string> HazardTemplates() {
    std::vector<std::string> out;
    const std::filesystem::path kits = testsupport::AssetDir() / "Kits";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kits)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        if (entry.path().parent_path().filename() != "Hazards") continue;
        std::string path = std::filesystem::relative(entry.path(), testsupport::AssetDir()).generic_string();
        out.push_back(path.substr(0, path.size() - 5));
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(HazardArt, EveryMovingHazardIsHeldFromOutOfSightAtBothEndsOfItsTravel) {
    const std::vector<std::string> paths = HazardTemplates();
    ASSERT_GE(paths.size(), 13u);
    int moving = 0;
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        engine::GameObject& hazard = Place(path, {0.5f, kSurface, 0});
        const auto* mover = hazard.GetComponent<game::PlatformMovement>();
        if (mover == nullptr || mover->direction != game::PlatformDirection::UpDown) continue;
        ASSERT_NE(hazard.GetComponent<game::Obstacle>(), nullptr);
        // The meteors of the space shower are rocks in flight: nothing holds them.
        if (path == "Kits/Space/Hazards/Meteor") continue;
        ++moving;
        const auto offset = kRestOffset.find(path.substr(path.rfind('/') + 1));
        ASSERT_NE(offset, kRestOffset.end()) << "a new moving hazard: give it its rest offset here";
        const float rest = offset->second;
        float low = std::numeric_limits<float>::max(), high = std::numeric_limits<float>::lowest();
        for (const engine::SpriteRenderer* art : hazard.GetComponentsInChildren<engine::SpriteRenderer>()) {
            const engine::Rect box = art->bounds();
            ASSERT_GT(box.height, 0) << art->gameObject().name() << " has no picture";
            low = std::min(low, box.y - kSurface);
            high = std::max(high, box.y + box.height - kSurface);
        }
        // Relative to the rest position, which the template's pivot stands for.
        const float travel = mover->distance;
        const bool heldAtTop = high + rest + travel >= kViewAbove || low + rest + travel <= -kViewBelow;
        const bool heldAtRest = high + rest >= kViewAbove || low + rest <= -kViewBelow;
        EXPECT_TRUE(heldAtTop) << "floats at the top of its travel: its art spans " << low << " .. " << high
                               << " around its pivot, and it rises " << travel;
        EXPECT_TRUE(heldAtRest) << "floats where it rests: its art spans " << low << " .. " << high;
    }
    EXPECT_GE(moving, 10) << "the moving hazards of the four levels were found";
}

}  // namespace
