// The CSV splitter of the game's tables, both as comma- and tab-separated.
// Beyond not crashing: no field may hold a line feed or the separator, and a
// row never ends in a carriage return (they are stripped from the line).
#include "FuzzSupport.h"
#include "game/session/VexaUtils.h"

namespace {

void Check(std::string_view text, bool isTabs) {
    const char separator = isTabs ? '\t' : ',';
    const auto rows = game::VexaUtils::CSV::PopulateFromCSV("CSVs/Fuzz", text, isTabs);
    if (!rows) return;
    if (rows->empty()) fuzz::Fail("a table with no rows was returned as read");
    for (const auto& row : *rows) {
        if (row.empty()) fuzz::Fail("a row without fields");
        for (const auto& field : row) {
            if (field.find('\n') != std::string::npos) fuzz::Fail("a field holds a line feed", field);
            if (field.find(separator) != std::string::npos) fuzz::Fail("a field holds the separator", field);
        }
        if (!row.back().empty() && row.back().back() == '\r') fuzz::Fail("a row ends in a carriage return");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLogs();
    const std::string_view text = fuzz::AsText(data, size);
    Check(text, false);
    Check(text, true);
    return 0;
}
