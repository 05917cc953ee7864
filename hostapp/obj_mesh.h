#pragma once

// A Wavefront OBJ file held as its bytes, with the positions of its `v`
// lines parsed and where each of those lines starts. Writing it back changes
// only the numbers of the `v` lines whose value changed; every other byte
// stays as it was read, a UTF-8 byte order mark included.

#include "host/vertex_point.h"

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

struct ObjMesh {
  std::string text;                 // the whole file
  std::vector<uint32_t> lineStarts;  // per vertex: the offset of its `v` line in `text`
  std::vector<VertexPoint> positions;
};

struct ObjError {
  size_t lineNumber = 0;  // 1-based; 0 when the error is not about a line
  std::string message;
};

// The file's bytes become the mesh's text. False, with the line and the
// reason, when a `v` line does not hold three finite numbers or the file is
// too large to be held by offsets.
bool ParseObj(std::string text, ObjMesh* mesh, ObjError* error);

// The file's text with the given positions (one per vertex, in file order),
// handed to `write` piece by piece. False as soon as `write` is.
bool WriteObj(const ObjMesh& mesh, const VertexPoint* positions,
              bool (*write)(void* context, const char* bytes, size_t count), void* context);
// The same, whole, as one string.
std::string ObjText(const ObjMesh& mesh, const std::vector<VertexPoint>& positions);

// The first position with an infinite or not-a-number coordinate, or
// `count` when there is none: no OBJ reader takes such a number back.
size_t FirstNonFinitePosition(const VertexPoint* positions, size_t count);

// The shortest decimal text that reads back as exactly `value`, in
// `buffer`; returns its length.
size_t ShortestFloatText(float value, char (&buffer)[32]);
std::string ShortestFloatText(float value);
