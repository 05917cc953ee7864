/*
 * Parses KEY=PATH arguments into one map, converting each path on the way in, so that lookups
 * return it ready to use.
 */
#include "tests/win/support/module_paths.h"

#include <stdio.h>
#include <string.h>

#include <map>

namespace {

std::map<std::string, std::string>& Paths() {
  static std::map<std::string, std::string> paths;
  return paths;
}

std::string WindowsPath(const std::string& path) {
  // "/tmp/a.dll" becomes "Z:\tmp\a.dll"; a path without a leading slash gets no drive.
  std::string out = path[0] == '/' ? "Z:" + path : path;
  for (char& c : out) {
    if (c == '/') c = '\\';
  }
  return out;
}

}  // namespace

bool RememberModulePaths(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const char* equals = strchr(argv[i], '=');
    if (equals == nullptr || equals == argv[i] || equals[1] == '\0') {
      fprintf(stderr, "expected KEY=PATH, got: %s\n", argv[i]);
      return false;
    }
    // The split is at the first '=', so a path may contain more; a repeated key keeps its last
    // path.
    Paths()[std::string(argv[i], static_cast<size_t>(equals - argv[i]))] = WindowsPath(equals + 1);
  }
  return true;
}

std::string ModulePath(const char* key) {
  const auto found = Paths().find(key);
  return found == Paths().end() ? std::string() : found->second;
}
