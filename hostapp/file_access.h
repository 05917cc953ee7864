#pragma once

// Reading the input and replacing the output whole (Windows only).

#include <string>

// The file's bytes. False, with a short reason ("no such file", "it is a
// folder", ...), when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string* bytes, std::string* reason);

// Writes the bytes to a new temporary file in the same folder and then
// renames it over `path`, so that `path` holds either its old content or all
// of the new, never a piece of it. False, with a short reason, when the file
// cannot be written; `path` is then as it was and no temporary file is left.
bool ReplaceFileContents(const std::string& path, const std::string& bytes, std::string* reason);
