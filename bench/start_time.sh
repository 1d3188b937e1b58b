#!/usr/bin/env bash
# Headless start to the first frame and exit, measured from outside:
#   bench/start_time.sh [--runs N]
# "first start": a fresh data folder each run (the asset check runs in full,
# the save is created); "next start": the same folder again (the check's
# fingerprint matches). Prints the median of N runs (default 5) with the
# fastest and slowest. Budgets: first start <= 80 ms, next start <= 40 ms.
# Looks for the game in build/ (or $HOPRUN_BUILD_DIR).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${HOPRUN_BUILD_DIR:-$root/build}"
game="$build/hoprun"
runs=5
while [[ $# -gt 0 ]]; do
    case "$1" in
        --runs) runs="$2"; shift 2 ;;
        *) echo "start_time.sh: unknown option '$1'" >&2; exit 2 ;;
    esac
done
if [[ ! -x "$game" ]]; then
    echo "start_time.sh: $game is not built (cmake --build $build --target hoprun)" >&2
    exit 2
fi

spread() { sort -g | awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
                                           printf "%.1f ms (%.1f-%.1f)", m, v[1], v[NR] }'; }
start_ms() {  # data folder
    local t0 t1
    t0="$(date +%s%N)"
    "$game" --headless --frames 1 --data-dir "$1" >/dev/null 2>&1
    t1="$(date +%s%N)"
    awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f\n", (b - a) / 1e6 }'
}

data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
first=()
next=()
for ((r = 0; r < runs; ++r)); do
    first+=("$(start_ms "$data/run$r")")
    next+=("$(start_ms "$data/run$r")")
done
echo "first start, fresh data folder: $(printf '%s\n' "${first[@]}" | spread)  (budget 80 ms)"
echo "next start, same data folder:   $(printf '%s\n' "${next[@]}" | spread)  (budget 40 ms)"
