#!/usr/bin/env bash
# Runs one fuzz target under libFuzzer with the address and undefined-
# behaviour sanitizers. Usage: tools/fuzz.sh <name> [seconds]
#   <name> is a target in fuzz/ (fuzz/<name>_fuzz.cpp), e.g. csv, save, kvstore.
# Builds with clang++ into build-fuzz-clang/ (installing clang when missing),
# starts from fuzz/corpus/<name> and keeps what it learns in
# build-fuzz-clang/corpus/<name> (the seed folder stays as it is). Crashing
# inputs land in fuzz/crashes/<name>/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
name=${1:-}
seconds=${2:-60}
if [[ -z "$name" || ! -f "$root/fuzz/${name}_fuzz.cpp" ]]; then
  echo "usage: $0 <name> [seconds]; targets:" >&2
  for f in "$root"/fuzz/*_fuzz.cpp; do b=$(basename "$f"); echo "  ${b%_fuzz.cpp}" >&2; done
  exit 2
fi
[[ "$seconds" =~ ^[0-9]+$ ]] || { echo "seconds must be a whole number" >&2; exit 2; }

if ! command -v clang++ >/dev/null; then
  echo "Installing clang"
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || { echo "Need root (or sudo) to install clang." >&2; exit 1; }
    sudo_cmd=(sudo)
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends clang >/dev/null
fi

build="$root/build-fuzz-clang"
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DHOPRUN_TESTS=ON -DHOPRUN_BENCH=OFF -DHOPRUN_LIBFUZZER=ON \
    "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link $sanitizers" \
    "-DCMAKE_EXE_LINKER_FLAGS=$sanitizers" >/dev/null
fi
cmake --build "$build" --target "fuzz_$name" -j"$(nproc 2>/dev/null || echo 2)"

corpus="$build/corpus/$name"
crashes="$root/fuzz/crashes/$name"
mkdir -p "$corpus" "$crashes"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
# -timeout: an input that takes longer than this is reported as a hang.
"$build/fuzz/fuzz_$name" "$corpus" "$root/fuzz/corpus/$name" \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
  -artifact_prefix="$crashes/" -print_final_stats=1
