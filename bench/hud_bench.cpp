// The HUD over a live round of the home level, headless.
//
// HudFrameUnchanged: one frame of the HUD's own work when nothing it shows
// has changed: the hearts' check against the character, the round's pushes
// of an unchanged score, coins, gems and strip position, and the interface's
// layout and drawing list with the HUD up (the round's other screens off).
// Budget: 0.05 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/GameApp.h"
#include "app/Options.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"
#include "game/level/Round.h"
#include "game/session/GameLogic.h"
#include "game/session/Session.h"
#include "ui/framework/Panel.h"
#include "ui/framework/PanelManager.h"
#include "ui/screens/HeartDisplay.h"
#include "ui/screens/HudPanel.h"

namespace {

void BM_HudFrameUnchanged(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const auto data = std::filesystem::temp_directory_path() / ("hoprun-hud-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    app::Options options;
    options.headless = true;
    options.dataDir = data.string();
    auto app = std::make_unique<app::GameApp>(options, false);
    engine::World& world = app->world();
    game::GameLogic* logic = nullptr;
    if (app->Init() && world.GetService<engine::Assets>()->LoadScene("Game"))
        logic = game::Session::Of(world)->gameLogic.Get();
    if (logic == nullptr) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    logic->BeginLoad();
    for (int i = 0; i < 5000 && logic->isLoading(); ++i) world.Tick(0);
    auto* panels = ui::PanelManager::Of(world);
    panels->EnableOnlyScreen(ui::PanelID::HUD);
    if (game::Session::Of(world)->character() == nullptr) logic->StartGame();
    for (int i = 0; i < 30; ++i) world.Tick(1.0f / 60);
    auto* hud = panels->panel(ui::PanelID::HUD)->gameObject().GetComponent<ui::HudPanel>();
    auto* hearts = hud != nullptr ? hud->gameObject().GetComponentInChildren<ui::HeartDisplay>() : nullptr;
    const game::Round* round = game::Round::Of(world);
    if (hud == nullptr || hearts == nullptr || round == nullptr) {
        state.SkipWithError("no HUD over the round");
        return;
    }
    auto& ui = *world.GetService<engine::ui::UiSystem>();
    engine::ui::UiDrawList list;
    const game::RoundStats stats = round->stats;
    for (auto _ : state) {
        hearts->Update();
        hud->UpdateScore(stats.distance);
        hud->UpdateCoins(stats.coinsCollected);
        hud->UpdateGems(stats.gemsCollected);
        hud->UpdateMilestonePosition(static_cast<float>(stats.distance));
        ui.UpdateLayout();
        ui.BuildDrawList(list);
    }
    state.counters["graphics"] = static_cast<double>(ui.nodes().size());
    app.reset();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}
BENCHMARK(BM_HudFrameUnchanged)->Unit(benchmark::kMicrosecond);

}  // namespace
