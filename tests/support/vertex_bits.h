#pragma once

// Points and numbers as the tests compare them: bit for bit, and printed
// exactly when they differ.

#include "host/vertex_point.h"

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

inline VertexPoint Point(float x, float y, float z) {
  VertexPoint p;
  p.x = x;
  p.y = y;
  p.z = z;
  return p;
}

// The first count rows of x, y and z, as generated headers of expected
// values hold points.
inline std::vector<VertexPoint> Points(const float (*rows)[3], size_t count) {
  std::vector<VertexPoint> points;
  for (size_t i = 0; i < count; ++i) points.push_back(Point(rows[i][0], rows[i][1], rows[i][2]));
  return points;
}

inline bool SameBits(const VertexPoint& a, const VertexPoint& b) { return memcmp(&a, &b, sizeof a) == 0; }

inline uint32_t Bits(float x) {
  uint32_t bits;
  memcpy(&bits, &x, sizeof bits);
  return bits;
}

inline uint64_t Bits(double x) {
  uint64_t bits;
  memcpy(&bits, &x, sizeof bits);
  return bits;
}

// The exact value in C's hexadecimal notation.
inline std::string Hex(double x) {
  char text[64];
  snprintf(text, sizeof text, "%a", x);
  return text;
}
