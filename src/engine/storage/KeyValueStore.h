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
// Opening never stops the game, and never mistakes a refusal for damage:
// * A file that is not a database, is damaged or fails its integrity check
//   is renamed to <name>.corrupt-<timestamp> (with its -wal/-shm/-journal
//   siblings), an error names both paths, and a fresh store takes its place.
//   A file whose damage makes SQLite report "out of memory" counts as damaged
//   once a probe shows that memory is in fact available.
// * A file the game may not read (permissions) is left exactly as it is: the
//   store lives in memory and an error says why progress is not kept.
// * A save the game may read but not write (a read-only file or folder) is
//   copied into memory: the game plays with the real save, writes land in
//   the copy, and Save reports failure because nothing reaches the disk.
// * If no store can be made on disk (no folder, a folder in the way, the
//   file held by another program), the store lives in memory, empty.
// Backing() tells these apart; NotKeptReason() gives the reason in words.
//
// Every call may come from any thread; calls are serialised by a lock.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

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

    // Writes every pair, in order, or none of them: a failure part way rolls
    // back this call's writes (earlier unsaved writes stay pending). False,
    // logged, when anything was refused. Save still has to commit them.
    bool SetStringsTogether(std::initializer_list<std::pair<std::string_view, std::string_view>> entries);

    // Commits every write made since the last Save. True once they are on
    // disk (or there was nothing to commit, or the store was opened in
    // memory on purpose); false, with an error logged, when the commit failed
    // or the store stands in for a database it cannot write (the writes are
    // then kept in memory for this session only).
    bool Save();

    enum class Backing {
        Disk,            // the database file; Save makes writes durable
        ReadOnlyCopy,    // a copy of a database the game may read but not write
        MemoryFallback,  // no usable database; started empty
        Memory,          // OpenInMemory: nothing is meant to be kept
    };
    Backing backing() const { return m_backing; }
    // True for Backing::Disk only.
    bool IsPersistent() const { return m_backing == Backing::Disk; }
    // Why writes are not kept, for ReadOnlyCopy and MemoryFallback; empty
    // otherwise.
    const std::string& NotKeptReason() const { return m_notKeptReason; }
    // The database file (also for a read-only copy), or empty when in memory.
    const std::filesystem::path& Path() const { return m_path; }

private:
    KeyValueStore(sqlite3* db, std::filesystem::path path, Backing backing, std::string notKeptReason);
    static std::unique_ptr<KeyValueStore> MemoryFallback(const std::filesystem::path& path, std::string reason);
    static std::unique_ptr<KeyValueStore> ReadOnlyCopy(const std::filesystem::path& path, std::string why);

    bool PrepareStatements();
    bool BeginWriteIfNeeded();
    bool RunWrite(sqlite3_stmt* statement, std::string_view what, std::string_view key);
    bool CommitLocked();
    bool RunStatement(const char* sql);

    mutable std::mutex m_mutex;
    sqlite3* m_db = nullptr;
    std::filesystem::path m_path;
    Backing m_backing = Backing::Memory;
    std::string m_notKeptReason;
    bool m_toldNotKept = false;  // the "not kept" error is logged once per store

    sqlite3_stmt* m_get = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_deleteAll = nullptr;
    sqlite3_stmt* m_begin = nullptr;
    sqlite3_stmt* m_commit = nullptr;
};

}  // namespace engine
