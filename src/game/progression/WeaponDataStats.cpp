/*
 * Turns the weapon table's text into typed rows, kept both in table order and by template name.
 * The text is cut into lines, each line into fields, and each field is converted by a small parser
 * that returns an empty optional on failure. The first failure in a row rejects the whole row with
 * a reason, which the reading loop logs before going on, so one bad line never stops the rest. Two
 * static lookups map weapon names and mods to string-table lines; the name lookup also decides
 * which names a row may use.
 */
#include "game/progression/WeaponDataStats.h"

#include <array>
#include <charconv>
#include <optional>

#include "engine/core/Log.h"

namespace game {

namespace {

using Column = WeaponDataStat::CSVColumns;

// Count stands last in the enumeration, so it equals the number of real columns, 13. A new column
// must go before it.
constexpr int kColumnCount = static_cast<int>(Column::Count);

// Weapon display-name IDs of the string table, from line 7 on in this order.
constexpr int kFirstWeaponNameLine = 7;
constexpr std::array<std::string_view, 15> kWeaponNameIds = {
    "Item_Melee_Stick",    "Item_Projectile_RedRayGun",   "Item_Melee_Septar",
    "Item_Melee_Trident",  "Item_Projectile_OrangeGun",   "Item_Projectile_WaterGun",
    "Item_Melee_StarWand", "Item_Projectile_PinkRayGun",  "Item_Projectile_DiscLauncher",
    "Item_Melee_Axe",      "Item_Projectile_PieLauncher", "Item_Melee_Pencil",
    "Item_Melee_Sword",    "Item_Projectile_TumoSucker",  "Item_Projectile_PortalGun",
};
// "Mod_1" .. "Mod_11" describe the mods of value 1 .. 11, from this line on.
constexpr int kFirstModDescriptionLine = 35;

// Currency names of MilestoneReward (the enum has no name table of its own).
constexpr std::array<std::pair<MilestoneReward, std::string_view>, 6> kCurrencies = {{
    {MilestoneReward::None, "None"},
    {MilestoneReward::Coins, "Coins"},
    {MilestoneReward::Gems, "Gems"},
    {MilestoneReward::StandardKey, "StandardKey"},
    {MilestoneReward::SpecialKey, "SpecialKey"},
    {MilestoneReward::LevelUnlock, "LevelUnlock"},
}};

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// Returns a view into the caller's characters, so it must not outlive them. Text of only white
// space comes back empty.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

std::optional<int> ParseInt(std::string_view field) {
    const std::string_view s = Trim(field);
    if (s.empty()) return std::nullopt;
    int value = 0;
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, value);
    // Both tests are needed: the error code catches text with no leading number and values too
    // large for int, the pointer catches trailing characters. "12" and "-3" pass; "12a", "1.5" and
    // "+5" do not.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// By exact member name, or by decimal value when that value is a member.
template <typename E, typename Members>
std::optional<E> ParseMember(std::string_view field, const Members& members) {
    // Names are compared first and case matters: for WeaponMods, "Damage2" and "8" both give
    // Damage2, while "damage2" and "12" give nothing.
    const std::string_view s = Trim(field);
    for (const auto& [value, name] : members)
        if (name == s) return value;
    if (auto number = ParseInt(s)) {
        for (const auto& [value, name] : members)
            if (static_cast<int>(value) == *number) return value;
    }
    return std::nullopt;
}

template <typename E>
std::optional<E> ParseEnum(std::string_view field) {
    // Copies the enumeration's own member list into value and name pairs, the shape of
    // kCurrencies, so ParseMember can serve both.
    std::vector<std::pair<E, std::string_view>> members;
    for (const auto& m : engine::EnumMembersOf<E>()) members.emplace_back(m.value, m.name);
    return ParseMember<E>(field, members);
}

// Empty fields are kept, so column positions hold: "a,,b" gives three fields and "a," gives two.
// Even an empty line gives one field. The results are views into the line.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true) {
        const size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
}

// One row, or the reason it does not read.
std::optional<WeaponDataStat> ParseRow(std::string_view line, int index, std::string& error) {
    const std::vector<std::string_view> f = SplitFields(line);
    // Must come before any column is read, because the lookup below indexes the fields without a
    // bounds check.
    if (static_cast<int>(f.size()) != kColumnCount) {
        error = "expected " + std::to_string(kColumnCount) + " comma-separated fields, found " +
                std::to_string(f.size());
        return std::nullopt;
    }
    auto at = [&f](Column c) { return f[static_cast<size_t>(c)]; };
    WeaponDataStat row;
    row.index = index;
    // Stored untrimmed, although the emptiness test trims: a space beside the name becomes part of
    // the key in statsById.
    row.templateName = std::string(at(Column::Template));
    if (Trim(row.templateName).empty()) {
        error = "the Template column is empty";
        return std::nullopt;
    }
    row.name = std::string(Trim(at(Column::Name)));
    if (WeaponDataStats::DisplayNameLine(row.name) == 0) {
        error = "Name '" + row.name + "' is no weapon display-name ID";
        return std::nullopt;
    }
    // Receives the already parsed optional, so one lambda serves every enumeration type; the
    // column is passed only to quote the bad text in the error.
    auto enumField = [&](Column c, const char* what, auto parsed, auto& out) {
        if (!parsed) {
            error = std::string(what) + " '" + std::string(Trim(at(c))) + "' is not a member name or value";
            return false;
        }
        out = *parsed;
        return true;
    };
    auto intField = [&](Column c, const char* what, int& out) {
        auto parsed = ParseInt(at(c));
        if (!parsed) {
            error = std::string(what) + " '" + std::string(Trim(at(c))) + "' is not a decimal integer";
            return false;
        }
        out = *parsed;
        return true;
    };
    row.perk = std::string(at(Column::Perk));
    // The chain stops at the first column that fails, so the error names the leftmost bad one
    // among these. Fields already filled do not matter, as the row is then dropped.
    const bool ok =
        enumField(Column::Type, "Type", ParseEnum<WeaponType>(at(Column::Type)), row.type) &&
        enumField(Column::Rarity, "Rarity", ParseEnum<Rarity>(at(Column::Rarity)), row.rarity) &&
        intField(Column::Cost, "Cost", row.cost) &&
        enumField(Column::Mod1, "Mod1", ParseEnum<WeaponMods>(at(Column::Mod1)), row.mod1) &&
        intField(Column::Mod1Cost, "Mod1Cost", row.mod1Cost) &&
        enumField(Column::Mod2, "Mod2", ParseEnum<WeaponMods>(at(Column::Mod2)), row.mod2) &&
        intField(Column::Mod2Cost, "Mod2Cost", row.mod2Cost) &&
        enumField(Column::Currency, "Currency",
                  ParseMember<MilestoneReward>(at(Column::Currency), kCurrencies), row.currency) &&
        intField(Column::ModLoc1, "ModLoc1", row.modLoc1) &&
        intField(Column::ModLoc2, "ModLoc2", row.modLoc2);
    if (!ok) return std::nullopt;
    return row;
}

}  // namespace

// Zero can mean "unknown" because real lines start at 7. ParseRow relies on this to reject names
// outside the list.
int WeaponDataStats::DisplayNameLine(std::string_view memberName) {
    for (size_t i = 0; i < kWeaponNameIds.size(); ++i)
        if (kWeaponNameIds[i] == memberName) return kFirstWeaponNameLine + static_cast<int>(i);
    return 0;
}

int WeaponDataStats::ModDescriptionLine(WeaponMods mod) {
    const int value = static_cast<int>(mod);
    if (value <= 0 || value > static_cast<int>(WeaponMods::PotionSpawn10)) return 0;
    return kFirstModDescriptionLine + value - 1;
}

void WeaponDataStats::ReadFromString(std::string_view text) {
    // Destroys the old entries, so pointers or references into statsById do not survive a reread.
    statsById = {};
    std::string normalised;
    normalised.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Drops a carriage return only directly before a newline; one standing elsewhere stays in
        // the text.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        normalised.push_back(text[i]);
    }

    std::vector<WeaponDataStat> rows;
    // Lines are views into the normalised copy, which lives until the function returns; the rows
    // own their strings and can outlive it.
    std::string_view rest = normalised;
    int lineNumber = 0;
    bool more = true;
    while (more) {
        const size_t end = rest.find('\n');
        // The last line is handled even without a closing newline. With one, the final piece is
        // empty and is skipped below.
        more = end != std::string_view::npos;
        const std::string_view line = more ? rest.substr(0, end) : rest;
        if (more) rest.remove_prefix(end + 1);
        const int thisLine = lineNumber++;
        if (thisLine == 0 || Trim(line).empty()) continue;

        std::string error;
        std::optional<WeaponDataStat> row = ParseRow(line, thisLine - 1, error);
        if (!row) {
            // Editors count from 1; the header is the file's first line.
            engine::Log::Warningf("CSVs/WeaponData line {}: {}; the row is skipped", thisLine + 1, error);
            continue;
        }
        // Tested only after the row has parsed, so a broken row does not claim its name and a
        // later good row with the same name is still accepted.
        if (statsById.contains(row->templateName)) {
            engine::Log::Warningf(
                "CSVs/WeaponData line {}: template '{}' is listed twice; the first row is kept", thisLine + 1,
                row->templateName);
            continue;
        }
        // The copy into the map must come before the move, which empties the row's strings.
        statsById.emplace(row->templateName, *row);
        rows.push_back(std::move(*row));
    }
    stats = std::move(rows);
}

}  // namespace game
