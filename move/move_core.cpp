#include "move/move_core.h"

#include "host/host_functions.h"
#include "host/vertex_point.h"

#include <emmintrin.h>
#include <float.h>
#include <math.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

int CountSelectedVertices(DocumentHandle document, int objectIndex) {
  if (objectIndex < 0) {
    objectIndex = g_host.MQDoc_GetCurrentObjectIndex(document);
    if (objectIndex < 0) return -1;
  }
  ObjectHandle object = g_host.MQDoc_GetObject(document, objectIndex);
  if (object == nullptr) return -1;

  const int count = g_host.MQObj_GetVertexCount(object);
  int selected = 0;
  for (int i = 0; i < count; ++i) {
    selected += g_host.MQDoc_IsSelectVertex(document, objectIndex, i) != 0;
  }
  return selected;
}

float NearestFloatReciprocal(int n) {
  // Up to 2^24 both operands are exact floats and the division rounds once.
  if (n <= (1 << 24)) return 1.0f / static_cast<float>(n);

  // Beyond that n itself would round first, so find the 24-bit significand
  // of 1/n with integer division: for 2^k <= n < 2^(k+1), 2^(k+24) / n lies
  // in [2^23, 2^24].
  int k = 0;
  while ((static_cast<uint32_t>(n) >> (k + 1)) != 0) ++k;
  const uint64_t numerator = uint64_t{1} << (k + 24);
  uint64_t quotient = numerator / static_cast<uint64_t>(n);
  const uint64_t remainder = numerator % static_cast<uint64_t>(n);
  const uint64_t twice = 2 * remainder;
  if (twice > static_cast<uint64_t>(n) || (twice == static_cast<uint64_t>(n) && (quotient & 1))) {
    ++quotient;
  }
  return ldexpf(static_cast<float>(quotient), -(k + 24));
}

// Null when the host's count cannot be held: negative, an array whose byte
// size does not fit size_t (only possible with a 32-bit size_t; on 64 bits
// every int count fits), or one the allocator refuses. The host must never
// be handed a buffer smaller than the count it reported.
static VertexPoint* AllocateVertexArray(int count) {
  if (count < 1) return nullptr;
  if (static_cast<size_t>(count) > SIZE_MAX / sizeof(VertexPoint)) return nullptr;
  return static_cast<VertexPoint*>(malloc(static_cast<size_t>(count) * sizeof(VertexPoint)));
}

// The smallest and the largest finite coordinate on each axis; low above
// high when an axis has none.
struct FiniteRange {
  float low[3];
  float high[3];
};

static void IncludeFinite(FiniteRange& r, int axis, float q) {
  if (!isfinite(q)) return;
  if (q < r.low[axis]) r.low[axis] = q;
  if (q > r.high[axis]) r.high[axis] = q;
}

// Widens r to the finite coordinates of n points, four points at a time
// with SSE2 because one coordinate at a time was measurably slower (the
// figures are in docs/benchmarks.md, "What the move core keeps"). Twelve
// floats are three vectors whose lanes hold the axes x y z x, y z x y and
// z x y z; a lane that is not finite takes the value that moves neither end.
static void IncludeFiniteCoordinates(FiniteRange& r, const VertexPoint* points, int n) {
  const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
  const __m128 largest = _mm_set1_ps(FLT_MAX);
  const __m128 up = _mm_set1_ps(INFINITY);
  const __m128 down = _mm_set1_ps(-INFINITY);
  __m128 low[3] = {up, up, up};
  __m128 high[3] = {down, down, down};
  const float* f = &points[0].x;
  int i = 0;
  for (; i + 4 <= n; i += 4, f += 12) {
    for (int k = 0; k < 3; ++k) {
      const __m128 v = _mm_loadu_ps(f + 4 * k);
      const __m128 finite = _mm_cmple_ps(_mm_and_ps(v, magnitude), largest);
      const __m128 kept = _mm_and_ps(finite, v);
      low[k] = _mm_min_ps(low[k], _mm_or_ps(kept, _mm_andnot_ps(finite, up)));
      high[k] = _mm_max_ps(high[k], _mm_or_ps(kept, _mm_andnot_ps(finite, down)));
    }
  }
  for (int k = 0; k < 3; ++k) {
    float lows[4], highs[4];
    _mm_storeu_ps(lows, low[k]);
    _mm_storeu_ps(highs, high[k]);
    for (int lane = 0; lane < 4; ++lane) {
      const int axis = (4 * k + lane) % 3;
      IncludeFinite(r, axis, lows[lane]);
      IncludeFinite(r, axis, highs[lane]);
    }
  }
  for (; i < n; ++i) {
    IncludeFinite(r, 0, points[i].x);
    IncludeFinite(r, 1, points[i].y);
    IncludeFinite(r, 2, points[i].z);
  }
}

// v where selectedMask is all ones, +0 where it is 0. Adding +0 leaves every
// sum as it is (a sum that starts at +0 is never -0), infinities and NaNs
// included, so an unselected point adds nothing whatever it holds.
static inline float MaskedBySelection(float v, uint32_t selectedMask) {
  uint32_t bits;
  memcpy(&bits, &v, sizeof bits);
  bits &= selectedMask;
  memcpy(&v, &bits, sizeof v);
  return v;
}

// Points whose selection is asked, and whose finite range is then taken
// while they are still in the cache: a pass of its own over an array larger
// than the cache was measurably slower (docs/benchmarks.md).
static const int kCachedBlockPoints = 1024;

// The weighted sum of the selected points, in vertex index order, each
// product and each sum rounded to float; and the range of every point's
// finite coordinates. Every point's product is formed and an unselected one
// kept out by a mask, without a branch on the answer, because a scattered
// selection mispredicts that branch (docs/benchmarks.md has its cost).
static void GatherCentroidAndFiniteRange(DocumentHandle document, int index, const VertexPoint* points, int count,
                             float weight, float centroid[3], FiniteRange& range) {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  for (int start = 0; start < count; start += kCachedBlockPoints) {
    const int end = count - start < kCachedBlockPoints ? count : start + kCachedBlockPoints;
    for (int i = start; i < end; ++i) {
      const uint32_t selectedMask =
          0u - static_cast<uint32_t>(g_host.MQDoc_IsSelectVertex(document, index, i) != 0);
      x = x + MaskedBySelection(weight * points[i].x, selectedMask);
      y = y + MaskedBySelection(weight * points[i].y, selectedMask);
      z = z + MaskedBySelection(weight * points[i].z, selectedMask);
    }
    IncludeFiniteCoordinates(range, &points[start], end - start);
  }
  centroid[0] = x;
  centroid[1] = y;
  centroid[2] = z;
}

// What the write pass adds and subtracts on each axis, and whether it moves.
struct Shift {
  double target[3];
  double centroid[3];
  bool move[3];
};

static Shift MakeShift(const MoveRequest& request, const float centroid[3]) {
  Shift s;
  s.target[0] = request.targetX;
  s.target[1] = request.targetY;
  s.target[2] = request.targetZ;
  s.move[0] = request.moveX != 0;
  s.move[1] = request.moveY != 0;
  s.move[2] = request.moveZ != 0;
  for (int axis = 0; axis < 3; ++axis) s.centroid[axis] = centroid[axis];
  return s;
}

// (q + target) - centroid, both steps in double and rounded to float once,
// so that the selected centroid lands on the target as closely as single
// precision allows.
static inline float Shifted(float q, const Shift& s, int axis) {
  return static_cast<float>((static_cast<double>(q) + s.target[axis]) - s.centroid[axis]);
}

// A move must not turn a finite coordinate into an infinity or a NaN: a
// target beyond the float range, a sum past it, or an infinite centroid would
// lose the object's positions. Shifted is monotonic in q (each rounding is),
// so trying the smallest and the largest finite coordinate of each moving
// axis tries them all. Coordinates that are not finite already are left out.
static bool KeepsFiniteCoordinatesFinite(const FiniteRange& r, const Shift& s) {
  for (int axis = 0; axis < 3; ++axis) {
    if (!s.move[axis] || r.low[axis] > r.high[axis]) continue;
    if (!isfinite(Shifted(r.low[axis], s, axis)) || !isfinite(Shifted(r.high[axis], s, axis))) return false;
  }
  return true;
}

static inline void ShiftPoint(VertexPoint& q, const Shift& s) {
  if (s.move[0]) q.x = Shifted(q.x, s, 0);
  if (s.move[1]) q.y = Shifted(q.y, s, 1);
  if (s.move[2]) q.z = Shifted(q.z, s, 2);
}

// Every vertex written once, in index order; an axis that stays is not
// touched, so it keeps its bits. Each point is shifted one host call before
// it is handed over: a point stored just before the host reads it back
// stalls that read when the host takes two coordinates in one load, as a
// 64-bit host does (such a load cannot be forwarded from two separate
// stores), and the shift stays beside a call that hides its cost
// (docs/benchmarks.md has what shifting right before its own call cost).
static void WriteShifted(ObjectHandle object, VertexPoint* points, int count, const Shift& s) {
  if (count < 1) return;
  ShiftPoint(points[0], s);
  for (int j = 0; j + 1 < count; ++j) {
    ShiftPoint(points[j + 1], s);
    g_host.MQObj_SetVertex(object, j, &points[j]);
  }
  g_host.MQObj_SetVertex(object, count - 1, &points[count - 1]);
}

int MoveObjectToTarget(DocumentHandle document, const MoveRequest& request) {
  const int index = g_host.MQDoc_GetCurrentObjectIndex(document);
  if (index < 0) return 0;
  ObjectHandle object = g_host.MQDoc_GetObject(document, index);
  if (object == nullptr) return 0;
  const int selected = CountSelectedVertices(document, index);
  if (selected < 1) return 0;

  const int count = g_host.MQObj_GetVertexCount(object);
  VertexPoint* points = AllocateVertexArray(count);
  if (points == nullptr) return 0;
  g_host.MQObj_GetVertexArray(object, points);

  float centroid[3];
  FiniteRange range = {{INFINITY, INFINITY, INFINITY}, {-INFINITY, -INFINITY, -INFINITY}};
  GatherCentroidAndFiniteRange(document, index, points, count, NearestFloatReciprocal(selected), centroid, range);
  const Shift shift = MakeShift(request, centroid);
  const bool keepsFinite = KeepsFiniteCoordinatesFinite(range, shift);
  if (keepsFinite) WriteShifted(object, points, count, shift);

  free(points);
  return keepsFinite ? 1 : 0;
}
