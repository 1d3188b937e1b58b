#pragma once
// Command line of the reference workload: [--frames N] [--help].
#include <optional>
#include <string>

namespace reference_workload {

struct Options {
    long frames = 3000;
};

inline constexpr long kMinFrames = 2;  // frame times need a successor frame
inline constexpr long kMaxFrames = 10'000'000;

// Parsed options, or nothing with `error` set (empty error and nothing: --help).
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);

const char* UsageText();

}  // namespace reference_workload
