#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer +
# UndefinedBehaviorSanitizer in build-asan/ and with ThreadSanitizer in
# build-tsan/ (the asan and tsan presets), runs the tests in each, and
# fails on any report. Installs what is missing first.
#   scripts/test-sanitizers.sh            both
#   scripts/test-sanitizers.sh asan|tsan  one of them
# Both check the programs and their tests; the asset generators and the
# tests of the files they write (the song's analyses, the generators'
# output), which ./test.sh holds to the committed files, are not built
# (VELKARION_ASSET_GENERATORS). Neither runs the random draws with one of
# the rasteriser's cuts off: the programs draw with every cut on, as the
# draws that stay do, and ./test.sh runs them to say which cut is wrong.
# AddressSanitizer runs every other test of ./test.sh. ThreadSanitizer
# leaves out those that run on one thread alone and mostly compute (PNG
# files, the twelve-hour run, the golden frames drawn by one thread), and
# repeats of what two threads already did under it: two of each
# instruction set's three seeds, and the golden frames per instruction
# set, as the rows a thread draws are shared out alike for every one (the
# reference's and this processor's own two-thread runs stay, the latter
# drawing every frame). It would find nothing more there, and they took
# most of its time. The presets set the sanitizers' flags: line tables
# only (-g1), all that a report's file:line needs, and AddressSanitizer at
# -O1, as its authors advise (half the compile time of -O2 -g). They set
# the options too: any report ends the process that made it with a
# failure, so the test running it fails. The tests hand these settings on
# to the programs they start (tests/support/child_process.cpp).
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/packages.sh
scripts/install-packages.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

# run <preset> [command prefix]
run() {
  local preset=$1 started=$SECONDS
  shift
  "$@" scripts/workflow.sh "$preset"
  echo "$preset: built and tested in $((SECONDS - started)) s"
}

which=${1:-both}
case $which in
  asan | tsan | both) ;;
  *) echo "usage: $0 [asan|tsan]" >&2; exit 2 ;;
esac

if [ "$which" != tsan ]; then
  run asan
fi

if [ "$which" != asan ]; then
  # ThreadSanitizer (GCC 12) keeps its shadow memory at fixed addresses,
  # which a kernel placing mappings with more random bits may already have
  # used ("unexpected memory mapping"); without address randomisation the
  # layout is the one it expects.
  tsan_prefix=()
  probe=$(mktemp)
  echo 'int main() {}' | g++ -x c++ -fsanitize=thread -o "$probe" -
  "$probe" 2>/dev/null || tsan_prefix=(setarch "$(uname -m)" -R)
  rm -f "$probe"
  run tsan "${tsan_prefix[@]}"
fi
