#include "app/Hosts.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/RenderService.h"
#include "engine/core/World.h"
#include "game/session/GameLogic.h"
#include "game/session/Session.h"

namespace app {
namespace {

std::atomic<bool> g_stopRequested{false};

extern "C" void OnStopSignal(int) {
    g_stopRequested.store(true);
}

void InstallStopSignals() {
    g_stopRequested.store(false);
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
}

// The game's own end-of-session work (analytics) when a run ends normally.
void ReportQuit(engine::World& world) {
    const game::Session* session = game::Session::Of(world);
    if (game::GameLogic* logic = session ? session->gameLogic.Get() : nullptr) logic->OnApplicationQuit();
}

bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

}  // namespace

bool DisplayAvailable() {
    return EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY") || EnvSet("SDL_VIDEODRIVER");
}

int RunHeadless(GameApp& app, std::optional<long> frames) {
    InstallStopSignals();
    engine::World& world = app.world();
    // Exact frame times: a run of a given number of frames is as fast as it
    // can be and replays identically from its seed. A run without an end
    // stands in for a device, so it keeps the device's pace instead of
    // spinning a core and racing through rounds.
    using clock = std::chrono::steady_clock;
    for (long f = 0; (!frames || f < *frames) && !g_stopRequested.load(); ++f) {
        const auto frameStart = clock::now();
        world.Tick(1.0f / static_cast<float>(world.time().targetFrameRate()));
        if (frames) continue;
        const auto budget = std::chrono::duration<double>(1.0 / world.time().targetFrameRate());
        const auto spent = clock::now() - frameStart;
        if (spent < budget) std::this_thread::sleep_for(budget - spent);
    }
    ReportQuit(world);
    return 0;
}

int RunWindowed(GameApp& app, std::optional<long> frames, const std::string& screenshot, bool uncapped) {
    InstallStopSignals();
    engine::World& world = app.world();
    engine::Input& input = app.input();
    engine::RenderService& render = app.render();
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    // Uncapped runs report their rate from the 60th frame on: the round's
    // first second builds the level and makes its pictures.
    constexpr long kRateFrom = 60;
    clock::time_point rateStart{};
    long rateFrames = 0;
    for (long f = 0; (!frames || f < *frames) && !g_stopRequested.load(); ++f) {
        const auto frameStart = clock::now();
        if (f == kRateFrom) rateStart = frameStart;
        if (f >= kRateFrom) ++rateFrames;
        const float dt = f == 0 ? 1.0f / static_cast<float>(world.time().targetFrameRate())
                                : std::chrono::duration<float>(frameStart - last).count();
        last = frameStart;
        world.Tick(dt);  // input is pumped at the start of the frame
        if (input.quitRequested()) break;
        if (input.GetKeyDown(engine::KeyCode::F11)) render.ToggleFullscreen();
        if (uncapped) continue;
        // Pace to the target frame rate (30 in the menus, 60 in a round).
        const auto budget = std::chrono::duration<double>(1.0 / world.time().targetFrameRate());
        const auto spent = clock::now() - frameStart;
        if (spent < budget) std::this_thread::sleep_for(budget - spent);
    }
    if (uncapped && rateFrames > 0) {
        const double seconds = std::chrono::duration<double>(clock::now() - rateStart).count();
        std::printf("uncapped: %ld frames in %.3f s: %.1f frames per second (%s renderer)\n", rateFrames,
                    seconds, static_cast<double>(rateFrames) / seconds, render.rendererName().c_str());
    }
    if (!screenshot.empty()) {
        if (!render.CaptureToPng(screenshot, 1)) return 1;
        engine::Log::Infof("Screenshot written to {}", screenshot);
    }
    ReportQuit(world);
    return 0;
}

}  // namespace app
