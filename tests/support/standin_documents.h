#pragma once

// Documents of the stand-in host module as a test sets them up (Windows
// only).

#include "standin/standin_client.h"

#include <vector>

// One object of a document.
struct ObjectSetup {
  std::vector<VertexPoint> points;
  std::vector<unsigned char> selected;  // one flag per point, nonzero: selected
};

// A new document holding the objects, with `current` as its current object
// index (kept as given, also when it names no object). Null, with a test
// failure, when the stand-in refuses.
DocumentHandle MakeDocument(const StandinClient& standin, const std::vector<ObjectSetup>& objects,
                            int current);
