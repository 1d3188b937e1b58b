#pragma once
// The persistent key-value store: integer and text values by key, kept in one
// SQLite database (normally <data folder>/save.db).
//
// Durability: writes are gathered into one open transaction and Save()
// commits it. The database runs in WAL mode with synchronous=FULL, so the
// commit fsyncs the write-ahead log before Save() returns: from then on every
// earlier write survives a crash of the game or of the machine, and a crash
// never leaves a half-written save (the commit is atomic). Gathering the
// writes makes a Save after many sets a single commit, one fsync (a few
// hundred microseconds) instead of one per set. Writes not yet saved are
// visible to reads at once; they are committed when the store closes cleanly
// and lost if the process dies first.
//
// Opening never stops the game. A file that is not a database, is damaged or
// fails its integrity check is renamed to <name>.corrupt-<timestamp> (with its
// -wal/-shm/-journal siblings), an error names both paths, and a fresh store
// takes its place. If no store can be made on disk (or the file is in use or
// read-only, which is left untouched), the store lives in memory for this
// session and an error says progress will not be kept.
//
// Every call may come from any thread; calls are serialised by a lock.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore {
public:
    // Never null; see the header comment for what happens on a bad file.
    static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& path);
    // A store that keeps nothing once closed.
    static std::unique_ptr<KeyValueStore> OpenInMemory();

    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool HasKey(std::string_view key) const;
    // A key holding the other type (or anything else a foreign writer left)
    // reads as the default, with a warning.
    std::int64_t GetInt(std::string_view key, std::int64_t defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    // Each returns false (and logs an error) when the write did not happen.
    // Setting a key replaces its value whatever type it held.
    bool SetInt(std::string_view key, std::int64_t value);
    bool SetString(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // Commits every write made since the last Save. True once they are on
    // disk (or there was nothing to commit); false, with an error logged,
    // when the commit failed.
    bool Save();

    // False for the in-memory fallback (and OpenInMemory).
    bool IsPersistent() const { return m_persistent; }
    // The database file, or empty for an in-memory store.
    const std::filesystem::path& Path() const { return m_path; }

private:
    KeyValueStore(sqlite3* db, std::filesystem::path path, bool persistent);
    static std::unique_ptr<KeyValueStore> MemoryFallback();

    bool PrepareStatements();
    bool BeginWriteIfNeeded();
    bool RunWrite(sqlite3_stmt* statement, std::string_view what, std::string_view key);
    bool CommitLocked();

    mutable std::mutex m_mutex;
    sqlite3* m_db = nullptr;
    std::filesystem::path m_path;
    bool m_persistent = false;

    sqlite3_stmt* m_get = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_deleteAll = nullptr;
    sqlite3_stmt* m_begin = nullptr;
    sqlite3_stmt* m_commit = nullptr;
};

}  // namespace engine
