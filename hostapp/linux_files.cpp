/*
 * Opens files by their Linux names from a Windows program running under Wine. A name first becomes
 * a route: a path that CreateFileW can open, followed by any names that have to be looked up in
 * folder listings instead. OpenLinuxName walks the route and returns a handle that the caller must
 * close, while WinePathOfLinuxName serves callers that need a path as text. Failures come back as
 * Windows error codes in `*error`.
 */
#include "hostapp/linux_files.h"

#include "hostapp/linux_name.h"
#include "hostapp/wide_text.h"

#include <vector>

namespace {

// Others may read, write, rename or delete the file while a handle from here is open.
const DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The current folder's Linux name: as tools/tarvolin-host gives it, by its
// bytes; else from Wine, which knows the Windows name of the folder it
// started the program in.
bool CurrentLinuxFolder(std::string* folder) {
  // Called without a buffer, this returns the size including the ending null: 0 means unset and 1
  // an empty value, and both fall through to Wine's answer.
  const DWORD given = GetEnvironmentVariableW(L"TARVOLIN_HOST_FOLDER", nullptr, 0);
  if (given > 1) {
    std::vector<wchar_t> value(given);
    // On success the length comes back without the null, hence the `given - 1`; any other result
    // means the value was not read whole.
    if (GetEnvironmentVariableW(L"TARVOLIN_HOST_FOLDER", value.data(), given) == given - 1) {
      *folder = Utf8FromWide(value.data());
      return true;
    }
  }
  // Looked up at run time because only Wine's kernel32 exports it; elsewhere the pointer is null
  // and the function returns false.
  typedef char*(CDECL * UnixNameOf)(const wchar_t*);
  const UnixNameOf unixNameOf = reinterpret_cast<UnixNameOf>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  const DWORD length = GetCurrentDirectoryW(0, nullptr);
  if (unixNameOf == nullptr || length == 0) return false;
  std::vector<wchar_t> windowsName(length);
  if (GetCurrentDirectoryW(length, windowsName.data()) == 0) return false;
  char* unixName = unixNameOf(windowsName.data());
  if (unixName == nullptr) return false;
  *folder = unixName;
  // Wine allocates the name on the process heap and leaves freeing it to the caller; `*folder`
  // already has its own copy.
  HeapFree(GetProcessHeap(), 0, unixName);
  return true;
}

bool RouteTo(const std::string& name, WineRoute* route, DWORD* error) {
  std::string folder;
  // Only a relative name needs the current folder, so an absolute one still works when that folder
  // cannot be told.
  if (name.empty() || name[0] != '/') {
    if (!CurrentLinuxFolder(&folder)) {
      *error = ERROR_CURRENT_DIRECTORY;
      return false;
    }
  }
  *route = RouteForLinuxName(name, folder);
  return true;
}

bool IsFolder(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information;
  return GetFileInformationByHandle(handle, &information) &&
         (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The file id of the entry of `folder` whose name is exactly `name`.
bool FindInListing(HANDLE folder, const std::wstring& name, LARGE_INTEGER* id) {
  // LONGLONG elements give the entries the 8-byte alignment they need; 8192 of them make a 64 KB
  // buffer.
  std::vector<LONGLONG> buffer(8192);
  const DWORD size = static_cast<DWORD>(buffer.size() * sizeof(LONGLONG));
  // The first call starts the listing from the top, and later ones continue it. The loop ends when
  // a call fails, so a read error also counts as not found.
  FILE_INFO_BY_HANDLE_CLASS kind = FileIdBothDirectoryRestartInfo;
  while (GetFileInformationByHandleEx(folder, kind, buffer.data(), size)) {
    kind = FileIdBothDirectoryInfo;
    const char* at = reinterpret_cast<const char*>(buffer.data());
    for (;;) {
      const FILE_ID_BOTH_DIR_INFO* entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(at);
      // FileNameLength counts bytes and FileName has no ending null, so the length is compared
      // first. The match is exact: "A.obj" does not find "a.obj".
      if (entry->FileNameLength == name.size() * sizeof(wchar_t) &&
          name.compare(0, name.size(), entry->FileName, name.size()) == 0) {
        *id = entry->FileId;
        return true;
      }
      if (entry->NextEntryOffset == 0) break;
      at += entry->NextEntryOffset;
    }
  }
  return false;
}

}  // namespace

HANDLE OpenLinuxName(const std::string& name, DWORD access, bool* isFolder, DWORD* error) {
  WineRoute route;
  if (!RouteTo(name, &route, error)) return INVALID_HANDLE_VALUE;
  const bool last = route.listed.empty();
  // Backup semantics are what allow CreateFileW to open a folder. When names remain to be looked
  // up, this handle is only for listing, so it gets read access instead of the caller's.
  HANDLE handle = CreateFileW(WideFromUtf8(route.path).c_str(), last ? access : GENERIC_READ, kShareAll, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    *error = GetLastError();
    // Here the missing item is a folder on the way, not the file asked for.
    if (!last && *error == ERROR_FILE_NOT_FOUND) *error = ERROR_PATH_NOT_FOUND;
    return INVALID_HANDLE_VALUE;
  }
  // Each round swaps the folder's handle for that of the entry found in it. With "a" and "b"
  // listed, "a" is opened for reading and "b" with the caller's access.
  for (size_t i = 0; i < route.listed.size(); ++i) {
    const bool final = i + 1 == route.listed.size();
    LARGE_INTEGER id;
    if (!IsFolder(handle)) {
      CloseHandle(handle);
      *error = ERROR_DIRECTORY;
      return INVALID_HANDLE_VALUE;
    }
    if (!FindInListing(handle, WideFromUtf8(route.listed[i]), &id)) {
      CloseHandle(handle);
      *error = final ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
      return INVALID_HANDLE_VALUE;
    }
    FILE_ID_DESCRIPTOR descriptor = {};
    descriptor.dwSize = sizeof descriptor;
    descriptor.Type = FileIdType;
    descriptor.FileId = id;
    // The folder's handle tells OpenFileById which volume the id belongs to, so it is closed only
    // afterwards. The error code is fetched before CloseHandle can change it, and means something
    // only if the open failed.
    HANDLE next = OpenFileById(handle, &descriptor, final ? access : GENERIC_READ, kShareAll, nullptr,
                               FILE_FLAG_BACKUP_SEMANTICS);
    *error = GetLastError();
    CloseHandle(handle);
    if (next == INVALID_HANDLE_VALUE) return INVALID_HANDLE_VALUE;
    handle = next;
  }
  *isFolder = IsFolder(handle);
  if (route.folderExpected && !*isFolder) {
    CloseHandle(handle);
    *error = ERROR_DIRECTORY;
    return INVALID_HANDLE_VALUE;
  }
  return handle;
}

bool WinePathOfLinuxName(const std::string& name, std::wstring* path, DWORD* error) {
  WineRoute route;
  if (!RouteTo(name, &route, error)) return false;
  // An entry reached through a listing is opened by its id and has no path to return, so such a
  // name is refused.
  if (!route.listed.empty()) {
    *error = ERROR_BAD_PATHNAME;
    return false;
  }
  *path = WideFromUtf8(route.path);
  return true;
}
