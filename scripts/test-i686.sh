#!/usr/bin/env bash
# Cross-builds the whole project for 32-bit x86 Linux in build-i686/ (the
# i686 preset) and runs its tests under qemu-i386: the 32-bit arithmetic
# of velkarion-x86.exe (SSE2, cmake/X86Sse2.cmake) held to the same golden
# frames and song as every other target, on machines that cannot run
# 32-bit Windows programs. Installs what is missing first (as root, or
# through sudo), adding i386 as a foreign architecture of this Debian
# machine. The tests left to ./test.sh are those scripts/test-arm64.sh
# leaves, for the same reasons (the emulated preset).
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/packages.sh
scripts/install-packages.sh "${I686_PACKAGES[@]}"
scripts/workflow.sh i686
