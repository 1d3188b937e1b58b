#!/usr/bin/env bash
# The windowed game's frame rate in the software renderer at 1280x720, each
# level played by the autoplay bot with the frame-rate cap lifted:
#   bench/window_fps.sh [--frames N] [--levels "0 1 2 3"]
# Needs a display or xvfb-run. Looks for the game in build/ (or
# $HOPRUN_BUILD_DIR). Prints one line per level: "level L fps F".
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${HOPRUN_BUILD_DIR:-$root/build}"
game="$build/hoprun"
frames=900
levels="0 1 2 3"
while [[ $# -gt 0 ]]; do
    case "$1" in
        --frames) frames="$2"; shift 2 ;;
        --levels) levels="$2"; shift 2 ;;
        *) echo "window_fps.sh: unknown option '$1'" >&2; exit 2 ;;
    esac
done
if [[ ! -x "$game" ]]; then
    echo "window_fps.sh: $game is not built (cmake --build $build --target hoprun)" >&2
    exit 2
fi
run=()
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    if ! command -v xvfb-run >/dev/null; then
        echo "window_fps.sh: no display and no xvfb-run (apt-get install xvfb xauth)" >&2
        exit 2
    fi
    run=(xvfb-run -a -s "-screen 0 1280x720x24")
fi
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
for level in $levels; do
    line="$(SDL_RENDER_DRIVER=software "${run[@]}" "$game" --play-level "$level" --autoplay --uncapped \
        --frames "$frames" --data-dir "$data" 2>/dev/null | grep '^uncapped:' || true)"
    fps="$(sed -n 's/.*: \([0-9.]*\) frames per second.*/\1/p' <<<"$line")"
    if [[ -z "$fps" ]]; then
        echo "window_fps.sh: level $level did not report a frame rate" >&2
        exit 2
    fi
    echo "level $level fps $fps"
done
