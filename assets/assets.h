// The intro's embedded data, made by the build from the files in this folder
// (see cmake/EmbedAsset.cmake). Each array is followed by one zero byte.
#pragma once


// The galaxy's star sprite: 32 x 32 D3DFMT_R5G6B5 texels, rows top to
// bottom, 2,048 bytes, converted from star.png.
extern const unsigned char StarSprite[];
extern const unsigned long StarSpriteSize;
