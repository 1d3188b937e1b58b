#pragma once
// Small helpers shared by the fuzz targets.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace fuzz {

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return size == 0 ? std::string_view() : std::string_view(reinterpret_cast<const char*>(data), size);
}

// Every rejected input logs a line; at thousands of inputs a second that
// would drown the fuzzer's own output. HOPRUN_FUZZ_LOG=1 keeps the log.
inline bool Verbose() {
    static const bool verbose = [] {
        const char* keep = std::getenv("HOPRUN_FUZZ_LOG");
        return keep != nullptr && std::string_view(keep) == "1";
    }();
    return verbose;
}

inline void QuietLogs() {
    static const bool once = [] {
        if (!Verbose()) engine::Log::SetConsoleEnabled(false);
        return true;
    }();
    (void)once;
}

// Why an input was refused, for HOPRUN_FUZZ_LOG=1 runs (checking that seed
// inputs are accepted, reading a crash).
inline void Refused(std::string_view why) {
    if (Verbose()) std::fprintf(stderr, "refused: %s\n", std::string(why).c_str());
}

// A broken property: say which and abort, so libFuzzer keeps the input and
// the replay test fails.
[[noreturn]] inline void Fail(const char* what, std::string_view detail = {}) {
    // Through a std::string: an empty view's data() may be null, which %.*s
    // must not be given.
    const std::string text(detail);
    std::fprintf(stderr, "fuzz property broken: %s\n%s\n", what, text.c_str());
    std::abort();
}

}  // namespace fuzz
