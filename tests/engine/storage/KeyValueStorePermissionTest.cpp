// What an ordinary player meets when the save's file or folder may not be
// read or written: the save is never mistaken for damage, a readable save is
// played with, and Save never claims that progress was kept.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"

namespace {

using engine::KeyValueStore;
namespace fs = std::filesystem;

const char* BackingName(KeyValueStore::Backing backing) {
    switch (backing) {
        case KeyValueStore::Backing::Disk:
            return "disk";
        case KeyValueStore::Backing::ReadOnlyCopy:
            return "read-only copy";
        case KeyValueStore::Backing::MemoryFallback:
            return "memory fallback";
        case KeyValueStore::Backing::Memory:
            return "memory";
    }
    return "?";
}

// Opens the store and plays a little: what it holds, whether a write is seen,
// whether Save claims success, and whether an error named the file.
std::string Observe(const fs::path& path) {
    engine::Log::SetConsoleEnabled(false);
    engine::LogCapture log;
    auto store = KeyValueStore::Open(path);
    std::string seen = std::string(BackingName(store->backing())) + " | " + store->GetString("defaultSave", "-");
    store->SetString("defaultSave", "played");
    seen += " | " + store->GetString("defaultSave", "-");
    seen += store->Save() ? " | saved" : " | not saved";
    seen += log.Contains(engine::LogLevel::Error, path.string()) ? " | named" : " | unnamed";
    seen += store->NotKeptReason().empty() ? " | no reason" : " | reason";
    return seen;
}

std::vector<fs::path> FolderListing(const fs::path& folder) {
    std::vector<fs::path> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(KeyValueStorePermissions, RefusalsAreNotDamageAndReadableSavesArePlayed) {
    struct Case {
        const char* name;
        mode_t fileMode;
        mode_t folderMode;
        bool storeInSubfolder;  // the save's own folder is missing
        const char* seen;
    };
    const Case cases[] = {
        {"the file may not be read", 0000, 0755, false, "memory fallback | - | played | not saved | named | reason"},
        {"the file is read-only", 0444, 0755, false, "read-only copy | good | played | not saved | named | reason"},
        {"the folder is read-only", 0644, 0555, false,
         "read-only copy | good | played | not saved | named | reason"},
        {"the folder may not be entered", 0644, 0000, false,
         "memory fallback | - | played | not saved | named | reason"},
        {"the save's folder is missing in a read-only one", 0644, 0555, true,
         "memory fallback | - | played | not saved | named | reason"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storetest::TempFolder folder;
        storetest::GiveToOrdinaryUser(folder.Path());
        const fs::path path = folder / "save.db";
        {
            auto store = KeyValueStore::Open(path);
            ASSERT_TRUE(store->SetString("defaultSave", "good"));
            ASSERT_TRUE(store->Save());
        }
        storetest::GiveToOrdinaryUser(path);
        const std::string before = storetest::ReadBytes(path);
        const auto listingBefore = FolderListing(folder.Path());
        const fs::path opened = c.storeInSubfolder ? folder / "sub" / "save.db" : path;

        chmod(path.c_str(), c.fileMode);
        chmod(folder.Path().c_str(), c.folderMode);
        const auto seen = storetest::AsOrdinaryUser([&] { return Observe(opened); });
        chmod(folder.Path().c_str(), 0755);
        chmod(path.c_str(), 0644);
        if (!seen) GTEST_SKIP() << "cannot run as an ordinary user (uid " << storetest::kOrdinaryUser
                                << ") on this machine";

        EXPECT_EQ(*seen, c.seen);
        // Nothing was moved, renamed or written: the save is exactly where
        // and as it was, and opens normally once allowed.
        EXPECT_EQ(FolderListing(folder.Path()), listingBefore);
        EXPECT_TRUE(storetest::ReadBytes(path) == before);
        EXPECT_EQ(KeyValueStore::Open(path)->GetString("defaultSave"), "good");
    }
}

}  // namespace
