#!/usr/bin/env bash
# Times the whole intro frame of this tree (A) against another commit (B)
# in one run: builds B's benchmark in a worktree of its own, then runs A and
# B in turn, ROUNDS times each, so that both see the machine at the same
# moments, and prints each benchmark's median for A and B and their ratio.
#
#   scripts/bench-ab.sh COMMIT [FILTER] [ROUNDS]
#
# FILTER picks benchmarks as --benchmark_filter does (default: all of
# BM_IntroFrame, every instruction set and thread count); ROUNDS defaults
# to 7. Quote medians taken on an otherwise idle machine.
set -euo pipefail
cd "$(dirname "$0")/.."

base=${1:?usage: scripts/bench-ab.sh COMMIT [FILTER] [ROUNDS]}
filter=${2:-BM_IntroFrame}
rounds=${3:-7}

source scripts/packages.sh
scripts/install-packages.sh "${BUILD_PACKAGES[@]}"

worktree=build-ab/$(git rev-parse --short "$base")
if [[ ! -d $worktree ]]; then
  git worktree add --detach "$worktree" "$base"
fi
for tree in . "$worktree"; do
  (cd "$tree" && cmake --preset linux >/dev/null && cmake --build --preset linux --target intro_frame -j"$(nproc)")
done

results=$(mktemp)
trap 'rm -f "$results"' EXIT
for ((round = 1; round <= rounds; ++round)); do
  for side in A B; do
    tree=.
    [[ $side == B ]] && tree=$worktree
    # CSV rows: "name",iterations,real_time,cpu_time,time_unit,...
    "$tree/build/bench/intro_frame" --benchmark_filter="$filter" --benchmark_format=csv 2>/dev/null |
      awk -F, -v side="$side" '/^"BM_/ { gsub(/"/, "", $1); print side, $1, $3 }' >>"$results"
  done
done

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
printf '%-48s %10s %10s %6s\n' "benchmark ($rounds rounds)" "A (ms)" "B (ms)" "A/B"
for name in $(awk '{ print $2 }' "$results" | sort -u); do
  a=$(awk -v n="$name" '$1 == "A" && $2 == n { print $3 }' "$results" | median)
  b=$(awk -v n="$name" '$1 == "B" && $2 == n { print $3 }' "$results" | median)
  printf '%-48s %10.3f %10.3f %6.2f\n' "$name" "$a" "$b" "$(awk -v a="$a" -v b="$b" 'BEGIN { print a / b }')"
done
