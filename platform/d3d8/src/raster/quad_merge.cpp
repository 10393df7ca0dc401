#include "quad_merge.h"

#include <algorithm>
#include <cstdint>

#include "pixel_math.h"

namespace platform::d3d8 {

namespace {

// The same affine function on the pixel grid: equal steps, and equal
// values once moved to the same reference pixel.
bool SamePlane(std::uint32_t a, std::int32_t adx, std::int32_t ady, std::uint32_t b, std::int32_t bdx, std::int32_t bdy,
               std::uint32_t moveX, std::uint32_t moveY) {
  return adx == bdx && ady == bdy &&
         a + static_cast<std::uint32_t>(adx) * moveX + static_cast<std::uint32_t>(ady) * moveY == b;
}

std::int64_t Cross(const TriangleSetup& t, int a, int b, int c) {
  return (t.x[b] - t.x[a]) * (t.y[c] - t.y[b]) - (t.y[b] - t.y[a]) * (t.x[c] - t.x[b]);
}

// `half`'s plane moved to the reference pixel (rx, ry): exact, or false
// when it would leave the signed 32-bit range the kernels read it in.
bool MovePlane(std::uint32_t value, std::int32_t dx, std::int32_t dy, const TriangleSetup& half, int rx, int ry,
               std::int64_t* moved) {
  *moved = std::int64_t{static_cast<std::int32_t>(value)} + std::int64_t{dx} * (rx - half.referenceX) +
           std::int64_t{dy} * (ry - half.referenceY);
  return *moved >= INT32_MIN && *moved <= INT32_MAX;
}

// How far apart two planes from the quad's reference pixel come anywhere
// in the quad, in the planes' units: an affine difference is greatest at a
// corner. False when the steps differ by a texel a pixel or more, which no
// pair of rounded halves does.
bool PlaneGap(const TriangleSetup& quad, std::int64_t a, std::int32_t aDx, std::int32_t aDy, std::int64_t b,
              std::int32_t bDx, std::int32_t bDy, std::int64_t* gap) {
  constexpr std::int64_t kLimit = std::int64_t{1} << 16;
  const std::int64_t dx = std::int64_t{aDx} - bDx;
  const std::int64_t dy = std::int64_t{aDy} - bDy;
  if (dx <= -kLimit || dx >= kLimit || dy <= -kLimit || dy >= kLimit) return false;
  for (int c = 0; c < 4; ++c) {
    // In 1/256 units: corners are snapped to 1/256 pixel. Every term is
    // under 2^48 (values within 2^32, offsets within 2^30).
    const std::int64_t scaled = (a - b) * 256 + dx * (quad.x[c] - std::int64_t{quad.referenceX} * 256) +
                                dy * (quad.y[c] - std::int64_t{quad.referenceY} * 256);
    *gap = std::max(*gap, (scaled < 0 ? -scaled : scaled) / 256 + 1);
  }
  return true;
}

// The split of a quad (corners as MergeIntoQuad orders them: the shared
// edge joins 0 and 2, `first`'s half holds 3 and `second`'s 1) whose
// halves' texture planes differ; false when they differ by a texel or more
// anywhere in it.
bool SplitIntoHalves(const TriangleSetup& first, const TriangleSetup& second, TriangleSetup* quad) {
  const int rx = quad->referenceX, ry = quad->referenceY;
  std::int64_t firstU, firstV, secondU, secondV;
  if (!MovePlane(first.u, first.uDx, first.uDy, first, rx, ry, &firstU) ||
      !MovePlane(first.v, first.vDx, first.vDy, first, rx, ry, &firstV) ||
      !MovePlane(second.u, second.uDx, second.uDy, second, rx, ry, &secondU) ||
      !MovePlane(second.v, second.vDx, second.vDy, second, rx, ry, &secondV)) {
    return false;
  }
  std::int64_t gap = 0;
  if (!PlaneGap(*quad, firstU, first.uDx, first.uDy, secondU, second.uDx, second.uDy, &gap) ||
      !PlaneGap(*quad, firstV, first.vDx, first.vDy, secondV, second.vDx, second.vDy, &gap) ||
      gap > (std::int64_t{1} << kAttributeFractionBits)) {
    return false;
  }

  HalfSplit& h = quad->halves;
  h.top = quad->y[0] <= quad->y[2] ? 0 : 2;
  h.bottom = 2 - h.top;
  const std::int64_t px = quad->x[h.top], py = quad->y[h.top];
  // Left of the shared edge, going down it, is where the cross product of
  // the edge and the way to a corner is positive (y grows downwards). A
  // level edge serves no row: either half may be called left.
  const std::int64_t ex = quad->x[h.bottom] - px, ey = quad->y[h.bottom] - py;
  const bool firstIsLeft = ey == 0 || ex * (quad->y[3] - py) - ey * (quad->x[3] - px) > 0;
  // A convex quad has at most one corner above the edge's top, and one
  // below its bottom; the rows there are that corner's half's.
  const bool firstAbove = quad->y[3] < py;
  const bool firstBelow = quad->y[3] > quad->y[h.bottom];
  h.aboveIsRight = firstAbove != firstIsLeft;
  h.belowIsRight = firstBelow != firstIsLeft;
  h.slack = gap;

  const TriangleSetup& right = firstIsLeft ? second : first;
  const std::int64_t leftU = firstIsLeft ? firstU : secondU, leftV = firstIsLeft ? firstV : secondV;
  const std::int64_t rightU = firstIsLeft ? secondU : firstU, rightV = firstIsLeft ? secondV : firstV;
  const TriangleSetup& left = firstIsLeft ? first : second;
  quad->u = static_cast<std::uint32_t>(leftU);
  quad->v = static_cast<std::uint32_t>(leftV);
  quad->uDx = left.uDx;
  quad->uDy = left.uDy;
  quad->vDx = left.vDx;
  quad->vDy = left.vDy;
  h.u = static_cast<std::uint32_t>(rightU);
  h.v = static_cast<std::uint32_t>(rightV);
  h.uDx = right.uDx;
  h.uDy = right.uDy;
  h.vDx = right.vDx;
  h.vDy = right.vDy;
  quad->split = true;
  return true;
}

}  // namespace

bool MergeIntoQuad(TriangleSetup* t, const TriangleSetup& next, bool depthTest) {
  if (t->corners != 3 || next.corners != 3) return false;
  // The shared edge: t's corners m -> n, next's the same points n -> m.
  int m = -1, other = -1;
  for (int i = 0; i < 3 && m < 0; ++i) {
    const int n = (i + 1) % 3;
    for (int j = 0; j < 3; ++j) {
      const int k = (j + 1) % 3;
      if (next.x[j] == t->x[n] && next.y[j] == t->y[n] && next.x[k] == t->x[i] && next.y[k] == t->y[i]) {
        m = i;
        other = (k + 1) % 3;
        break;
      }
    }
  }
  if (m < 0) return false;

  const std::uint32_t moveX = static_cast<std::uint32_t>(next.referenceX - t->referenceX);
  const std::uint32_t moveY = static_cast<std::uint32_t>(next.referenceY - t->referenceY);
  for (int c = 0; c < 4; ++c) {
    if (!SamePlane(t->colour[c], t->colourDx[c], t->colourDy[c], next.colour[c], next.colourDx[c], next.colourDy[c],
                   moveX, moveY)) {
      return false;
    }
  }
  if (t->filter != next.filter) return false;
  if (depthTest && !(t->zDx == 0.0f && t->zDy == 0.0f && next.zDx == 0.0f && next.zDy == 0.0f && t->z == next.z)) {
    return false;
  }

  // The quad, clockwise: m, next's far corner, then t's corners from n on.
  // The shared edge joins its corners 0 and 2; next's half holds corner 1,
  // t's corner 3.
  TriangleSetup quad = *t;
  quad.corners = 4;
  const int order[3] = {m, (m + 1) % 3, (m + 2) % 3};
  quad.x[0] = t->x[order[0]];
  quad.y[0] = t->y[order[0]];
  quad.x[1] = next.x[other];
  quad.y[1] = next.y[other];
  for (int i = 1; i < 3; ++i) {
    quad.x[i + 1] = t->x[order[i]];
    quad.y[i + 1] = t->y[order[i]];
  }
  for (int i = 0; i < 4; ++i) {
    if (Cross(quad, i, (i + 1) % 4, (i + 2) % 4) <= 0) return false;
  }
  if (!SamePlane(t->u, t->uDx, t->uDy, next.u, next.uDx, next.uDy, moveX, moveY) ||
      !SamePlane(t->v, t->vDx, t->vDy, next.v, next.vDx, next.vDy, moveX, moveY)) {
    if (!SplitIntoHalves(*t, next, &quad)) return false;
  }
  quad.columnBegin = std::min(t->columnBegin, next.columnBegin);
  quad.columnEnd = std::max(t->columnEnd, next.columnEnd);
  quad.rowBegin = std::min(t->rowBegin, next.rowBegin);
  quad.rowEnd = std::max(t->rowEnd, next.rowEnd);
  *t = quad;
  return true;
}

}  // namespace platform::d3d8
