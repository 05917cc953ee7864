#pragma once

#include <stdint.h>

// What the host learns about the plug-in before it initialises it.
enum : int {
  kInterfaceVersion = 0x0231,  // 561
  kPlugInKind = 4,             // a command that modifies an object
};
enum : uint32_t {
  kPlugInIdFirst = 0xDEAD1200u,
  kPlugInIdSecond = 0x125F0003u,
};

// NUL-terminated code page 932 texts, static for the module's lifetime.
extern const char kPlugInName[];
extern const char kMoveCommandString[];
