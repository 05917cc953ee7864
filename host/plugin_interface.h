#pragma once

// What a host and its plug-ins agree on before anything else: the interface
// version the host offers to MQCheckVersion and a plug-in answers with, and
// the kind MQGetPlugInType names. Shared by the plug-in and every host.
enum : int {
  kInterfaceVersion = 0x0231,  // 561
  kPlugInKind = 4,             // a command that modifies an object
};
