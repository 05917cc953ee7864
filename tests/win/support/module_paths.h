#pragma once

#include <string>

// The DLLs (and other files) a Windows test works on are named on its command
// line as KEY=PATH, KEY being the CMake target name, so that a test always
// loads the module just built rather than a copy.

// Reads every argument left after GoogleTest's own; false, with a message on
// stderr, for one that is not KEY=PATH.
bool RememberModulePaths(int argc, char** argv);

// The Windows path for KEY: a Unix path becomes one on drive Z:, which Wine
// maps to the Unix root. Empty when the command line did not name KEY.
std::string ModulePath(const char* key);
