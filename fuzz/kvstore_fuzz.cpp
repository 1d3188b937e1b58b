// Any bytes as the save database file. Opening must never crash and must
// always give a working store on disk: a file the store cannot use is moved
// aside unchanged (the player's data is never deleted) and a fresh store
// takes its place; a file it keeps must keep what is written to it.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/storage/KeyValueStore.h"

namespace fs = std::filesystem;

namespace {

// One folder per process (parallel fuzzing jobs must not share it), in
// memory when the machine has /dev/shm: every Save fsyncs.
const fs::path& Folder() {
    static const fs::path folder = [] {
        std::error_code error;
        const fs::path base =
            fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "hoprun-kvfuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) fuzz::Fail("cannot make a scratch folder", pattern);
        return fs::path(pattern);
    }();
    static const bool removedAtExit = [] {
        std::atexit([] {
            std::error_code error;
            fs::remove_all(folder, error);
        });
        return true;
    }();
    (void)removedAtExit;
    return folder;
}

struct CleanFolder {
    ~CleanFolder() {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(Folder(), error)) fs::remove_all(entry.path(), error);
    }
};

std::vector<fs::path> MovedAside(const fs::path& database) {
    std::vector<fs::path> found;
    const std::string prefix = database.filename().string() + ".corrupt-";
    for (const auto& entry : fs::directory_iterator(Folder())) {
        const std::string name = entry.path().filename().string();
        // The moved database itself, not its -wal/-shm/-journal siblings.
        if (name.rfind(prefix, 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos && name.find("-journal") == std::string::npos) {
            found.push_back(entry.path());
        }
    }
    return found;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void CheckWorks(engine::KeyValueStore& store, const char* when) {
    if (!store.IsPersistent()) fuzz::Fail("the store fell back to memory", when);
    if (!store.SetString("fuzz_text", "kept") || store.GetString("fuzz_text") != "kept")
        fuzz::Fail("a text value does not round-trip", when);
    if (!store.SetInt("fuzz_int", -42) || store.GetInt("fuzz_int") != -42)
        fuzz::Fail("an integer value does not round-trip", when);
    if (!store.Save()) fuzz::Fail("the store cannot save", when);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLogs();
    CleanFolder clean;
    const fs::path database = Folder() / "save.db";
    const std::string input(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(database, std::ios::binary);
        out.write(input.data(), static_cast<std::streamsize>(input.size()));
        if (!out) fuzz::Fail("cannot write the input file");
    }

    {
        auto store = engine::KeyValueStore::Open(database);
        if (!store) fuzz::Fail("Open returned nothing");
        CheckWorks(*store, "after the first open");
    }

    const std::vector<fs::path> moved = MovedAside(database);
    if (moved.size() > 1) fuzz::Fail("the file was moved aside more than once");
    if (moved.size() == 1 && ReadAll(moved.front()) != input)
        fuzz::Fail("the file moved aside is not the file that was found", moved.front().string());
    // Nothing without the database header can be a database. An empty file
    // is a new, empty one, and so is a one-byte file: SQLite's Unix layer
    // reports that size as 0 (it writes such a byte itself as a file-system
    // workaround), so that byte is overwritten rather than moved aside.
    static constexpr std::string_view kMagic("SQLite format 3\0", 16);
    if (moved.empty() && input.size() > 1 && input.rfind(kMagic, 0) != 0)
        fuzz::Fail("a file that is not a database was kept");

    // What the store wrote must be there, intact, at the next start.
    auto reopened = engine::KeyValueStore::Open(database);
    if (MovedAside(database).size() != moved.size())
        fuzz::Fail("the store's own file was refused on reopening");
    if (reopened->GetString("fuzz_text") != "kept" || reopened->GetInt("fuzz_int") != -42)
        fuzz::Fail("saved values were lost on reopening");
    CheckWorks(*reopened, "after reopening");
    return 0;
}
