// The three pre-transformed vertex layouts the effects draw with: x and y in
// pixels of the 640x480 back buffer (x right, y down), z and rhw as each
// effect gives them, colours 0xAARRGGBB.
#pragma once

#include <d3d8.h>

#include <cstdint>

// Grey level n (0..255) in all four bytes of a colour, alpha included.
constexpr D3DCOLOR Grey(std::int64_t level) { return static_cast<D3DCOLOR>(level) * 0x01010101u; }

// XYZRHW | DIFFUSE | TEX1 (0x144, 28 bytes): stars, credit line, scroll lines.
struct ColouredTexturedVertex {
  float x, y, z, rhw;
  D3DCOLOR colour;
  float u, v;
};
constexpr DWORD kColouredTexturedFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// XYZRHW | TEX1 (0x104, 24 bytes): the logo, drawn with the texels' own colour.
struct TexturedVertex {
  float x, y, z, rhw;
  float u, v;
};
constexpr DWORD kTexturedFvf = D3DFVF_XYZRHW | D3DFVF_TEX1;

// XYZRHW | DIFFUSE (0x044, 20 bytes): the band and the backdrop tiles.
struct ColouredVertex {
  float x, y, z, rhw;
  D3DCOLOR colour;
};
constexpr DWORD kColouredFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;

static_assert(sizeof(ColouredTexturedVertex) == 28 && kColouredTexturedFvf == 0x144);
static_assert(sizeof(TexturedVertex) == 24 && kTexturedFvf == 0x104);
static_assert(sizeof(ColouredVertex) == 20 && kColouredFvf == 0x044);
