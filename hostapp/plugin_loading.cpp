/*
 * Takes a plug-in from its name to a filled LoadedPlugin in stages: the name is checked, the
 * module loaded, its exports found, its questions asked and the answers judged. A stage that fails
 * writes `*reason` and leaves `*plugin` empty with the module released. InitPlugin comes after a
 * successful LoadPlugin, since it calls through a pointer stored there, and UnloadPlugin ends the
 * use of all those pointers.
 */
#include "hostapp/plugin_loading.h"

#include "host/plugin_interface.h"
#include "hostapp/file_access.h"
#include "hostapp/linux_files.h"
#include "hostapp/linux_name.h"

namespace {

// A plug-in that never answers null is cut off here rather than asked forever.
const int kMostCommandStrings = 64;

// Records only the first name that is not found, so the message names the earliest failed lookup
// although the later ones still run. The callers here read `missing` and not the result.
template <typename Export>
bool FindExport(HMODULE module, const char* name, Export* address, std::string* missing) {
  *address = reinterpret_cast<Export>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  if (*address == nullptr && missing->empty()) *missing = name;
  return *address != nullptr;
}

// A host loads only a module of its own kind: a 32-bit DLL is as foreign
// to the 64-bit host as a text file.
#if defined(_WIN64)
const char kHostKind[] = "64-bit";
#else
const char kHostKind[] = "32-bit";
#endif

// Tries to open the file itself, because that tells more than the loader's code: a file that
// cannot be opened or a folder is reported as such, and only then is `error`, from the failed
// load, put into words.
std::string LoadFailure(const std::string& path, const std::string& shownPath, DWORD error) {
  const std::string prefix = "cannot load the plug-in " + shownPath + ": ";
  bool isFolder = false;
  DWORD openError = 0;
  HANDLE file = OpenLinuxName(path, GENERIC_READ, &isFolder, &openError);
  if (file == INVALID_HANDLE_VALUE) return prefix + FileErrorReason(openError);
  // The handle was only a probe; it is closed before the branches below return.
  CloseHandle(file);
  if (isFolder) return prefix + "it is a folder";
  if (error == ERROR_BAD_EXE_FORMAT) return prefix + "not a " + kHostKind + " Windows module (error 193)";
  if (error == ERROR_MOD_NOT_FOUND) return prefix + "a module it imports is missing (error 126)";
  return prefix + "Windows error " + std::to_string(error);
}

}  // namespace

bool LoadPlugin(const std::string& path, const std::string& shownPath, LoadedPlugin* plugin, std::string* reason) {
  *plugin = LoadedPlugin();
  // A file that is no module must be an error here, not a box on the screen.
  std::wstring windowsPath;
  DWORD error = 0;
  if (!WinePathOfLinuxName(path, &windowsPath, &error)) {
    *reason = "cannot load the plug-in " + shownPath + ": " + FileErrorReason(error);
    return false;
  }
  // Checked before the load, since the loader could otherwise succeed with a different file and no
  // error would show it.
  if (const char* problem = ModuleNameProblem(path)) {
    *reason = "cannot load the plug-in " + shownPath + ": " + problem;
    return false;
  }
  // The error mode belongs to the whole process, so the old one is put back right after the load.
  const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  HMODULE module = LoadLibraryW(windowsPath.c_str());
  // Read before SetErrorMode runs, as a later call may overwrite the thread's last error.
  error = GetLastError();
  SetErrorMode(oldMode);
  if (module == nullptr) {
    *reason = LoadFailure(path, shownPath, error);
    return false;
  }

  // Every export is looked up before any is called: a module that lacks one
  // is not a plug-in of this host, whatever the others would say.
  std::string missing;
  FindExport(module, "MQCheckVersion", &plugin->checkVersion, &missing);
  FindExport(module, "MQGetPlugInType", &plugin->getPlugInType, &missing);
  FindExport(module, "MQGetPlugInID", &plugin->getPlugInId, &missing);
  FindExport(module, "MQGetPlugInName", &plugin->getPlugInName, &missing);
  FindExport(module, "MQEnumString", &plugin->enumString, &missing);
  FindExport(module, "MQInit", &plugin->init, &missing);
  FindExport(module, "MQModifyObject", &plugin->modifyObject, &missing);
  if (!missing.empty()) {
    // The addresses found so far point into this module, so they are cleared along with it.
    FreeLibrary(module);
    *plugin = LoadedPlugin();
    *reason = shownPath + " is not a plug-in: it does not export " + missing;
    return false;
  }
  // From here on UnloadPlugin can release the module; until now the field was null and the failure
  // path had to free it directly.
  plugin->module = module;

  plugin->version = plugin->checkVersion(kInterfaceVersion);
  plugin->kind = plugin->getPlugInType();
  plugin->getPlugInId(&plugin->id[0], &plugin->id[1]);
  const char* name = plugin->getPlugInName();
  // A std::string cannot be built from a null pointer, so a missing name becomes an empty one.
  plugin->name = name != nullptr ? name : "";
  // Asks for indexes 0 to 63 at most and copies each string, so a command's place in the vector is
  // its index. A null at index 0 leaves the list empty, which is refused below.
  for (int index = 0; index < kMostCommandStrings; ++index) {
    const char* command = plugin->enumString(index);
    if (command == nullptr) break;
    plugin->commands.push_back(command);
  }

  // Only the first mismatch is reported: version, then kind, then commands.
  std::string refusal;
  if (plugin->version != kInterfaceVersion) {
    refusal = "it speaks interface version " + std::to_string(plugin->version) + ", this host " +
              std::to_string(kInterfaceVersion);
  } else if (plugin->kind != kPlugInKind) {
    refusal = "it is of kind " + std::to_string(plugin->kind) + ", and this host runs only kind " +
              std::to_string(kPlugInKind) + " (commands that modify an object)";
  } else if (plugin->commands.empty()) {
    refusal = "it offers no command";
  }
  if (!refusal.empty()) {
    // The plug-in is let go here without MQInit having been called.
    UnloadPlugin(plugin);
    *reason = "cannot use the plug-in " + shownPath + ": " + refusal;
    return false;
  }
  return true;
}

bool InitPlugin(const LoadedPlugin& plugin, const std::string& hostModuleFileName, const std::string& shownName,
                std::string* reason) {
  // Any value but 0 counts as acceptance. The pointer is not tested, so `plugin` must come from a
  // LoadPlugin that returned true.
  if (plugin.init(hostModuleFileName.c_str()) != 0) return true;
  *reason = "the plug-in refused the host: MQInit(\"" + shownName + "\") returned 0";
  return false;
}

// Resetting the structure makes the module handle null, so a second call releases nothing twice.
void UnloadPlugin(LoadedPlugin* plugin) {
  if (plugin->module != nullptr) FreeLibrary(plugin->module);
  *plugin = LoadedPlugin();
}
