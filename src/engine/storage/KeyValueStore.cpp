#include "engine/storage/KeyValueStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kLogPrefix = "Key-value store";
// How long an open or a write waits for another process holding the database.
constexpr int kBusyTimeoutMs = 250;
// Files SQLite keeps beside a database; they belong to it and move with it.
constexpr std::array<const char*, 3> kSiblingSuffixes = {"-wal", "-shm", "-journal"};

enum class Outcome {
    Ready,
    Damaged,      // not a database, corrupt, wrong schema: move it aside
    Untouchable,  // busy, refused, out of memory or disk: leave the file alone
    ReadOnly,     // readable, intact so far, but writes cannot reach it
};

struct Attempt {
    sqlite3* db = nullptr;
    Outcome outcome = Outcome::Damaged;
    std::string reason;
};

// Failures that say something about the surroundings (another process, the
// permissions, a failing or full disk) rather than about the file's content:
// moving the player's save aside would not help and would hide it. A file
// that cannot be opened at all (CANTOPEN: permissions, a sibling file that
// cannot be made, no file handles left) is one of them: damage shows as a
// failed read of an opened file, never as a refused open.
bool LeavesFileAlone(int rc) {
    switch (rc & 0xff) {
        case SQLITE_IOERR:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_FULL:
        case SQLITE_CANTOPEN:
            return true;
        default:
            return false;
    }
}

// True when SQLite can allocate and use a megabyte right now. SQLite answers
// "out of memory" both for a real allocation failure and for some damaged
// files (a record claiming a size of exabytes); a successful probe right
// after the failure says the file was the cause.
bool MemoryIsAvailable() {
    sqlite3* probe = nullptr;
    int rc = sqlite3_open_v2(":memory:", &probe, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_exec(probe,
                          "CREATE TABLE probe(x); INSERT INTO probe VALUES(zeroblob(1048576));"
                          "SELECT length(x) FROM probe;",
                          nullptr, nullptr, nullptr);
    }
    sqlite3_close(probe);
    return rc == SQLITE_OK;
}

// Integrity reports span lines and can be long; a log line gets the start.
std::string OneLine(std::string text) {
    constexpr std::size_t kMaxLength = 200;
    for (char& c : text) {
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    }
    if (text.size() > kMaxLength) text = text.substr(0, kMaxLength) + "...";
    return text;
}

Attempt Failed(sqlite3* db, Outcome outcome, std::string reason) {
    // Closing must not touch the files: checkpoint-on-close was switched off
    // right after opening, so a damaged database keeps its WAL for the move.
    sqlite3_close(db);
    return {nullptr, outcome, std::move(reason)};
}

Attempt FailedWithCode(sqlite3* db, int rc, std::string_view step) {
    std::string reason = std::string(step) + ": " + (db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    Outcome outcome = LeavesFileAlone(rc) ? Outcome::Untouchable : Outcome::Damaged;
    if ((rc & 0xff) == SQLITE_READONLY) outcome = Outcome::ReadOnly;
    if ((rc & 0xff) == SQLITE_NOMEM) {
        // Closed first, so the probe does not compete with what the failed
        // read still holds.
        sqlite3_close(db);
        db = nullptr;
        if (MemoryIsAvailable()) {
            outcome = Outcome::Damaged;
            reason += " although memory is available: the file's content is damaged";
        } else {
            outcome = Outcome::Untouchable;
            reason += " (memory is short)";
        }
    }
    return Failed(db, outcome, std::move(reason));
}

// Runs a statement that returns at most one interesting row and gives its
// first column as text (empty when there is no row).
int QueryFirstText(sqlite3* db, const char* sql, std::string& text) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    text.clear();
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        if (const auto* value = sqlite3_column_text(statement, 0)) {
            text.assign(reinterpret_cast<const char*>(value),
                        static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
        }
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return rc;
}

// A kv table, if there is one, must be exactly ours: k the text key, v
// without a declared type (so integers stay integers and text stays text).
// Returns an SQLite code for a failed read; `problem` is set on a mismatch.
int CheckSchema(sqlite3* db, std::string& problem) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT name, type, pk FROM pragma_table_info('kv') ORDER BY cid", -1,
                                &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    std::string columns;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* name = sqlite3_column_text(statement, 0);
        const auto* type = sqlite3_column_text(statement, 1);
        columns += std::string(name != nullptr ? reinterpret_cast<const char*>(name) : "") + ":" +
                   (type != nullptr ? reinterpret_cast<const char*>(type) : "") + ":" +
                   std::to_string(sqlite3_column_int(statement, 2)) + ";";
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) return rc;
    if (!columns.empty() && columns != "k:TEXT:1;v::0;") {
        problem = "table kv has an unexpected layout (" + columns + ")";
    }
    return SQLITE_OK;
}

// Opens `name` with `flags` and reads it through: the integrity check and
// the layout of its table. Nothing is written. On success the connection is
// open and `db` holds it.
Attempt OpenAndCheck(const std::string& name, int flags) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) return FailedWithCode(db, rc, "open");
    sqlite3_extended_result_codes(db, 1);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    std::string text;
    // Checks come before anything that writes, so a file that turns out not
    // to be ours is moved aside exactly as it was found. A file that is not a
    // database, or whose header is damaged, fails at its first read here.
    rc = QueryFirstText(db, "PRAGMA integrity_check", text);
    if (rc != SQLITE_OK) return FailedWithCode(db, rc, "integrity check");
    if (text != "ok") return Failed(db, Outcome::Damaged, "integrity check: " + OneLine(text));
    std::string problem;
    rc = CheckSchema(db, problem);
    if (rc != SQLITE_OK) return FailedWithCode(db, rc, "schema");
    if (!problem.empty()) return Failed(db, Outcome::Damaged, problem);
    return {db, Outcome::Ready, {}};
}

// Opens `name` (a file path, or ":memory:") and makes sure it is a usable,
// intact store. On success the connection is ready for statements.
Attempt OpenDatabase(const std::string& name, bool inMemory) {
    Attempt checked = OpenAndCheck(name, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (checked.outcome != Outcome::Ready) return checked;
    sqlite3* db = checked.db;
    if (!inMemory && sqlite3_db_readonly(db, "main") == 1) {
        return Failed(db, Outcome::ReadOnly, "the file is read-only");
    }

    std::string text;
    int rc = QueryFirstText(db, "PRAGMA journal_mode=WAL", text);
    if (rc != SQLITE_OK) return FailedWithCode(db, rc, "journal mode");
    if (!inMemory && text != "wal") {
        Log::Warningf("{}: '{}' runs in journal mode '{}' instead of WAL; saves stay atomic but are slower",
                      kLogPrefix, name, text);
    }
    rc = QueryFirstText(db, "PRAGMA synchronous=FULL", text);
    if (rc != SQLITE_OK) return FailedWithCode(db, rc, "synchronous mode");
    rc = sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS kv(k TEXT PRIMARY KEY, v) WITHOUT ROWID", nullptr,
                      nullptr, nullptr);
    if (rc != SQLITE_OK) return FailedWithCode(db, rc, "create table");

    // A healthy store folds its WAL back into the database when it closes.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return {db, Outcome::Ready, {}};
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += std::string(suffix);
    return result;
}

bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// <name>.corrupt-YYYYMMDD-HHMMSS, with -2, -3 ... when that name is taken
// (rename would silently replace an earlier corrupt copy).
std::filesystem::path CorruptName(const std::filesystem::path& path) {
    const DateTime now = SystemClock().Now();
    const std::string stamp = fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", now.Year(), now.Month(),
                                          now.Day(), now.Hour(), now.Minute(), now.Second());
    const std::filesystem::path base = WithSuffix(path, ".corrupt-" + stamp);
    auto taken = [](const std::filesystem::path& candidate) {
        if (Exists(candidate)) return true;
        for (const char* suffix : kSiblingSuffixes) {
            if (Exists(WithSuffix(candidate, suffix))) return true;
        }
        return false;
    };
    std::filesystem::path candidate = base;
    for (int n = 2; taken(candidate); ++n) candidate = WithSuffix(base, fmt::format("-{}", n));
    return candidate;
}

// Renames the database and its siblings aside. Nothing is ever deleted.
// Returns the new database path, or nothing (with an error logged) if any
// part could not be moved: a fresh store must not start beside a stale WAL.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path) {
    const std::filesystem::path target = CorruptName(path);
    std::error_code error;
    std::filesystem::rename(path, target, error);
    if (error) {
        Log::Errorf("{}: cannot move the damaged '{}' to '{}' ({})", kLogPrefix, path.string(),
                    target.string(), error.message());
        return std::nullopt;
    }
    bool allMoved = true;
    for (const char* suffix : kSiblingSuffixes) {
        const auto sibling = WithSuffix(path, suffix);
        if (!Exists(sibling)) continue;
        const auto siblingTarget = WithSuffix(target, suffix);
        std::filesystem::rename(sibling, siblingTarget, error);
        if (error) {
            Log::Errorf("{}: cannot move '{}' to '{}' ({})", kLogPrefix, sibling.string(),
                        siblingTarget.string(), error.message());
            allMoved = false;
        }
    }
    if (!allMoved) return std::nullopt;
    return target;
}

// Binds text without copying: every statement is stepped and reset before
// the caller's string goes away. An empty view may carry a null pointer,
// which SQLite would bind as NULL rather than "".
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(),
                               static_cast<sqlite3_uint64>(text.size()), SQLITE_STATIC, SQLITE_UTF8);
}

struct ResetOnExit {
    sqlite3_stmt* statement;
    ~ResetOnExit() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

const char* TypeName(int type) {
    switch (type) {
        case SQLITE_INTEGER:
            return "an integer";
        case SQLITE_TEXT:
            return "text";
        case SQLITE_FLOAT:
            return "a real number";
        case SQLITE_BLOB:
            return "binary data";
        default:
            return "no value";
    }
}

}  // namespace

KeyValueStore::KeyValueStore(sqlite3* db, std::filesystem::path path, Backing backing, std::string notKeptReason)
    : m_db(db), m_path(std::move(path)), m_backing(backing), m_notKeptReason(std::move(notKeptReason)) {}

namespace {

bool RefusedByPermissions(int error) { return error == EACCES || error == EPERM || error == EROFS; }

// What the file system lets this process do with the save file and its
// folder, asked before SQLite is: SQLite reports a refusal as "unable to open"
// or as a failed read, which must never be taken for damage.
struct Permissions {
    std::string refused;   // set: the file exists and may not be read
    std::string readOnly;  // set: it may be read, but nothing can be written there
    bool fileExists = false;
};

Permissions AskPermissions(const std::filesystem::path& path) {
    Permissions p;
    struct stat info{};
    if (lstat(path.c_str(), &info) == 0) {
        p.fileExists = true;
        if (S_ISREG(info.st_mode)) {
            const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0 && RefusedByPermissions(errno)) {
                p.refused = fmt::format("the game may not read the file ({})", std::strerror(errno));
                return p;
            }
            if (fd >= 0) close(fd);
            if (access(path.c_str(), W_OK) != 0 && RefusedByPermissions(errno)) {
                p.readOnly = fmt::format("the file is read-only ({})", std::strerror(errno));
            }
        }
    } else if (RefusedByPermissions(errno)) {
        p.refused = fmt::format("the game may not look into the folder ({})", std::strerror(errno));
        return p;
    }
    // SQLite makes its -wal, -shm and -journal files beside the database.
    const std::filesystem::path folder = path.parent_path();
    struct stat folderInfo{};
    const bool isFolder = stat(folder.c_str(), &folderInfo) == 0 && S_ISDIR(folderInfo.st_mode);
    if (isFolder && access(folder.c_str(), W_OK | X_OK) != 0 && RefusedByPermissions(errno) &&
        p.readOnly.empty()) {
        p.readOnly = fmt::format("the folder '{}' is read-only ({})", folder.string(), std::strerror(errno));
    }
    return p;
}

// "file:" URI for `path`, with the characters a URI gives meaning to escaped.
std::string FileUri(const std::filesystem::path& path, std::string_view query) {
    std::string uri = "file:";
    for (const char c : path.string()) {
        if (c == '%' || c == '?' || c == '#' || static_cast<unsigned char>(c) < 0x20) {
            uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        } else {
            uri += c;
        }
    }
    return uri + "?" + std::string(query);
}

}  // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::filesystem::path& requested) {
    // An absolute path can never be read as ":memory:" or as a "file:" URI.
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(requested, error);
    if (error || requested.empty()) {
        Log::Errorf("{}: cannot use the path '{}'", kLogPrefix, requested.string());
        return MemoryFallback(requested, "the path cannot be used");
    }
    path = path.lexically_normal();

    const Permissions permissions = AskPermissions(path);
    if (!permissions.refused.empty()) {
        Log::Errorf("{}: cannot open '{}': {}; the file is left as it is (it becomes usable again once "
                    "the game may read it)",
                    kLogPrefix, path.string(), permissions.refused);
        return MemoryFallback(path, permissions.refused);
    }
    if (!permissions.readOnly.empty()) {
        if (permissions.fileExists) return ReadOnlyCopy(path, permissions.readOnly);
        Log::Errorf("{}: cannot create '{}': {}", kLogPrefix, path.string(), permissions.readOnly);
        return MemoryFallback(path, permissions.readOnly);
    }

    Attempt attempt = OpenDatabase(path.string(), false);
    if (attempt.outcome == Outcome::Damaged && Exists(path)) {
        if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error))) {
            Log::Errorf("{}: '{}' is not a regular file ({}); it is left as it is", kLogPrefix, path.string(),
                        attempt.reason);
            return MemoryFallback(path, "the save is not a regular file");
        }
        const auto movedTo = MoveAside(path);
        if (!movedTo) {
            Log::Errorf("{}: '{}' is damaged ({}) and could not be moved aside", kLogPrefix, path.string(),
                        attempt.reason);
            return MemoryFallback(path, "the save is damaged and could not be moved aside");
        }
        Log::Errorf("{}: '{}' is damaged ({}); moved it to '{}' and started a fresh store", kLogPrefix,
                    path.string(), attempt.reason, movedTo->string());
        attempt = OpenDatabase(path.string(), false);
    }
    if (attempt.outcome == Outcome::ReadOnly) return ReadOnlyCopy(path, attempt.reason);
    if (attempt.outcome == Outcome::Untouchable) {
        Log::Errorf("{}: cannot use '{}' ({}); the file is left untouched", kLogPrefix, path.string(),
                    attempt.reason);
        return MemoryFallback(path, attempt.reason);
    }
    if (attempt.outcome != Outcome::Ready) {
        Log::Errorf("{}: cannot create a store at '{}' ({})", kLogPrefix, path.string(), attempt.reason);
        return MemoryFallback(path, attempt.reason);
    }
    std::unique_ptr<KeyValueStore> store(new KeyValueStore(attempt.db, path, Backing::Disk, {}));
    if (!store->PrepareStatements()) return MemoryFallback(path, "the store's statements cannot be prepared");
    return store;
}

std::unique_ptr<KeyValueStore> KeyValueStore::ReadOnlyCopy(const std::filesystem::path& path, std::string why) {
    // Saves not yet folded into the database wait in its write-ahead log.
    // Without one, an immutable open reads the file alone and makes nothing
    // beside it. With one, a plain read-only open reads the log too, if it
    // can make the log's shared-memory index (not in a read-only folder).
    const std::filesystem::path wal = WithSuffix(path, "-wal");
    std::error_code error;
    const bool walHoldsSaves = Exists(wal) && std::filesystem::file_size(wal, error) > 0 && !error;
    Attempt source{nullptr, Outcome::Untouchable, "not read yet"};
    if (walHoldsSaves) {
        source = OpenAndCheck(path.string(), SQLITE_OPEN_READONLY);
        if (source.outcome != Outcome::Ready && source.outcome != Outcome::Damaged) {
            Log::Warningf("{}: '{}' cannot be read ({}), so the latest saves that are only in it are missing "
                          "from this session",
                          kLogPrefix, wal.string(), source.reason);
        }
    }
    if (source.outcome != Outcome::Ready && source.outcome != Outcome::Damaged) {
        source = OpenAndCheck(FileUri(path, "immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    }
    if (source.outcome != Outcome::Ready) {
        Log::Errorf("{}: '{}' cannot be read ({}); {}, so it is left as it is", kLogPrefix, path.string(),
                    source.reason, why);
        return MemoryFallback(path, why);
    }

    std::unique_ptr<KeyValueStore> store = OpenInMemory();
    bool copied = store->m_db != nullptr;
    if (copied) {
        sqlite3_backup* backup = sqlite3_backup_init(store->m_db, "main", source.db, "main");
        copied = backup != nullptr && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        if (sqlite3_backup_finish(backup) != SQLITE_OK) copied = false;
        // The copy replaced the schema: the table may be missing (an empty
        // file) and the prepared statements must see the copied one.
        copied = copied && sqlite3_exec(store->m_db, "CREATE TABLE IF NOT EXISTS kv(k TEXT PRIMARY KEY, v) WITHOUT ROWID",
                                        nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    sqlite3_close(source.db);
    if (!copied) {
        Log::Errorf("{}: '{}' could not be copied into memory ({}); it is left as it is", kLogPrefix,
                    path.string(), store->m_db != nullptr ? sqlite3_errmsg(store->m_db) : "no memory store");
        return MemoryFallback(path, why);
    }
    store->m_path = path;
    store->m_backing = Backing::ReadOnlyCopy;
    store->m_notKeptReason = fmt::format("'{}': {}", path.string(), why);
    Log::Errorf("{}: '{}' is read only here ({}): the game plays with a copy of it in memory, and progress "
                "made now is lost when the game closes",
                kLogPrefix, path.string(), why);
    return store;
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenInMemory() {
    Attempt attempt = OpenDatabase(":memory:", true);
    if (attempt.outcome != Outcome::Ready) {
        Log::Errorf("{}: cannot create an in-memory store ({}); nothing will be stored", kLogPrefix,
                    attempt.reason);
        return std::unique_ptr<KeyValueStore>(
            new KeyValueStore(nullptr, {}, Backing::MemoryFallback, "no store could be made"));
    }
    std::unique_ptr<KeyValueStore> store(new KeyValueStore(attempt.db, {}, Backing::Memory, {}));
    if (!store->PrepareStatements()) {
        return std::unique_ptr<KeyValueStore>(
            new KeyValueStore(nullptr, {}, Backing::MemoryFallback, "no store could be made"));
    }
    return store;
}

std::unique_ptr<KeyValueStore> KeyValueStore::MemoryFallback(const std::filesystem::path& path,
                                                             std::string reason) {
    Log::Error("Key-value store: using an in-memory store; progress made now is lost when the game closes");
    std::unique_ptr<KeyValueStore> store = OpenInMemory();
    store->m_backing = Backing::MemoryFallback;
    store->m_notKeptReason = fmt::format("'{}': {}", path.string(), reason);
    return store;
}

bool KeyValueStore::PrepareStatements() {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&m_get, "SELECT v FROM kv WHERE k = ?1"},
        {&m_upsert, "INSERT INTO kv(k, v) VALUES(?1, ?2) ON CONFLICT(k) DO UPDATE SET v = excluded.v"},
        {&m_delete, "DELETE FROM kv WHERE k = ?1"},
        {&m_deleteAll, "DELETE FROM kv"},
        {&m_begin, "BEGIN IMMEDIATE"},
        {&m_commit, "COMMIT"},
    };
    for (const auto& [slot, sql] : statements) {
        if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr) != SQLITE_OK) {
            Log::Errorf("{}: cannot prepare '{}' ({})", kLogPrefix, sql, sqlite3_errmsg(m_db));
            return false;
        }
    }
    return true;
}

KeyValueStore::~KeyValueStore() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_db == nullptr) return;
    if (sqlite3_get_autocommit(m_db) == 0 && !CommitLocked()) {
        Log::Errorf("{}: changes made since the last save were lost while closing", kLogPrefix);
    }
    for (sqlite3_stmt* statement : {m_get, m_upsert, m_delete, m_deleteAll, m_begin, m_commit}) {
        sqlite3_finalize(statement);
    }
    if (const int rc = sqlite3_close(m_db); rc != SQLITE_OK) {
        Log::Errorf("{}: closing '{}' failed ({})", kLogPrefix, m_path.string(), sqlite3_errstr(rc));
    }
}

bool KeyValueStore::HasKey(std::string_view key) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_db == nullptr) return false;
    ResetOnExit reset{m_get};
    BindText(m_get, 1, key);
    const int rc = sqlite3_step(m_get);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        Log::Errorf("{}: reading '{}' failed ({})", kLogPrefix, key, sqlite3_errmsg(m_db));
    }
    return rc == SQLITE_ROW;
}

std::int64_t KeyValueStore::GetInt(std::string_view key, std::int64_t defaultValue) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_db == nullptr) return defaultValue;
    ResetOnExit reset{m_get};
    BindText(m_get, 1, key);
    const int rc = sqlite3_step(m_get);
    if (rc == SQLITE_DONE) return defaultValue;
    if (rc != SQLITE_ROW) {
        Log::Errorf("{}: reading '{}' failed ({})", kLogPrefix, key, sqlite3_errmsg(m_db));
        return defaultValue;
    }
    const int type = sqlite3_column_type(m_get, 0);
    if (type != SQLITE_INTEGER) {
        Log::Warningf("{}: '{}' holds {}, not an integer; using the default", kLogPrefix, key,
                      TypeName(type));
        return defaultValue;
    }
    return sqlite3_column_int64(m_get, 0);
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_db == nullptr) return std::string(defaultValue);
    ResetOnExit reset{m_get};
    BindText(m_get, 1, key);
    const int rc = sqlite3_step(m_get);
    if (rc == SQLITE_DONE) return std::string(defaultValue);
    if (rc != SQLITE_ROW) {
        Log::Errorf("{}: reading '{}' failed ({})", kLogPrefix, key, sqlite3_errmsg(m_db));
        return std::string(defaultValue);
    }
    const int type = sqlite3_column_type(m_get, 0);
    if (type != SQLITE_TEXT) {
        Log::Warningf("{}: '{}' holds {}, not text; using the default", kLogPrefix, key, TypeName(type));
        return std::string(defaultValue);
    }
    const auto* text = sqlite3_column_text(m_get, 0);
    if (text == nullptr) {
        Log::Errorf("{}: reading '{}' failed ({})", kLogPrefix, key, sqlite3_errmsg(m_db));
        return std::string(defaultValue);
    }
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<std::size_t>(sqlite3_column_bytes(m_get, 0)));
}

bool KeyValueStore::BeginWriteIfNeeded() {
    if (sqlite3_get_autocommit(m_db) == 0) return true;  // a transaction is already gathering writes
    ResetOnExit reset{m_begin};
    if (sqlite3_step(m_begin) != SQLITE_DONE) {
        Log::Errorf("{}: cannot start writing ({})", kLogPrefix, sqlite3_errmsg(m_db));
        return false;
    }
    return true;
}

bool KeyValueStore::RunWrite(sqlite3_stmt* statement, std::string_view what, std::string_view key) {
    if (!BeginWriteIfNeeded()) return false;
    ResetOnExit reset{statement};
    if (sqlite3_step(statement) != SQLITE_DONE) {
        Log::Errorf("{}: {} '{}' failed ({})", kLogPrefix, what, key, sqlite3_errmsg(m_db));
        return false;
    }
    return true;
}

bool KeyValueStore::SetInt(std::string_view key, std::int64_t value) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_db == nullptr) return false;
    BindText(m_upsert, 1, key);
    sqlite3_bind_int64(m_upsert, 2, value);
    return RunWrite(m_upsert, "writing", key);
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_db == nullptr) return false;
    BindText(m_upsert, 1, key);
    BindText(m_upsert, 2, value);
    return RunWrite(m_upsert, "writing", key);
}

bool KeyValueStore::DeleteKey(std::string_view key) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_db == nullptr) return false;
    BindText(m_delete, 1, key);
    return RunWrite(m_delete, "deleting", key);
}

bool KeyValueStore::DeleteAll() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_db == nullptr) return false;
    return RunWrite(m_deleteAll, "deleting", "every key");
}

bool KeyValueStore::SetStringsTogether(
    std::initializer_list<std::pair<std::string_view, std::string_view>> entries) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_db == nullptr) return false;
    // The savepoint nests inside the open transaction, so a failure takes
    // back these writes and leaves earlier unsaved ones pending.
    if (!BeginWriteIfNeeded() || !RunStatement("SAVEPOINT together")) return false;
    bool written = true;
    for (const auto& [key, value] : entries) {
        ResetOnExit reset{m_upsert};
        BindText(m_upsert, 1, key);
        BindText(m_upsert, 2, value);
        if (sqlite3_step(m_upsert) != SQLITE_DONE) {
            Log::Errorf("{}: writing '{}' failed ({}); the writes made with it are taken back", kLogPrefix, key,
                        sqlite3_errmsg(m_db));
            written = false;
            break;
        }
    }
    if (written && RunStatement("RELEASE together")) return true;
    if (sqlite3_get_autocommit(m_db) != 0) {
        // Some failures (a full disk, an I/O error) make SQLite roll back the
        // whole transaction itself.
        Log::Errorf("{}: the database rolled back every write since the last save", kLogPrefix);
        return false;
    }
    if (!RunStatement("ROLLBACK TO together") || !RunStatement("RELEASE together")) {
        // Without the savepoint the half-done writes must not be committed
        // later: drop the whole pending transaction.
        RunStatement("ROLLBACK");
        Log::Errorf("{}: every write since the last save was rolled back", kLogPrefix);
    }
    return false;
}

bool KeyValueStore::RunStatement(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    Log::Errorf("{}: '{}' failed ({})", kLogPrefix, sql, message != nullptr ? message : sqlite3_errmsg(m_db));
    sqlite3_free(message);
    return false;
}

bool KeyValueStore::Save() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_db == nullptr) return false;
    // Committed even when it only reaches memory: reads keep seeing the
    // writes, and a later Save has only its own writes to gather.
    const bool committed = sqlite3_get_autocommit(m_db) != 0 || CommitLocked();
    if (m_backing == Backing::Disk || m_backing == Backing::Memory) return committed;
    if (!m_toldNotKept) {
        m_toldNotKept = true;
        Log::Errorf("{}: saving cannot reach the disk ({}); progress made now is lost when the game closes",
                    kLogPrefix, m_notKeptReason);
    }
    return false;
}

bool KeyValueStore::CommitLocked() {
    ResetOnExit reset{m_commit};
    if (sqlite3_step(m_commit) == SQLITE_DONE) return true;
    const std::string message = sqlite3_errmsg(m_db);
    if (sqlite3_get_autocommit(m_db) == 0) {
        // Still open (the database was busy): the writes stay pending and the
        // next Save tries again.
        Log::Errorf("{}: saving failed ({}); will retry at the next save", kLogPrefix, message);
    } else {
        Log::Errorf("{}: saving failed ({}); the changes since the last save were rolled back", kLogPrefix,
                    message);
    }
    return false;
}

}  // namespace engine
