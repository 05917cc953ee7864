#include "host/host_functions.h"

#include <windows.h>

// Records the module handle and nothing else: the host initialises the
// plug-in through MQInit, and the loader lock forbids real work here.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  (void)reason;
  (void)reserved;
  g_module = reinterpret_cast<ModuleHandle>(instance);
  return TRUE;
}
