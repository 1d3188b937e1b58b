// The string table reader. Beyond not crashing: a read table has at least as
// many cells per row as there are languages, no cell holds a tab or the
// two-character escape backslash + n, there are never more rows than
// lines, and a refused table says which line and why.
#include "FuzzSupport.h"
#include "localisation/LocManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLogs();
    const std::string_view text = fuzz::AsText(data, size);
    std::string error;
    const auto rows = localisation::LocManager::ParseLanguageStrings(text, error);
    if (!rows) {
        if (error.rfind("Error parsing 'Loc_Strings.csv' line ", 0) != 0) fuzz::Fail("a refusal without its message", error);
        fuzz::Refused(error);
        return 0;
    }
    if (!error.empty()) fuzz::Fail("a table was read and refused", error);
    size_t lines = 1;
    for (char c : text) lines += c == '\n';
    if (rows->size() > lines) fuzz::Fail("more rows than lines");
    for (const auto& row : *rows) {
        if (static_cast<int>(row.strings.size()) < localisation::kLanguageCount) fuzz::Fail("a row with too few cells");
        for (const std::string& cell : row.strings) {
            if (cell.find('\t') != std::string::npos) fuzz::Fail("a cell holds a tab", cell);
            if (cell.find("\\n") != std::string::npos) fuzz::Fail("a cell keeps the line-break escape", cell);
        }
    }
    return 0;
}
