#include "app/CheckAssets.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/ArtReferences.h"
#include "app/ComponentRegistration.h"
#include "engine/anim/AnimatorControllerLoader.h"
#include "engine/anim/skeleton/SkeletonJson.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/particles/ParticleEffect.h"
#include "game/session/KitValidation.h"
#include "ui/framework/PanelIdCheck.h"

namespace app {

int RunCheckAssets(const std::filesystem::path& assetDir) {
    engine::Log::SetConsoleEnabled(false);  // the problems are the output
    std::vector<std::string> problems;

    RegisterAllComponents();
    engine::World world;
    auto& assets = world.AddService<engine::Assets>(world, assetDir);
    for (const engine::AssetError& e : assets.ValidateAll()) problems.push_back(e.ToString());

    // State machines, skeletons and particle effects live in data folders the
    // template check skips; each has its own strict reader.
    auto eachJson = [&](const char* folder, auto&& check) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(assetDir / folder, ec)) {
            if (entry.path().extension() != ".json") continue;
            check(entry.path(), std::filesystem::relative(entry.path(), assetDir).string());
        }
    };
    eachJson("Anim", [&](const std::filesystem::path& file, const std::string& source) {
        std::vector<std::string> errors;
        if (!engine::AnimatorControllerLoader::FromFile(file, &errors, source) && errors.empty()) {
            errors.push_back(source + ": could not be loaded");
        }
        problems.insert(problems.end(), errors.begin(), errors.end());
    });
    eachJson("Skeletons", [&](const std::filesystem::path& file, const std::string& source) {
        auto result = engine::SkeletonJson::ReadFile(file, source);
        if (!result.data) problems.push_back(result.error);
    });
    eachJson("Particles", [&](const std::filesystem::path& file, const std::string& source) {
        auto result = engine::ParticleEffect::ReadFile(file, source);
        if (!result.effect) problems.push_back(result.error);
    });

    for (std::string& p : CheckArtReferences(assetDir, {"Anim", "Skeletons", "Particles"}))
        problems.push_back(std::move(p));

    engine::audio::AudioSystem audio(world.random());
    if (!audio.LoadCatalogue(assetDir)) problems.push_back(audio.LastLoadError());

    // The levels: every kit of every level passes the kit validation.
    for (std::string& p : game::CheckAssets(assetDir)) problems.push_back(std::move(p));

    // The screens: one panel per PanelID.
    for (std::string& p : ui::CheckPanelIds(assetDir)) problems.push_back(std::move(p));

    for (const std::string& p : problems) std::printf("%s\n", p.c_str());
    if (problems.empty()) {
        std::printf("check-assets: every asset loads and validates\n");
        return 0;
    }
    std::fprintf(stderr, "check-assets: %zu problem(s)\n", problems.size());
    return 1;
}

}  // namespace app
