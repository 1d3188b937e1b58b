#pragma once
// The user data folder: where the save database and the analytics log live.
#include <filesystem>
#include <optional>

namespace engine {

class DataFolder {
public:
    // File name of the key-value store inside the folder.
    static constexpr const char* kStoreFileName = "save.db";

    // The folder, first match wins: `overrideDir` (--data-dir), $HOPRUN_DATA_DIR,
    // $XDG_DATA_HOME/hoprun, ~/.local/share/hoprun. Empty variables count as
    // unset and a relative XDG_DATA_HOME is ignored, as the XDG rules say.
    // The folder is created if missing; a failure is logged and the path is
    // still returned (the store then falls back to memory and says so).
    static std::filesystem::path Resolve(
        const std::optional<std::filesystem::path>& overrideDir = std::nullopt);

    // `folder` / save.db.
    static std::filesystem::path StoreFile(const std::filesystem::path& folder) {
        return folder / kStoreFileName;
    }

private:
    static std::filesystem::path Choose(const std::optional<std::filesystem::path>& overrideDir);
};

}  // namespace engine
