#pragma once

// A vertex selection as typed on the command line: "all", or OBJ's 1-based
// indexes and inclusive ranges separated by commas ("1,4,7-12").

#include <stddef.h>

#include <string>
#include <vector>

// False, with a one-line reason, when the list is malformed or names a
// vertex outside 1..vertexCount.
bool ParseVertexSelection(const std::string& list, size_t vertexCount, std::vector<bool>* selected,
                          std::string* error);
