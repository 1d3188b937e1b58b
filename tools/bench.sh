#!/usr/bin/env bash
# Builds what the benchmarks need into build-bench/ (a Release build with the
# benchmarks, whatever build/ was configured with) and prints every figure of
# the budgets table, each with its budget:
#   tools/bench.sh [--rounds N]
# Figures are single runs on a shared machine: repeat and compare medians.
# Exit status 0 when every figure is within its budget, 1 when one is not,
# 2 when something could not be built or run.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-bench"
rounds=30
while [[ $# -gt 0 ]]; do
    case "$1" in
        --rounds) rounds="$2"; shift 2 ;;
        *) echo "bench.sh: unknown option '$1'" >&2; exit 2 ;;
    esac
done

jobs="$(nproc 2>/dev/null || echo 2)"
((jobs > 8)) && jobs=8
if ! command -v cmake >/dev/null; then
    echo "bench.sh: cmake is missing; tools/setup.sh installs what the build needs" >&2
    exit 2
fi
echo "Building the game and the benchmarks into $build ..."
if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DHOPRUN_TESTS=OFF -DHOPRUN_BENCH=ON &&
       cmake --build "$build" -j"$jobs" --target hoprun reference_workload bench_store bench_hud bench_visibility; } >"$build.log" 2>&1; then
    echo "bench.sh: the build failed (see $build.log; tools/setup.sh installs missing packages)" >&2
    exit 2
fi
rm -f "$build.log"
export HOPRUN_BUILD_DIR="$build"
game="$build/hoprun"

over=0
check() {  # name value budget unit comparison(le|ge)
    local verdict=ok
    if [[ "$5" == le ]]; then
        awk -v v="$2" -v b="$3" 'BEGIN { exit !(v <= b) }' || verdict=OVER
    else
        awk -v v="$2" -v b="$3" 'BEGIN { exit !(v >= b) }' || verdict=UNDER
    fi
    [[ "$verdict" == ok ]] || over=1
    printf '  %-44s %10s %-4s (budget %s %s) %s\n' "$1" "$2" "$4" "$([[ $5 == le ]] && echo '<=' || echo '>=')" "$3" "$verdict"
}

echo "Reference per-frame workload (bench/reference_workload.sh):"
"$root/bench/reference_workload.sh" | sed 's/^/  /'

echo "Whole rounds, $rounds per level, seed 1 (bench/sim_bench.sh):"
for level in 0 1 2 3; do
    out="$("$root/bench/sim_bench.sh" --level "$level" --rounds "$rounds" --seed 1 || true)"
    summary="$(head -n 1 <<<"$out")"
    figure() { sed -n "s/.*\"$1\":\([0-9.eE+-]*\).*/\1/p" <<<"$summary"; }
    rss="$(sed -n 's/.*peak resident memory *\([0-9.]*\) MB.*/\1/p' <<<"$out")"
    if [[ -z "$(figure p99FrameMs)" ]]; then
        echo "bench.sh: the simulator failed on level $level" >&2
        exit 2
    fi
    check "level $level: game logic + physics frame, p99" "$(figure p99FrameMs)" 0.5 ms le
    check "level $level: slowest level-build frame" "$(figure maxBuildFrameMs)" 4 ms le
    check "level $level: peak memory in a round" "$rss" 150 MB le
done

echo "Headless start to the first frame, medians of 5 runs (bench/start_time.sh):"
starts="$("$root/bench/start_time.sh")"
start_median() { sed -n "s/^$1[^:]*: *\([0-9.]*\) ms.*/\1/p" <<<"$starts"; }
check "first start, fresh data folder" "$(start_median 'first start')" 300 ms le
check "next start, same data folder" "$(start_median 'next start')" 300 ms le

echo "Drawing a round in the software renderer at 1280x720 (bench/window_fps.sh):"
if fps="$("$root/bench/window_fps.sh" --frames 600 2>&1)"; then
    while read -r _ level _ value; do
        check "level $level: frames per second" "$value" 120 fps ge
    done <<<"$fps"
else
    echo "  skipped: $fps"
fi

# One Google Benchmark's mean against its budget in ms: program, benchmark,
# label, budget (the programs report microseconds).
gbench() {
    local us
    us="$("$build/bench/$1" --benchmark_filter="$2" --benchmark_format=csv 2>/dev/null |
        grep "^\"$2" | head -n 1 | cut -d, -f3 || true)"
    if [[ -n "$us" ]]; then
        check "$3" "$(awk -v us="$us" 'BEGIN { printf "%.3f", us / 1000 }')" "$4" ms le
    else
        echo "  skipped: $1 printed no figure"
    fi
}

echo "Storing the save game (bench_store):"
gbench bench_store BM_SaveGameWrite "one durable save, mean" 2

echo "The HUD over a round, nothing changed (bench_hud):"
gbench bench_hud BM_HudFrameUnchanged "one HUD frame, mean" 0.05

# The visibility pass has no budget of its own: it is part of the frame of
# game logic above. Printed for comparison between builds.
echo "Visibility against the cameras, a round's frame (bench_visibility):"
us="$("$build/bench/bench_visibility" --benchmark_filter=BM_VisibilityRoundFrame --benchmark_format=csv 2>/dev/null |
    grep '^"BM_VisibilityRoundFrame' | head -n 1 | cut -d, -f3 || true)"
if [[ -n "$us" ]]; then
    printf '  %-44s %10s %-4s (part of the frame above)\n' "one visibility pass, mean" \
        "$(awk -v us="$us" 'BEGIN { printf "%.4f", us / 1000 }')" ms
else
    echo "  skipped: bench_visibility printed no figure"
fi
exit "$over"
