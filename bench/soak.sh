#!/usr/bin/env bash
# A long soak of the game in the address/undefined-behaviour sanitizer build:
# the autoplay bot plays ROUNDS rounds on each of the four levels, one level
# per process, all levels side by side. Not part of the test suite (it runs
# for tens of minutes); run it before a release or after deep changes.
#
# Usage: bench/soak.sh [BUILD_DIR] [ROUNDS_PER_LEVEL] [SEED]
#   BUILD_DIR defaults to build-sanitize (configure it with -DHOPRUN_SANITIZE=ON).
# Prints, per level: rounds played, exit code, peak memory, sanitizer findings,
# wall time; exits 1 when any level failed or any finding was reported.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build-sanitize"}
rounds=${2:-250}
seed=${3:-1}
game="$build/hoprun"
[[ -x "$game" ]] || { echo "soak: no game at $game (build the sanitizer tree first)" >&2; exit 2; }
out=$(mktemp -d "${TMPDIR:-/tmp}/hoprun-soak-XXXXXX")
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=0

for level in 0 1 2 3; do
  (
    start=$(date +%s)
    /usr/bin/time -f "%M" -o "$out/rss-$level" \
      "$game" sim --level "$level" --rounds "$rounds" --seed "$seed" >"$out/rounds-$level.jsonl" 2>"$out/log-$level"
    echo $? >"$out/rc-$level"
    echo $(($(date +%s) - start)) >"$out/secs-$level"
  ) &
done
wait

fail=0
total=0
printf "%-6s %-7s %-5s %-12s %-9s %s\n" level rounds exit "peak MiB" findings seconds
for level in 0 1 2 3; do
  played=$(grep -c '"round"' "$out/rounds-$level.jsonl" 2>/dev/null || true)
  played=${played:-0}
  rc=$(cat "$out/rc-$level")
  rss=$(tail -1 "$out/rss-$level" 2>/dev/null || echo 0)
  findings=$(grep -cE "ERROR: (Address|Leak)Sanitizer|runtime error:" "$out/log-$level" || true)
  printf "%-6s %-7s %-5s %-12s %-9s %s\n" "$level" "$played" "$rc" "$((rss / 1024))" "${findings:-0}" \
    "$(cat "$out/secs-$level")"
  total=$((total + played))
  if [[ "$rc" != 0 || "${findings:-0}" != 0 || "$played" -lt "$rounds" ]]; then fail=1; fi
done
echo "total rounds: $total; logs in $out"
exit $fail
