/*
 * Keeps the player's progress as one record and stores it as JSON text. Save writes the text from
 * ToJson under the save name and again under a backup key. Load reads it back through FromJson,
 * turns to the backup when the main text is not a JSON object, and ends with a fresh record if
 * neither can be used. The Read overloads fill a default-constructed record key by key, so a
 * missing field keeps its default. The remaining methods change or query the record in memory
 * only; a change lasts once Save has been called.
 */
#include "game/progression/CharacterSave.h"

#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"

namespace game {
namespace {

// Ordered keys (the stored order matters) and 32-bit floats, which dump in
// their shortest form that reads back to the same float.
using SaveJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                      std::uint64_t, float>;

SaveJson ColorToJson(const engine::Color& c) {
    SaveJson j = SaveJson::object();
    j["r"] = c.r;
    j["g"] = c.g;
    j["b"] = c.b;
    j["a"] = c.a;
    return j;
}

// Starts from array() because a default SaveJson is null: an empty list is then stored as [] and
// not as null.
template <typename T>
SaveJson ListToJson(const T& list) {
    SaveJson j = SaveJson::array();
    for (const auto& v : list) j.push_back(v);
    return j;
}

// Readers: a key that is present but of the wrong shape keeps the fresh
// value and is reported, so one bad field never costs the whole record.
void Warn(std::string_view key) {
    engine::Log::Warningf("Save game field '{}' has the wrong type; using its default", key);
}

// A missing key keeps the value in `out`, null empties the string, and any other type is reported
// and leaves `out` alone.
void Read(const SaveJson& j, const char* key, std::string& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_string())
        out = it->get<std::string>();
    else if (it->is_null())
        out.clear();
    else
        Warn(key);
}

// A JSON integer that fits a 32-bit int; large unsigned values are tested
// before any conversion so they cannot wrap into a plausible number.
std::optional<int> AsInt32(const SaveJson& v) {
    // The parser stores non-negative integers as unsigned. 3000000000 is above INT32_MAX and gives
    // nullopt here, where a plain cast would have turned it into -1294967296.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(INT32_MAX)) return static_cast<int>(u);
        return std::nullopt;
    }
    // Only negative numbers from parsed text get this far, as unsigned ones have returned above. A
    // number with a fraction part, even 12.0, is a float to the parser and ends in nullopt.
    if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        if (i >= INT32_MIN && i <= INT32_MAX) return static_cast<int>(i);
    }
    return std::nullopt;
}

// Null is reported as a wrong type here, while the string and list readers take it as empty.
void Read(const SaveJson& j, const char* key, int& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (auto v = AsInt32(*it)) out = *v;
    else Warn(key);
}

void Read(const SaveJson& j, const char* key, bool& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_boolean())
        out = it->get<bool>();
    else
        Warn(key);
}

void Read(const SaveJson& j, const char* key, engine::Color& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_object()) return Warn(key);
    // Works on a copy that starts from the present colour, so a channel that is missing or not a
    // number keeps its default, without a warning.
    engine::Color c = out;
    for (auto [name, field] : {std::pair{"r", &c.r}, {"g", &c.g}, {"b", &c.b}, {"a", &c.a}}) {
        auto f = it->find(name);
        if (f != it->end() && f->is_number()) *field = f->get<float>();
    }
    out = c;
}

void Read(const SaveJson& j, const char* key, std::vector<std::string>& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_null()) return out.clear();
    if (!it->is_array()) return Warn(key);
    // Collected in a local list first, so one wrong element rejects the whole array and `out`
    // never ends up half filled: ["a", 3] leaves it as it was.
    std::vector<std::string> list;
    for (const auto& e : *it) {
        if (!e.is_string()) return Warn(key);
        list.push_back(e.get<std::string>());
    }
    out = std::move(list);
}

void Read(const SaveJson& j, const char* key, std::vector<int>& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_null()) return out.clear();
    if (!it->is_array()) return Warn(key);
    std::vector<int> list;
    for (const auto& e : *it) {
        auto v = AsInt32(e);
        // Elements follow the same rule as single ints, so one 3.5 or 3000000000 drops the whole
        // list.
        if (!v) return Warn(key);
        list.push_back(*v);
    }
    out = std::move(list);
}

void Read(const SaveJson& j, const char* key, CharacterSave::MilestoneArray& out) {
    // Seeded with the present counters, so a missing or wrongly typed key hands them back
    // unchanged and the copy below restores them. Null empties the list and so sets all counters
    // to 0.
    std::vector<int> list(out.begin(), out.end());
    Read(j, key, list);
    // A stored array of another length fills what it has, the rest stays 0.
    out.fill(0);
    for (size_t i = 0; i < list.size() && i < out.size(); ++i) out[i] = list[i];
}

}  // namespace

// The order of these assignments is the order in the stored text, since SaveJson keeps insertion
// order. Each key has to match the one FromJson reads, so a new field needs a line in both
// methods.
std::string CharacterSave::ToJson() const {
    SaveJson j = SaveJson::object();
    j["character"] = character;
    j["activeSkins"] = ListToJson(activeSkins);
    j["equippedWeapon"] = equippedWeapon;
    j["coins"] = coins;
    j["gems"] = gems;
    j["totalGamesPlayed"] = totalGamesPlayed;
    j["keys"] = keys;
    j["specialKeys"] = specialKeys;
    j["skinColor"] = ColorToJson(skinColor);
    j["hairColor"] = ColorToJson(hairColor);
    j["eyeColor"] = ColorToJson(eyeColor);
    j["species"] = species;
    j["unlockedWeapons"] = ListToJson(unlockedWeapons);
    j["unlockedCostumes"] = ListToJson(unlockedCostumes);
    j["weaponNotifications"] = ListToJson(weaponNotifications);
    j["costumeNotifications"] = ListToJson(costumeNotifications);
    j["ownedWeaponMods"] = ListToJson(ownedWeaponMods);
    j["ownedPureWeaponMods"] = ListToJson(ownedPureWeaponMods);
    j["levelsUnlocked"] = ListToJson(levelsUnlocked);
    j["seenRateMe"] = seenRateMe;
    j["currentLoginDay"] = currentLoginDay;
    j["dailyRewardsDaysClaimed"] = ListToJson(dailyRewardsDaysClaimed);
    j["currentTime"] = currentTime;
    j["oldTime"] = oldTime;
    j["levelsOwned"] = ListToJson(levelsOwned);
    j["slotsOwned"] = ListToJson(slotsOwned);
    j["beachMilestones"] = ListToJson(beachMilestones);
    j["spaceMilestones"] = ListToJson(spaceMilestones);
    j["homeMilestones"] = ListToJson(homeMilestones);
    j["lairMilestones"] = ListToJson(lairMilestones);
    j["bestScores"] = ListToJson(bestScores);
    j["hudLayout"] = hudLayout;
    // Invalid UTF-8 in a name must not throw away the save: replace it.
    return j.dump(-1, ' ', false, SaveJson::error_handler_t::replace);
}

std::optional<CharacterSave> CharacterSave::FromJson(std::string_view text) {
    // The last argument turns exceptions off: a syntax error yields a discarded value, which the
    // next line checks.
    SaveJson j = SaveJson::parse(text.begin(), text.end(), nullptr, false);
    // Valid JSON that is not an object, such as [], is refused too, so Load goes on to the backup.
    // An empty object is accepted and gives a record of defaults.
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    CharacterSave s;
    Read(j, "character", s.character);
    Read(j, "activeSkins", s.activeSkins);
    Read(j, "equippedWeapon", s.equippedWeapon);
    Read(j, "coins", s.coins);
    Read(j, "gems", s.gems);
    Read(j, "totalGamesPlayed", s.totalGamesPlayed);
    Read(j, "keys", s.keys);
    Read(j, "specialKeys", s.specialKeys);
    Read(j, "skinColor", s.skinColor);
    Read(j, "hairColor", s.hairColor);
    Read(j, "eyeColor", s.eyeColor);
    Read(j, "species", s.species);
    Read(j, "unlockedWeapons", s.unlockedWeapons);
    Read(j, "unlockedCostumes", s.unlockedCostumes);
    Read(j, "weaponNotifications", s.weaponNotifications);
    Read(j, "costumeNotifications", s.costumeNotifications);
    Read(j, "ownedWeaponMods", s.ownedWeaponMods);
    Read(j, "ownedPureWeaponMods", s.ownedPureWeaponMods);
    Read(j, "levelsUnlocked", s.levelsUnlocked);
    Read(j, "seenRateMe", s.seenRateMe);
    Read(j, "currentLoginDay", s.currentLoginDay);
    Read(j, "dailyRewardsDaysClaimed", s.dailyRewardsDaysClaimed);
    Read(j, "currentTime", s.currentTime);
    Read(j, "oldTime", s.oldTime);
    Read(j, "levelsOwned", s.levelsOwned);
    Read(j, "slotsOwned", s.slotsOwned);
    Read(j, "beachMilestones", s.beachMilestones);
    Read(j, "spaceMilestones", s.spaceMilestones);
    Read(j, "homeMilestones", s.homeMilestones);
    Read(j, "lairMilestones", s.lairMilestones);
    Read(j, "bestScores", s.bestScores);
    Read(j, "hudLayout", s.hudLayout);
    return s;
}

bool CharacterSave::Save(engine::KeyValueStore& store, std::string_view saveName) const {
    const std::string text = ToJson();
    // Main entry and backup go in one commit: both or neither, also when
    // the second write is refused.
    const std::string backupKey = BackupKey(saveName);
    const bool written = store.SetStringsTogether({{saveName, text}, {backupKey, text}});
    // The store is asked to save only if both entries were accepted. The result is true only when
    // both steps succeeded.
    const bool kept = written && store.Save();
    // A store that only stands in for the disk says so itself, once.
    if (!written || (!kept && store.NotKeptReason().empty())) {
        engine::Log::Errorf("The save game could not be stored under '{}'", saveName);
    }
    return kept;
}

// Never fails towards the caller: the worst outcome is a fresh record. The backup is consulted
// only when the main entry exists but cannot be parsed.
CharacterSave CharacterSave::Load(engine::KeyValueStore& store, std::string_view saveName) {
    if (!store.HasKey(saveName)) {
        engine::Log::Info("No save file found, creating fresh character save");
        return CharacterSave();
    }
    std::optional<CharacterSave> loaded = FromJson(store.GetString(saveName));
    engine::Log::Info("Loaded found save game : " + std::string(saveName));
    if (!loaded) {
        engine::Log::Info("Save file corrupt - rebuilding");
        const std::string backupKey = BackupKey(saveName);
        if (store.HasKey(backupKey)) {
            loaded = FromJson(store.GetString(backupKey));
            if (loaded)
                engine::Log::Warningf("Restored the save game from its backup '{}'", backupKey);
            else
                engine::Log::Errorf("The save game backup '{}' is unreadable too; starting afresh",
                                    backupKey);
        }
    }
    return loaded ? *loaded : CharacterSave();
}

void CharacterSave::AddCoins(int newCoins) {
    engine::Log::Info("Adding coins to save game");
    coins = SaturatingAdd(coins, newCoins);
}

void CharacterSave::AddGems(int newGems) { gems = SaturatingAdd(gems, newGems); }

bool CharacterSave::SpendCoins(int cost) {
    // Widened to 64 bits so that the subtraction cannot overflow for any two ints. With 50 coins a
    // cost of 50 leaves 0 and passes; 51 gives -1, and the method returns false with the coins
    // untouched.
    if (static_cast<std::int64_t>(coins) - cost < 0) return false;
    // The cost is widened before it is negated, because -INT32_MIN does not fit an int.
    coins = SaturatingAdd(coins, -static_cast<std::int64_t>(cost));
    return true;
}

bool CharacterSave::SpendGems(int cost) {
    if (static_cast<std::int64_t>(gems) - cost < 0) return false;
    gems = SaturatingAdd(gems, -static_cast<std::int64_t>(cost));
    return true;
}

// Only coins, gems and standard keys count as currency. Any other kind gives false, even for a
// value of 0.
bool CharacterSave::CanAfford(MilestoneReward currency, int value) const {
    switch (currency) {
        case MilestoneReward::Coins:
            return coins >= value;
        case MilestoneReward::Gems:
            return gems >= value;
        case MilestoneReward::StandardKey:
            return keys >= value;
        default:
            return false;
    }
}

// Appends to both lists without looking for an earlier entry, so unlocking the same id twice
// stores it twice.
void CharacterSave::UnlockWeapon(const std::string& weaponID) {
    weaponNotifications.push_back(weaponID);
    unlockedWeapons.push_back(weaponID);
}

void CharacterSave::UnlockCostume(const std::string& costumeID) {
    costumeNotifications.push_back(costumeID);
    unlockedCostumes.push_back(costumeID);
}

namespace {
// Matches part of an entry, not just the whole of it: "Sword" is found in a list holding
// "Sword_Gold". An empty list gives false.
bool AnyContains(const std::vector<std::string>& list, std::string_view id) {
    for (const auto& entry : list) {
        if (entry.find(id) != std::string::npos) return true;
    }
    return false;
}
}  // namespace

bool CharacterSave::HasWeapon(std::string_view weaponID) const {
    return AnyContains(unlockedWeapons, weaponID);
}
bool CharacterSave::HasCostume(std::string_view costumeID) const {
    return AnyContains(unlockedCostumes, costumeID);
}

// Maps a level number to its counters, or null for a number without any. The pointer leads into
// this record and is valid only as long as the record lives. The JSON names each array by key, so
// these numbers do not appear in the stored text.
CharacterSave::MilestoneArray* CharacterSave::MilestonesOf(int levelID) {
    switch (levelID) {
        case 0:
            return &homeMilestones;
        case 1:
            return &beachMilestones;
        case 2:
            return &spaceMilestones;
        case 3:
            return &lairMilestones;
        default:
            return nullptr;
    }
}

const CharacterSave::MilestoneArray* CharacterSave::LevelMilestoneProgress(int levelIndex) const {
    // The cast lets both versions share one switch. MilestonesOf only takes an address, and the
    // result is const again, so nothing is modified.
    return const_cast<CharacterSave*>(this)->MilestonesOf(levelIndex);
}

void CharacterSave::IncrementMilestone(int levelID, int milestone) {
    MilestoneArray* counters = MilestonesOf(levelID);
    // An unknown level is ignored without a message, unlike a milestone out of range.
    if (!counters) return;
    if (milestone < 0 || milestone >= static_cast<int>(counters->size())) {
        // Tables keep to 20 rows; never write past the array.
        engine::Log::Warningf("Milestone {} of level {} is outside the save's 20 counters", milestone,
                              levelID);
        return;
    }
    ++(*counters)[static_cast<size_t>(milestone)];
}

void CharacterSave::UpdateDateTime(const engine::Clock& clock) {
    const engine::DateTime now = clock.Now();
    currentTime = now.ToString();
    // Set only while still empty, and to the date without the time of day; currentTime is replaced
    // on each call.
    if (oldTime.empty()) oldTime = now.Date().ToString();
}

void CharacterSave::NextDay() {
    ++currentLoginDay;
    // Both conditions are needed. From day 6 with seven claims the count reaches 7 and restarts at
    // 1; with five claims it stays at 7 and goes on to 8, until seven claims are there.
    if (currentLoginDay >= 7 && dailyRewardsDaysClaimed.size() >= 7) ResetDays();
}

void CharacterSave::ResetDays() {
    // The count restarts at 1, not 0, with nothing claimed.
    currentLoginDay = 1;
    dailyRewardsDaysClaimed.clear();
}

}  // namespace game
