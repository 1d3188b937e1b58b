// Localisation costs.
//
// LoadStringTable: reading and parsing the game's whole string table
// (CSVs/Loc_Strings) as the manager does at start-up. Budget: 2 ms.
//
// RefreshAllLocalizedText: a language switch over a whole interface of 400
// localised labels (20 panels of 20, half of the panels switched off), with
// the Spanish font override on the real table. Budget: 5 ms. The pictures
// are made when the labels are next drawn, and only for labels whose text,
// font or size changed (the text cache), so this is the switch itself.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/StorageService.h"
#include "engine/ui/Text.h"
#include "localisation/LocManager.h"
#include "localisation/LocService.h"
#include "localisation/RegisterLocalisationComponents.h"
#include "localisation/UILocLabelText.h"

namespace {

using localisation::LocLanguages;
using localisation::LocManager;

void LoadStringTable(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::World world;
    auto& assets = world.AddService<engine::Assets>(world);
    for (auto _ : state) {
        std::string error;
        auto rows = LocManager::GetLanguageStrings(assets, error);
        benchmark::DoNotOptimize(rows);
        if (rows.empty()) state.SkipWithError("the table did not load");
    }
}
BENCHMARK(LoadStringTable)->Unit(benchmark::kMicrosecond);

void RefreshAllLocalizedText(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    localisation::RegisterLocalisationComponents();
    engine::World world;
    world.AddService<engine::Assets>(world);
    world.AddService<engine::StorageService>(engine::KeyValueStore::OpenInMemory());
    localisation::AddLocalisationServices(world);
    engine::GameObject& ui = world.CreateGameObject("UI");
    LocManager& manager = ui.AddComponent<LocManager>();
    for (int panel = 0; panel < 20; ++panel) {
        engine::GameObject& root = world.CreateGameObject("Panel" + std::to_string(panel), &ui.transform());
        for (int i = 0; i < 20; ++i) {
            engine::GameObject& go = world.CreateGameObject("Label" + std::to_string(i), &root.transform());
            go.AddComponent<engine::ui::Text>().SetFontSize(30);
            auto& label = go.AddComponent<localisation::UILocLabelText>();
            label.isTranslated = true;
            label.csvLineNo = 2 + (panel * 20 + i) % 299;
            label.forceUpperCase = i % 4 == 0;
        }
        if (panel % 2 == 1) root.SetActive(false);
    }
    world.Tick(1.0f / 30);
    bool spanish = false;
    for (auto _ : state) {
        spanish = !spanish;
        manager.SetLanguage(spanish ? LocLanguages::Spanish : LocLanguages::English);
    }
}
BENCHMARK(RefreshAllLocalizedText)->Unit(benchmark::kMicrosecond);

}  // namespace
