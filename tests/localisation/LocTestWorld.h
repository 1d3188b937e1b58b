#pragma once
// A small world for the localisation tests: a throw-away asset folder holding
// a fixture string table, an in-memory store, and the localisation service.
// The manager is added by the test (after it has written the assets it
// wants), on a root "UI" that labels go below.
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/World.h"
#include "engine/storage/StorageService.h"
#include "engine/ui/Text.h"
#include "localisation/LocManager.h"
#include "localisation/LocService.h"
#include "localisation/RegisterLocalisationComponents.h"

namespace loctest {

// Lines 1-5 of a fixture table: header, two plain rows, an empty Spanish
// cell, and a row with markers.
inline const char* kFixtureTable =
    "ID\tEnglish\tSpanish\n"
    "Hello\tHello\tHola\n"
    "Open\topen it!\t¡ábrelo!\n"
    "Half\tOnly English\t\n"
    "Marks\t[0] has [1]\t[0] tiene [1]\n";

// Sets the process locale variables for one test and puts them back after.
class ScopedLocale {
public:
    explicit ScopedLocale(const char* lcAll, const char* lcMessages = nullptr, const char* lang = nullptr) {
        for (int i = 0; i < 3; ++i) {
            const char* old = std::getenv(kNames[i]);
            m_old[i] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        Set(0, lcAll);
        Set(1, lcMessages);
        Set(2, lang);
    }
    ~ScopedLocale() {
        for (int i = 0; i < 3; ++i) Set(i, m_old[i] ? m_old[i]->c_str() : nullptr);
    }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    static void Set(int i, const char* value) {
        if (value)
            setenv(kNames[i], value, 1);
        else
            unsetenv(kNames[i]);
    }
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::optional<std::string> m_old[3];
};

struct LocWorld {
    std::filesystem::path root;
    engine::World world;
    engine::Assets& assets;
    engine::KeyValueStore& store;

    LocWorld()
        : root(MakeRoot()),
          assets(world.AddService<engine::Assets>(world, root)),
          store(world.AddService<engine::StorageService>(engine::KeyValueStore::OpenInMemory()).store()) {
        localisation::RegisterLocalisationComponents();
        localisation::AddLocalisationServices(world);
        Write("CSVs/Loc_Strings.csv", kFixtureTable);
        Write("Fonts/Override.ttf", "not read by these tests");
    }
    ~LocWorld() {
        std::error_code ignored;
        std::filesystem::remove_all(root.parent_path(), ignored);
    }
    LocWorld(const LocWorld&) = delete;
    LocWorld& operator=(const LocWorld&) = delete;

    void Write(const std::string& relative, const std::string& text) const {
        const auto file = root / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }
    // A Spanish override with the given size factor, on the fixture font.
    void WriteSpanishOverride(float sizeFactor) const {
        Write("Localisation/Spanish_FontOverride.json",
              R"({"name": "Spanish_FontOverride", "components": [{"type": "FontOverrideScriptable",
                 "font": "Fonts/Override", "tmpFont": "Fonts/Override", "fontSizePercentage": )" +
                  std::to_string(sizeFactor) + R"(, "tmpFontSizePercentage": )" + std::to_string(sizeFactor) +
                  "}]}");
    }

    // The "UI" root with the manager; it picks the language at the next frame.
    localisation::LocManager& AddManager() {
        ui = &world.CreateGameObject("UI");
        return ui->AddComponent<localisation::LocManager>();
    }
    localisation::LocManager& manager() { return *localisation::LocManager::Of(world); }
    void Frame() { world.Tick(1.0f / 30); }

    // A child of the UI root with a text of `size` and a label of kind L.
    template <typename L>
    L& AddLabel(const std::string& name, int line, int size = 35, engine::GameObject* parent = nullptr) {
        engine::GameObject& go = world.CreateGameObject(name, parent ? &parent->transform() : &ui->transform());
        auto& text = go.AddComponent<engine::ui::Text>();
        text.SetFontSize(size);
        text.SetText("authored");
        auto& label = go.AddComponent<L>();
        label.isTranslated = true;
        label.csvLineNo = line;
        return label;
    }

    engine::GameObject* ui = nullptr;

private:
    static std::filesystem::path MakeRoot() {
        static std::atomic<int> counter{0};
        auto path = std::filesystem::temp_directory_path() /
                    ("hoprun-loc-" + std::to_string(getpid()) + "-" + std::to_string(counter++)) / "assets";
        std::filesystem::remove_all(path.parent_path());
        std::filesystem::create_directories(path);
        return path;
    }
};

}  // namespace loctest
