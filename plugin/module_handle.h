#pragma once

// The plug-in module's own handle (an HINSTANCE), recorded by the module
// entry, for loading the module's resources.
struct OpaqueModule;
using ModuleHandle = OpaqueModule*;

extern ModuleHandle g_module;
