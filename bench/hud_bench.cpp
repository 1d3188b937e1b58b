// The HUD over a live round of the home level, headless.
//
// HudFrameUnchanged: one frame of the HUD's own work when nothing it shows
// has changed: the hearts' check against the character, the round's pushes
// of an unchanged score, coins, gems and strip position, and the interface's
// layout and drawing list with the HUD up (the round's other screens off).
// Budget: 0.05 ms.
//
// HudRoundStart: the HUD's part of a round's first build frame (2 ms in
// all): HudPanel::Init (the milestone strip's markers, the power icons, the
// strip back at 0) and the end of that frame's freeing of whatever it
// destroyed. Between starts, untimed, a few markers reach their goal and
// play it out and the strip scrolls, as a round leaves them.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/GameApp.h"
#include "app/Options.h"
#include "engine/anim/Animator.h"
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
#include "ui/screens/MilestoneUIElement.h"

namespace {

// A live round of the home level with only the HUD up, headless.
struct HudRound {
    std::filesystem::path data;
    std::unique_ptr<app::GameApp> app;
    ui::HudPanel* hud = nullptr;

    explicit HudRound(const char* name)
        : data(std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(::getpid()))) {
        engine::Log::SetConsoleEnabled(false);
        std::filesystem::remove_all(data);
        app::Options options;
        options.headless = true;
        options.dataDir = data.string();
        app = std::make_unique<app::GameApp>(options, false);
        engine::World& world = app->world();
        game::GameLogic* logic = nullptr;
        if (app->Init() && world.GetService<engine::Assets>()->LoadScene("Game"))
            logic = game::Session::Of(world)->gameLogic.Get();
        if (logic == nullptr) return;
        logic->BeginLoad();
        for (int i = 0; i < 5000 && logic->isLoading(); ++i) world.Tick(0);
        auto* panels = ui::PanelManager::Of(world);
        panels->EnableOnlyScreen(ui::PanelID::HUD);
        if (game::Session::Of(world)->character() == nullptr) logic->StartGame();
        for (int i = 0; i < 30; ++i) world.Tick(1.0f / 60);
        hud = panels->panel(ui::PanelID::HUD)->gameObject().GetComponent<ui::HudPanel>();
    }
    ~HudRound() {
        app.reset();
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
    engine::World& world() { return app->world(); }
};

void BM_HudFrameUnchanged(benchmark::State& state) {
    HudRound setup("hoprun-hud-bench-");
    ui::HudPanel* hud = setup.hud;
    engine::World& world = setup.world();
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
}
BENCHMARK(BM_HudFrameUnchanged)->Unit(benchmark::kMicrosecond);

void BM_HudRoundStart(benchmark::State& state) {
    HudRound setup("hoprun-hud-start-bench-");
    ui::HudPanel* hud = setup.hud;
    engine::World& world = setup.world();
    if (hud == nullptr || hud->milestoneUIElements().size() < 4) {
        state.SkipWithError("no HUD with a milestone strip over the round");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // The first goals reached and played out, the strip scrolled on.
        for (int i = 0; i < 3; ++i) hud->TriggerRewardItem(i);
        for (const auto& marker : hud->milestoneUIElements())
            if (auto* animator = marker ? marker->gameObject().GetComponent<engine::Animator>() : nullptr)
                for (int f = 0; f < 40; ++f) animator->Advance(1.0f / 60);
        hud->UpdateMilestonePosition(40);
        state.ResumeTiming();
        hud->Init();
        world.FlushDestroyed();
    }
    state.counters["markers"] = static_cast<double>(hud->milestoneUIElements().size());
}
BENCHMARK(BM_HudRoundStart)->Unit(benchmark::kMicrosecond);

}  // namespace
