/*
 * Averages the selected vertices and writes a coordinate triple as text.
 */
#include "hostapp/selection_centroid.h"

#include <stdio.h>

bool MeanOfSelected(const std::vector<VertexPoint>& points, const std::vector<unsigned char>& selected,
                    double (&mean)[3]) {
  double sum[3] = {0.0, 0.0, 0.0};
  size_t count = 0;
  // Stops at the shorter list, so a point without a flag counts as not selected.
  for (size_t i = 0; i < points.size() && i < selected.size(); ++i) {
    if (!selected[i]) continue;
    sum[0] += points[i].x;
    sum[1] += points[i].y;
    sum[2] += points[i].z;
    ++count;
  }
  if (count == 0) return false;
  for (int axis = 0; axis < 3; ++axis) mean[axis] = sum[axis] / static_cast<double>(count);
  return true;
}

std::string CoordinateTripleText(const double (&value)[3]) {
  // A float-sized value takes at most 47 characters, so three with punctuation and the final null
  // need 148.
  char text[160];
  snprintf(text, sizeof text, "(%.6f, %.6f, %.6f)", value[0], value[1], value[2]);
  return text;
}
