/*
 * Checks the ordinary contract of KeyValueStore: exact values, overwriting and deleting, when
 * writes reach the disk, type mismatches, and groups of writes that succeed or fail as one. Writes
 * go into a pending transaction that the same store reads back at once, while other connections
 * see them only after Save or a clean close. The tests therefore look from two sides, through a
 * reopened store and through a separate SQLite connection. Blocks in braces close one store before
 * the next opens the same path.
 */
#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "TempFolder.h"
#include "engine/core/Log.h"

namespace {

using engine::KeyValueStore;
using engine::LogCapture;
using engine::LogLevel;

// A save-game sized JSON text, like the one stored under "defaultSave".
std::string SaveJson(int coins) {
    // The loop adds names until the text reaches 2000 bytes, with a comma before each one but the
    // first. The same `coins` gives the same text, so a test can build the expected value again
    // instead of keeping it.
    std::string json =
        "{\"character\":\"Default\",\"coins\":" + std::to_string(coins) + ",\"unlockedCostumes\":[";
    for (int i = 0; json.size() < 2000; ++i)
        json += (i ? ",\"" : "\"") + std::string("Eyes/Round_") + std::to_string(i) + "\"";
    return json + "]}";
}

// Reads `key` through a second, independent connection: what is on disk.
std::optional<std::string> ReadFromDisk(const std::filesystem::path& path, const std::string& key) {
    // Gives nothing when the file cannot be opened, the query cannot be prepared or the key has no
    // row, so an empty result alone does not tell these apart. The read-only flag keeps a missing
    // file from being created.
    sqlite3* db = nullptr;
    std::optional<std::string> result;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        // The cast turns a stored integer into its digits, so 49 is compared as "49".
        if (sqlite3_prepare_v2(db, "SELECT CAST(v AS TEXT) FROM kv WHERE k = ?1", -1, &statement, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(statement) == SQLITE_ROW) {
                // Copies the text before sqlite3_finalize makes the pointer invalid. The copy ends
                // at the first NUL byte, so a value with embedded NULs would come back shortened.
                result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

using Value = std::variant<std::int64_t, std::string>;
struct Entry {
    std::string key;
    Value value;
};

// Covers both ends of the 64-bit range, empty text, an empty key, non-ASCII text and keys that
// look like SQL or contain wildcards. The "nul" value is built with an explicit length of 4, which
// keeps a, NUL, b and the last NUL; without it the string would stop after a.
std::vector<Entry> SampleEntries() {
    return {
        {"defaultSave", SaveJson(1234)},
        {"completedAgeGate", std::int64_t{1}},
        {"PlayerAge", std::int64_t{-7}},
        {"big", INT64_MAX},
        {"small", INT64_MIN},
        {"CurrentLanguage", std::string("Spanish")},
        {"empty text", std::string()},
        {"", std::string("the empty key is a key too")},
        {"utf8 ñ 猫", std::string("año — ✓")},
        {"nul", std::string("a\0b\0", 4)},
        {"x'); DROP TABLE kv; --", std::string("'; DELETE FROM kv; --")},
        {"MiniFTUE_Shown_%_?1", std::int64_t{0}},
    };
}

void Write(KeyValueStore& store, const Entry& e) {
    if (const auto* i = std::get_if<std::int64_t>(&e.value)) {
        ASSERT_TRUE(store.SetInt(e.key, *i));
    } else {
        ASSERT_TRUE(store.SetString(e.key, std::get<std::string>(e.value)));
    }
}

// The fallbacks 99 and "default" equal no sample value, so a read that quietly fell back cannot
// pass for a stored one.
void ExpectHolds(const KeyValueStore& store, const Entry& e) {
    SCOPED_TRACE("key '" + e.key + "'");
    EXPECT_TRUE(store.HasKey(e.key));
    if (const auto* i = std::get_if<std::int64_t>(&e.value)) {
        EXPECT_EQ(store.GetInt(e.key, 99), *i);
    } else {
        EXPECT_EQ(store.GetString(e.key, "default"), std::get<std::string>(e.value));
    }
}

TEST(KeyValueStore, ValuesSurviveReopeningExactly) {
    storetest::TempFolder folder;
    const auto path = folder / "save.db";
    {
        auto store = KeyValueStore::Open(path);
        ASSERT_TRUE(store->IsPersistent());
        EXPECT_EQ(store->Path(), path);
        for (const auto& e : SampleEntries()) Write(*store, e);
        for (const auto& e : SampleEntries()) ExpectHolds(*store, e);  // unsaved writes read back at once
        ASSERT_TRUE(store->Save());
    }
    auto store = KeyValueStore::Open(path);
    for (const auto& e : SampleEntries()) ExpectHolds(*store, e);
    EXPECT_FALSE(store->HasKey("never written"));
    EXPECT_EQ(store->GetInt("never written", 42), 42);
    EXPECT_EQ(store->GetString("never written", "fallback"), "fallback");
    EXPECT_EQ(store->GetString("x'); DROP TABLE kv; --"), "'; DELETE FROM kv; --");
}

TEST(KeyValueStore, OverwritesAndDeletionsPersist) {
    storetest::TempFolder folder;
    const auto path = folder / "save.db";
    {
        auto store = KeyValueStore::Open(path);
        store->SetInt("Region", 3);
        store->SetString("Region", "ES");  // replaces the integer
        store->SetString("FreeSpecialKeyTime", "2026-12-23 14:05:09");
        store->SetInt("a", 1);
        store->SetInt("a", 2);
        store->SetInt("gone", 5);
        ASSERT_TRUE(store->Save());
        // "gone" is already on disk from the Save above, so this deletion has to reach the file
        // too, not merely cancel a pending write. Deleting an absent key also counts as success.
        ASSERT_TRUE(store->DeleteKey("gone"));
        ASSERT_TRUE(store->DeleteKey("was never there"));
        ASSERT_TRUE(store->Save());
    }
    {
        auto store = KeyValueStore::Open(path);
        EXPECT_EQ(store->GetString("Region"), "ES");
        EXPECT_EQ(store->GetInt("a"), 2);
        EXPECT_FALSE(store->HasKey("gone"));
        ASSERT_TRUE(store->DeleteAll());
        EXPECT_FALSE(store->HasKey("a"));
        ASSERT_TRUE(store->Save());
    }
    auto store = KeyValueStore::Open(path);
    EXPECT_FALSE(store->HasKey("Region"));
    EXPECT_FALSE(store->HasKey("a"));
}

TEST(KeyValueStore, SaveIsWhatPutsWritesOnDiskAndClosingSavesTheRest) {
    storetest::TempFolder folder;
    const auto path = folder / "save.db";
    auto store = KeyValueStore::Open(path);
    for (int i = 0; i < 50; ++i) store->SetInt("k" + std::to_string(i), i);
    store->SetString("defaultSave", SaveJson(7));
    // Gathered in one pending transaction: another reader sees none of it yet.
    EXPECT_FALSE(ReadFromDisk(path, "k0").has_value());
    EXPECT_FALSE(ReadFromDisk(path, "defaultSave").has_value());

    ASSERT_TRUE(store->Save());
    EXPECT_EQ(ReadFromDisk(path, "k0"), "0");
    EXPECT_EQ(ReadFromDisk(path, "k49"), "49");
    EXPECT_EQ(ReadFromDisk(path, "defaultSave"), SaveJson(7));
    EXPECT_TRUE(store->Save());  // nothing pending is still a success

    store->SetString("CurrentLanguage", "English");
    EXPECT_FALSE(ReadFromDisk(path, "CurrentLanguage").has_value());
    store.reset();  // a clean close commits what was not saved yet
    EXPECT_EQ(ReadFromDisk(path, "CurrentLanguage"), "English");
}

TEST(KeyValueStore, ReadingTheOtherTypeGivesTheDefaultAndWarns) {
    storetest::TempFolder folder;
    auto store = KeyValueStore::Open(folder / "save.db");
    store->SetInt("highestIngameFTUEAchieved", 4);
    store->SetString("defaultSave", "{}");
    store->SetString("digits", "123");
    ASSERT_TRUE(store->Save());

    struct Case {
        const char* key;
        bool asInt;
    };
    for (const Case c :
         {Case{"highestIngameFTUEAchieved", false}, Case{"defaultSave", true}, Case{"digits", true}}) {
        SCOPED_TRACE(c.key);
        // A capture for each case ties the warning to the key just read, not to an earlier one.
        LogCapture log;
        if (c.asInt) {
            EXPECT_EQ(store->GetInt(c.key, -5), -5);  // text is never converted, even "123"
        } else {
            EXPECT_EQ(store->GetString(c.key, "dflt"), "dflt");
        }
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.key));
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
    // The mismatch changed nothing.
    EXPECT_EQ(store->GetInt("highestIngameFTUEAchieved"), 4);
    EXPECT_EQ(store->GetString("defaultSave"), "{}");

    // A missing key is not a mismatch: no warning.
    LogCapture log;
    EXPECT_EQ(store->GetInt("missing", 3), 3);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST(KeyValueStore, InMemoryStoreWorksButKeepsNothing) {
    auto store = KeyValueStore::OpenInMemory();
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_TRUE(store->Path().empty());
    ASSERT_TRUE(store->SetInt("coins", 10));
    ASSERT_TRUE(store->Save());
    EXPECT_EQ(store->GetInt("coins"), 10);
    // A second in-memory store is opened while the first still holds "coins", so this also shows
    // that the two share no data.
    EXPECT_FALSE(KeyValueStore::OpenInMemory()->HasKey("coins"));
}

}  // namespace

namespace {

void RunSql(const std::filesystem::path& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST(KeyValueStore, WritesMadeTogetherLandTogetherOrNotAtAll) {
    storetest::TempFolder folder;
    const auto path = folder / "save.db";
    {
        auto store = KeyValueStore::Open(path);
        ASSERT_TRUE(store->SetStringsTogether({{"main", "old"}, {"copy", "old"}}));
        ASSERT_TRUE(store->Save());
    }
    // Another program's trigger refuses the second key, new or replaced.
    RunSql(path,
           "CREATE TRIGGER refuse_new BEFORE INSERT ON kv WHEN NEW.k = 'copy' BEGIN SELECT RAISE(ABORT, 'no'); END;"
           "CREATE TRIGGER refuse_change BEFORE UPDATE ON kv WHEN NEW.k = 'copy' BEGIN SELECT RAISE(ABORT, 'no'); "
           "END;");
    {
        auto store = KeyValueStore::Open(path);
        // Extra triggers must not make the file count as damaged, or the store would start afresh
        // without "main" and "copy".
        ASSERT_TRUE(store->IsPersistent());
        ASSERT_TRUE(store->SetInt("volume", 3));  // an unrelated write, pending before
        LogCapture log;
        // "main" comes first and is accepted, then "copy" is refused, so the store itself has to
        // take "main" back from "new" to "old". Rolling back the whole pending transaction would
        // do that as well, but would also lose "volume", which the checks below rule out.
        EXPECT_FALSE(store->SetStringsTogether({{"main", "new"}, {"copy", "new"}}));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "copy"));
        EXPECT_EQ(store->GetString("main"), "old");  // taken back at once
        EXPECT_EQ(store->GetInt("volume"), 3);       // the earlier write stays pending
        EXPECT_TRUE(store->Save());
    }  // closing commits whatever is still pending
    auto store = KeyValueStore::Open(path);
    EXPECT_EQ(store->GetString("main"), "old");
    EXPECT_EQ(store->GetString("copy"), "old");
    EXPECT_EQ(store->GetInt("volume"), 3);
}

}  // namespace
