/*
 * Turns the costume CSV text into rows and looks them up by skin name. ReadFromString cuts the
 * text into lines and hands each non-blank one after the header to ReadRow, which splits it,
 * checks its fields in column order and stops at the first problem. The field pieces are views
 * into a local buffer, so ReadRow copies what a row keeps into its own strings.
 */
#include "game/progression/CostumeDataStats.h"

#include <algorithm>
#include <optional>

#include "engine/core/Log.h"

namespace game {

namespace {

constexpr std::string_view kSpace = " \t\r\f\v";

std::string_view Trim(std::string_view s) {
    const size_t first = s.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true) {
        const size_t comma = line.find(',', start);
        fields.push_back(
            line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return fields;
}

std::optional<Rarity> ParseRarity(std::string_view text) {
    for (const auto& member : engine::EnumMembersOf<Rarity>()) {
        if (member.name == text) return member.value;
    }
    return std::nullopt;
}

// One row, or nothing with the reason in `problem`.
std::optional<CostumeDataStat> ReadRow(std::string_view line, std::string& problem) {
    const std::vector<std::string_view> fields = SplitFields(line);
    // Extra fields are ignored: a fourth field leaves the first three to be read as usual.
    if (fields.size() < static_cast<size_t>(CostumeDataStat::CSVColumns::Count)) {
        problem = "expected Name,Rarity,DisplayName but found " + std::to_string(fields.size()) + " field(s)";
        return std::nullopt;
    }
    CostumeDataStat row;
    row.name = std::string(fields[static_cast<size_t>(CostumeDataStat::CSVColumns::Name)]);
    // Trimmed only for this test. The stored name keeps its outer spaces, and Find compares
    // exactly.
    if (Trim(row.name).empty()) {
        problem = "the skin name is empty";
        return std::nullopt;
    }
    const std::string_view rarity = Trim(fields[static_cast<size_t>(CostumeDataStat::CSVColumns::Rarity)]);
    const std::optional<Rarity> parsed = ParseRarity(rarity);
    if (!parsed) {
        problem = "unknown rarity '" + std::string(rarity) + "' (Common, Rare or Legendary)";
        return std::nullopt;
    }
    row.rarity = *parsed;
    row.displayName =
        std::string(Trim(fields[static_cast<size_t>(CostumeDataStat::CSVColumns::DisplayName)]));
    if (row.displayName.empty()) {
        problem = "the display name is empty";
        return std::nullopt;
    }
    return row;
}

}  // namespace

void CostumeDataStats::ReadFromString(std::string_view text) {
    std::string normalised;
    normalised.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        normalised.push_back(text[i]);
    }

    std::vector<CostumeDataStat> rows;
    const std::string_view all = normalised;
    size_t start = 0;
    for (int lineNumber = 0; start <= all.size(); ++lineNumber) {
        // The last line has no newline, so find gives npos and min turns it into the text's size;
        // start then becomes size + 1, which ends the loop.
        const size_t end = std::min(all.find('\n', start), all.size());
        const std::string_view line = all.substr(start, end - start);
        start = end + 1;
        if (lineNumber == 0 || Trim(line).empty()) continue;
        std::string problem;
        if (std::optional<CostumeDataStat> row = ReadRow(line, problem)) {
            rows.push_back(std::move(*row));
        } else {
            engine::Log::Warningf("CSVs/CostumeData line {}: {}; the row is skipped", lineNumber, problem);
        }
    }
    // Replaces the old rows only after the whole text is read, and invalidates pointers Find gave
    // out earlier.
    stats = std::move(rows);
}

// Linear scan; with duplicate names the first row wins.
const CostumeDataStat* CostumeDataStats::Find(std::string_view name) const {
    for (const CostumeDataStat& row : stats) {
        if (row.name == name) return &row;
    }
    return nullptr;
}

}  // namespace game
