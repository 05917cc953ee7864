#pragma once

#include "host/plugin_interface.h"

#include <stdint.h>

// What the host learns about this plug-in before it initialises it: the
// interface version and kind (host/plugin_interface.h), and its identity.
enum : uint32_t {
  kPlugInIdFirst = 0xDEAD1200u,
  kPlugInIdSecond = 0x125F0003u,
};

// NUL-terminated code page 932 texts, static for the module's lifetime.
extern const char kPlugInName[];
extern const char kMoveCommandString[];
