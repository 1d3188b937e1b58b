/*
 * Turns a finished run into printed figures and a verdict. PrintReport reduces the raw timing
 * lists through the Stats helpers and prints them, then has CheckCounts hold the run's counters
 * against ModelCounts for the same number of frames. Only that comparison decides the returned
 * bool; the later one with the published counts is just a note.
 */
#include "Report.h"

#include <cstdio>

#include <spdlog/fmt/fmt.h>

#include "Stats.h"
#include "WorkloadShape.h"

namespace reference_workload {

namespace {

void Figure(const char* name, const Summary& s) {
    std::printf("peer.%s mean %.3f p99 %.3f max %.3f\n", name, s.mean, s.p99, s.max);
}
void Value(const char* name, double v) {
    std::printf("peer.%s %.3f\n", name, v);
}

// Appends nothing on a match, so an empty string after all the calls means full agreement. With
// 999 objects against 1000 it adds " level_objects 999 expected 1000"; the leading space also
// separates the entry from FAIL or from the one before.
void Compare(std::string& out, const char* name, long got, long expected) {
    if (got == expected) return;
    out += fmt::format(" {} {} expected {}", name, got, expected);
}

}  // namespace

std::string CheckCounts(const WorkloadCounts& got, const WorkloadCounts& expected) {
    std::string diff;
    Compare(diff, "level_objects", got.levelObjects, expected.levelObjects);
    Compare(diff, "physics_steps", got.physicsSteps, expected.physicsSteps);
    Compare(diff, "runner_steps", got.runnerSteps, expected.runnerSteps);
    Compare(diff, "blink_toggles", got.blinkToggles, expected.blinkToggles);
    Compare(diff, "ray_hit_steps", got.rayHitSteps, expected.rayHitSteps);
    Compare(diff, "overlap_steps", got.overlapSteps, expected.overlapSteps);
    return diff.empty() ? "OK" : "FAIL" + diff;
}

bool PrintReport(long frames, const WorkloadRun& run, const ProcessStart& start) {
    const auto millis = [](WallClock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };

    Figure("frame_ms", Summarise(run.frameMs));
    Figure("process_ms", Summarise(run.processMs));
    // kLayingFrames is 42, so a run of 42 frames or fewer has no steady frame; the line is left
    // out then, because MeanFrom would return a misleading 0.
    if (run.processMs.size() > static_cast<size_t>(kLayingFrames))
        Value("process_steady_mean_ms", MeanFrom(run.processMs, kLayingFrames));
    Value("process_laying_max_ms", MaxBefore(run.processMs, kLayingFrames));
    Figure("query_us", Summarise(run.queries.queryUs));
    Figure("sync_us", Summarise(run.queries.syncUs));
    // Summed step by step before summarising, because the p99 or maximum of the sums is not the
    // sum of the two separate figures. The loop relies on both lists having equal length, which
    // Runner keeps by pushing to both in the same step.
    std::vector<double> total(run.queries.queryUs.size());
    for (size_t i = 0; i < total.size(); ++i) total[i] = run.queries.queryUs[i] + run.queries.syncUs[i];
    Figure("sync_and_query_us", Summarise(total));
    Value("wall_total_s", millis(run.finished - start.at) / 1e3);
    const std::optional<double> rss = PeakResidentMiB();
    if (rss) Value("peak_rss_mb", *rss);
    Value("coldstart_ms", millis(run.firstUpdate - start.at));

    // Everything the engine counted must match the model worked out without it.
    const CountModelResult model = ModelCounts(frames, ReenableRule::AtOnce);
    const std::string check = CheckCounts(run.counts, model.counts);
    std::printf("peer.check %s\n", check.c_str());

    const WorkloadCounts& c = run.counts;
    std::printf(
        "note: %ld frames; level objects %d (objects in the world %ld), physics steps %ld, blink toggles "
        "%ld, "
        "ray-hit steps %ld, overlap steps %ld\n",
        frames, c.levelObjects, run.objectsInWorld, c.physicsSteps, c.blinkToggles, c.rayHitSteps,
        c.overlapSteps);
    std::printf("note: process start from the %s; program code reached at %.3f ms; peak memory in MiB%s\n",
                start.source.c_str(), millis(start.staticInit - start.at),
                rss ? "" : " (VmHWM unreadable: left out)");
    std::printf(
        "note: closest circle-to-box gap from touching %.2e m (a touching case would be under 1e-6)\n",
        model.closestTouchMargin);
    if (frames == 3000) {
        const WorkloadCounts published = PublishedCounts3000();
        // The second model differs only in when queries see a re-enabled collider, so it shows
        // whether that timing alone reproduces the published counts.
        const WorkloadCounts deferred = ModelCounts(frames, ReenableRule::AfterNextStep).counts;
        std::printf("note: against the published counts: %s\n", CheckCounts(c, published).c_str());
        std::printf(
            "note: the model with queries seeing a re-enabled collider only after the next physics step "
            "gives %s the published counts\n",
            deferred == published ? "exactly" : "other than");
    }
    std::fflush(stdout);
    return check == "OK";
}

}  // namespace reference_workload
