#!/usr/bin/env bash
# Builds velkarion-x64.exe and velkarion-x86.exe (scripts/build-windows.sh)
# and tests them under Wine on Xvfb: the intro on screen and Escape, its
# music (the box without a sound output, wave-out with one), the start-up
# failures through real Direct3D 8 faults, and frames drawn by Wine's
# Direct3D 8 held to velkarion-capture's (tests/windows). The 64-bit exe
# runs under 64-bit Wine; the 32-bit one under 32-bit Wine, only where this
# machine runs 32-bit x86 programs (else this says that it skipped them,
# and why). The Linux side of those tests is the native build's (build/),
# whose ./test.sh leaves them out. Installs what is missing first (as root,
# or through sudo).
set -euo pipefail
cd "$(dirname "$0")/.."
out=$PWD/build-windows

scripts/build-windows.sh

# Wine; the X server and tools the tests drive it with come with the
# native build's packages.
source scripts/packages.sh
scripts/install-packages.sh "${WINDOWS_TEST_PACKAGES[@]}" "${BUILD_PACKAGES[@]}"

# Two Wine prefixes of our own beside each exe: wine/ without a sound
# driver, so that the music's failure path runs the same on every machine,
# and wine-alsa/ with ALSA only, which the sound test points at a file.
# Wine's call trace, when a test turns it on, shows MessageBoxA only, with
# its text. A 32-bit exe gets 32-bit prefixes.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
prepare_prefixes() {
  local arch=$1 audio prefix
  for prefix in wine wine-alsa; do
    export WINEPREFIX=$out/$arch/$prefix
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      if [ "$arch" = x86 ]; then WINEARCH=win32 wine wineboot --init; else wine wineboot --init; fi
    fi
    audio=""
    [ "$prefix" = wine-alsa ] && audio=alsa
    wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /d "$audio" /f
    wine reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /d user32.MessageBoxA /f
    wineserver -w
  done
}

# Whether this machine runs 32-bit x86 programs itself: one that only
# exits, built for i386 with no library. Run by qemu through binfmt_misc
# instead, it would pass, but Wine does not start under qemu.
runs_i386_programs() {
  local probe=$out/i386-probe
  if grep -qsx enabled /proc/sys/fs/binfmt_misc/qemu-i386; then return 1; fi
  printf 'void _start(void) { __asm__ volatile("movl $1, %%eax; xorl %%ebx, %%ebx; int $0x80"); }\n' >"$probe.c"
  gcc -m32 -nostdlib -static -o "$probe" "$probe.c" && "$probe" 2>/dev/null
}

prepare_prefixes x64
scripts/workflow.sh windows-x64-wine

# wine32 goes only where i386 programs run: on any other machine it breaks
# 64-bit Wine too, whose start script then picks the 32-bit loader.
if runs_i386_programs; then
  scripts/install-packages.sh "${WINDOWS_X86_TEST_PACKAGES[@]}"
  prepare_prefixes x86
  scripts/workflow.sh windows-x86-wine
else
  echo "test-windows: skipped the Wine tests of velkarion-x86.exe: this machine does not run" \
    "32-bit x86 programs (the kernel has no 32-bit support), so 32-bit Wine cannot start here." \
    "scripts/test-i686.sh tests the 32-bit build's arithmetic instead." >&2
fi
