#pragma once

// What a host and its plug-ins agree on before anything else: the interface
// version the host offers to MQCheckVersion and a plug-in answers with, the
// kind MQGetPlugInType names, and the signatures of the exports a host finds
// by name. Shared by the plug-in and every host.

#include "host/call_conventions.h"
#include "host/host_handles.h"

#include <stdint.h>

enum : int {
  kInterfaceVersion = 0x0231,  // 561
  kPlugInKind = 4,             // a command that modifies an object
};

typedef int(TARVOLIN_EXPORT_CALL* CheckVersionExport)(int hostVersion);
typedef int(TARVOLIN_EXPORT_CALL* GetPlugInTypeExport)();
typedef void(TARVOLIN_EXPORT_CALL* GetPlugInIdExport)(uint32_t* first, uint32_t* second);
typedef const char*(TARVOLIN_EXPORT_CALL* GetPlugInNameExport)();
typedef const char*(TARVOLIN_EXPORT_CALL* EnumStringExport)(int index);
typedef int(TARVOLIN_EXPORT_CALL* InitExport)(const char* moduleFileName);
typedef int(TARVOLIN_EXPORT_CALL* ModifyObjectExport)(int index, DocumentHandle document);
