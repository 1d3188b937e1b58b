// Every enemy the game ships (the templates under Enemies/) wakes into a
// working enemy: its heart row from the real heart icon, its behaviour
// switched on by its on-screen trigger when seen, its attack range tied to
// it, and a hit that flashes its figure on, off, on, off two frames apart.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "EnemyWorld.h"
#include "engine/render/Renderer.h"
#include "game/character/CharacterSkin.h"
#include "game/level/AttackTrigger.h"
#include "game/level/EnemyOnscreenTrigger.h"

namespace {

using enemytest::EnemyWorld;
using enemytest::kPlayHeight;

std::vector<std::string> EnemyTemplates() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(testsupport::AssetDir() / "Enemies")) {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() == ".json" && stem != "EnemyHeart") names.push_back("Enemies/" + stem);
    }
    return names;
}

TEST(EnemyTemplates, EachWakesWithHeartsTriggersAndAFlashingFigure) {
    const std::vector<std::string> templates = EnemyTemplates();
    ASSERT_FALSE(templates.empty());
    for (const std::string& path : templates) {
        SCOPED_TRACE(path);
        EnemyWorld level(EnemyWorld::Content::Game);
        auto tmpl = level.assets->LoadTemplate(path);
        ASSERT_NE(tmpl, nullptr);
        engine::GameObject* go = level.assets->Instantiate(*tmpl, engine::Vec3(3, kPlayHeight, 0));
        ASSERT_NE(go, nullptr);
        level.Frames(3);
        game::Enemy* enemy = go->GetComponent<game::Enemy>();
        ASSERT_NE(enemy, nullptr);
        EXPECT_TRUE(enemy->heartsReady);
        EXPECT_EQ(static_cast<int>(enemy->heartObjects.size()), std::max(enemy->health, 0));
        // A single heart is never shown.
        const bool shown = enemy->showHearts && enemy->health >= 2;
        for (const auto& heart : enemy->heartObjects) EXPECT_EQ(heart->activeSelf(), shown);
        if (go->GetComponent<game::EnemyOnscreenTrigger>() != nullptr) {
            EXPECT_TRUE(enemy->enabled());  // in view: behaviour on
        }
        for (const game::AttackTrigger* range : go->GetComponentsInChildren<game::AttackTrigger>(true))
            EXPECT_EQ(range->enemy.Get(), enemy);

        // A hit that leaves it alive flashes its figure.
        if (enemy->health < 2) continue;
        auto* skin = dynamic_cast<game::CharacterSkin*>(enemy->skin.Get());
        ASSERT_NE(skin, nullptr);
        const engine::Renderer* figure = enemy->renderer.Get();
        ASSERT_NE(figure, nullptr);
        enemy->TakeDamage(1);
        std::vector<bool> lit;
        for (int i = 0; i < 9; ++i) {
            lit.push_back(figure->ResolveSurface(skin->bodyIndex).fillPhase > 0.5f);
            level.Frames(1);
        }
        std::vector<bool> steps{lit[0]};
        for (bool on : lit)
            if (on != steps.back()) steps.push_back(on);
        EXPECT_EQ(steps, (std::vector<bool>{true, false, true, false}));
        EXPECT_EQ(enemy->currentHealth, enemy->health - 1);
    }
}

}  // namespace
