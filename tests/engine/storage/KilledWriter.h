#pragma once
// A writer process killed with SIGKILL part way through its saves. The
// writer runs in a forked child and writes each value it has saved (8 bytes)
// to the file descriptor it is given, for ever.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace storetest {

// Runs `writer` for `runFor`, kills it, and returns the last value it
// reported as saved (0 if none).
inline std::int64_t RunAndKillWriter(const std::function<void(int)>& writer, std::chrono::milliseconds runFor) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        writer(fds[1]);
        _exit(6);  // a writer never returns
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

// "ok" when SQLite finds the database file intact, else what it found.
inline std::string IntegrityCheck(const std::filesystem::path& path) {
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


}  // namespace storetest
