/*
 * Reads a level's milestone table and works out which prizes a landing pays. ReadFromString splits
 * the text into rows, Parse checks each one, and ApplyProgress then fills in the saved counts and
 * the completed flags through UsedUpAfter. MilestonesReachedAt relies on both being set: the count
 * picks the amount and the flag stops further payment. A row's position in the table ties it to
 * its save counter, so the table's order must stay as loaded.
 */
#include "game/progression/Milestone.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/core/Log.h"

namespace game {

namespace {

// The casts matter because isspace is undefined for negative char values, which bytes above 127
// can be.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool SameLetters(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool ReadInt(std::string_view text, int& out) {
    text = Trim(text);
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The number must fill the whole text: "12a" stops before the end and fails, and a value too
    // large for int fails through ec.
    return ec == std::errc() && ptr == end;
}

// Accepts "None" as a name too; Parse is what turns it away as a prize. On failure out is left
// untouched.
bool ReadPrize(std::string_view text, MilestoneReward& out) {
    static constexpr std::pair<std::string_view, MilestoneReward> kNames[] = {
        {"None", MilestoneReward::None},
        {"Coins", MilestoneReward::Coins},
        {"Gems", MilestoneReward::Gems},
        {"StandardKey", MilestoneReward::StandardKey},
        {"SpecialKey", MilestoneReward::SpecialKey},
        {"LevelUnlock", MilestoneReward::LevelUnlock},
    };
    text = Trim(text);
    for (const auto& [name, value] : kNames)
        if (SameLetters(text, name)) {
            out = value;
            return true;
        }
    return false;
}

std::vector<std::string> SplitFields(std::string_view line) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        const size_t comma = line.find(',', start);
        fields.emplace_back(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return fields;
}

bool Blank(std::string_view s) { return Trim(s).empty(); }

}  // namespace

// Starts by resetting out, but a failure halfway leaves the fields read so far in it, so callers
// must use out only when this returns true.
bool Milestone::Parse(const std::vector<std::string>& fields, Milestone& out, std::string& why) {
    out = Milestone{};
    // The exact count also keeps every column index used below in range.
    if (static_cast<int>(fields.size()) != kColumns) {
        why = std::to_string(fields.size()) + " fields, a milestone row has " + std::to_string(kColumns);
        return false;
    }
    auto col = [&](CSVColumns c) -> const std::string& { return fields[static_cast<size_t>(c)]; };
    if (!ReadInt(col(CSVColumns::Distance), out.stepCount)) {
        why = "distance '" + col(CSVColumns::Distance) + "' is not a whole number";
        return false;
    }
    if (!ReadPrize(col(CSVColumns::Prize), out.reward) || out.reward == MilestoneReward::None) {
        why = "prize '" + col(CSVColumns::Prize) + "' is not a prize";
        return false;
    }
    for (size_t k = 0; k < out.rewardValue.size(); ++k) {
        // The five amount columns are adjacent, so k = 2 reads column 5, Amount3. All five must
        // hold numbers, even for prizes that pay once.
        const std::string& field = fields[static_cast<size_t>(CSVColumns::Amount1) + k];
        if (!ReadInt(field, out.rewardValue[k])) {
            why = "amount " + std::to_string(k + 1) + " '" + field + "' is not a whole number";
            return false;
        }
    }
    const std::string_view repeat = Trim(col(CSVColumns::RepeatableForever));
    if (SameLetters(repeat, "true")) {
        out.repeatableForever = true;
    } else if (!SameLetters(repeat, "false")) {
        why = "RepeatableForever '" + std::string(repeat) + "' is neither True nor False";
        return false;
    }
    return true;
}

Milestone::Milestone(const std::vector<std::string>& a_data) {
    std::string why;
    Milestone parsed;
    // Parsing goes into a separate object so that a bad row leaves this one at its defaults
    // instead of half filled.
    if (Parse(a_data, parsed, why)) *this = parsed;
}

// Keys and level unlocks pay once, whatever repeatableForever says. Other prizes pay five amounts:
// without repeating, 4 times is not used up and 5 is; with repeating they never are.
bool Milestone::UsedUpAfter(int times) const {
    switch (reward) {
        case MilestoneReward::StandardKey:
        case MilestoneReward::SpecialKey:
        case MilestoneReward::LevelUnlock:
            return times >= 1;
        case MilestoneReward::None:
            return true;
        default:
            return !repeatableForever && times >= static_cast<int>(rewardValue.size());
    }
}

void Milestone::ApplyProgress(std::vector<Milestone>& table, const CharacterSave::MilestoneArray* progress) {
    for (size_t i = 0; i < table.size(); ++i) {
        Milestone& m = table[i];
        // Rows without a counter, or with a negative one, count as never reached.
        m.timesAchieved = (progress != nullptr && i < progress->size()) ? std::max(0, (*progress)[i]) : 0;
        m.completed = m.UsedUpAfter(m.timesAchieved);
    }
}

std::vector<Milestone> Milestone::ReadFromString(std::string_view a_string,
                                                 const CharacterSave::MilestoneArray* progress) {
    std::string text(a_string);
    // Erasing the "\r" moves the "\n" to the same position, so the search goes on from there.
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 1);

    std::vector<Milestone> table;
    size_t lineStart = text.find('\n');  // line 0 is the header
    int lineNumber = 1;
    while (lineStart != std::string::npos) {
        // lineStart holds the position of a newline here, so this steps to the first character
        // after it. Text with no newline has only a header and gives an empty table.
        ++lineStart;
        const size_t lineEnd = text.find('\n', lineStart);
        const std::string_view line =
            std::string_view(text).substr(lineStart, lineEnd == std::string::npos ? std::string::npos : lineEnd - lineStart);
        ++lineNumber;
        lineStart = lineEnd;
        if (Blank(line)) continue;
        Milestone m;
        std::string why;
        if (!Milestone::Parse(SplitFields(line), m, why)) {
            engine::Log::Warningf("Milestone table line {}: {}; the row is left out", lineNumber, why);
            continue;
        }
        // Checked after parsing, so blank and bad rows don't use up the limit.
        if (static_cast<int>(table.size()) >= kMaxRows) {
            engine::Log::Warningf("Milestone table line {}: more than {} rows; the save keeps no count for it",
                                  lineNumber, kMaxRows);
            continue;
        }
        table.push_back(m);
    }
    // Counters go by the milestone's own index, the index the check raises,
    // so a blank line in the table cannot shift whose count a row reads.
    ApplyProgress(table, progress);
    return table;
}

// Does not raise timesAchieved for the prizes it returns; the table changes only through the clamp
// below.
std::vector<MilestonePayment> MilestonesReachedAt(std::vector<Milestone>& table, int dist) {
    std::vector<MilestonePayment> paid;
    // Index of the last amount, 4 for the five in rewardValue.
    const int last = static_cast<int>(std::tuple_size_v<decltype(Milestone::rewardValue)>) - 1;
    for (size_t i = 0; i < table.size(); ++i) {
        Milestone& m = table[i];
        if (m.stepCount != dist) continue;
        if (m.timesAchieved > last) {
            // A repeating prize reached 7 times drops to 4 here and so pays the fifth amount
            // again.
            m.timesAchieved = last;
            if (!m.repeatableForever) break;
        }
        if (m.completed) continue;
        // With 2 earlier achievements the step is 2, the third amount. A level unlock reads
        // element 0, where its level index is kept.
        const size_t step = m.reward == MilestoneReward::LevelUnlock ? 0 : static_cast<size_t>(std::max(0, m.timesAchieved));
        paid.push_back({static_cast<int>(i), m.reward, m.rewardValue[step]});
    }
    return paid;
}

}  // namespace game
