#!/usr/bin/env bash
# Fuzzes the module source and the player's load-and-play with libFuzzer for
# a bounded time (FUZZ_SECONDS, default 60), starting from the song and the
# small corpus in tests/fuzz/corpus. Builds with Debian's clang in
# build-fuzz/, with AddressSanitizer and UndefinedBehaviorSanitizer on all
# of it. Fails on any crash, hang, leak or sanitizer report; prints the
# number of inputs run. New inputs it finds stay in build-fuzz/corpus, out
# of the repository.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-packages.sh \
  clang libclang-rt-14-dev cmake make pkg-config \
  libsdl2-dev libfreetype-dev libfontconfig-dev libxmp-dev libpng-dev libhwy-dev \
  libgtest-dev libbenchmark-dev libx11-dev

sanitizers="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all -fno-omit-frame-pointer -g"
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Release -DVELKARION_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$sanitizers" -DCMAKE_CXX_FLAGS="$sanitizers"
# The build runs its own tools (asset embedding); a leak in a tool that
# ends at once is not what this job looks for.
ASAN_OPTIONS=detect_leaks=0 cmake --build build-fuzz -j"$(nproc)" --target player_fuzz

corpus=build-fuzz/corpus
mkdir -p "$corpus" build-fuzz/artifacts
cp assets/song.xm "$corpus/song.xm"
log=build-fuzz/fuzz.log
# A song that plays a few seconds in well under a second: five seconds on
# one input is a hang. Inputs are kept a little above the song's size.
status=0
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  build-fuzz/tests/fuzz/player_fuzz "$corpus" tests/fuzz/corpus \
  -max_total_time="${FUZZ_SECONDS:-60}" -timeout=5 -rss_limit_mb=2048 -max_len=65536 \
  -artifact_prefix=build-fuzz/artifacts/ -print_final_stats=1 2>&1 | tee "$log" || status=$?
executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
echo "fuzz-player: ${executions:-0} executions"
if [ "$status" -ne 0 ]; then
  echo "fuzz-player: failed; the input is in build-fuzz/artifacts/" >&2
  exit "$status"
fi
