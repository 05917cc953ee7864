#pragma once

// One vertex position as the host stores it: three IEEE single-precision
// floats with no header, so that arrays of them are the host's own layout.
struct VertexPoint {
  float x;
  float y;
  float z;

  // Deliberately leaves the coordinates unset: scratch arrays are filled by
  // the host straight after allocation.
  VertexPoint() {}
};

static_assert(sizeof(VertexPoint) == 12, "VertexPoint must match the host's 12-byte layout");
static_assert(alignof(VertexPoint) == 4, "VertexPoint arrays must be packed floats");
