# Sourced by the scripts that build the native program: the Debian packages
# it needs, and what only its tests use (ffmpeg, to check
# velkarion-capture's videos; libopenmpt, a second player for the song).
BUILD_PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libfreetype-dev libfontconfig-dev libxmp-dev libpng-dev libhwy-dev
  fonts-wine fonts-dejavu-core
  libgtest-dev libbenchmark-dev
  xvfb xauth xdotool x11-apps libx11-dev
)
TEST_PACKAGES=(ffmpeg libopenmpt-dev)
