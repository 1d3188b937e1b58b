#include "ProcessClock.h"

#include <time.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace reference_workload {

namespace {

// Taken by the first static initialiser that runs in this program (the
// libraries' own ones run before it).
timespec g_staticInitMonotonic{};
__attribute__((constructor(101))) void MarkStaticInit() {
    clock_gettime(CLOCK_MONOTONIC, &g_staticInitMonotonic);
}

double Seconds(const timespec& ts) {
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double ClockNow(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return Seconds(ts);
}

// steady_clock is CLOCK_MONOTONIC on this platform; mapping the others onto
// it by one simultaneous reading is good to a microsecond.
WallClock::time_point FromMonotonicSeconds(double s) {
    return WallClock::time_point(
        std::chrono::duration_cast<WallClock::duration>(std::chrono::duration<double>(s)));
}

double MonotonicFrom(clockid_t clock, double value) {
    const double mono = ClockNow(CLOCK_MONOTONIC);
    const double other = ClockNow(clock);
    return mono - (other - value);
}

// Kernel start time of this process on CLOCK_MONOTONIC, rounded down to a tick.
std::optional<double> KernelStartMonotonic() {
    std::ifstream in("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');  // the command name may hold spaces and parentheses
    if (close == std::string::npos) return std::nullopt;
    std::istringstream fields(text.substr(close + 1));
    std::string field;
    // Fields after the name start at field 3 (state); the start time is field 22.
    for (int i = 3; i <= 22; ++i) {
        if (!(fields >> field)) return std::nullopt;
    }
    unsigned long long ticks = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), ticks);
    if (ec != std::errc() || end != field.data() + field.size()) return std::nullopt;
    const long perSecond = sysconf(_SC_CLK_TCK);
    if (perSecond <= 0) return std::nullopt;
    return MonotonicFrom(CLOCK_BOOTTIME, static_cast<double>(ticks) / static_cast<double>(perSecond));
}

// "1703300000.123456" (a comma is accepted for the point, as some locales print it).
std::optional<double> ParseEpochSeconds(std::string_view text) {
    const size_t point = text.find_first_of(".,");
    const std::string_view whole = text.substr(0, point);
    const std::string_view part =
        point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    long long seconds = 0;
    auto [end, ec] = std::from_chars(whole.data(), whole.data() + whole.size(), seconds);
    if (whole.empty() || ec != std::errc() || end != whole.data() + whole.size()) return std::nullopt;
    double fraction = 0, scale = 0.1;
    for (char ch : part) {
        if (ch < '0' || ch > '9') return std::nullopt;
        fraction += (ch - '0') * scale;
        scale *= 0.1;
    }
    return static_cast<double>(seconds) + fraction;
}

}  // namespace

ProcessStart FindProcessStart() {
    const double staticInit = Seconds(g_staticInitMonotonic);
    const std::optional<double> kernel = KernelStartMonotonic();

    if (const char* launched = std::getenv("HOPRUN_LAUNCHED_AT")) {
        const std::optional<double> epoch = ParseEpochSeconds(launched);
        if (!epoch) {
            engine::Log::Warningf("HOPRUN_LAUNCHED_AT '{}' is not a time in seconds; ignored", launched);
        } else {
            const double at = MonotonicFrom(CLOCK_REALTIME, *epoch);
            // The kernel's tick is rounded down; allow it and a little clock skew.
            const double earliest = kernel ? *kernel - 0.015 : staticInit - 1.0;
            if (at >= earliest && at <= staticInit)
                return {FromMonotonicSeconds(at), "launcher time stamp", FromMonotonicSeconds(staticInit)};
            engine::Log::Warningf("HOPRUN_LAUNCHED_AT is {:.3f} ms away from this process's start; ignored",
                                  (at - staticInit) * 1e3);
        }
    }
    if (kernel)
        return {FromMonotonicSeconds(*kernel), "kernel start time (10 ms ticks, rounded down)",
                FromMonotonicSeconds(staticInit)};
    engine::Log::Warning(
        "Cannot read this process's start time; measuring from its first static initialiser");
    return {FromMonotonicSeconds(staticInit), "first static initialiser", FromMonotonicSeconds(staticInit)};
}

std::optional<double> PeakResidentMiB() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmHWM:", 0) != 0) continue;
        std::istringstream value(line.substr(6));
        double kib = 0;
        std::string unit;
        if (value >> kib >> unit && unit == "kB") return kib / 1024.0;
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace reference_workload
