// The font face embedded in the program: Debian's fonts-wine tahomabd.ttf,
// embedded by the build from the file installed on the machine that builds
// it (../../CMakeLists.txt).
#pragma once

extern const unsigned char EmbeddedTahomaBold[];
extern const unsigned long EmbeddedTahomaBoldSize;
