/*
 * Checks what KeyValueStore::Open does when the save file cannot simply be used. Each test
 * prepares a path in its own temporary folder, opens a store there, then judges the folder, the
 * captured log and the store's answers. Damaged content or a foreign layout must be renamed and
 * replaced by a fresh persistent store. A path that cannot be opened, or a locked database, must
 * stay where it is while a non-persistent store takes over. LogCapture has to exist before Open,
 * because the messages are logged inside it.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "support/TestSupport.h"
#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"

namespace {

using engine::KeyValueStore;
using engine::LogCapture;
using engine::LogLevel;
namespace fs = std::filesystem;

// The whole name must match, so a copy ending in "-123456-wal" is left out while one ending in
// "-123456-1" counts. The size of the result is therefore the number of damaged databases, without
// their siblings.
std::vector<fs::path> CorruptCopies(const fs::path& folder) {
    static const std::regex pattern(R"(save\.db\.corrupt-\d{8}-\d{6}(-\d+)?)");
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (std::regex_match(entry.path().filename().string(), pattern)) found.push_back(entry.path());
    }
    return found;
}

// A linear congruential generator wrapping modulo 2^32, so a given size yields the same bytes on
// each run. From 12345 the first state is 87628868, whose top byte, 5, comes out first. A SQLite
// file begins with the letter S, so this cannot pass for a header.
std::string Garbage(std::size_t size) {
    std::string bytes(size, '\0');
    std::uint32_t x = 12345;
    for (auto& b : bytes) {
        x = x * 1664525u + 1013904223u;
        b = static_cast<char>(x >> 24);
    }
    return bytes;
}

void RunSql(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A real store with enough data to span many pages, closed cleanly (so
// everything is in the main file and no WAL remains).
void WriteRealStore(const fs::path& path) {
    auto store = KeyValueStore::Open(path);
    // 400 values of 900 bytes are 360000 bytes, about 88 pages of 4096, so cutting or spoiling
    // part of the file still leaves much intact content.
    for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(900, 'a' + i % 26));
    ASSERT_TRUE(store->Save());
}

struct Damage {
    const char* name;
    std::function<void(const fs::path&)> make;
    std::vector<const char*> siblings;  // files beside the database that must move with it
};

TEST(KeyValueStoreRecovery, DamagedFileIsMovedAsideAndAFreshStoreIsUsed) {
    const Damage cases[] = {
        {"garbage bytes", [](const fs::path& p) { storetest::WriteBytes(p, Garbage(8192)); }, {}},
        {"garbage with WAL and shared-memory files",
         [](const fs::path& p) {
             storetest::WriteBytes(p, Garbage(4096));
             storetest::WriteBytes(p.string() + "-wal", Garbage(3000));
             storetest::WriteBytes(p.string() + "-shm", Garbage(32768));
         },
         {"-wal", "-shm"}},
        {"truncated real database",
         [](const fs::path& p) {
             WriteRealStore(p);
             // Pages still waiting in a WAL could be replayed over the cut file and undo the
             // damage.
             ASSERT_FALSE(fs::exists(p.string() + "-wal"));
             fs::resize_file(p, fs::file_size(p) / 2);
         },
         {}},
        {"real database with a damaged page",
         [](const fs::path& p) {
             WriteRealStore(p);
             std::string bytes = storetest::ReadBytes(p);
             ASSERT_GT(bytes.size(), 5u * 4096);
             // Overwrites bytes 12288 to 16383, the fourth page at 4096 bytes a page. The header
             // in the first page stays valid, so only a check that reads further finds the damage.
             bytes.replace(3 * 4096, 4096, Garbage(4096));
             storetest::WriteBytes(p, bytes);
         },
         {}},
        // A record claiming an impossible size makes SQLite answer "out of
        // memory" on these, although memory is plentiful.
        {"a database SQLite reads as out of memory (1)",
         [](const fs::path& p) { fs::copy_file(testsupport::TestSourceDir() / "engine/storage/damaged/nomem-1.db", p); },
         {}},
        {"a database SQLite reads as out of memory (2)",
         [](const fs::path& p) { fs::copy_file(testsupport::TestSourceDir() / "engine/storage/damaged/nomem-2.db", p); },
         {}},
        {"a database of some other layout",
         [](const fs::path& p) {
             // A healthy SQLite file that even has a table named kv. Its key 'a' is looked up
             // after opening, so using this table as it stands would be noticed.
             RunSql(p, "CREATE TABLE kv(k TEXT PRIMARY KEY, v TEXT); INSERT INTO kv VALUES('a', 1);");
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        storetest::TempFolder folder;
        const fs::path path = folder / "save.db";
        c.make(path);
        // A failed ASSERT inside `make` ends only that call; without this check the test would go
        // on with a file that was not damaged as intended.
        if (testing::Test::HasFatalFailure()) return;
        const std::string original = storetest::ReadBytes(path);
        std::vector<std::string> originalSiblings;
        for (const char* suffix : c.siblings)
            originalSiblings.push_back(storetest::ReadBytes(path.string() + suffix));

        LogCapture log;
        auto store = KeyValueStore::Open(path);

        // The game keeps going on a fresh, empty, persistent store.
        ASSERT_TRUE(store->IsPersistent());
        EXPECT_FALSE(store->HasKey("a"));
        EXPECT_FALSE(store->HasKey("key1"));

        // The damaged file was renamed, not deleted, byte for byte, with its siblings.
        const auto copies = CorruptCopies(folder.Path());
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_TRUE(storetest::ReadBytes(copies[0]) == original);
        for (std::size_t i = 0; i < c.siblings.size(); ++i) {
            // SQLite looks for a WAL under the database's name plus -wal, so the suffix has to
            // follow the new name for the copy to keep its WAL.
            const std::string moved = copies[0].string() + c.siblings[i];
            ASSERT_TRUE(fs::exists(moved)) << moved;
            // The shared-memory file is only an index SQLite rebuilds; the WAL is data.
            if (std::string(c.siblings[i]) != "-shm") {
                EXPECT_TRUE(storetest::ReadBytes(moved) == originalSiblings[i]) << moved;
            }
        }
        // One error names both the damaged file and where it went.
        bool named = false;
        for (const auto& e : log.Entries()) {
            named |= e.level == LogLevel::Error && e.message.find(path.string()) != std::string::npos &&
                     e.message.find(copies[0].string()) != std::string::npos;
        }
        EXPECT_TRUE(named);

        // The fresh store really persists.
        ASSERT_TRUE(store->SetInt("coins", 5));
        ASSERT_TRUE(store->Save());
        store.reset();
        LogCapture reopenLog;
        // The temporary store closes at the end of this statement. Finding 5 with no error and no
        // second copy shows that the replacement file is itself accepted.
        EXPECT_EQ(KeyValueStore::Open(path)->GetInt("coins"), 5);
        EXPECT_EQ(reopenLog.Count(LogLevel::Error), 0);
        EXPECT_EQ(CorruptCopies(folder.Path()).size(), 1u);
    }
}

TEST(KeyValueStoreRecovery, RepeatedDamageNeverOverwritesAnEarlierCopy) {
    storetest::TempFolder folder;
    const fs::path path = folder / "save.db";
    for (int i = 0; i < 3; ++i) {
        storetest::WriteBytes(path, "not a database " + std::to_string(i) + Garbage(2000));
        // The returned store is dropped at once, which closes the new file before the next round
        // overwrites it.
        KeyValueStore::Open(path);
    }
    const auto copies = CorruptCopies(folder.Path());
    ASSERT_EQ(copies.size(), 3u);
    std::vector<std::string> contents;
    for (const auto& c : copies) contents.push_back(storetest::ReadBytes(c).substr(0, 16));
    // Directory order is unspecified, so the 16-character markers are sorted before comparing.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents,
              (std::vector<std::string>{"not a database 0", "not a database 1", "not a database 2"}));
}

TEST(KeyValueStoreRecovery, AnEmptyFileIsAFreshDatabaseNotDamage) {
    storetest::TempFolder folder;
    const fs::path path = folder / "save.db";
    storetest::WriteBytes(path, "");
    LogCapture log;
    auto store = KeyValueStore::Open(path);
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_TRUE(CorruptCopies(folder.Path()).empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(KeyValueStoreRecovery, NoPlaceOnDiskFallsBackToMemoryAndTheGameRuns) {
    storetest::TempFolder folder;
    struct Case {
        const char* name;
        fs::path path;
    };
    fs::create_directories(folder / "save.db");  // a folder where the file should be
    const Case cases[] = {
        {"missing folder", folder / "no" / "such" / "folder" / "save.db"},
        {"a folder in the way", folder / "save.db"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        auto store = KeyValueStore::Open(c.path);
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.path.string()));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "in-memory"));
        // The game plays on, but a save is never reported as kept.
        ASSERT_TRUE(store->SetString("defaultSave", "{}"));
        // A store from OpenInMemory returns true here. This fallback has to return false, although
        // the value can still be read back, because the caller asked for a file.
        EXPECT_FALSE(store->Save());
        EXPECT_EQ(store->GetString("defaultSave"), "{}");
        EXPECT_NE(store->NotKeptReason().find(c.path.string()), std::string::npos);
    }
    EXPECT_TRUE(fs::is_directory(folder / "save.db"));  // left alone
    EXPECT_TRUE(CorruptCopies(folder.Path()).empty());
}

TEST(KeyValueStoreRecovery, ADatabaseHeldByAnotherProgramIsLeftUntouched) {
    storetest::TempFolder folder;
    const fs::path path = folder / "save.db";
    {
        auto store = KeyValueStore::Open(path);
        store->SetInt("coins", 77);
        ASSERT_TRUE(store->Save());
    }
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &holder), SQLITE_OK);
    // In WAL mode BEGIN EXCLUSIVE alone still admits readers; the exclusive locking mode set first
    // shuts them out too.
    ASSERT_EQ(
        sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
        SQLITE_OK);
    {
        LogCapture log;
        auto store = KeyValueStore::Open(path);
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_TRUE(log.Contains(LogLevel::Error, path.string()));
        // A lock is not damage: renaming the file would take it from under the connection that has
        // it open.
        EXPECT_TRUE(CorruptCopies(folder.Path()).empty());
    }
    sqlite3_exec(holder, "COMMIT;", nullptr, nullptr, nullptr);
    // In exclusive locking mode the lock outlives the COMMIT, so this connection has to close
    // before the store can open the file.
    sqlite3_close(holder);
    auto store = KeyValueStore::Open(path);
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("coins"), 77);
}

}  // namespace
