#include "move/move_core.h"

#include "host/host_functions.h"
#include "host/vertex_point.h"

#include <math.h>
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

// Null when the host's count cannot be held: negative, or an array whose
// byte size does not fit size_t. The host must never be handed a buffer
// smaller than the count it reported.
static VertexPoint* AllocateVertexArray(int count) {
  if (count < 1) return nullptr;
  if (static_cast<size_t>(count) > SIZE_MAX / sizeof(VertexPoint)) return nullptr;
  return static_cast<VertexPoint*>(malloc(static_cast<size_t>(count) * sizeof(VertexPoint)));
}

// w * value when `take` is set, else negative zero, which leaves any
// accumulator unchanged (x + -0 is x for every x, -0 and NaN included).
// Chosen on the bits, without a branch: a scattered selection would
// mispredict, and the accumulators' chain stays one float add long.
static inline float AddendIf(bool take, float weight, float value) {
  const float product = weight * value;
  uint32_t bits;
  memcpy(&bits, &product, sizeof bits);
  const uint32_t mask = 0u - static_cast<uint32_t>(take);
  bits = (bits & mask) | (0x80000000u & ~mask);
  float result;
  memcpy(&result, &bits, sizeof result);
  return result;
}

// Each new coordinate is (q + target) - centroid, both steps in double and
// rounded to float once, so the selected centroid lands on the target as
// closely as single precision allows.
static inline float Shift(float q, double target, double centroid) {
  return static_cast<float>((static_cast<double>(q) + target) - centroid);
}

static void ShiftPoints(VertexPoint* points, int count, const MoveRequest& request, float cx,
                        float cy, float cz) {
  const double tx = request.targetX;
  const double ty = request.targetY;
  const double tz = request.targetZ;
  if (request.moveX) {
    for (int j = 0; j < count; ++j) points[j].x = Shift(points[j].x, tx, cx);
  }
  if (request.moveY) {
    for (int j = 0; j < count; ++j) points[j].y = Shift(points[j].y, ty, cy);
  }
  if (request.moveZ) {
    for (int j = 0; j < count; ++j) points[j].z = Shift(points[j].z, tz, cz);
  }
}

// Points are shifted a block at a time and then handed to the host. A
// block is small enough to stay in the first-level cache between the two
// steps, and the stores have long left the store buffer when the host
// reads the point back, so its load never waits on a store forward.
static const int kWriteBlock = 512;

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

  const float weight = NearestFloatReciprocal(selected);
  float cx = 0.0f;
  float cy = 0.0f;
  float cz = 0.0f;
  for (int i = 0; i < count; ++i) {
    const bool take = g_host.MQDoc_IsSelectVertex(document, index, i) != 0;
    const VertexPoint& p = points[i];
    cx = cx + AddendIf(take, weight, p.x);
    cy = cy + AddendIf(take, weight, p.y);
    cz = cz + AddendIf(take, weight, p.z);
  }

  for (int start = 0; start < count; start += kWriteBlock) {
    const int end = count - start < kWriteBlock ? count : start + kWriteBlock;
    ShiftPoints(points + start, end - start, request, cx, cy, cz);
    for (int j = start; j < end; ++j) g_host.MQObj_SetVertex(object, j, &points[j]);
  }

  free(points);
  return 1;
}
