#!/usr/bin/env bash
# The level build's slowest frame and the frame that frees a finished round,
# per level, over several whole runs of the simulator:
#   bench/build_frames.sh [--runs N] [--rounds R] [--seed S] [--levels "0 1 2 3"]
# Each run plays R rounds (default 50) of one level and reports its slowest
# build frame (maxBuildFrameMs) and its slowest teardown frame (the largest
# teardownFrameMs of its rounds). Prints, per level, the median of the runs
# with the smallest and largest run, for both figures. Budget: no build frame
# over 4 ms. Looks for the game in build/ (or $HOPRUN_BUILD_DIR).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${HOPRUN_BUILD_DIR:-$root/build}"
game="$build/hoprun"
runs=5
rounds=50
seed=1
levels="0 1 2 3"
while [[ $# -gt 0 ]]; do
    case "$1" in
        --runs) runs="$2"; shift 2 ;;
        --rounds) rounds="$2"; shift 2 ;;
        --seed) seed="$2"; shift 2 ;;
        --levels) levels="$2"; shift 2 ;;
        *) echo "build_frames.sh: unknown option '$1'" >&2; exit 2 ;;
    esac
done
if [[ ! -x "$game" ]]; then
    echo "build_frames.sh: $game is not built (cmake --build $build --target hoprun)" >&2
    exit 2
fi

# median, min and max of the numbers on stdin
spread() { sort -g | awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
                                           printf "%.3f (%.3f-%.3f)", m, v[1], v[NR] }'; }

out="$(mktemp)"
trap 'rm -f "$out"' EXIT
printf '%-6s %-28s %-28s\n' level "slowest build frame, ms" "teardown frame, ms"
for level in $levels; do
    builds=()
    teardowns=()
    for ((r = 0; r < runs; ++r)); do
        if ! "$game" sim --level "$level" --rounds "$rounds" --seed "$seed" >"$out"; then
            echo "build_frames.sh: the simulator failed on level $level" >&2
            exit 2
        fi
        builds+=("$(tail -n 1 "$out" | sed -n 's/.*"maxBuildFrameMs":\([0-9.eE+-]*\).*/\1/p')")
        teardowns+=("$(sed -n 's/.*"teardownFrameMs":\([0-9.eE+-]*\).*/\1/p' "$out" | sort -g | tail -n 1)")
    done
    printf '%-6s %-28s %-28s\n' "$level" "$(printf '%s\n' "${builds[@]}" | spread)" \
        "$(printf '%s\n' "${teardowns[@]}" | spread)"
done
