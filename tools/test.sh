#!/usr/bin/env bash
# Installs what is missing, checks that includes point down the source
# floors, builds with warnings as errors, and runs every test twice: a Release
# build, then an address/undefined-behaviour sanitizer build; runs the ad
# network's and the rasteriser's threads' tests under the thread sanitizer. Finishes with the asset check.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software

echo "== Include direction"
"$root/tools/setup.sh" --packages-only
python3 "$root/tools/check-includes.py" "$root/src"

echo "== Release build and tests"
"$root/tools/setup.sh" "$root/build" -DHOPRUN_WERROR=ON -DHOPRUN_TESTS=ON -DHOPRUN_BENCH=ON
ctest --test-dir "$root/build" --output-on-failure -j"$jobs" --timeout 600

echo "== Thread sanitizer: the ad network and the rasteriser's threads"
# Only those tests are built here, instrumented; the engine they link
# has the Release build's flags, so it comes from the compiler cache and the
# step takes seconds.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
cmake -S "$root" -B "$root/build-threads" -DCMAKE_BUILD_TYPE=Release -DHOPRUN_WERROR=ON \
  -DHOPRUN_TESTS=OFF -DHOPRUN_BENCH=OFF -DHOPRUN_THREAD_CHECK=ON >/dev/null
cmake --build "$root/build-threads" -j"$jobs" --target test_ad_threads test_band_threads
TSAN_OPTIONS=halt_on_error=1 "$root/build-threads/test_ad_threads"
TSAN_OPTIONS=halt_on_error=1 "$root/build-threads/test_band_threads"

echo "== Sanitizer build and tests"
# -Og keeps assertions and every sanitizer check but runs the tests about
# three times faster than -O0; -g1 (line tables) is all a sanitizer report
# needs and compiles faster than full debug information.
"$root/tools/setup.sh" "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-Og -g1" \
  -DHOPRUN_SANITIZE=ON -DHOPRUN_WERROR=ON -DHOPRUN_TESTS=ON -DHOPRUN_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$root/build-sanitize" --output-on-failure -j"$jobs" --timeout 900

echo "== Asset check"
"$root/build/hoprun" check-assets
echo "All tests passed."
