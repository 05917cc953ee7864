// MQInit: the host hands over the file name of the module that exports its
// functions, and every host function is bound by name before the plug-in
// accepts the host. Windows-only: the loader calls live here and nowhere else.

#include "host/call_conventions.h"
#include "host/host_functions.h"
#include "host/plugin_interface.h"

#include <windows.h>

#include <type_traits>

TARVOLIN_EXPORT int TARVOLIN_EXPORT_CALL MQInit(const char* moduleFileName) {
  HMODULE module = LoadLibraryA(moduleFileName);
  if (module == nullptr) return 0;

  // The reference taken here is only needed while looking up: the host keeps
  // its module loaded for as long as the plug-in is, so it is released on
  // every path, success included.
  for (const HostLookupEntry& entry : kHostLookupList) {
    const FARPROC address = GetProcAddress(module, entry.name);
    // Stored before testing it, so that a refused host leaves the missing
    // name's slot null rather than holding an earlier host's address.
    StoreHostFunction(g_host, entry, reinterpret_cast<void (*)()>(address));
    if (address == nullptr) {
      FreeLibrary(module);
      return 0;
    }
  }
  FreeLibrary(module);
  return 1;
}

// As the hosts call it (host/plugin_interface.h).
static_assert(std::is_same<decltype(&MQInit), InitExport>::value, "MQInit");
