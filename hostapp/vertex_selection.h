#pragma once

// A vertex selection as typed on the command line: "all", or OBJ's 1-based
// indexes and inclusive ranges separated by commas ("1,4,7-12").

#include <stddef.h>

#include <string>
#include <vector>

// One flag per vertex, 1 when selected, as the host's document holds them.
// False, with a one-line reason, when the list is malformed or names a
// vertex outside 1..vertexCount.
bool ParseVertexSelection(const std::string& list, size_t vertexCount, std::vector<unsigned char>* selected,
                          std::string* error);

// The list as a file holds it (--select @FILE): the same items, separated by
// commas, blanks or line ends, after a UTF-8 byte order mark if there is
// one, as a list for ParseVertexSelection.
std::string SelectionListFromFile(const std::string& text);
