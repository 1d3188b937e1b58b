/*
 * Sends each message through Write, which escapes control characters and hands the text to one
 * shared spdlog logger. A LogCapture adds its own sink to that logger while it lives and reads
 * back copies of what the sink stored. Muting the console bypasses the logger and feeds the other
 * sinks directly, so captures keep working.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <string>

namespace engine {
namespace {

std::atomic<bool> g_consoleEnabled{true};

std::shared_ptr<spdlog::logger> GameLogger() {
    // Built on the first call; initialisation of a function-local static is thread-safe, so no
    // separate setup call is needed.
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        auto created = std::make_shared<spdlog::logger>("hoprun", console);
        created->set_pattern("[%l] %v");
        created->set_level(spdlog::level::info);
        return created;
    }();
    return logger;
}

// One message is one log line, whatever it quotes: control characters (a
// newline or terminal escape inside a path from the command line or a data
// file) are written as \n, \t, \r or \xNN, so they can neither forge lines
// nor drive the terminal. A backslash stays as it is.
std::string EscapeControls(std::string_view message) {
    std::string escaped;
    escaped.reserve(message.size() + 8);
    for (const char c : message) {
        const auto byte = static_cast<unsigned char>(c);
        // The unsigned cast matters: where char is signed, UTF-8 bytes from 0x80 up would compare
        // as negative and be escaped as controls.
        if (byte >= 0x20 && byte != 0x7f) {
            escaped += c;
        } else if (c == '\n') {
            escaped += "\\n";
        } else if (c == '\t') {
            escaped += "\\t";
        } else if (c == '\r') {
            escaped += "\\r";
        } else {
            escaped += fmt::format("\\x{:02x}", byte);
        }
    }
    return escaped;
}

void Write(spdlog::level::level_enum level, std::string_view raw) {
    const bool hasControls = std::any_of(raw.begin(), raw.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
    // Only a message with control characters pays for a copy. `escaped` must outlive `message`,
    // which may point into it.
    const std::string escaped = hasControls ? EscapeControls(raw) : std::string();
    const std::string_view message = hasControls ? std::string_view(escaped) : raw;
    auto logger = GameLogger();
    if (!g_consoleEnabled.load(std::memory_order_relaxed)) {
        // Keep capture sinks fed; only the console sink is muted.
        for (auto& sink : logger->sinks()) {
            if (dynamic_cast<spdlog::sinks::stderr_color_sink_mt*>(sink.get()) == nullptr) {
                sink->log(spdlog::details::log_msg("hoprun", level, message));
            }
        }
        return;
    }
    logger->log(level, message);
}

}  // namespace

namespace Log {
void Info(std::string_view message) {
    Write(spdlog::level::info, message);
}
void Warning(std::string_view message) {
    Write(spdlog::level::warn, message);
}
void Error(std::string_view message) {
    Write(spdlog::level::err, message);
}
void SetConsoleEnabled(bool enabled) {
    g_consoleEnabled.store(enabled);
}
}  // namespace Log

// base_sink::log holds mutex_ while it calls sink_it_, so sink_it_ must not lock it again.
// Snapshot and Reset are called from outside and take the lock themselves.
struct LogCapture::Sink : spdlog::sinks::base_sink<std::mutex> {
    std::vector<LogEntry> entries;
    std::vector<LogEntry> Snapshot() {
        std::lock_guard<std::mutex> lock(mutex_);
        return entries;
    }
    void Reset() {
        std::lock_guard<std::mutex> lock(mutex_);
        entries.clear();
    }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        LogLevel level = LogLevel::Info;
        if (msg.level >= spdlog::level::err)
            level = LogLevel::Error;
        else if (msg.level == spdlog::level::warn)
            level = LogLevel::Warning;
        // The payload is only a view, so the text is copied to outlive the call. It is the bare
        // message, without the "[level]" prefix of the console pattern.
        entries.push_back({level, std::string(msg.payload.data(), msg.payload.size())});
    }
    void flush_() override {}
};

LogCapture::LogCapture() : m_sink(std::make_shared<Sink>()) {
    GameLogger()->sinks().push_back(m_sink);
}

LogCapture::~LogCapture() {
    auto& sinks = GameLogger()->sinks();
    // Removes by pointer identity, so other captures alive at the same time stay attached.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), m_sink), sinks.end());
}

std::vector<LogEntry> LogCapture::Entries() const {
    return m_sink->Snapshot();
}

// The level must match exactly. Text was stored after escaping, so a fragment has to spell a
// newline as backslash and n.
bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    for (const auto& e : m_sink->Snapshot()) {
        if (e.level == level && e.message.find(fragment) != std::string::npos) return true;
    }
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& e : m_sink->Snapshot()) n += e.level == level ? 1 : 0;
    return n;
}

// Drops the stored entries but leaves the sink attached, so recording goes on.
void LogCapture::Clear() {
    m_sink->Reset();
}

}  // namespace engine
