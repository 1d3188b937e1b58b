// The reference per-frame workload: 1,000 level boxes in 50 kits (movers,
// blinkers, idlers) on a layer only queries see, a runner probing them with a
// ray and a circle every physics step, played through the engine's own frame
// loop and fixed-step accumulator. Prints its figures as 'peer.' lines.
//
// Exit status: 0 when the counts check out, 1 when they do not, 2 on a bad
// command line.
#include <cstdio>
#include <optional>
#include <string>

#include "Options.h"
#include "ProcessClock.h"
#include "Report.h"
#include "Workload.h"

int main(int argc, char** argv) {
    using namespace reference_workload;
    std::string error;
    const std::optional<Options> options = ParseOptions(argc, argv, error);
    if (!options) {
        if (!error.empty()) std::fprintf(stderr, "reference_workload: %s\n", error.c_str());
        std::fputs(UsageText(), error.empty() ? stdout : stderr);
        return error.empty() ? 0 : 2;
    }

    const WorkloadRun run = RunWorkload(options->frames);
    // Found after the run: the sources are fixed times, and reading them
    // first would add to the cold start being measured.
    const ProcessStart start = FindProcessStart();
    return PrintReport(options->frames, run, start) ? 0 : 1;
}
