/*
 * Resolves the data folder under controlled overrides and environment variables, and checks which
 * source wins, that the folder then exists, and what is reported when it cannot be made. Resolve
 * creates directories as well as naming them, so the paths expected here lie in a temporary
 * folder. Scope guards put the variables back after each case, so no case sees the settings of the
 * one before. Environment and working directory belong to the whole process, so nothing else may
 * depend on them while these tests run.
 */
#include "engine/storage/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "TempFolder.h"
#include "engine/core/Log.h"

namespace {

using engine::DataFolder;
namespace fs = std::filesystem;

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : m_name(name) {
        // The old value is copied before the variable changes, because setenv may invalidate the
        // pointer from getenv.
        if (const char* old = std::getenv(name)) m_old = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }
    // A copy would restore the variable a second time, possibly over a newer value.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the guard; the callers pass string
    // literals.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(DataFolder, FirstOfOverrideEnvironmentXdgAndHomeWinsAndIsCreated) {
    storetest::TempFolder root;
    const std::string over = (root / "override").string();
    const std::string env = (root / "env").string();
    const std::string xdg = (root / "xdg").string();
    const std::string home = (root / "home").string();
    struct Case {
        const char* name;
        std::optional<fs::path> overrideDir;
        std::optional<std::string> dataDir, xdgHome, homeDir;
        fs::path expected;
    };
    const Case cases[] = {
        {"override beats all", fs::path(over), env, xdg, home, over},
        {"environment next", std::nullopt, env, xdg, home, env},
        {"XDG next", std::nullopt, std::nullopt, xdg, home, root / "xdg" / "hoprun"},
        {"home last", std::nullopt, std::nullopt, std::nullopt, home,
         root / "home" / ".local" / "share" / "hoprun"},
        {"empty values count as unset", fs::path(), std::string(), std::string(), home,
         root / "home" / ".local" / "share" / "hoprun"},
        {"relative XDG is ignored", std::nullopt, std::nullopt, std::string("relative/xdg"), home,
         root / "home" / ".local" / "share" / "hoprun"},
        {"nested override is created", fs::path(over) / "a" / "b", env, xdg, home,
         root / "override" / "a" / "b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The guards must be in place before Resolve reads the variables, and they last until the
        // end of this iteration.
        ScopedEnv a("HOPRUN_DATA_DIR", c.dataDir);
        ScopedEnv b("XDG_DATA_HOME", c.xdgHome);
        ScopedEnv d("HOME", c.homeDir);
        const fs::path resolved = DataFolder::Resolve(c.overrideDir);
        EXPECT_EQ(resolved, c.expected);
        EXPECT_TRUE(fs::is_directory(resolved));
    }
}

TEST(DataFolder, RelativeOverrideBecomesAbsoluteAndTheStoreFileIsSaveDb) {
    storetest::TempFolder root;
    const fs::path before = fs::current_path();
    fs::current_path(root.Path());
    const fs::path resolved = DataFolder::Resolve(fs::path("rel") / "data");
    // Restored before any check, so later tests do not start inside a folder that is about to be
    // removed.
    fs::current_path(before);
    EXPECT_TRUE(resolved.is_absolute());
    // The root is made canonical because the working directory may be reported with symbolic links
    // resolved.
    EXPECT_EQ(resolved, fs::canonical(root.Path()) / "rel" / "data");
    EXPECT_EQ(DataFolder::StoreFile(resolved), resolved / "save.db");
}

TEST(DataFolder, AFolderThatCannotBeMadeIsReportedNotFatal) {
    storetest::TempFolder root;
    storetest::WriteBytes(root / "file", "x");  // a file where a folder is needed
    engine::LogCapture log;
    const fs::path resolved = DataFolder::Resolve(root / "file" / "data");
    EXPECT_EQ(resolved, root / "file" / "data");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, resolved.string()));
}

}  // namespace
