#pragma once
// A fresh folder per test under the system temp folder, removed afterwards.
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

namespace storetest {

class TempFolder {
public:
    TempFolder() {
        static std::atomic<int> counter{0};
        m_path = std::filesystem::temp_directory_path() /
                 ("hoprun-store-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Root ignores file permissions, so a test of what an ordinary player meets
// runs `observe` as one: under root in a child process that first drops to
// the unprivileged user 65534, otherwise right here. Gives what `observe`
// returned, or nothing when privileges could not be dropped.
constexpr uid_t kOrdinaryUser = 65534;

inline std::optional<std::string> AsOrdinaryUser(const std::function<std::string()>& observe) {
    if (geteuid() != 0) return observe();
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        if (setgroups(0, nullptr) != 0 || setresgid(kOrdinaryUser, kOrdinaryUser, kOrdinaryUser) != 0 ||
            setresuid(kOrdinaryUser, kOrdinaryUser, kOrdinaryUser) != 0 || geteuid() == 0) {
            _exit(99);
        }
        const std::string result = observe();
        const bool sent = write(fds[1], result.data(), result.size()) == static_cast<ssize_t>(result.size());
        _exit(sent ? 0 : 98);
    }
    close(fds[1]);
    std::string result;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) result.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return result;
}

// Makes `path` belong to the user AsOrdinaryUser runs as (when we are root).
inline void GiveToOrdinaryUser(const std::filesystem::path& path) {
    if (geteuid() == 0 && chown(path.c_str(), kOrdinaryUser, kOrdinaryUser) != 0) {
        std::perror(path.c_str());
    }
}

}  // namespace storetest
