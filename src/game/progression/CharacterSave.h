#pragma once
// The player's persistent record: currencies, the costume and its colours, the
// equipped weapon, everything owned, level access, milestone progress and the
// daily-login state. Stored as compact JSON under "defaultSave".
//
// The field order below is the key order of the stored JSON; keep them in step.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "game/progression/Currency.h"
#include "game/progression/MilestoneReward.h"

namespace engine {
class Clock;
class KeyValueStore;
}  // namespace engine

namespace game {

class CharacterSave {
public:
    using MilestoneArray = std::array<int, 20>;

    std::string character = "Default";
    std::vector<std::string> activeSkins{"Species/Cat_White", "Eyes/Round", "Mouth/Cat_None", "Clothes/Star"};
    std::string equippedWeapon = "Melee_Stick";
    int coins = 0;
    int gems = 0;
    int totalGamesPlayed = 0;
    int keys = 0;
    int specialKeys = 0;
    engine::Color skinColor{0.3019608f, 0.937255f, 0.764706f, 1.0f};  // RGB 77, 239, 195
    engine::Color hairColor{1, 1, 1, 1};
    engine::Color eyeColor{0, 0, 0, 1};
    std::string species = "Cat";
    std::vector<std::string> unlockedWeapons{"Melee_Stick"};
    std::vector<std::string> unlockedCostumes{"Species/Cat_White", "Eyes/Round", "Mouth/Cat_None",
                                              "Clothes/Star"};
    std::vector<std::string> weaponNotifications;
    std::vector<std::string> costumeNotifications;
    std::vector<std::string> ownedWeaponMods;
    std::vector<std::string> ownedPureWeaponMods;
    std::vector<int> levelsUnlocked{0};
    bool seenRateMe = false;
    int currentLoginDay = 0;
    std::vector<int> dailyRewardsDaysClaimed;
    std::string currentTime;
    std::string oldTime;
    std::vector<int> levelsOwned{0};
    std::vector<int> slotsOwned;
    MilestoneArray beachMilestones{};
    MilestoneArray spaceMilestones{};
    MilestoneArray homeMilestones{};
    MilestoneArray lairMilestones{};
    std::vector<int> bestScores;
    int hudLayout = 0;

    // The key a backup copy of the last successfully stored save is kept
    // under, beside `saveName`.
    static std::string BackupKey(std::string_view saveName) { return std::string(saveName) + "_backup"; }

    // --- persistence -------------------------------------------------------
    std::string ToJson() const;
    // A fresh record with every present key applied; nothing when the text is
    // empty, malformed or not a JSON object.
    static std::optional<CharacterSave> FromJson(std::string_view text);
    // Stores the record under `saveName` and as its backup, and flushes.
    // False (logged) when the store refused the write.
    bool Save(engine::KeyValueStore& store, std::string_view saveName) const;
    // Reads the record stored under `saveName`: a fresh one when there is
    // none; when the main entry is unreadable, the backup of the last good
    // save, and a fresh one only when that fails too. Each outcome is logged.
    static CharacterSave Load(engine::KeyValueStore& store, std::string_view saveName);

    // --- currencies --------------------------------------------------------
    // Sums saturate at the limits of int: a balance near 2^31 - 1 plus a
    // round's takings stays at the maximum instead of wrapping.
    void AddCoins(int newCoins);
    void AddGems(int newGems);
    bool SpendCoins(int cost);
    bool SpendGems(int cost);
    bool HasCoins(int cost) const { return coins >= cost; }
    bool HasGems(int cost) const { return gems >= cost; }
    bool CanAfford(MilestoneReward currency, int value) const;

    // --- unlocks -----------------------------------------------------------
    // The record only: go through SaveGame::UnlockWeapon / UnlockCostume so
    // the menu's "new" badges refresh.
    void UnlockWeapon(const std::string& weaponID);
    void UnlockCostume(const std::string& costumeID);
    // Substring tests, as stored ids may carry suffixes.
    bool HasWeapon(std::string_view weaponID) const;
    bool HasCostume(std::string_view costumeID) const;

    // --- milestones ----------------------------------------------------------
    // Level ids: 0 home, 1 beach, 2 space, 3 lair; others change nothing.
    void IncrementMilestone(int levelID, int milestone);
    const MilestoneArray* LevelMilestoneProgress(int levelIndex) const;

    // --- daily login -------------------------------------------------------
    void UpdateDateTime(const engine::Clock& clock);
    void NextDay();
    void ResetDays();

private:
    MilestoneArray* MilestonesOf(int levelID);
};

}  // namespace game
