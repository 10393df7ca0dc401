// The intro's embedded data, made by the build from the files in this folder
// (see cmake/EmbedAsset.cmake). Each array is followed by one zero byte.
#pragma once


// The galaxy's star sprite: 32 x 32 D3DFMT_R5G6B5 texels, rows top to
// bottom, 2,048 bytes, converted from star.png.
extern const unsigned char StarSprite[];
extern const unsigned long StarSpriteSize;

// The scroll text: printable ASCII with CR LF and LF line ends, 631 bytes
// and the zero byte that ends it.
extern const unsigned char ScrollText[];
extern const unsigned long ScrollTextSize;

// The logo texture image: 256 x 256 texels of 4 bytes (blue, green, red,
// alpha), rows top to bottom, 262,144 bytes, laid out from logo.png: its
// left 256 columns in rows 0-63, its right 24 columns in rows 64-127,
// columns 0-23; every other texel zero. Writable: the 16-bit fallback
// converts it in place.
extern unsigned char LogoImage[];
extern const unsigned long LogoImageSize;

// The soundtrack: an XM module (format 0x0104, 8 channels, 10 orders
// restarting at order 1), as written by tools/composer.
extern const unsigned char SongModule[];
extern const unsigned long SongModuleSize;
