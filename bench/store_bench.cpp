// Storing the save game: SetString of a ~2 KB save JSON followed by Save(),
// timed one flushed write at a time (budget: median <= 2 ms). The database
// lives under the system temp folder ($TMPDIR); point that at the disk the
// game's data folder is on to measure that disk's fsync.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"

namespace {

// Shaped like the stored save game: compact JSON, about 2 KB.
std::string SaveJson(std::int64_t coins) {
    std::string json =
        "{\"character\":\"Default\",\"activeSkins\":[\"Species/Cat_White\",\"Eyes/Round\","
        "\"Mouth/Cat_None\",\"Clothes/Star\"],\"equippedWeapon\":\"Melee_Stick\",\"coins\":" +
        std::to_string(coins) + ",\"gems\":12,\"unlockedCostumes\":[";
    for (int i = 0; json.size() < 1900; ++i) {
        json += (i ? ",\"" : "\"") + std::string("Hair/Style_") + std::to_string(i) + "\"";
    }
    json += "],\"homeMilestones\":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],\"hudLayout\":0}";
    return json;
}

class BenchFolder {
public:
    BenchFolder()
        : m_path(std::filesystem::temp_directory_path() /
                 ("hoprun-store-bench-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~BenchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

void ReportPercentiles(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) {
        return micros[static_cast<std::size_t>(q * static_cast<double>(micros.size() - 1))];
    };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
}

// One save-game write made durable: the game's "store the save" operation.
void BM_SaveGameWrite(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    BenchFolder folder;
    auto store = engine::KeyValueStore::Open(folder.Path() / "save.db");
    if (!store->IsPersistent()) {
        state.SkipWithError("no database on disk");
        return;
    }
    std::vector<double> micros;
    std::int64_t coins = 0;
    for (auto _ : state) {
        const std::string json = SaveJson(++coins);  // a different save each time, built outside the timing
        const auto start = std::chrono::steady_clock::now();
        store->SetString("defaultSave", json);
        const bool saved = store->Save();
        const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!saved) {
            state.SkipWithError("Save failed");
            break;
        }
        state.SetIterationTime(elapsed);
        micros.push_back(elapsed * 1e6);
    }
    ReportPercentiles(state, micros);
}
BENCHMARK(BM_SaveGameWrite)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

// A burst of settings and the save in one Save(): still a single commit.
void BM_ManySetsOneSave(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    BenchFolder folder;
    auto store = engine::KeyValueStore::Open(folder.Path() / "save.db");
    std::vector<double> micros;
    std::int64_t round = 0;
    for (auto _ : state) {
        const std::string json = SaveJson(++round);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < state.range(0); ++i) store->SetInt("MiniFTUE_Shown_" + std::to_string(i), round);
        store->SetString("defaultSave", json);
        store->Save();
        const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(elapsed);
        micros.push_back(elapsed * 1e6);
    }
    ReportPercentiles(state, micros);
}
BENCHMARK(BM_ManySetsOneSave)->Arg(20)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1000);

}  // namespace
