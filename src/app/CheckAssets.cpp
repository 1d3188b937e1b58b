#include "app/CheckAssets.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app/ArtReferences.h"
#include "app/ComponentRegistration.h"
#include "app/KitValidation.h"
#include "engine/anim/AnimatorControllerLoader.h"
#include "engine/anim/skeleton/SkeletonJson.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/SpriteLoader.h"
#include "engine/render/particles/ParticleEffect.h"
#include "game/progression/CostumeDataStats.h"
#include "game/progression/WeaponDataStats.h"
#include "localisation/LocManager.h"
#include "localisation/StringTableCheck.h"
#include "ui/framework/PanelIdCheck.h"

namespace app {
namespace {

std::optional<std::string> ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The weapon and costume tables: the game skips a row it cannot read (with
// a warning) and plays without the weapon or costume, so every such row is a
// problem here, as are a table that is missing, empty or only a header, a
// row whose column count differs from the header's, and a stray quote (the
// tables have no quoting: a quote is always a slip).
void CheckTable(const std::filesystem::path& assetDir, const std::string& name,
                const std::function<std::size_t(std::string_view)>& read, std::vector<std::string>& problems) {
    const std::string source = "CSVs/" + name + ".csv";
    // The game's reader names rows as "CSVs/<name> line N"; so do these
    // checks, and a row is reported once.
    const std::string rowPrefix = "CSVs/" + name + " line ";
    const std::optional<std::string> text = ReadText(assetDir / source);
    if (!text) {
        problems.push_back(source + ": missing or unreadable");
        return;
    }
    std::vector<std::string_view> lines;
    for (std::string_view rest = *text; !rest.empty();) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    while (!lines.empty() && lines.back().find_first_not_of(" \t") == std::string_view::npos) lines.pop_back();
    if (lines.empty()) {
        problems.push_back(source + ": empty (a header line and one row per entry are expected)");
        return;
    }
    const auto columns = [](std::string_view line) { return std::count(line.begin(), line.end(), ',') + 1; };
    const auto headerColumns = columns(lines[0]);
    std::vector<std::string> reported;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const std::string where = rowPrefix + std::to_string(i + 1);
        const std::size_t before = problems.size();
        if (std::count(line.begin(), line.end(), '"') % 2 != 0) {
            problems.push_back(where + ": unterminated quote");
        } else if (i > 0 && !line.empty() && columns(line) != headerColumns) {
            problems.push_back(where + ": " + std::to_string(columns(line)) + " columns where the header has " +
                               std::to_string(headerColumns));
        }
        if (problems.size() != before) reported.push_back(where + ":");
    }
    engine::LogCapture log;
    const std::size_t rows = read(*text);
    for (const engine::LogEntry& e : log.Entries()) {
        if (e.level == engine::LogLevel::Info) continue;
        const bool known = std::any_of(reported.begin(), reported.end(),
                                       [&](const std::string& r) { return e.message.starts_with(r); });
        if (!known) problems.push_back(e.message);
    }
    if (rows == 0) problems.push_back(source + ": has no rows the game can use (only a header?)");
}

// Every picture the game may draw: readable within the limits the
// rasteriser keeps, with a usable size, and self-contained.
void CheckArtFiles(const std::filesystem::path& assetDir, std::vector<std::string>& problems) {
    for (const char* folder : {"Art", "UI"}) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(assetDir / folder, ec)) {
            const auto extension = entry.path().extension();
            if (!entry.is_regular_file() || (extension != ".svg" && extension != ".png")) continue;
            const std::string source = std::filesystem::relative(entry.path(), assetDir).string();
            if (std::string problem = engine::CheckArtFile(entry.path()); !problem.empty())
                problems.push_back(source + ": " + problem);
        }
    }
}

// The game falls back to default layers when the file cannot be read; here
// the real cause is named (a parse error with its place) rather than a
// missing layer.
bool CheckLayersFile(const std::filesystem::path& assetDir, std::vector<std::string>& problems) {
    const std::string source = "Physics/layers.json";
    const std::optional<std::string> text = ReadText(assetDir / source);
    if (!text) {
        problems.push_back(source + ": missing or unreadable");
        return false;
    }
    try {
        const nlohmann::json doc = nlohmann::json::parse(*text);
        (void)doc;
    } catch (const nlohmann::json::parse_error& e) {
        problems.push_back(source + ": invalid JSON (" + e.what() + ")");
        return false;
    }
    return true;
}

}  // namespace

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

    CheckTable(
        assetDir, "WeaponData",
        [](std::string_view t) {
            game::WeaponDataStats table;
            table.ReadFromString(t);
            return table.stats.size();
        },
        problems);
    CheckTable(
        assetDir, "CostumeData",
        [](std::string_view t) {
            game::CostumeDataStats table;
            table.ReadFromString(t);
            return table.stats.size();
        },
        problems);
    CheckArtFiles(assetDir, problems);
    const bool layersReadable = CheckLayersFile(assetDir, problems);

    engine::audio::AudioSystem audio(world.random());
    if (!audio.LoadCatalogue(assetDir)) problems.push_back(audio.LastLoadError());

    // The levels: every kit of every level passes the kit validation.
    for (std::string& p : CheckLevelContent(assetDir)) {
        // Unreadable layers were reported above with their cause.
        if (!layersReadable && p.starts_with("Physics/layers.json:")) continue;
        problems.push_back(std::move(p));
    }

    // The string table: it reads, every ID has text in every language, and
    // the languages of a row use the same placeholders.
    {
        std::string fatal;
        const std::vector<localisation::LocManager::LanguageStrings> rows =
            localisation::LocManager::GetLanguageStrings(assets, fatal);
        if (!fatal.empty())
            problems.push_back("CSVs/Loc_Strings: " + fatal);
        else
            for (std::string& p : localisation::CheckStringTable(rows)) problems.push_back("CSVs/Loc_Strings: " + p);
    }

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
