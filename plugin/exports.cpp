#include "host/call_conventions.h"
#include "plugin/identity.h"

#include <stdint.h>

TARVOLIN_EXPORT int TARVOLIN_EXPORT_CALL MQCheckVersion(int) { return kInterfaceVersion; }

TARVOLIN_EXPORT int TARVOLIN_EXPORT_CALL MQGetPlugInType() { return kPlugInKind; }

TARVOLIN_EXPORT void TARVOLIN_EXPORT_CALL MQGetPlugInID(uint32_t* first, uint32_t* second) {
  *first = kPlugInIdFirst;
  *second = kPlugInIdSecond;
}

TARVOLIN_EXPORT const char* TARVOLIN_EXPORT_CALL MQGetPlugInName() { return kPlugInName; }

TARVOLIN_EXPORT const char* TARVOLIN_EXPORT_CALL MQEnumString(int index) {
  return index == 0 ? kMoveCommandString : nullptr;
}
