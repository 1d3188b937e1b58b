#include "app/Hosts.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "engine/core/Log.h"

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
    // Exact frame times, no pacing: a headless run is as fast as it can be and
    // replays identically from its seed.
    for (long f = 0; (!frames || f < *frames) && !g_stopRequested.load(); ++f) {
        world.Tick(1.0f / static_cast<float>(world.time().targetFrameRate()));
    }
    return 0;
}

int RunWindowed(GameApp& app, std::optional<long> frames, const std::string& screenshot) {
    InstallStopSignals();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine::Log::Errorf("Could not start the video system: {}", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Hop Runner", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280,
                                          720, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        engine::Log::Errorf("Could not open the game window: {}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return 1;
    }
    engine::World& world = app.world();
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    bool quit = false;
    for (long f = 0; !quit && (!frames || f < *frames) && !g_stopRequested.load(); ++f) {
        const auto frameStart = clock::now();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) quit = true;
        }
        const float dt = std::chrono::duration<float>(frameStart - last).count();
        last = frameStart;
        world.Tick(f == 0 ? 1.0f / static_cast<float>(world.time().targetFrameRate()) : dt);
        // Pace to the target frame rate.
        const auto budget = std::chrono::duration<double>(1.0 / world.time().targetFrameRate());
        const auto spent = clock::now() - frameStart;
        if (spent < budget) std::this_thread::sleep_for(budget - spent);
    }
    (void)screenshot;
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return 0;
}

}  // namespace app
