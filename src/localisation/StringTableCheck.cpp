/*
 * Checks a parsed string table and returns one readable message per problem; an empty list means
 * none was found. The first pass goes through the LocIDs members and reports lines beyond the
 * table and empty cells. The second goes through every row, named or not, and compares the slots
 * SlotsOf finds in each other language with those of the first.
 */
#include "localisation/StringTableCheck.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace localisation {

namespace {

std::string LineName(int line) {
    const std::string_view name = LocIDName(static_cast<LocIDs>(line));
    return name.empty() ? fmt::format("line {}", line) : fmt::format("line {} ({})", line, name);
}

std::string Joined(const std::vector<std::string>& slots) {
    std::string out;
    for (const std::string& s : slots) out += (out.empty() ? "" : " ") + s;
    return out.empty() ? "none" : out;
}

}  // namespace

// Collects slots, meaning digits enclosed in a matching [ ] or { }: "{0} of [12]" gives "[12]" and
// "{0}", while "[]", "[a]" and "{1]" give nothing.
std::vector<std::string> SlotsOf(const std::string& cell) {
    std::vector<std::string> slots;
    for (size_t open = 0; open < cell.size(); ++open) {
        const char c = cell[open];
        if (c != '[' && c != '{') continue;
        const char close = c == '[' ? ']' : '}';
        size_t end = open + 1;
        while (end < cell.size() && cell[end] >= '0' && cell[end] <= '9') ++end;
        if (end > open + 1 && end < cell.size() && cell[end] == close) {
            slots.push_back(cell.substr(open, end - open + 1));
            // Scanning continues after the closing bracket; a failed match resumes at the next
            // character instead, so "[[1]" still yields "[1]".
            open = end;
        }
    }
    // Sorting lets a translation reorder its slots without a mismatch; duplicates stay, so using
    // {0} twice differs from using it once.
    std::sort(slots.begin(), slots.end());
    return slots;
}

std::vector<std::string> CheckStringTable(const std::vector<LocManager::LanguageStrings>& rows) {
    std::vector<std::string> problems;
    const int rowCount = static_cast<int>(rows.size());
    for (const auto& member : EnumMembers(LocIDs{})) {
        const int line = static_cast<int>(member.value);
        if (member.value == LocIDs::None) continue;
        // Reported once and then left, since the cell lookup below would index past the rows.
        if (line > rowCount) {
            problems.push_back(fmt::format("{}: the table has only {} lines", LineName(line), rowCount));
            continue;
        }
        for (const auto& language : kLanguageMembers) {
            if (rows[static_cast<size_t>(line - 1)].Get(language.value).empty())
                problems.push_back(fmt::format("{}: the {} text is empty", LineName(line), language.name));
        }
    }
    for (int line = 1; line <= rowCount; ++line) {
        const auto& row = rows[static_cast<size_t>(line - 1)];
        const std::vector<std::string> first = SlotsOf(row.Get(kLanguageMembers[0].value));
        for (int i = 1; i < kLanguageCount; ++i) {
            const std::vector<std::string> other = SlotsOf(row.Get(kLanguageMembers[i].value));
            if (other != first)
                problems.push_back(fmt::format("{}: {} has {} but {} has {}", LineName(line), kLanguageMembers[0].name,
                                               Joined(first), kLanguageMembers[i].name, Joined(other)));
        }
    }
    return problems;
}

}  // namespace localisation
