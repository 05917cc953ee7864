#pragma once

// Watches a loaded module's calls to LoadLibraryA, GetProcAddress and
// FreeLibrary without changing the module: its import address table entries
// for them are pointed at recording wrappers that then call the real
// functions.

#include <windows.h>

#include <string>
#include <vector>

enum class LoaderCall { Load, Lookup, Free };

struct LoaderEvent {
  LoaderCall call;
  std::string name;  // Load: the file name; Lookup: the name looked up ("#n" for an ordinal)
  HMODULE module;    // Load: the module it answered; Lookup, Free: the module passed
  FARPROC address;   // Lookup: the address it answered
};

// False when the module does not import all three by name from KERNEL32.
bool InstallLoaderSpy(HMODULE module);
// Puts the real addresses back.
void RemoveLoaderSpy();

// Every call since the last ClearLoaderEvents, in order.
const std::vector<LoaderEvent>& LoaderEvents();
void ClearLoaderEvents();
