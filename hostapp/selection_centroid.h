#pragma once

// The centroid that the host reports before and after the command, for the
// person reading its output.

#include "host/vertex_point.h"

#include <string>
#include <vector>

// The mean of the selected positions: each coordinate summed in double from
// the float positions and divided once by the count. This is a report, not
// the plug-in's own single-precision centroid, which rounds at every step of
// its sum, so after the move it can lie off the target by more than float
// rounding when many vertices are selected. False when nothing is selected.
bool MeanOfSelected(const std::vector<VertexPoint>& points, const std::vector<unsigned char>& selected,
                    double (&mean)[3]);

// "(x, y, z)" with six decimals each, in the C locale's notation.
std::string CoordinateTripleText(const double (&value)[3]);
