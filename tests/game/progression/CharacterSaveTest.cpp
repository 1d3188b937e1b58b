/*
 * Checks the player's save record: its exact JSON text, how forgiving reading is, how loading
 * falls back from the main entry to the backup to a fresh record, and the rules for spending,
 * unlocking, milestones and login days. Several checks compare whole ToJson() texts, so one
 * comparison covers each field that is written. The storage test must run its steps in order on
 * one store, because each step damages what the step before left there; the other tests start from
 * records of their own.
 */
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "game/progression/CharacterSave.h"

using namespace game;
using engine::LogCapture;
using engine::LogLevel;

namespace {
// Adjacent raw literals join without whitespace, so key order, spacing and float digits are all
// part of the expectation. A new saved field or a changed default has to be entered here, and it
// then applies to both the default-constructed record and the load from an empty store.
const char* kFreshJson =
    R"({"character":"Default","activeSkins":["Species/Cat_White","Eyes/Round","Mouth/Cat_None","Clothes/Star"],)"
    R"("equippedWeapon":"Melee_Stick","coins":0,"gems":0,"totalGamesPlayed":0,"keys":0,"specialKeys":0,)"
    R"("skinColor":{"r":0.3019608,"g":0.937255,"b":0.764706,"a":1.0},"hairColor":{"r":1.0,"g":1.0,"b":1.0,"a":1.0},)"
    R"("eyeColor":{"r":0.0,"g":0.0,"b":0.0,"a":1.0},"species":"Cat","unlockedWeapons":["Melee_Stick"],)"
    R"("unlockedCostumes":["Species/Cat_White","Eyes/Round","Mouth/Cat_None","Clothes/Star"],)"
    R"("weaponNotifications":[],"costumeNotifications":[],"ownedWeaponMods":[],"ownedPureWeaponMods":[],)"
    R"("levelsUnlocked":[0],"seenRateMe":false,"currentLoginDay":0,"dailyRewardsDaysClaimed":[],)"
    R"("currentTime":"","oldTime":"","levelsOwned":[0],"slotsOwned":[],)"
    R"("beachMilestones":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],)"
    R"("spaceMilestones":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],)"
    R"("homeMilestones":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],)"
    R"("lairMilestones":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],"bestScores":[],"hudLayout":0})";
}  // namespace

TEST(CharacterSave, FreshRecordJsonByteForByte) {
    EXPECT_EQ(CharacterSave().ToJson(), kFreshJson);
}

TEST(CharacterSave, RoundTripKeepsEveryValueIncludingFloatsExactly) {
    CharacterSave s;
    s.coins = 1234;
    // None of these has an exact binary form. A writer that rounded to six digits would turn
    // 0.33333334 into 0.333333, which reads back as a different float.
    s.skinColor = {0.1f, 0.2f, 0.7f, 0.33333334f};
    s.ownedWeaponMods = {"Item_Melee_Stick_Crit"};
    s.lairMilestones[19] = 7;
    s.seenRateMe = true;
    s.currentTime = "2026-12-23 10:00:00";
    auto back = CharacterSave::FromJson(s.ToJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ToJson(), s.ToJson());
    // Equal texts could hide a rounding that happens the same way in both writes, so the floats
    // are compared as values too.
    EXPECT_EQ(back->skinColor, s.skinColor);
}

TEST(CharacterSave, ReadingIgnoresUnknownKeysAndKeepsFreshValuesForMissingOnes) {
    // An older save without hudLayout, with a key this version does not know.
    auto s =
        CharacterSave::FromJson(R"({"coins":50,"hudLayout_old":3,"levelsUnlocked":[0,1],"activeSkins":[]})");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->coins, 50);
    EXPECT_EQ(s->hudLayout, 0);
    EXPECT_EQ(s->levelsUnlocked, (std::vector<int>{0, 1}));
    // A list that is present but empty is a value and replaces the four default skins; only a
    // missing key keeps them.
    EXPECT_TRUE(s->activeSkins.empty());
    EXPECT_EQ(s->equippedWeapon, "Melee_Stick");
    // Numbers outside a 32-bit int keep the fresh value instead of wrapping.
    auto wide = CharacterSave::FromJson(
        R"({"coins":18446744073709551615,"gems":-2147483649,"bestScores":[9223372036854775808],"keys":7})");
    ASSERT_TRUE(wide);
    // The input is 2^64 - 1, which plain narrowing would turn into -1 coins.
    EXPECT_EQ(wide->coins, 0);
    EXPECT_EQ(wide->gems, 0);
    // The fresh list is empty as well, so this shows that the oversized score is not stored, not
    // whether the element or the whole list was dropped.
    EXPECT_TRUE(wide->bestScores.empty());
    // A refused number does not stop the other keys from being read.
    EXPECT_EQ(wide->keys, 7);
    // The last three are valid JSON but not objects, and are refused just like the empty and the
    // cut-off text.
    for (const char* bad : {"", "{", "[1,2]", "\"text\"", "null"}) {
        EXPECT_FALSE(CharacterSave::FromJson(bad)) << bad;
    }
}

TEST(CharacterSave, LoadFreshCorruptAndRestoredFromBackup) {
    auto store = engine::KeyValueStore::OpenInMemory();
    {
        LogCapture log;
        CharacterSave s = CharacterSave::Load(*store, "defaultSave");
        EXPECT_TRUE(log.Contains(LogLevel::Info, "No save file found, creating fresh character save"));
        EXPECT_EQ(s.ToJson(), kFreshJson);
    }
    CharacterSave rich;
    rich.coins = 999;
    // This Save also fills the backup entry, which the next step needs: once the main entry is cut
    // off, the 999 coins can only come from there.
    ASSERT_TRUE(rich.Save(*store, "defaultSave"));
    EXPECT_EQ(store->GetString("defaultSave"), rich.ToJson());

    // The main entry goes bad: the backup of the last good save comes back.
    store->SetString("defaultSave", "{\"coins\":");
    {
        LogCapture log;
        CharacterSave s = CharacterSave::Load(*store, "defaultSave");
        EXPECT_TRUE(log.Contains(LogLevel::Info, "Save file corrupt - rebuilding"));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "backup"));
        EXPECT_EQ(s.coins, 999);
    }
    // Both bad: a fresh record.
    store->SetString(CharacterSave::BackupKey("defaultSave"), "");
    {
        LogCapture log;
        // Relies on the earlier Load not having written the recovered record back: with a repaired
        // main entry, 999 coins would return here instead of 0.
        EXPECT_EQ(CharacterSave::Load(*store, "defaultSave").coins, 0);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "unreadable"));
    }
}

TEST(CharacterSave, CurrencyUnlockAndMilestoneOperations) {
    CharacterSave s;
    s.coins = 10;
    EXPECT_TRUE(s.SpendCoins(10));
    EXPECT_EQ(s.coins, 0);
    s.coins = 9;
    // One coin short: the spend is refused whole and the balance stays at 9, which the table below
    // builds on.
    EXPECT_FALSE(s.SpendCoins(10));
    EXPECT_EQ(s.coins, 9);
    EXPECT_FALSE(s.SpendGems(1));

    s.keys = 2;
    struct Afford {
        MilestoneReward currency;
        int value;
        bool expected;
    };
    // Balances here are 9 coins and 2 keys. The last three rows ask for a price of 0 and still
    // expect false, so a plain "balance >= price" test for every kind would be wrong.
    for (auto [currency, value, expected] : std::vector<Afford>{{MilestoneReward::Coins, 9, true},
                                                                {MilestoneReward::Coins, 10, false},
                                                                {MilestoneReward::StandardKey, 2, true},
                                                                {MilestoneReward::SpecialKey, 0, false},
                                                                {MilestoneReward::LevelUnlock, 0, false},
                                                                {MilestoneReward::None, 0, false}}) {
        EXPECT_EQ(s.CanAfford(currency, value), expected) << static_cast<int>(currency) << " " << value;
    }

    s.unlockedWeapons = {"Melee_Stick_Gold"};
    EXPECT_TRUE(s.HasWeapon("Melee_Stick"));  // substring match
    s.UnlockWeapon("Projectile_Egg");
    s.UnlockWeapon("Projectile_Egg");
    // One weapon set above plus two unlocks of the same egg make three: unlocking does not filter
    // duplicates, and each call adds its own notification.
    EXPECT_EQ(s.unlockedWeapons.size(), 3u);
    EXPECT_EQ(s.weaponNotifications, (std::vector<std::string>{"Projectile_Egg", "Projectile_Egg"}));
    s.unlockedWeapons.clear();
    EXPECT_FALSE(s.HasWeapon("Melee_Stick"));

    s.IncrementMilestone(2, 3);
    s.IncrementMilestone(7, 0);   // no such level
    s.IncrementMilestone(0, 20);  // past the counters: refused, nothing written
    EXPECT_EQ((*s.LevelMilestoneProgress(2))[3], 1);
    // Index 4 is the first past the save's four milestone lists, so callers must check for null
    // before they dereference the result.
    EXPECT_EQ(s.LevelMilestoneProgress(4), nullptr);
}

TEST(CharacterSave, DailyLoginDaysAndDates) {
    struct Case {
        int day;
        int claimed;
        int expectedDay;
        size_t expectedClaimed;
    };
    // Seven claims on day 6 restart at day 1 with an empty list, while six claims on the same day
    // move on to day 7 and keep the list. The number of claims therefore triggers the restart, not
    // the day alone.
    for (auto [day, claimed, expectedDay, expectedClaimed] :
         std::vector<Case>{{6, 7, 1, 0}, {6, 6, 7, 6}, {0, 0, 1, 0}, {7, 8, 1, 0}}) {
        CharacterSave s;
        s.currentLoginDay = day;
        s.dailyRewardsDaysClaimed.assign(static_cast<size_t>(claimed), 1);
        s.NextDay();
        EXPECT_EQ(s.currentLoginDay, expectedDay) << day << "/" << claimed;
        EXPECT_EQ(s.dailyRewardsDaysClaimed.size(), expectedClaimed) << day << "/" << claimed;
    }

    auto start = engine::DateTime::FromParts(2026, 12, 23, 14, 5, 9);
    ASSERT_TRUE(start);
    engine::FakeClock clock(*start);
    CharacterSave s;
    s.UpdateDateTime(clock);
    EXPECT_EQ(s.currentTime, start->ToString());
    // Only the date is kept here, without the 14:05:09 that currentTime carries.
    EXPECT_EQ(s.oldTime, start->Date().ToString());
    clock.AdvanceDays(2);
    s.UpdateDateTime(clock);
    EXPECT_EQ(s.oldTime, start->Date().ToString());  // set only while empty
    EXPECT_NE(s.currentTime, start->ToString());
}
