// check-assets over a copy of the game's assets with one thing broken at a
// time: each must fail the check with one line naming the file and the fault.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are, line ends included. A file that cannot be opened reads
// as an empty string, not as an error.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the whole file and creates it if it is gone, which is how a removed asset comes back
// after its case. The folder must already exist.
void Write(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

// An exit code of -1 means the program could not be started or did not end by itself, so it
// matches neither a pass (0) nor a reported problem (1).
struct CheckRun {
    int exitCode = -1;
    std::vector<std::string> lines;  // stdout
};

// Runs the built game through the shell and collects what it prints. The asset path is in single
// quotes so that spaces in it survive, and stderr is dropped so that only the problem lines on
// stdout are counted.
CheckRun CheckAssets(const fs::path& assets) {
    const std::string cmd =
        testsupport::GameBinary().string() + " check-assets --assets '" + assets.string() + "' 2>/dev/null";
    CheckRun run;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return run;
    std::string out;
    char buffer[4096];
    // Reads to the end of the output before pclose waits for the program; otherwise a long output
    // could fill the pipe and leave both sides waiting.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
    return run;
}

// The first row of a table with its `column`th field replaced.
std::string WithField(std::string table, int column, const std::string& value) {
    // Columns count from 0 and every comma separates, quoted or not. In "h\na,b,c\n" column 1
    // starts at 4 and ends at 5, so only the b is replaced. The value goes in as it is: one with a
    // comma in it adds a column.
    const size_t rowStart = table.find('\n') + 1;
    size_t at = rowStart;
    for (int c = 0; c < column; ++c) at = table.find(',', at) + 1;
    const size_t end = table.find_first_of(",\n", at);
    return table.replace(at, end - at, value);
}

// The first row of a table without its last field.
std::string DropLastField(std::string table) {
    // The second newline ends the first row. In "h\na,b\nc,d\n" that is 5 and the last comma
    // before it is 3, so ",b" goes and the newline stays, leaving the next row on its own line.
    const size_t rowEnd = table.find('\n', table.find('\n') + 1);
    const size_t lastComma = table.rfind(',', rowEnd);
    return table.erase(lastComma, rowEnd - lastComma);
}

}  // namespace

TEST(CheckAssets, EachBrokenAssetFailsTheCheckWithOneLine) {
    ASSERT_TRUE(fs::exists(testsupport::GameBinary())) << "build the hoprun target first";
    // The process id keeps test programs running side by side out of each other's copy, and the
    // removal clears what an earlier process with the same id may have left.
    const fs::path copy = fs::temp_directory_path() / ("hoprun-check-assets-" + std::to_string(getpid()));
    fs::remove_all(copy);
    fs::copy(testsupport::AssetDir(), copy, fs::copy_options::recursive);
    {
        // The undamaged copy must pass first; otherwise a failure further down would say nothing
        // about the damage done there.
        const CheckRun clean = CheckAssets(copy);
        ASSERT_EQ(clean.exitCode, 0) << (clean.lines.empty() ? "" : clean.lines[0]);
    }
    // The texts are taken before any damage, so each case starts from the shipped content and not
    // from the case before it.
    const std::string weapons = Read(copy / "CSVs/WeaponData.csv");
    const std::string costumes = Read(copy / "CSVs/CostumeData.csv");
    const std::string weaponHeader = weapons.substr(0, weapons.find('\n') + 1);
    const std::string layers = Read(copy / "Physics/layers.json");
    const std::string strings = Read(copy / "CSVs/Loc_Strings.csv");
    const fs::path art = copy / "Art/Pickups/chest.svg";
    const std::string artText = Read(art);

    // A case may damage only the file it names, because that is the one file the loop puts back.
    struct Case {
        const char* name;
        fs::path file;
        std::function<void()> damage;  // nothing: the file is removed
        const char* mentions;          // in the one problem line
    };
    const Case cases[] = {
        {"weapon row short of a column", "CSVs/WeaponData.csv",
         [&] { Write(copy / "CSVs/WeaponData.csv", DropLastField(weapons)); },
         "CSVs/WeaponData line 2"},
        {"weapon cost not a number", "CSVs/WeaponData.csv",
         [&] { Write(copy / "CSVs/WeaponData.csv", WithField(weapons, 5, "lots")); }, "CSVs/WeaponData line 2"},
        {"weapon row with an unterminated quote", "CSVs/WeaponData.csv",
         [&] { Write(copy / "CSVs/WeaponData.csv", WithField(weapons, 4, "\"Long reach")); }, "unterminated quote"},
        {"weapon table with only a header", "CSVs/WeaponData.csv",
         [&] { Write(copy / "CSVs/WeaponData.csv", weaponHeader); }, "CSVs/WeaponData.csv: has no rows"},
        {"empty weapon table", "CSVs/WeaponData.csv", [&] { Write(copy / "CSVs/WeaponData.csv", ""); },
         "CSVs/WeaponData.csv: empty"},
        {"missing weapon table", "CSVs/WeaponData.csv", nullptr, "CSVs/WeaponData.csv: missing"},
        {"costume row with a column too many", "CSVs/CostumeData.csv",
         [&] { Write(copy / "CSVs/CostumeData.csv", WithField(costumes, 2, "Item_X,extra")); },
         "CSVs/CostumeData line 2: 4 columns"},
        {"empty art", "Art/Pickups/chest.svg", [&] { Write(art, ""); }, "Art/Pickups/chest.svg: empty"},
        {"garbage art", "Art/Pickups/chest.svg", [&] { Write(art, "\x89garbage\x01\x02 not a picture"); },
         "Art/Pickups/chest.svg: no <svg> root"},
        {"art without a size", "Art/Pickups/chest.svg",
         [&] { Write(art, "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"5\" height=\"5\"/></svg>"); },
         "neither a pixel width/height nor a viewBox"},
        {"art of negative size", "Art/Pickups/chest.svg",
         [&] {
             Write(art, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"-64\" height=\"nan\" viewBox=\"0 0 10 "
                        "10\"><rect width=\"5\" height=\"5\"/></svg>");
         },
         "width '-64' is not a positive size"},
        {"art linking outside the assets", "Art/Pickups/chest.svg",
         [&] {
             // The image goes in just before the closing tag, so the picture stays well formed and
             // the link is the only thing to report.
             Write(art, artText.substr(0, artText.rfind("</svg>")) +
                            "<image href=\"../../../../etc/hostname\" width=\"5\" height=\"5\"/></svg>");
         },
         "links to '../../../../etc/hostname'"},
        {"art too large", "Art/Pickups/chest.svg",
         [&] { Write(art, artText + std::string(3 * 1024 * 1024, ' ')); }, "art files are limited to"},
        {"a translation that drops a placeholder", "CSVs/Loc_Strings.csv",
         [&] {
             // The first row with a {0}: its last language cell names {1} instead.
             std::string text = strings;
             // Looks for the last {0} in the same row as the first. When the row holds just one,
             // last equals slot and the text is written back unchanged, so the case needs a row
             // with the placeholder in at least two cells.
             const size_t slot = text.find("{0}");
             const size_t rowEnd = text.find('\n', slot);
             const size_t last = text.rfind("{0}", rowEnd);
             if (last != std::string::npos && last > slot) text.replace(last, 3, "{1}");
             Write(copy / "CSVs/Loc_Strings.csv", text);
         },
         "CSVs/Loc_Strings: line"},
        {"physics layers cut short", "Physics/layers.json",
         [&] { Write(copy / "Physics/layers.json", layers.substr(0, layers.size() / 2)); },
         "Physics/layers.json: invalid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = copy / c.file;
        // Read before the damage, as this is the only copy the loop can restore from.
        const std::string original = Read(file);
        if (c.damage) {
            c.damage();
        } else {
            fs::remove(file);
        }
        const CheckRun run = CheckAssets(copy);
        // Put back straight after the run, so the next case again has a single fault.
        Write(file, original);
        EXPECT_EQ(run.exitCode, 1);
        // One fault must give one line, with no follow-on complaints. This has to be an ASSERT
        // because the next check reads the first line.
        ASSERT_EQ(run.lines.size(), 1u) << (run.lines.empty() ? "(no output)" : run.lines[0]);
        EXPECT_NE(run.lines[0].find(c.mentions), std::string::npos) << run.lines[0];
    }
    fs::remove_all(copy);
}
