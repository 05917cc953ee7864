#include "hostapp/file_access.h"

#include <windows.h>

namespace {

std::string ReasonFor(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
      return "no such file";
    case ERROR_PATH_NOT_FOUND:
      return "no such folder";
    case ERROR_ACCESS_DENIED:
      return "access denied";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return "another program has it open";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return "the disk is full";
  }
  return "Windows error " + std::to_string(error);
}

// The folder of a path, for the temporary file beside it.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  if (slash == std::string::npos) return ".";
  if (slash == 0) return path.substr(0, 1);
  if (slash == 2 && path[1] == ':') return path.substr(0, 3);  // "Z:\name"
  return path.substr(0, slash);
}

bool WriteAll(HANDLE file, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const size_t left = bytes.size() - done;
    const DWORD chunk = left > 0x40000000u ? 0x40000000u : static_cast<DWORD>(left);
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0) return false;
    done += written;
  }
  return true;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string* bytes, std::string* reason) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    *reason = "it is a folder";
    return false;
  }
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    *reason = ReasonFor(GetLastError());
    return false;
  }
  LARGE_INTEGER size;
  bool ok = GetFileSizeEx(file, &size) != 0;
  if (ok && size.QuadPart > 0x7FFFFFFF) {
    CloseHandle(file);
    *reason = "it is larger than 2 GB";
    return false;
  }
  if (ok) {
    bytes->assign(static_cast<size_t>(size.QuadPart), '\0');
    size_t done = 0;
    while (ok && done < bytes->size()) {
      DWORD got = 0;
      ok = ReadFile(file, &(*bytes)[done], static_cast<DWORD>(bytes->size() - done), &got, nullptr) != 0;
      if (got == 0) break;  // the file was shortened meanwhile: what is there is the file
      done += got;
    }
    bytes->resize(done);
  }
  const DWORD error = GetLastError();
  CloseHandle(file);
  if (!ok) *reason = ReasonFor(error);
  return ok;
}

bool ReplaceFileContents(const std::string& path, const std::string& bytes, std::string* reason) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    *reason = "it is a folder";
    return false;
  }
  char temporary[MAX_PATH];
  // Creates the (empty) file under a name nobody else holds.
  if (GetTempFileNameA(FolderOf(path).c_str(), "tvh", 0, temporary) == 0) {
    const DWORD error = GetLastError();
    *reason = error == ERROR_DIRECTORY || error == ERROR_PATH_NOT_FOUND || error == ERROR_FILE_NOT_FOUND
                  ? "its folder does not exist"
                  : "its folder cannot be written (" + ReasonFor(error) + ")";
    return false;
  }
  HANDLE file = CreateFileA(temporary, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  bool ok = file != INVALID_HANDLE_VALUE;
  if (ok) {
    ok = WriteAll(file, bytes) && FlushFileBuffers(file) != 0;
    const DWORD error = GetLastError();
    CloseHandle(file);
    SetLastError(error);
  }
  if (ok) ok = MoveFileExA(temporary, path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  if (!ok) {
    *reason = ReasonFor(GetLastError());
    DeleteFileA(temporary);
  }
  return ok;
}
