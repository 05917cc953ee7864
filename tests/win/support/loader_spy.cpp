/*
 * Points three KERNEL32 imports of one module at wrappers that log to a shared list and forward to
 * the saved originals. Installing fills the saved pointers that both the wrappers and the removal
 * rely on, so one module is watched at a time. The log outlives the removal and is emptied only by
 * ClearLoaderEvents.
 */
#include "tests/win/support/loader_spy.h"

#include "standin/pe_image.h"

#include <stdint.h>
#include <string.h>

namespace {

typedef HMODULE(WINAPI* LoadLibraryAFunction)(LPCSTR);
typedef FARPROC(WINAPI* GetProcAddressFunction)(HMODULE, LPCSTR);
typedef BOOL(WINAPI* FreeLibraryFunction)(HMODULE);

HMODULE g_watched = nullptr;
LoadLibraryAFunction g_realLoad = nullptr;
GetProcAddressFunction g_realLookup = nullptr;
FreeLibraryFunction g_realFree = nullptr;
std::vector<LoaderEvent> g_events;

HMODULE WINAPI RecordingLoadLibraryA(LPCSTR fileName) {
  HMODULE module = g_realLoad(fileName);
  g_events.push_back(
      LoaderEvent{LoaderCall::Load, fileName != nullptr ? fileName : "(null)", module, nullptr});
  return module;
}

FARPROC WINAPI RecordingGetProcAddress(HMODULE module, LPCSTR name) {
  FARPROC address = g_realLookup(module, name);
  // GetProcAddress takes an ordinal in place of a name pointer when the value fits in 16 bits;
  // such a value must not be read as a string. Ordinal 17 is recorded as "#17".
  const uintptr_t value = reinterpret_cast<uintptr_t>(name);
  std::string recorded = value >> 16 == 0 ? "#" + std::to_string(value) : std::string(name);
  g_events.push_back(LoaderEvent{LoaderCall::Lookup, recorded, module, address});
  return address;
}

BOOL WINAPI RecordingFreeLibrary(HMODULE module) {
  // Logged before forwarding, so the entry stands whether or not the real call succeeds.
  g_events.push_back(LoaderEvent{LoaderCall::Free, std::string(), module, nullptr});
  return g_realFree(module);
}

template <typename F>
F Replace(HMODULE module, const char* function, F replacement) {
  return ReplaceImport(module, "KERNEL32.dll", function, replacement);
}

}  // namespace

bool InstallLoaderSpy(HMODULE module) {
  g_watched = module;
  g_realLoad = Replace(module, "LoadLibraryA", &RecordingLoadLibraryA);
  g_realLookup = Replace(module, "GetProcAddress", &RecordingGetProcAddress);
  g_realFree = Replace(module, "FreeLibrary", &RecordingFreeLibrary);
  // On false, the imports that were found stay replaced until RemoveLoaderSpy, which skips the
  // null ones.
  return g_realLoad != nullptr && g_realLookup != nullptr && g_realFree != nullptr;
}

void RemoveLoaderSpy() {
  if (g_watched == nullptr) return;
  if (g_realLoad != nullptr) Replace(g_watched, "LoadLibraryA", g_realLoad);
  if (g_realLookup != nullptr) Replace(g_watched, "GetProcAddress", g_realLookup);
  if (g_realFree != nullptr) Replace(g_watched, "FreeLibrary", g_realFree);
  g_watched = nullptr;
}

const std::vector<LoaderEvent>& LoaderEvents() { return g_events; }

void ClearLoaderEvents() { g_events.clear(); }
