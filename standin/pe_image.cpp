/*
 * Finds its way through a module that the loader has mapped, so every address is the module's base
 * plus an RVA and no file offset is converted. The export and import lookups start from the
 * optional header's data directories, the word search from the section table.
 * ReplaceImportedFunction and ImportedFunction share one slot search, so a read after a
 * replacement shows the address it put there. Pointers into the image hold only while the module
 * stays loaded.
 */
#include "standin/pe_image.h"

#include <string.h>

#include <set>

namespace {

const unsigned char* Base(HMODULE module) { return reinterpret_cast<const unsigned char*>(module); }

// The headers of this process's own kind (PE32 or PE32+), as every module
// it loads has.
const IMAGE_NT_HEADERS* NtHeaders(HMODULE module) {
  const IMAGE_DOS_HEADER* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(module);
  // An HMODULE is the address of the mapped DOS header, and e_lfanew counts from there.
  return reinterpret_cast<const IMAGE_NT_HEADERS*>(Base(module) + dos->e_lfanew);
}

// The cast drops const because import slots and word blocks are handed out for writing. Whether a
// write succeeds still depends on the page's protection.
template <typename T>
T* At(HMODULE module, DWORD rva) {
  return reinterpret_cast<T*>(const_cast<unsigned char*>(Base(module)) + rva);
}

}  // namespace

ImageExtent ModuleImage(HMODULE module) {
  return ImageExtent{Base(module), Base(module) + NtHeaders(module)->OptionalHeader.SizeOfImage};
}

std::vector<std::string> ExportedNames(HMODULE module) {
  std::vector<std::string> names;
  const IMAGE_DATA_DIRECTORY& directory =
      NtHeaders(module)->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  // A zero RVA means that the module has no such directory; going on would read the DOS header as
  // an export directory.
  if (directory.VirtualAddress == 0) return names;
  const IMAGE_EXPORT_DIRECTORY* exports = At<IMAGE_EXPORT_DIRECTORY>(module, directory.VirtualAddress);
  const DWORD* nameRvas = At<DWORD>(module, exports->AddressOfNames);
  for (DWORD i = 0; i < exports->NumberOfNames; ++i) names.push_back(At<const char>(module, nameRvas[i]));
  return names;
}

namespace {

// The import address table entry for `function`, imported by name from `dll`
// (compared without case); null when there is none.
IMAGE_THUNK_DATA* ImportSlot(HMODULE module, const char* dll, const char* function) {
  const IMAGE_DATA_DIRECTORY& directory =
      NtHeaders(module)->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (directory.VirtualAddress == 0) return nullptr;
  // The descriptors carry no count: one with a zero Name ends the array.
  for (const IMAGE_IMPORT_DESCRIPTOR* d = At<IMAGE_IMPORT_DESCRIPTOR>(module, directory.VirtualAddress);
       d->Name != 0; ++d) {
    if (_stricmp(At<const char>(module, d->Name), dll) != 0) continue;
    // The lookup table keeps the names; the address table has been
    // overwritten with the bound addresses.
    if (d->OriginalFirstThunk == 0) return nullptr;
    const IMAGE_THUNK_DATA* lookup = At<IMAGE_THUNK_DATA>(module, d->OriginalFirstThunk);
    IMAGE_THUNK_DATA* bound = At<IMAGE_THUNK_DATA>(module, d->FirstThunk);
    // The two tables run in parallel, so both pointers must advance together, also past entries
    // that are skipped.
    for (; lookup->u1.AddressOfData != 0; ++lookup, ++bound) {
      // An import by ordinal has no name, and its value must not be taken for an RVA.
      if (IMAGE_SNAP_BY_ORDINAL(lookup->u1.Ordinal)) continue;
      const IMAGE_IMPORT_BY_NAME* byName = At<IMAGE_IMPORT_BY_NAME>(module, lookup->u1.AddressOfData);
      if (strcmp(reinterpret_cast<const char*>(byName->Name), function) == 0) return bound;
    }
  }
  return nullptr;
}

}  // namespace

void* ReplaceImportedFunction(HMODULE module, const char* dll, const char* function, void* replacement) {
  IMAGE_THUNK_DATA* bound = ImportSlot(module, dll, function);
  if (bound == nullptr) return nullptr;
  DWORD oldProtection;
  // The loader may leave the address table read-only, and a plain write would then fault. A
  // failure here leaves the entry as it was.
  if (!VirtualProtect(&bound->u1.Function, sizeof bound->u1.Function, PAGE_READWRITE, &oldProtection)) {
    return nullptr;
  }
  void* previous = reinterpret_cast<void*>(bound->u1.Function);
  bound->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
  // The last argument must not be null or the call fails, so the variable is reused for a value
  // nobody needs.
  VirtualProtect(&bound->u1.Function, sizeof bound->u1.Function, oldProtection, &oldProtection);
  return previous;
}

void* ImportedFunction(HMODULE module, const char* dll, const char* function) {
  const IMAGE_THUNK_DATA* bound = ImportSlot(module, dll, function);
  return bound != nullptr ? reinterpret_cast<void*>(bound->u1.Function) : nullptr;
}

std::vector<uintptr_t*> FindWordBlocks(HMODULE module, const std::vector<uintptr_t>& values) {
  std::vector<uintptr_t*> blocks;
  // A window of n words matches when each word is wanted and none repeats. For {A, B} the window
  // B, A matches, while A, A stops at its second word.
  const std::set<uintptr_t> wanted(values.begin(), values.end());
  const size_t n = values.size();
  const IMAGE_NT_HEADERS* nt = NtHeaders(module);
  const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
  for (WORD s = 0; s < nt->FileHeader.NumberOfSections; ++s, ++section) {
    if ((section->Characteristics & IMAGE_SCN_MEM_WRITE) == 0) continue;
    uintptr_t* words = At<uintptr_t>(module, section->VirtualAddress);
    const size_t count = section->Misc.VirtualSize / sizeof(uintptr_t);
    // Written as a sum because count - n would wrap for a section shorter than the block. Windows
    // may overlap: for {A, B}, the words A, B, A give two blocks.
    for (size_t start = 0; start + n <= count; ++start) {
      std::set<uintptr_t> seen;
      size_t i = 0;
      while (i < n && wanted.count(words[start + i]) != 0 && seen.insert(words[start + i]).second) ++i;
      if (i == n) blocks.push_back(words + start);
    }
  }
  return blocks;
}
