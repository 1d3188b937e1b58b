#!/usr/bin/env bash
# Runs the reference per-frame workload and prints only its 'peer.' lines.
#   bench/reference_workload.sh [--frames N]
# Looks for the program in build/ (or in $HOPRUN_BUILD_DIR when set) under
# bench/reference_workload/. Exit status: the program's (0 when its counts
# check out).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${HOPRUN_BUILD_DIR:-$root/build}"
program="$build/bench/reference_workload/reference_workload"
if [[ ! -x "$program" ]]; then
    echo "reference_workload.sh: $program is not built (cmake --build $build --target reference_workload)" >&2
    exit 2
fi

# The launch time, taken by bash itself (no extra process) right before the
# program starts, so its cold start counts from the real start of the process.
# Without it (bash before 5.0) the program falls back to the kernel's start time.
set +e
if [[ -n "${EPOCHREALTIME:-}" ]]; then
    HOPRUN_LAUNCHED_AT="$EPOCHREALTIME" "$program" "$@" | grep '^peer\.'
else
    "$program" "$@" | grep '^peer\.'
fi
status=("${PIPESTATUS[@]}")
set -e
exit "${status[0]}"
