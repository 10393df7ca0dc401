// The page's one font face: Debian's fonts-wine tahomabd.ttf, embedded by
// the build from the file installed on the machine that builds the page.
#pragma once

extern const unsigned char EmbeddedTahomaBold[];
extern const unsigned long EmbeddedTahomaBoldSize;
