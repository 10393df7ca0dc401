// The galaxy: a turning five-armed spiral of 768 additively blended star
// sprites, seen by a camera that bobs and rolls. The backmost effect.
//
// Lifetime: the entry routine constructs it in place in a zero-filled
// memory block (AllocateBlock), calls Init once with the device in
// AppState.device, then ComposeFrame calls Render once per frame, first
// after the clear, inside the scene. The destructor releases what Init
// made, also after a failed Init; the caller then releases the block.
//
// Init draws 768 x 9 values from rand15 and must be its first user, so the
// galaxy looks the same on every run. Render reads the frame step once and
// advances the turn and each sprite's spin by it; it leaves the render and
// stage states it set for the effects drawn after it.
#pragma once

#include <d3d8.h>

#include "cosine_table.h"

struct GalaxyStar {
  // Fixed position in galaxy space: the plane z = 0, the centre at the
  // origin.
  float x;
  float y;
  float z;
  // Alpha equals red, green equals blue.
  D3DCOLOR colour;
  // The square's turn in the screen plane in cosine-table steps (2,048 a
  // turn); never wrapped, reduced modulo 2,048 where it is used.
  float spriteAngle;
  // Steps per second, signed; 325.9494 steps per second is 1 radian.
  float spriteSpin;
};

class GalaxyEffect {
 public:
  // Sets the star count and the turn; no stars, texture or vertex buffer
  // yet. Everything else relies on the block's zeros.
  GalaxyEffect();
  // Releases the star block, the sprite texture and the vertex buffer,
  // each only if present.
  ~GalaxyEffect();
  GalaxyEffect(const GalaxyEffect&) = delete;
  GalaxyEffect& operator=(const GalaxyEffect&) = delete;

  // Uploads the sprite, creates and prepares the vertex buffer, generates
  // the stars and fills the cosine table: 0, or -1 when the texture, the
  // vertex buffer or its first lock fails.
  int Init();
  // Projects every star and draws them in three batches of 256.
  void Render();

  int starCount;
  // 20000 x cos(i x 6.283184 / 2048): a turn is 2,048 entries; the 512
  // more let an index below 2,048 plus 512 read minus the sine unwrapped.
  float cosTable[kCosineTableSize];
  // Radians; falls by 0.1 per second and also drives the camera's path.
  float rotation;
  // 512 sprite squares of six vertices (XYZRHW | DIFFUSE | TEX1), two
  // halves of 256 used by alternate batches.
  IDirect3DVertexBuffer8* vertexBuffer;
  GalaxyStar* stars;
  IDirect3DTexture8* spriteTexture;
};
