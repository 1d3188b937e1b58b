// A writer killed with SIGKILL in the middle of its save loop must leave an
// intact database holding at least the last save it completed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "KilledWriter.h"
#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"

namespace {

using engine::KeyValueStore;
using engine::LogCapture;
using engine::LogLevel;

std::string SaveJson(std::int64_t counter) {
    std::string json = "{\"character\":\"Default\",\"coins\":" + std::to_string(counter) + ",\"pad\":\"";
    json.append(2000, 'x');
    return json + "\"}";
}

// The child: count upwards from what is stored, and after each successful
// Save report the saved value through the pipe. Never returns.
[[noreturn]] void RunWriter(const std::filesystem::path& path, int reportFd) {
    engine::Log::SetConsoleEnabled(false);
    auto store = KeyValueStore::Open(path);
    if (!store->IsPersistent()) _exit(3);
    for (std::int64_t i = store->GetInt("counter") + 1;; ++i) {
        store->SetInt("counter", i);
        store->SetString("defaultSave", SaveJson(i));
        if (!store->Save()) _exit(4);
        if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(5);
    }
}

using storetest::IntegrityCheck;

TEST(KeyValueStoreCrash, KilledWriterLeavesAnIntactStoreWithEveryReportedSave) {
    storetest::TempFolder folder;
    const auto path = folder / "save.db";
    std::int64_t previous = 0;
    // Several rounds on the same file, each killed at a different moment, each
    // recovering what the previous one left.
    for (const int ms : {150, 260, 370, 90}) {
        SCOPED_TRACE("killed after " + std::to_string(ms) + " ms");
        const std::int64_t reported = storetest::RunAndKillWriter([&](int fd) { RunWriter(path, fd); },
                                                                   std::chrono::milliseconds(ms));
        ASSERT_GT(reported, previous) << "the writer saved nothing";

        EXPECT_EQ(IntegrityCheck(path), "ok");
        LogCapture log;
        auto store = KeyValueStore::Open(path);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        ASSERT_TRUE(store->IsPersistent());
        const std::int64_t counter = store->GetInt("counter", -1);
        EXPECT_GE(counter, reported);
        EXPECT_LE(counter, reported + 1);  // at most the one save in flight when killed
        // Both keys of one Save land together or not at all.
        EXPECT_EQ(store->GetString("defaultSave"), SaveJson(counter));
        previous = counter;
    }
}

}  // namespace
