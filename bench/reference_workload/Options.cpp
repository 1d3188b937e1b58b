/*
 * Reads the arguments from left to right and gives up at the first it cannot accept, so a --help
 * after a bad option is not reached; a repeated --frames replaces the earlier value.
 */
#include "Options.h"

#include <charconv>
#include <string_view>

#include <spdlog/fmt/fmt.h>

namespace reference_workload {

std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
    Options options;
    // Cleared first, since leftover text would make --help look like a failure to the caller.
    error.clear();
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") return std::nullopt;
        std::string_view value;
        if (arg == "--frames") {
            if (i + 1 >= argc) {
                error = "--frames needs a number of frames";
                return std::nullopt;
            }
            // Steps past the number, or the loop would take it for an option next.
            value = argv[++i];
        } else if (arg.starts_with("--frames=")) {
            value = arg.substr(9);
        } else {
            error = fmt::format("unknown option '{}'", arg);
            return std::nullopt;
        }
        long frames = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), frames);
        // from_chars stops at the first character it cannot use: "12x" gives 12 with end short of
        // the x, so the end check rejects it.
        if (value.empty() || ec != std::errc() || end != value.data() + value.size() || frames < kMinFrames ||
            frames > kMaxFrames) {
            error = fmt::format("--frames '{}' must be a whole number from {} to {}", value, kMinFrames,
                                kMaxFrames);
            return std::nullopt;
        }
        options.frames = frames;
    }
    return options;
}

const char* UsageText() {
    return "usage: reference_workload [--frames N]\n"
           "Plays the reference per-frame workload for N exact 1/60 s frames (default 3000)\n"
           "and prints its figures as 'peer.' lines.\n";
}

}  // namespace reference_workload
