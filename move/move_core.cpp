#include "move/move_core.h"

#include "host/host_functions.h"
#include "host/vertex_point.h"

#include <math.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Keeps a function out of its caller where that decides how the compiler
// places values around the host calls; each use says why.
#if defined(__GNUC__)
#define MOVE_SEPARATE __attribute__((noinline))
#else
#define MOVE_SEPARATE
#endif

// A hint only: asks for the point's cache line without waiting for it.
static inline void PrefetchPoint(const VertexPoint* point) {
#if defined(__GNUC__)
  __builtin_prefetch(point);
#else
  (void)point;
#endif
}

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
    // Counted without a branch: a scattered selection would mispredict.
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

// ---------------------------------------------------------------------------
// Centroid
//
// Three running sums, one per axis, each product and each sum rounded to
// float. With SSE2 the three sums are the lanes of one register, so a point
// costs one multiply and one add; each lane rounds exactly as a scalar float
// operation would.

#if defined(__SSE2__)

typedef __m128 AxisSums;  // x, y, z; the fourth lane is never read

static inline AxisSums NoSums() { return _mm_setzero_ps(); }

// Lane 3 is zero so that it multiplies the next point's x away.
static inline AxisSums WeightLanes(float weight) {
  return _mm_setr_ps(weight, weight, weight, 0.0f);
}

// Loads four floats from the point: the fourth belongs to whatever follows
// it, so the point must not be the last float triple in its memory.
static inline AxisSums AddWeighted(AxisSums sums, const VertexPoint* point, AxisSums weight) {
  return _mm_add_ps(sums, _mm_mul_ps(_mm_loadu_ps(&point->x), weight));
}

static inline void StoreSums(AxisSums sums, float out[3]) {
  float lanes[4];
  _mm_storeu_ps(lanes, sums);
  out[0] = lanes[0];
  out[1] = lanes[1];
  out[2] = lanes[2];
}

#else

struct AxisSums {
  float x, y, z;
};

static inline AxisSums NoSums() { return AxisSums{0.0f, 0.0f, 0.0f}; }

static inline AxisSums WeightLanes(float weight) { return AxisSums{weight, weight, weight}; }

static inline AxisSums AddWeighted(AxisSums sums, const VertexPoint* point, AxisSums weight) {
  sums.x = sums.x + weight.x * point->x;
  sums.y = sums.y + weight.y * point->y;
  sums.z = sums.z + weight.z * point->z;
  return sums;
}

static inline void StoreSums(AxisSums sums, float out[3]) {
  out[0] = sums.x;
  out[1] = sums.y;
  out[2] = sums.z;
}

#endif

// The selection is asked for a block of vertices, then the block's selected
// points are summed with no host call in between, so the sums stay in
// registers. The summing loop's length depends on the selection, so its exit
// mispredicts about once a block: blocks of 64 cost 2.5 % more than blocks of
// 512 with a random selection, and larger ones gained nothing more. (Summing
// the previous block two points at a time between the next block's calls, so
// that the chain of adds runs alongside the calls, measured no faster.) The
// list of indexes takes 2 KiB of stack.
static const int kSelectionBlock = 512;

// Asks about vertices [start, start + n) in order and lists the indexes of
// the selected ones. The next slot is written whatever the answer and only
// kept when the vertex is selected: no branch on a scattered selection.
// In steps of four: fewer loop instructions between the calls, and one
// prefetch per four points (48 bytes) brings the block's points into the
// cache while the host answers; on large objects the summing after the block
// otherwise waits for memory (measured: 8 % at 10^6 points).
static ptrdiff_t ListSelected(DocumentHandle document, int index, const VertexPoint* points,
                              int start, int n, int* picked) {
  ptrdiff_t taken = 0;
  int i = start;
  for (; i + 4 <= start + n; i += 4) {
    PrefetchPoint(&points[i]);
    picked[taken] = i;
    taken += g_host.MQDoc_IsSelectVertex(document, index, i) != 0;
    picked[taken] = i + 1;
    taken += g_host.MQDoc_IsSelectVertex(document, index, i + 1) != 0;
    picked[taken] = i + 2;
    taken += g_host.MQDoc_IsSelectVertex(document, index, i + 2) != 0;
    picked[taken] = i + 3;
    taken += g_host.MQDoc_IsSelectVertex(document, index, i + 3) != 0;
  }
  for (; i < start + n; ++i) {
    picked[taken] = i;
    taken += g_host.MQDoc_IsSelectVertex(document, index, i) != 0;
  }
  return taken;
}

// Separate, or the sums, live across the host calls of every block, get one
// stack slot for their whole life, and each add here waits for a store and a
// reload.
MOVE_SEPARATE static AxisSums SumSelected(AxisSums sums, const VertexPoint* points, const int* picked,
                                          ptrdiff_t taken, AxisSums weight) {
  for (ptrdiff_t k = 0; k < taken; ++k) sums = AddWeighted(sums, &points[picked[k]], weight);
  return sums;
}

// The last point of the array is summed from a copy with room for the
// fourth lane.
struct PaddedPoint {
  VertexPoint point;
  float pad;
};

// Weighted sum of the selected points in vertex index order, asking the host
// about every vertex once.
static void SelectedCentroid(DocumentHandle document, int index, const VertexPoint* points,
                             int count, float weight, float centroid[3]) {
  const AxisSums weights = WeightLanes(weight);
  AxisSums sums = NoSums();
  for (int start = 0; start < count; start += kSelectionBlock) {
    const int n = count - start < kSelectionBlock ? count - start : kSelectionBlock;
    int picked[kSelectionBlock];
    ptrdiff_t taken = ListSelected(document, index, points, start, n, picked);
    const bool lastTaken = taken > 0 && picked[taken - 1] == count - 1;
    if (lastTaken) --taken;
    sums = SumSelected(sums, points, picked, taken, weights);
    if (lastTaken) {
      PaddedPoint last;
      last.point = points[count - 1];
      last.pad = 0.0f;
      sums = AddWeighted(sums, &last.point, weights);
    }
  }
  StoreSums(sums, centroid);
}

// ---------------------------------------------------------------------------
// Write pass
//
// Each new coordinate is (q + target) - centroid, both steps in double and
// rounded to float once, so the selected centroid lands on the target as
// closely as single precision allows.

static inline float Shift(float q, double target, double centroid) {
  return static_cast<float>((static_cast<double>(q) + target) - centroid);
}

#if defined(__SSE2__)
// Two points are six floats, three pairs of doubles after widening, whose
// axes are (x, y), (z, x) and (y, z): the target and the centroid for each.
struct PairConstants {
  __m128d target[3];
  __m128d centroid[3];
};
#endif

struct ShiftRequest {
  double target[3];
  double centroid[3];
  bool move[3];
  bool allAxes;
#if defined(__SSE2__)
  PairConstants pairs;
#endif
};

static ShiftRequest MakeShiftRequest(const MoveRequest& request, const float centroid[3]) {
  ShiftRequest s;
  s.target[0] = request.targetX;
  s.target[1] = request.targetY;
  s.target[2] = request.targetZ;
  s.move[0] = request.moveX != 0;
  s.move[1] = request.moveY != 0;
  s.move[2] = request.moveZ != 0;
  s.allAxes = s.move[0] && s.move[1] && s.move[2];
  for (int axis = 0; axis < 3; ++axis) s.centroid[axis] = centroid[axis];
#if defined(__SSE2__)
  for (int pair = 0; pair < 3; ++pair) {
    const int first = (2 * pair) % 3;
    const int second = (2 * pair + 1) % 3;
    s.pairs.target[pair] = _mm_setr_pd(s.target[first], s.target[second]);
    s.pairs.centroid[pair] = _mm_setr_pd(s.centroid[first], s.centroid[second]);
  }
#endif
  return s;
}

static inline void ShiftPoint(VertexPoint& q, const ShiftRequest& s) {
  if (s.move[0]) q.x = Shift(q.x, s.target[0], s.centroid[0]);
  if (s.move[1]) q.y = Shift(q.y, s.target[1], s.centroid[1]);
  if (s.move[2]) q.z = Shift(q.z, s.target[2], s.centroid[2]);
}

#if defined(__SSE2__)

// Widens two floats to doubles straight from memory. Compilers keep a
// separate load for an operand that is not 16-byte aligned; one instruction
// instead of two counts here, because the write loop is limited by how many
// instructions it issues between the host calls (measured: 2-3 %).
static inline __m128d WidenPair(const float* f) {
#if defined(__GNUC__)
  __m128d wide;
  __asm__("cvtps2pd %1, %0" : "=x"(wide) : "m"(*reinterpret_cast<const char(*)[8]>(f)));
  return wide;
#else
  return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(f))));
#endif
}

// Shifts the two floats at f in place, f's axes being those of the constants.
// The constants are taken from memory where they lie: held in registers, they
// would be saved and restored around every host call.
static inline void ShiftPairAt(float* f, const __m128d* target, const __m128d* centroid) {
  const __m128d shifted = _mm_sub_pd(_mm_add_pd(WidenPair(f), *target), *centroid);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(f), _mm_castps_si128(_mm_cvtpd_ps(shifted)));
}

static inline void ShiftTwoPoints(VertexPoint* first, const PairConstants& k) {
  float* f = &first->x;
  ShiftPairAt(f, &k.target[0], &k.centroid[0]);
  ShiftPairAt(f + 2, &k.target[1], &k.centroid[1]);
  ShiftPairAt(f + 4, &k.target[2], &k.centroid[2]);
}

#endif

// How far the shifting runs ahead of the writes. When the host reads a point
// back, the stores that made it have long left the store buffer, so its
// loads never wait on a forward, which a load that spans two of our pair
// stores could not get.
static const int kWriteLead = 8;

// Separate, so that the request is memory the host calls might change: the
// compiler then reads the constants from it, as part of the arithmetic, after
// each call, rather than copying them to the stack and back around the calls.
MOVE_SEPARATE static void WriteShifted(ObjectHandle object, VertexPoint* points, int count,
                                       const ShiftRequest& s) {
  int j = 0;
#if defined(__SSE2__)
  // A pair of floats can span two axes, so pairs are only shifted when every
  // axis moves: an axis that stays must keep its bits, which a round trip
  // through double does not promise for a signalling NaN.
  if (s.allAxes && count >= kWriteLead + 4) {
    // Four writes, and between them the shifting of the four points
    // kWriteLead further on, no more than two pairs between two calls.
    // Shifting in bursts between blocks of calls measured 10 % slower: the
    // conversions only run alongside the calls when they come a few at a
    // time.
    const PairConstants& k = s.pairs;
    for (int p = 0; p < kWriteLead; p += 2) ShiftTwoPoints(&points[p], k);
    const int steps = (count - kWriteLead) / 4 * 4;
    for (; j < steps; j += 4) {
      float* f = &points[j + kWriteLead].x;
      g_host.MQObj_SetVertex(object, j, &points[j]);
      ShiftPairAt(f, &k.target[0], &k.centroid[0]);
      ShiftPairAt(f + 2, &k.target[1], &k.centroid[1]);
      g_host.MQObj_SetVertex(object, j + 1, &points[j + 1]);
      ShiftPairAt(f + 4, &k.target[2], &k.centroid[2]);
      g_host.MQObj_SetVertex(object, j + 2, &points[j + 2]);
      ShiftPairAt(f + 6, &k.target[0], &k.centroid[0]);
      ShiftPairAt(f + 8, &k.target[1], &k.centroid[1]);
      g_host.MQObj_SetVertex(object, j + 3, &points[j + 3]);
      ShiftPairAt(f + 10, &k.target[2], &k.centroid[2]);
    }
    for (int r = steps + kWriteLead; r < count; ++r) ShiftPoint(points[r], s);
    for (; j < count; ++j) g_host.MQObj_SetVertex(object, j, &points[j]);
    return;
  }
#endif
  // Some axis stays, or too few points for the steps above: one point at a
  // time, each coordinate on its own.
  const int lead = count < kWriteLead ? count : kWriteLead;
  for (int p = 0; p < lead; ++p) ShiftPoint(points[p], s);
  for (; j < count - lead; ++j) {
    ShiftPoint(points[j + lead], s);
    g_host.MQObj_SetVertex(object, j, &points[j]);
  }
  for (; j < count; ++j) g_host.MQObj_SetVertex(object, j, &points[j]);
}

// A move must not turn a finite coordinate into an infinity or a NaN: a
// target beyond the float range, a sum past it, or an infinite centroid would
// lose the object's positions. Shift is monotonic in q (each rounding is), so
// trying the smallest and the largest finite coordinate of each moving axis
// tries them all. Coordinates that are not finite already are left out.
static bool KeepsFiniteCoordinatesFinite(const VertexPoint* points, int count, const ShiftRequest& s) {
  float low[3] = {INFINITY, INFINITY, INFINITY};
  float high[3] = {-INFINITY, -INFINITY, -INFINITY};
  for (int i = 0; i < count; ++i) {
    const float q[3] = {points[i].x, points[i].y, points[i].z};
    for (int axis = 0; axis < 3; ++axis) {
      if (!isfinite(q[axis])) continue;
      if (q[axis] < low[axis]) low[axis] = q[axis];
      if (q[axis] > high[axis]) high[axis] = q[axis];
    }
  }
  for (int axis = 0; axis < 3; ++axis) {
    if (!s.move[axis] || low[axis] > high[axis]) continue;
    if (!isfinite(Shift(low[axis], s.target[axis], s.centroid[axis])) ||
        !isfinite(Shift(high[axis], s.target[axis], s.centroid[axis]))) {
      return false;
    }
  }
  return true;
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
  SelectedCentroid(document, index, points, count, NearestFloatReciprocal(selected), centroid);

  const ShiftRequest shift = MakeShiftRequest(request, centroid);
  const bool keepsFinite = KeepsFiniteCoordinatesFinite(points, count, shift);
  if (keepsFinite) WriteShifted(object, points, count, shift);

  free(points);
  return keepsFinite ? 1 : 0;
}
