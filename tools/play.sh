#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game. Extra arguments go to
# the game (for example: tools/play.sh --seed 7). Without a display the game
# runs headless and says so.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh" "$root/build" -DHOPRUN_TESTS=OFF -DHOPRUN_BENCH=OFF
exec "$root/build/hoprun" "$@"
