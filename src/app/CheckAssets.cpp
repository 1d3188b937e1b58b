#include "app/CheckAssets.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace app {

int RunCheckAssets(const std::filesystem::path& assetDir) {
    engine::Log::SetConsoleEnabled(false);  // the problems are the output
    std::vector<std::string> problems;

    engine::World world;
    auto& assets = world.AddService<engine::Assets>(world, assetDir);
    for (const engine::AssetError& e : assets.ValidateAll()) problems.push_back(e.ToString());

    engine::audio::AudioSystem audio(world.random());
    if (!audio.LoadCatalogue(assetDir)) problems.push_back(audio.LastLoadError());

    for (const std::string& p : problems) std::printf("%s\n", p.c_str());
    if (problems.empty()) {
        std::printf("check-assets: every asset loads and validates\n");
        return 0;
    }
    std::fprintf(stderr, "check-assets: %zu problem(s)\n", problems.size());
    return 1;
}

}  // namespace app
