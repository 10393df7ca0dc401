// The logo and its credits: a translucent dark band across the bottom of
// the screen, the logo over its left end and, near its right end, one
// credit line at a time that slides in from the right, holds and slides
// out to the left while fading, six seconds a line.
//
// Lifetime: the entry routine constructs it in place in a zero-filled
// memory block (AllocateBlock), first of the three effects, and calls Init
// once with the device in AppState.device; ComposeFrame calls Render once
// per frame, inside the scene, after the galaxy. The destructor releases
// what Init made, also after a failed Init; the caller then releases the
// block.
//
// Render relies on the stage operations the galaxy leaves (modulate colour
// and alpha on stage 0, stage 1 disabled, lighting off, flat shading) and
// leaves blending off, culling clockwise and linear filters behind it.
#pragma once

#include <cstdint>

#include <d3d8.h>

class LogoEffect {
 public:
  // Sets the four objects to none and the credit cycle to the end of its
  // last line, so the first frame starts the first line. Everything else
  // relies on the block's zeros.
  LogoEffect();
  // Releases the texture and the logo, band and credit buffers, in this
  // order, each only if present.
  ~LogoEffect();
  LogoEffect(const LogoEffect&) = delete;
  LogoEffect& operator=(const LogoEffect&) = delete;

  // Uploads the logo image (A8R8G8B8, else converted in place to
  // A4R4G4B4), rasterises the credit lines into it and builds the three
  // vertex buffers: 0, or -1 when both uploads fail or a buffer cannot be
  // created or locked.
  int Init();
  // The band, the credit line (AnimateCredits) and the logo.
  void Render();
  // Draws the four credit lines into texture rows 128-191, 16 rows each,
  // as grey levels with equal alpha, and records their widths.
  void RasteriseCredits();
  // Advances the credit timer by the frame step, moves and fades the
  // credit quad, and draws it.
  void AnimateCredits();

  // 256 x 256: the logo's left 256 columns in rows 0-63, its right 24 in
  // rows 64-127, the credit lines in rows 128-191.
  IDirect3DTexture8* texture;
  // Two strips of four 0x104 vertices (x, y, z, rhw, u, v): the logo's
  // two parts, one texel to one pixel.
  IDirect3DVertexBuffer8* logoQuads;
  // One strip of four 0x044 vertices (x, y, z, rhw, colour): black at
  // alpha 160 over y 424-456.
  IDirect3DVertexBuffer8* band;
  // One strip of four 0x144 vertices (x, y, z, rhw, colour, u, v), numbered
  // top left, top right, bottom left, bottom right. Its x and colour are
  // written every frame, u and v at each change of line; the slide-out
  // moves on from the x the previous frame left here.
  IDirect3DVertexBuffer8* creditQuad;
  // D3DFMT_A8R8G8B8 or D3DFMT_A4R4G4B4: what the texture was made in.
  D3DFORMAT textureFormat;
  // Each credit line's width in pixels.
  std::int32_t creditWidths[4];
  // The line shown, 0 to 3.
  std::int32_t creditIndex;
  // Seconds since the line began.
  float creditTime;
};
