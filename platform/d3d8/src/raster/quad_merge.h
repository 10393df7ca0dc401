// Cut, quad merging: a pair of triangles that make a quad drawn as one
// shape, walked as one span a row instead of two, with one texel box clip.
// Small turned sprite squares come as such pairs, with halves whose
// texture planes differ in the last bits (their corners are rounded one by
// one); each row of those passes from one half's planes to the other's at
// the shared edge.
#pragma once

#include "triangle_setup.h"

namespace platform::d3d8 {

// Joins `next` into `t` when the two share an edge, together make a
// convex quad and have the same attribute planes, so that drawing the quad
// gives exactly the pixels of drawing both: the top-left rule hands every
// pixel of the shared edge to one of them, and the quad keeps it. Depth
// counts only with `depthTest`, and must then be constant. Texture planes
// may differ by up to a texel (the halves of a turned square snapped
// corner by corner differ in their last bits): the quad is then split
// (HalfSplit), each pixel sampled with its own half's planes.
bool MergeIntoQuad(TriangleSetup* t, const TriangleSetup& next, bool depthTest);

}  // namespace platform::d3d8
