#!/usr/bin/env bash
# Builds everything with AddressSanitizer + UndefinedBehaviorSanitizer in
# build-asan/ and with ThreadSanitizer in build-tsan/, runs every test in
# each, and fails on any report. Installs what is missing first.
#   scripts/test-sanitizers.sh            both
#   scripts/test-sanitizers.sh asan|tsan  one of them
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
suppressions=$root/scripts/sanitizers

source scripts/packages.sh
scripts/install-packages.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

# Any report ends the process that made it with a failure, so the test
# running it fails. The tests hand these settings on to the programs they
# start (tests/support/child_process.cpp).
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1
export LSAN_OPTIONS=suppressions=$suppressions/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1

# build_and_test <dir> <sanitizer flags> [command prefix for the tests]
build_and_test() {
  local dir=$1 flags=$2
  shift 2
  local started=$SECONDS
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags"
  cmake --build "$dir" -j"$(nproc)"
  (cd "$dir" && "$@" ctest --output-on-failure -j"$(nproc)")
  echo "$dir: built and tested in $((SECONDS - started)) s"
}

which=${1:-both}
case $which in
  asan | tsan | both) ;;
  *) echo "usage: $0 [asan|tsan]" >&2; exit 2 ;;
esac
common="-g -fno-omit-frame-pointer"

if [ "$which" != tsan ]; then
  build_and_test build-asan "$common -fsanitize=address,undefined -fno-sanitize-recover=all"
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
  build_and_test build-tsan "$common -fsanitize=thread" "${tsan_prefix[@]}"
fi
