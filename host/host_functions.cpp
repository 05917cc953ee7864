#include "host/host_functions.h"

#include <string.h>

HostFunctionTable g_host;
ModuleHandle g_module = nullptr;

const HostLookupEntry kHostLookupList[kHostLookupCount] = {
#define TARVOLIN_HOST_SLOT(name, type) {#name, offsetof(HostFunctionTable, name)},
#define TARVOLIN_HOST_REPEAT(name) {#name, offsetof(HostFunctionTable, name)},
    TARVOLIN_HOST_LOOKUP_LIST(TARVOLIN_HOST_SLOT, TARVOLIN_HOST_REPEAT)
#undef TARVOLIN_HOST_SLOT
#undef TARVOLIN_HOST_REPEAT
};

static_assert(kHostLookupCount == 123, "the host is asked for 123 names");
static_assert(kHostSlotCount == 122, "122 distinct host functions have a slot");

void StoreHostFunction(HostFunctionTable& table, const HostLookupEntry& entry, void (*address)()) {
  // All slots are function pointers of the same size; copying bytes keeps
  // the typed slots typed without a cast per name.
  memcpy(reinterpret_cast<char*>(&table) + entry.slotOffset, &address, sizeof address);
}
