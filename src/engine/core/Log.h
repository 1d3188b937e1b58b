#pragma once
// Logging for engine and game: three levels (error, warning, info) through
// spdlog. Tests install a capture sink (LogCapture) and read what was logged.
#include <spdlog/fmt/fmt.h>

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

namespace Log {
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);

template <typename... Args>
void Infof(fmt::format_string<Args...> f, Args&&... args) {
    Info(fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void Warningf(fmt::format_string<Args...> f, Args&&... args) {
    Warning(fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void Errorf(fmt::format_string<Args...> f, Args&&... args) {
    Error(fmt::format(f, std::forward<Args>(args)...));
}

// Silences console output (benchmarks, the simulator's JSON on stdout).
void SetConsoleEnabled(bool enabled);
}  // namespace Log

struct LogEntry {
    LogLevel level;
    std::string message;
};

// While alive, records every log line; lines still reach the console.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    // True when a line at `level` contains `fragment`.
    bool Contains(LogLevel level, std::string_view fragment) const;
    int Count(LogLevel level) const;
    void Clear();

private:
    struct Sink;
    std::shared_ptr<Sink> m_sink;
};

}  // namespace engine
