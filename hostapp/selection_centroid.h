#pragma once

// The centroid that the host reports before and after the command, for the
// person reading its output.

#include "host/vertex_point.h"

#include <string>
#include <vector>

// The mean of the selected positions: each coordinate summed in double from
// the float positions and divided once by the count. This is a report, not
// the plug-in's own single-precision centroid, so it does not round like
// the move does; it lands within float rounding of the target. False when
// nothing is selected.
bool MeanOfSelected(const std::vector<VertexPoint>& points, const std::vector<bool>& selected,
                    double (&mean)[3]);

// "(x, y, z)" with six decimals each, in the C locale's notation.
std::string CoordinateTripleText(const double (&value)[3]);
