// A writer killed with SIGKILL in the middle of its save loop must leave an
// intact database holding at least the last save it completed.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>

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

// Runs the writer for `runFor`, kills it, and returns the last value it
// reported as saved (0 if none).
std::int64_t RunAndKillWriter(const std::filesystem::path& path, std::chrono::milliseconds runFor) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        RunWriter(path, fds[1]);
    }
    close(fds[1]);
    std::int64_t last = 0;
    auto readSome = [&](int timeoutMs) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return false;
        std::int64_t values[512];
        const ssize_t n = read(fds[0], values, sizeof values);
        if (n <= 0) return false;
        // Reports are 8-byte writes to a pipe, so they arrive whole.
        last = values[n / static_cast<ssize_t>(sizeof(std::int64_t)) - 1];
        return true;
    };
    // The kill moment counts from the writer's first report, not from the
    // fork: on a loaded machine opening the store can take longer than runFor.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (last == 0 && std::chrono::steady_clock::now() < giveUp) readSome(5);
    const auto deadline = std::chrono::steady_clock::now() + runFor;
    while (std::chrono::steady_clock::now() < deadline) readSome(5);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    while (readSome(0)) {
    }
    close(fds[0]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "writer exited early, status " << status;
    return last;
}

std::string IntegrityCheck(const std::filesystem::path& path) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        } else {
            result = sqlite3_errmsg(db);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

TEST(KeyValueStoreCrash, KilledWriterLeavesAnIntactStoreWithEveryReportedSave) {
    storetest::TempFolder folder;
    const auto path = folder / "save.db";
    std::int64_t previous = 0;
    // Several rounds on the same file, each killed at a different moment, each
    // recovering what the previous one left.
    for (const int ms : {150, 260, 370, 90}) {
        SCOPED_TRACE("killed after " + std::to_string(ms) + " ms");
        const std::int64_t reported = RunAndKillWriter(path, std::chrono::milliseconds(ms));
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
