#!/usr/bin/env bash
# scripts/measure-live.sh [RUNS]
#
# Measures the live program (build/velkarion, preset linux) on a machine
# without a GPU: a private Xvfb at 1920x1080x24, sound to SDL's disk driver.
# Each run (3 by default) starts the program and reports the milliseconds
# to its first picture on the screen, its share of one core over 10 s of
# running and its resident memory (now and peak), then ends it with
# SIGTERM; the last line gives the medians. Variables set for the command
# reach the program, e.g. SDL_RENDER_DRIVER=opengl scripts/measure-live.sh
# measures the OpenGL renderer. Installs what is missing and builds the
# program and the probe first.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-3}
source scripts/packages.sh
scripts/install-packages.sh "${BUILD_PACKAGES[@]}"
cmake --preset linux >/dev/null
cmake --build --preset linux -j2 --target velkarion live_picture_probe >/dev/null
program=${VELKARION:-build/velkarion}
probe=build/bench/live_picture_probe

work=$(mktemp -d /tmp/velkarion-measure-XXXXXX)
Xvfb -displayfd 3 -screen 0 1920x1080x24 -br -nolisten tcp 3>"$work/display" 2>/dev/null &
server=$!
trap 'kill $server 2>/dev/null; wait $server 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
export DISPLAY=:$(head -n1 "$work/display")
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null

for run in $(seq "$runs"); do
  # SDL's disk driver announces itself on stderr: shown only on failure.
  if ! "$probe" "$program" 10 2>"$work/stderr" | tee -a "$work/results" || [ "${PIPESTATUS[0]}" != 0 ]; then
    cat "$work/stderr" >&2
    exit 1
  fi
  # The window is gone and the screen black again before the next start.
  sleep 1
done

# The median of each field over the runs.
awk '
  { for (i = 1; i <= NF; ++i) { split($i, pair, "="); values[pair[1]] = values[pair[1]] " " pair[2]; names[i] = pair[1] } }
  END {
    line = "median:"
    for (i = 1; i in names; ++i) {
      n = split(values[names[i]], v, " ")
      for (a = 1; a <= n; ++a) for (b = a + 1; b <= n; ++b) if (v[b] + 0 < v[a] + 0) { t = v[a]; v[a] = v[b]; v[b] = t }
      median = n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
      line = line " " names[i] "=" median
    }
    print line
  }' "$work/results"
