#!/usr/bin/env bash
# Fuzzes the module source and the player's load-and-play with libFuzzer for
# a bounded time (FUZZ_SECONDS, default 60), starting from the song and the
# small corpus in tests/fuzz/corpus. Builds with Debian's clang in
# build-fuzz/ (the fuzz preset), with AddressSanitizer and
# UndefinedBehaviorSanitizer on all of it, at -O1 with line tables only
# (-g1), as the sanitizer builds: all a report needs, for half the compile
# time, while the inputs run mostly in libxmp. Fails on any crash, hang, leak
# or sanitizer report; prints the number of inputs run. New inputs it finds
# stay in build-fuzz/corpus, out of the repository.
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/packages.sh
scripts/install-packages.sh "${FUZZ_PACKAGES[@]}"

# The build runs its own tools (asset embedding), leak checks off (the
# build preset says so): a leak in a tool that ends at once is not what
# this job looks for.
scripts/workflow.sh fuzz

corpus=build-fuzz/corpus
mkdir -p "$corpus" build-fuzz/artifacts
cp assets/song.xm "$corpus/song.xm"
log=build-fuzz/fuzz.log
# A song that plays a few seconds in well under a second: five seconds on
# one input is a hang. Inputs are kept a little above the song's size.
status=0
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  build-fuzz/tests/fuzz/player_fuzz "$corpus" tests/fuzz/corpus \
  -max_total_time="${FUZZ_SECONDS:-60}" -timeout=5 -rss_limit_mb=2048 -max_len="$(($(stat -c %s assets/song.xm) + 4096))" \
  -artifact_prefix=build-fuzz/artifacts/ -print_final_stats=1 2>&1 | tee "$log" || status=$?
executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
echo "fuzz-player: ${executions:-0} executions"
if [ "$status" -ne 0 ]; then
  echo "fuzz-player: failed; the input is in build-fuzz/artifacts/" >&2
  exit "$status"
fi
