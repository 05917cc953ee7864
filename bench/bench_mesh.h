#pragma once

// The benchmarks' object: the native benchmark of the move and the whole
// command's under Wine measure the same points and the same selections, so
// that their figures can be set side by side.

#include "host/vertex_point.h"

#include <random>
#include <vector>

enum BenchSelection { kEveryThird = 0, kRandomHalf = 1 };

// `count` points spread over [-1000, 1000) on each axis, and the vertices
// the selection picks; the same for the same arguments on every build.
inline void MakeBenchMesh(int count, BenchSelection selection, std::vector<VertexPoint>* points,
                          std::vector<unsigned char>* selected) {
  std::mt19937 random(12345);
  std::uniform_real_distribution<float> coordinate(-1000.0f, 1000.0f);
  points->resize(static_cast<size_t>(count));
  selected->assign(static_cast<size_t>(count), 0);
  for (int i = 0; i < count; ++i) {
    VertexPoint& p = (*points)[static_cast<size_t>(i)];
    p.x = coordinate(random);
    p.y = coordinate(random);
    p.z = coordinate(random);
    (*selected)[static_cast<size_t>(i)] =
        selection == kEveryThird ? (i % 3 == 0) : static_cast<unsigned char>(random() & 1);
  }
}
