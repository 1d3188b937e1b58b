#pragma once
// A headless game (the real GameApp and assets, a fresh data folder) for
// driving CharacterSkin figures: a small figure skeleton of our own, figures
// built the way a template builds them, and frames of fixed length.
//
// The small figure: slots "body", "eyes" and "hand" on one bone; skins
// "Base" (body and bare hand), "Species/A" and "Species/B" (body), "Eyes/Round"
// (eyes), "Gloves/Big" (hand), "Weapons/Melee_Stick" (hand, the starter
// weapon's skin). Materials "Fig_Body", "Fig_Hair", "Fig_Pupil",
// "Fig_BodyHair" (both words) and "Fig_Outline" (neither).
// Animations: Idle (1 s), Hop (0.5 s), Attack (0.4 s), Block (0.6 s),
// Hurt (0.3 s), Death (0.8 s), Run (1 s).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameApp.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "support/HeadlessGame.h"

namespace engine {
class SkeletonAnimation;
class SkeletonRenderer;
}  // namespace engine
namespace game {
class CharacterSkin;
}

namespace game {
class CharacterSave;
}

namespace skintest {

inline constexpr std::string_view kFigureAsset = "Skeletons/skin_test_figure";

struct Figure {
    engine::GameObject* object = nullptr;
    game::CharacterSkin* skin = nullptr;
    engine::SkeletonAnimation* animation = nullptr;
    engine::SkeletonRenderer* renderer = nullptr;
};

struct FigureSetup {
    bool isPlayer = false;
    std::vector<std::string> mandatorySkins{"Base"};
    int bodyIndex = 0;
    engine::Vec3 position{0, 0, 0};
    std::string skeleton = std::string(kFigureAsset);
};

class SkinFixture : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    engine::World& world() { return m_app->world(); }
    // The save game's held record (player figures wear it).
    game::CharacterSave* Save();

    // A figure woken with `setup` (its Start runs at the next frame).
    Figure MakeFigure(const FigureSetup& setup);
    // Frames of `seconds` each.
    void Frames(int count, float seconds = 0.02f);
    // The sprite a slot of the figure shows now, or "(none)".
    static std::string Shown(const Figure& figure, std::string_view slot);

    engine::GameObject* camera = nullptr;

private:
    testsupport::TempDataDir m_dataDir{"skin"};
    std::unique_ptr<app::GameApp> m_app;
};

}  // namespace skintest
