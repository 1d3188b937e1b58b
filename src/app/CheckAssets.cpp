#include "app/CheckAssets.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/ComponentRegistration.h"
#include "engine/anim/AnimatorControllerLoader.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace app {

int RunCheckAssets(const std::filesystem::path& assetDir) {
    engine::Log::SetConsoleEnabled(false);  // the problems are the output
    std::vector<std::string> problems;

    RegisterAllComponents();
    engine::World world;
    auto& assets = world.AddService<engine::Assets>(world, assetDir);
    for (const engine::AssetError& e : assets.ValidateAll()) problems.push_back(e.ToString());

    // State machines live in a data folder the template check skips.
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(assetDir / "Anim", ec)) {
        if (entry.path().extension() != ".json") continue;
        std::vector<std::string> errors;
        const std::string source = std::filesystem::relative(entry.path(), assetDir).string();
        if (!engine::AnimatorControllerLoader::FromFile(entry.path(), &errors, source) && errors.empty()) {
            errors.push_back(source + ": could not be loaded");
        }
        problems.insert(problems.end(), errors.begin(), errors.end());
    }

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
