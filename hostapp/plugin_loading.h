#pragma once

// Loading a plug-in the way a host does (Windows only): the module, its
// exports by name, what it says about itself, then MQInit with the host's
// own file name.

#include "host/plugin_interface.h"

#include <stdint.h>
#include <windows.h>

#include <string>
#include <vector>

struct LoadedPlugin {
  HMODULE module = nullptr;
  CheckVersionExport checkVersion = nullptr;
  GetPlugInTypeExport getPlugInType = nullptr;
  GetPlugInIdExport getPlugInId = nullptr;
  GetPlugInNameExport getPlugInName = nullptr;
  EnumStringExport enumString = nullptr;
  InitExport init = nullptr;
  ModifyObjectExport modifyObject = nullptr;

  // What discovery learnt.
  int version = 0;
  int kind = 0;
  uint32_t id[2] = {0, 0};
  std::string name;                   // code page 932, as the plug-in gave it
  std::vector<std::string> commands;  // code page 932, by command index
};

// Loads the module (a Linux name in UTF-8; `shownPath` is how messages name
// it), finds every export and asks the plug-in for its version, kind,
// identity, name and command strings (MQEnumString from 0 until null).
// False, with a one-line reason, when the module cannot be loaded, lacks an
// export, or is not a plug-in this host can run; the module is released then.
bool LoadPlugin(const std::string& path, const std::string& shownPath, LoadedPlugin* plugin, std::string* reason);

// MQInit with the file name of the module that exports the host functions,
// in the code page the plug-in reads it in; `shownName` is the same as
// UTF-8, for the message. False, with a one-line reason, when the plug-in
// refuses it.
bool InitPlugin(const LoadedPlugin& plugin, const std::string& hostModuleFileName, const std::string& shownName,
                std::string* reason);

void UnloadPlugin(LoadedPlugin* plugin);
