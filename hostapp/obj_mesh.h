#pragma once

// A Wavefront OBJ file held as its lines, with the positions of its `v`
// lines parsed. Writing it back changes only the numbers of the `v` lines
// whose value changed; every other byte stays as it was read.

#include "host/vertex_point.h"

#include <stddef.h>

#include <string>
#include <vector>

struct ObjVertexLine {
  size_t line;              // index into ObjMesh::lines
  size_t tokenStart[3];     // where the x, y, z texts start in that line
  size_t tokenLength[3];
  VertexPoint position;
};

struct ObjMesh {
  std::vector<std::string> lines;  // each with its own line ending, if any
  std::vector<ObjVertexLine> vertices;
};

struct ObjError {
  size_t lineNumber = 0;  // 1-based; 0 when the error is not about a line
  std::string message;
};

// False, with the line and the reason, when a `v` line does not hold three
// finite numbers.
bool ParseObj(const std::string& text, ObjMesh* mesh, ObjError* error);

// The file's text with the given positions (one per vertex, in file order).
std::string WriteObj(const ObjMesh& mesh, const std::vector<VertexPoint>& positions);

// The shortest decimal text that reads back as exactly `value`.
std::string ShortestFloatText(float value);
