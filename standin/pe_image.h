#pragma once

// Reading a loaded module's own PE headers, as the program that loaded it
// sees the DLL the loader mapped: its extent, its export names, its import
// address table and its writable data.

#include <windows.h>

#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

struct ImageExtent {
  const unsigned char* begin;
  const unsigned char* end;  // begin + SizeOfImage

  bool Holds(const void* p) const {
    const unsigned char* c = static_cast<const unsigned char*>(p);
    return c >= begin && c < end;
  }
};

ImageExtent ModuleImage(HMODULE module);

// Every name in the module's export name table, in table order.
std::vector<std::string> ExportedNames(HMODULE module);

// Makes the module's import address table entry for `function`, imported by
// name from `dll` (compared without case), hold `replacement`. The address it
// held before, or null when the module imports no such function by name.
void* ReplaceImportedFunction(HMODULE module, const char* dll, const char* function, void* replacement);

// The same for a function of type F, which it answers as that type.
template <typename F>
F ReplaceImport(HMODULE module, const char* dll, const char* function, F replacement) {
  void* previous = ReplaceImportedFunction(module, dll, function, reinterpret_cast<void*>(replacement));
  F real;
  memcpy(&real, &previous, sizeof real);
  return real;
}

// The address that entry holds now: the function that the module's calls
// reach. Null when the module imports no such function by name.
void* ImportedFunction(HMODULE module, const char* dll, const char* function);

// Where, in the module's writable sections, values.size() consecutive
// aligned pointer-wide words hold exactly the given values, each once, in
// any order. The values must be distinct and nonzero.
std::vector<uintptr_t*> FindWordBlocks(HMODULE module, const std::vector<uintptr_t>& values);
