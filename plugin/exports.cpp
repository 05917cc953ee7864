/*
 * Answers the host's questions about the plug-in with constants; none of these functions keeps any
 * state. The assertions at the end stop the build when an export's signature drifts from the type
 * the hosts call it by.
 */
#include "host/call_conventions.h"
#include "host/plugin_interface.h"
#include "plugin/identity.h"

#include <stdint.h>

#include <type_traits>

TARVOLIN_EXPORT int TARVOLIN_EXPORT_CALL MQCheckVersion(int) { return kInterfaceVersion; }

TARVOLIN_EXPORT int TARVOLIN_EXPORT_CALL MQGetPlugInType() { return kPlugInKind; }

TARVOLIN_EXPORT void TARVOLIN_EXPORT_CALL MQGetPlugInID(uint32_t* first, uint32_t* second) {
  *first = kPlugInIdFirst;
  *second = kPlugInIdSecond;
}

TARVOLIN_EXPORT const char* TARVOLIN_EXPORT_CALL MQGetPlugInName() { return kPlugInName; }

TARVOLIN_EXPORT const char* TARVOLIN_EXPORT_CALL MQEnumString(int index) {
  // Index 0 is also the one MQModifyObject accepts as the move command, so the two must change
  // together; any other index gets null.
  return index == 0 ? kMoveCommandString : nullptr;
}

// Each export as the hosts call it (host/plugin_interface.h).
static_assert(std::is_same<decltype(&MQCheckVersion), CheckVersionExport>::value, "MQCheckVersion");
static_assert(std::is_same<decltype(&MQGetPlugInType), GetPlugInTypeExport>::value, "MQGetPlugInType");
static_assert(std::is_same<decltype(&MQGetPlugInID), GetPlugInIdExport>::value, "MQGetPlugInID");
static_assert(std::is_same<decltype(&MQGetPlugInName), GetPlugInNameExport>::value, "MQGetPlugInName");
static_assert(std::is_same<decltype(&MQEnumString), EnumStringExport>::value, "MQEnumString");
