#!/usr/bin/env bash
# Cross-builds the whole project for ARM64 in build-arm64/ (the arm64
# preset) and runs its tests under qemu-user. Installs what is missing
# first (as root, or through sudo), adding arm64 as a foreign architecture
# of this Debian machine.
#
# The test preset leaves four groups of tests to ./test.sh. IntroUnderX
# and its signal table (Signals/IntroUnderXSignalled) drive the live intro
# under Xvfb against deadlines (Escape or a signal ends it within two
# seconds) that the intro, slowed many times over by the emulator, can miss
# on a busy machine; what they check beyond the other tests is the X
# session and signal delivery, not the CPU, and signals sent into an
# emulated program with threads test the emulator as much as the program. LongRunTest bounds the growth of the process's peak
# memory, and under the emulator that includes the emulator's own cache of
# translated code, which grows as new code runs. CaptureShortOf limits the
# capture's address space and processes, which under the emulator are
# first the emulator's own: it reserves more address space than the limit
# and needs threads of its own before the program runs at all. The tests
# that hold another build's programs to this one (the page, Windows) are
# those builds' own jobs. The asset generators and the tests of the files
# they write (the song's analyses, the generators' output) measure files,
# not arithmetic, so the preset does not build them
# (VELKARION_ASSET_GENERATORS): the golden song hash and frames, which run
# here, show this build plays and draws the same bytes as the native one
# they are measured on. What only says where a fault lies once those fail
# is left out too, as the arithmetic is the same there: the golden frames
# drawn by one thread (the two-thread runs draw the same bytes) and the
# random draws with one of the rasteriser's cuts off (the programs draw
# with every cut on, as the draws that stay do).
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/packages.sh
scripts/install-packages.sh "${ARM64_PACKAGES[@]}"
scripts/workflow.sh arm64
