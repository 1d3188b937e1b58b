#!/usr/bin/env bash
# Whole rounds of the home level played by the autoplay bot, timed in the
# game and measured for memory from outside:
#   bench/sim_bench.sh [--rounds N] [--seed S] [--level L]
# Looks for the game in build/ (or $HOPRUN_BUILD_DIR); use a Release build.
# Prints the simulator's summary and the budgets it is held to:
#   p99 game-logic-and-physics frame  <= 0.5 ms
#   slowest frame of a level build    <= 4 ms
#   peak resident memory              <= 150 MB
# Exit status 0 when every figure is within its budget, 1 when one is not,
# 2 when the game is not built or the run failed.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${HOPRUN_BUILD_DIR:-$root/build}"
game="$build/hoprun"
rounds=50
seed=1
level=0
while [[ $# -gt 0 ]]; do
    case "$1" in
        --rounds) rounds="$2"; shift 2 ;;
        --seed) seed="$2"; shift 2 ;;
        --level) level="$2"; shift 2 ;;
        *) echo "sim_bench.sh: unknown option '$1'" >&2; exit 2 ;;
    esac
done
if [[ ! -x "$game" ]]; then
    echo "sim_bench.sh: $game is not built (cmake --build $build --target hoprun)" >&2
    exit 2
fi
if [[ ! -x /usr/bin/time ]]; then
    echo "sim_bench.sh: /usr/bin/time is missing (apt-get install time)" >&2
    exit 2
fi

out="$(mktemp)"
times="$(mktemp)"
trap 'rm -f "$out" "$times"' EXIT
if ! /usr/bin/time -v "$game" sim --level "$level" --rounds "$rounds" --seed "$seed" >"$out" 2>"$times"; then
    echo "sim_bench.sh: the simulator failed:" >&2
    cat "$times" >&2
    exit 2
fi

summary="$(tail -n 1 "$out")"
rss_kb="$(sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' "$times")"
figure() { sed -n "s/.*\"$1\":\([0-9.eE+-]*\).*/\1/p" <<<"$summary"; }
p99="$(figure p99FrameMs)"
build_max="$(figure maxBuildFrameMs)"

echo "$summary"
echo "level $level, $rounds rounds, seed $seed"
within=0
check() {  # name value budget unit
    if awk -v v="$2" -v b="$3" 'BEGIN { exit !(v <= b) }'; then
        printf '  %-28s %10s %s (budget %s) ok\n' "$1" "$2" "$4" "$3"
    else
        printf '  %-28s %10s %s (budget %s) OVER\n' "$1" "$2" "$4" "$3"
        within=1
    fi
}
check "p99 frame" "$p99" 0.5 ms
check "slowest level-build frame" "$build_max" 4 ms
check "peak resident memory" "$(awk -v k="$rss_kb" 'BEGIN { printf "%.1f", k / 1024 }')" 150 MB
exit "$within"
