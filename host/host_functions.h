#pragma once

#include "host/call_conventions.h"
#include "host/host_handles.h"
#include "host/vertex_point.h"

#include <stddef.h>

// The host's functions that the plug-in's logic calls. Every other host
// function is bound only to prove that the host is complete, so its slot
// holds an untyped address.
typedef WindowHandle(TARVOLIN_HOST_CALL* GetWindowHandleFunction)();
typedef int(TARVOLIN_HOST_CALL* GetCurrentObjectIndexFunction)(DocumentHandle document);
typedef ObjectHandle(TARVOLIN_HOST_CALL* GetObjectFunction)(DocumentHandle document, int objectIndex);
typedef int(TARVOLIN_HOST_CALL* GetVertexCountFunction)(ObjectHandle object);
typedef int(TARVOLIN_HOST_CALL* IsSelectVertexFunction)(DocumentHandle document, int objectIndex,
                                                        int vertexIndex);
typedef void(TARVOLIN_HOST_CALL* GetVertexArrayFunction)(ObjectHandle object, VertexPoint* points);
typedef void(TARVOLIN_HOST_CALL* SetVertexFunction)(ObjectHandle object, int vertexIndex,
                                                    const VertexPoint* point);
typedef void(TARVOLIN_HOST_CALL* UntypedHostFunction)();

// TARVOLIN_HOST_LOOKUP_LIST(SLOT, REPEAT): every name of
// host/host_functions.txt in lookup order, SLOT(name, type) for a name's
// first lookup and REPEAT(name) for a lookup again.
#include "host/host_lookup_list.h"

// One slot per distinct host function name, null until bound.
struct HostFunctionTable {
#define TARVOLIN_HOST_SLOT(name, type) type name;
#define TARVOLIN_HOST_REPEAT(name)
  TARVOLIN_HOST_LOOKUP_LIST(TARVOLIN_HOST_SLOT, TARVOLIN_HOST_REPEAT)
#undef TARVOLIN_HOST_SLOT
#undef TARVOLIN_HOST_REPEAT
};

// The module-wide state that the host's contract leaves the plug-in, kept
// here and nowhere else. The host's functions: written only by host binding
// (and by tests standing in for it), read by every call into the host.
extern HostFunctionTable g_host;
// The plug-in's own module, where its resources are: recorded by the module
// entry when the host loads the plug-in, and handed from there to what loads
// a resource.
extern ModuleHandle g_module;

struct HostLookupEntry {
  const char* name;
  size_t slotOffset;  // byte offset of the name's slot in HostFunctionTable
};

enum : size_t {
#define TARVOLIN_HOST_COUNT(...) +1
  kHostLookupCount = 0 TARVOLIN_HOST_LOOKUP_LIST(TARVOLIN_HOST_COUNT, TARVOLIN_HOST_COUNT),
  kHostSlotCount = sizeof(HostFunctionTable) / sizeof(UntypedHostFunction),
#undef TARVOLIN_HOST_COUNT
};

extern const HostLookupEntry kHostLookupList[kHostLookupCount];

// Stores an address found by name into the slot that the entry names.
void StoreHostFunction(HostFunctionTable& table, const HostLookupEntry& entry, void (*address)());
