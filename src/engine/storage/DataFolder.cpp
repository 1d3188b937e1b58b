/*
 * Picks the folder for the user's data and makes sure it exists. Resolve asks Choose for the path,
 * which tries its sources in order and stops at the first usable one, then creates the folder. The
 * override, the program's own variable and the last fallback are made absolute, so a later change
 * of working directory does not move them.
 */
#include "engine/storage/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::optional<std::string> NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

std::optional<std::filesystem::path> HomeFolder() {
    if (auto home = NonEmptyEnv("HOME")) return std::filesystem::path(*home);
    // No HOME (some service managers): ask the password database.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it knows no limit, hence the fixed size.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry yields 0 with `found` still null, so both are tested.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && *found->pw_dir != '\0') {
        return std::filesystem::path(found->pw_dir);
    }
    return std::nullopt;
}

// Resolves against the working directory and tidies by text alone: "../data" in /srv/game becomes
// /srv/data. On an error the path comes back unchanged.
std::filesystem::path Absolute(const std::filesystem::path& path) {
    std::error_code error;
    auto absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal();
}

}  // namespace

std::filesystem::path DataFolder::Choose(const std::optional<std::filesystem::path>& overrideDir) {
    if (overrideDir && !overrideDir->empty()) return Absolute(*overrideDir);
    if (auto dir = NonEmptyEnv("HOPRUN_DATA_DIR")) return Absolute(*dir);
    if (auto xdg = NonEmptyEnv("XDG_DATA_HOME")) {
        const std::filesystem::path base(*xdg);
        if (base.is_absolute()) return (base / "hoprun").lexically_normal();
        Log::Warningf("Data folder: ignoring XDG_DATA_HOME '{}' because it is not an absolute path", *xdg);
    }
    if (auto home = HomeFolder()) return (*home / ".local" / "share" / "hoprun").lexically_normal();
    const auto fallback = Absolute("hoprun-data");
    Log::Warningf("Data folder: no home folder is known; using '{}'", fallback.string());
    return fallback;
}

std::filesystem::path DataFolder::Resolve(const std::optional<std::filesystem::path>& overrideDir) {
    const std::filesystem::path folder = Choose(overrideDir);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // An existing folder is no error for create_directories. is_directory runs only if that call
    // succeeded, so the first error survives for the message.
    if (error || !std::filesystem::is_directory(folder, error)) {
        Log::Errorf("Data folder: cannot create '{}' ({}); progress may not be kept", folder.string(),
                    error ? error.message() : "not a directory");
    }
    return folder;
}

}  // namespace engine
