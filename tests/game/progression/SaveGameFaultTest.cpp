// The save game under faults: a refused write never leaves half a save, a
// save that cannot reach the disk is never reported as kept and the player's
// notice is raised once, balances at the limits never wrap, and a game killed
// while saving always starts again from a whole save.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/KilledWriter.h"
#include "engine/storage/TempFolder.h"
#include "game/progression/CharacterSave.h"
#include "game/progression/SaveGame.h"

using namespace game;
using engine::KeyValueStore;
using engine::LogCapture;
using engine::LogLevel;
namespace fs = std::filesystem;

namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

void RunSql(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Another program's trigger that refuses every write of `key`.
void RefuseWritesOf(const fs::path& path, const std::string& key) {
    RunSql(path, "CREATE TRIGGER refuse_new BEFORE INSERT ON kv WHEN NEW.k = '" + key +
                     "' BEGIN SELECT RAISE(ABORT, 'refused'); END;"
                     "CREATE TRIGGER refuse_change BEFORE UPDATE ON kv WHEN NEW.k = '" + key +
                     "' BEGIN SELECT RAISE(ABORT, 'refused'); END;");
}

class Notice final : public engine::ComponentT<Notice>, public ProgressWarningListener {
public:
    void OnProgressCannotBeKept(const std::string& reason) override { told.push_back(reason); }
    std::vector<std::string> told;
};

int ProgressWarnings(const LogCapture& log) {
    int n = 0;
    for (const auto& e : log.Entries()) n += e.message.find("Progress cannot be kept") != std::string::npos;
    return n;
}

}  // namespace

TEST(SaveGameFaults, ARefusedWriteLeavesBothEntriesAsTheyWere) {
    for (const std::string refused : {"defaultSave_backup", "defaultSave"}) {
        SCOPED_TRACE("refused: " + refused);
        storetest::TempFolder folder;
        const fs::path path = folder / "save.db";
        CharacterSave before;
        before.coins = 120;
        {
            auto store = KeyValueStore::Open(path);
            ASSERT_TRUE(before.Save(*store, "defaultSave"));
        }
        RefuseWritesOf(path, refused);
        {
            auto store = KeyValueStore::Open(path);
            ASSERT_TRUE(store->IsPersistent());
            CharacterSave after = before;
            after.coins = 5000;
            EXPECT_FALSE(after.Save(*store, "defaultSave"));
        }  // closing commits whatever was left pending: nothing of the failed save
        auto store = KeyValueStore::Open(path);
        EXPECT_EQ(store->GetString("defaultSave"), before.ToJson());
        EXPECT_EQ(store->GetString(CharacterSave::BackupKey("defaultSave")), before.ToJson());
    }
}

TEST(SaveGameFaults, ProgressThatCannotBeKeptIsNeverReportedAsSavedAndIsToldOnce) {
    storetest::TempFolder folder;
    storetest::WriteBytes(folder / "file", "x");
    struct Case {
        const char* name;
        std::function<std::unique_ptr<KeyValueStore>()> open;
        bool notKeptFromTheStart;
    };
    const fs::path refusing = folder / "refusing.db";
    const Case cases[] = {
        // No folder can be made where a file is in the way.
        {"no store on disk", [&] { return KeyValueStore::Open(folder / "file" / "save.db"); }, true},
        {"the backup write is refused",
         [&] {
             KeyValueStore::Open(refusing);
             RefuseWritesOf(refusing, "defaultSave_backup");
             return KeyValueStore::Open(refusing);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Log::SetConsoleEnabled(false);
        LogCapture log;
        auto store = c.open();
        engine::World world;
        auto& saves = world.AddService<SaveGame>(store.get());
        EXPECT_EQ(saves.cannotKeepProgress(), c.notKeptFromTheStart);
        Notice& notice = world.CreateGameObject("Notice").AddComponent<Notice>();
        saves.SubscribeProgressWarning(notice, notice);

        saves.record().coins = 40;
        EXPECT_FALSE(saves.Save());
        EXPECT_FALSE(saves.Save());
        EXPECT_TRUE(saves.cannotKeepProgress());
        EXPECT_FALSE(saves.progressWarning().empty());
        EXPECT_EQ(ProgressWarnings(log), 1);
        // A notice that was there already sees the state; one that listens
        // is told when it arises, once.
        EXPECT_EQ(notice.told.size(), c.notKeptFromTheStart ? 0u : 1u);
        EXPECT_EQ(saves.record().coins, 40);  // the game plays on with the record
        engine::Log::SetConsoleEnabled(true);
    }
    // A store that is meant to be in memory keeps nothing, and says nothing.
    LogCapture log;
    auto memory = KeyValueStore::OpenInMemory();
    engine::World world;
    auto& saves = world.AddService<SaveGame>(memory.get());
    EXPECT_TRUE(saves.Save());
    EXPECT_FALSE(saves.cannotKeepProgress());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(SaveGameFaults, BalancesAtTheLimitsSaturate) {
    enum class Op { AddCoins, AddGems, SpendCoins, SpendGems };
    struct Case {
        Op op;
        int balance;
        int amount;
        bool result;  // for the spends
        int after;
    };
    const Case cases[] = {
        {Op::AddCoins, kMax, 1, true, kMax},
        {Op::AddCoins, kMax, kMax, true, kMax},
        {Op::AddCoins, kMax - 5, 5, true, kMax},
        {Op::AddCoins, kMin, -1, true, kMin},
        {Op::AddCoins, -10, kMax, true, kMax - 10},
        {Op::AddGems, kMax, 100, true, kMax},
        {Op::AddGems, kMin + 1, kMin, true, kMin},
        {Op::SpendCoins, kMax, kMax, true, 0},
        {Op::SpendCoins, 0, kMin, true, kMax},  // a negative price pays out, up to the limit
        {Op::SpendCoins, kMin, kMax, false, kMin},
        {Op::SpendCoins, 5, 6, false, 5},
        {Op::SpendGems, kMax, kMin, true, kMax},
        {Op::SpendGems, 0, kMax, false, 0},
    };
    for (const Case& c : cases) {
        CharacterSave s;
        int& balance = (c.op == Op::AddGems || c.op == Op::SpendGems) ? s.gems : s.coins;
        balance = c.balance;
        bool result = true;
        switch (c.op) {
            case Op::AddCoins:
                s.AddCoins(c.amount);
                break;
            case Op::AddGems:
                s.AddGems(c.amount);
                break;
            case Op::SpendCoins:
                result = s.SpendCoins(c.amount);
                break;
            case Op::SpendGems:
                result = s.SpendGems(c.amount);
                break;
        }
        EXPECT_EQ(result, c.result) << static_cast<int>(c.op) << " " << c.balance << " " << c.amount;
        EXPECT_EQ(balance, c.after) << static_cast<int>(c.op) << " " << c.balance << " " << c.amount;
    }
}

namespace {

// The child: the save-game service on the real store, saving a new balance
// again and again and reporting each one it was told was kept.
[[noreturn]] void RunSavingGame(const fs::path& path, int reportFd) {
    engine::Log::SetConsoleEnabled(false);
    auto store = KeyValueStore::Open(path);
    if (!store->IsPersistent()) _exit(3);
    engine::World world;
    auto& saves = world.AddService<SaveGame>(store.get());
    for (std::int64_t i = saves.record().totalGamesPlayed + 1;; ++i) {
        saves.record().totalGamesPlayed = static_cast<int>(i);
        saves.record().coins = static_cast<int>(i * 3);
        if (!saves.Save()) _exit(4);
        if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(5);
    }
}

}  // namespace

TEST(SaveGameFaults, AGameKilledWhileSavingStartsFromAWholeSave) {
    storetest::TempFolder folder;
    const fs::path path = folder / "save.db";
    std::int64_t previous = 0;
    for (const int ms : {120, 230, 60}) {
        SCOPED_TRACE("killed after " + std::to_string(ms) + " ms");
        const std::int64_t reported =
            storetest::RunAndKillWriter([&](int fd) { RunSavingGame(path, fd); }, std::chrono::milliseconds(ms));
        ASSERT_GT(reported, previous) << "the game saved nothing";
        EXPECT_EQ(storetest::IntegrityCheck(path), "ok");

        LogCapture log;
        auto store = KeyValueStore::Open(path);
        ASSERT_TRUE(store->IsPersistent());
        // Main entry and backup are the same whole save: the last one
        // reported, or the one in flight when the game was killed.
        const std::string main = store->GetString("defaultSave");
        EXPECT_EQ(store->GetString(CharacterSave::BackupKey("defaultSave")), main);
        const auto record = CharacterSave::FromJson(main);
        ASSERT_TRUE(record.has_value());
        EXPECT_GE(record->totalGamesPlayed, reported);
        EXPECT_LE(record->totalGamesPlayed, reported + 1);
        EXPECT_EQ(record->coins, record->totalGamesPlayed * 3);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        previous = record->totalGamesPlayed;
    }
}
