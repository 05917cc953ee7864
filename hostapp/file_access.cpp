#include "hostapp/file_access.h"

#include "hostapp/exit_codes.h"
#include "hostapp/terminal_output.h"
#include "hostapp/wide_text.h"

#include <windows.h>

#include <vector>

namespace {

// Bytes gathered before each WriteFile, and read back per ReadFile.
const size_t kChunkBytes = 1 << 20;
// ReadFile and WriteFile take a DWORD count; the input is read in pieces
// well below it.
const DWORD kLargestTransfer = 0x40000000u;

// Held while an output is overwritten in place: an interruption waits for it.
CRITICAL_SECTION g_overwriting;
bool g_overwritingReady = false;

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
    case ERROR_WRITE_PROTECT:
      return "the disk is write-protected";
    case ERROR_INVALID_NAME:
      return "Windows does not take this name (a character such as : * ? \" < > | in it)";
    case ERROR_FILENAME_EXCED_RANGE:
      return "the name is too long for Windows";
    case ERROR_DIRECTORY:
      return "a part of the path is not a folder";
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return "out of memory";
  }
  return "Windows error " + std::to_string(error);
}

// What a name in a Linux folder holds at most; beyond it, Wine reports the
// file as missing.
const size_t kLongestNameBytes = 255;

bool HasOverlongPart(const std::string& path) {
  size_t start = 0;
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '\\' || path[i] == '/') {
      if (i - start > kLongestNameBytes) return true;
      start = i + 1;
    }
  }
  return false;
}

// The reason for a failure on `path`: a missing file whose name is too long
// to exist is told as such.
std::string ReasonFor(DWORD error, const std::string& path) {
  if ((error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) && HasOverlongPart(path)) {
    return "a part of the name is longer than the " + std::to_string(kLongestNameBytes) +
           " bytes a file name holds";
  }
  return ReasonFor(error);
}

// The folder of a path, for the temporary file beside it.
std::wstring FolderOf(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return L".";
  if (slash == 0) return path.substr(0, 1);
  if (slash == 2 && path[1] == L':') return path.substr(0, 3);  // "Z:\name"
  return path.substr(0, slash);
}

bool WriteAll(HANDLE file, const char* bytes, size_t count) {
  size_t done = 0;
  while (done < count) {
    const size_t left = count - done;
    const DWORD chunk = left > kLargestTransfer ? kLargestTransfer : static_cast<DWORD>(left);
    DWORD written = 0;
    if (!WriteFile(file, bytes + done, chunk, &written, nullptr) || written == 0) return false;
    done += written;
  }
  return true;
}

// Gathers what is produced into chunks for the temporary file.
struct ChunkedFile {
  HANDLE file;
  std::vector<char> pending;
  bool failed = false;

  bool Flush() {
    if (!failed && !pending.empty()) failed = !WriteAll(file, pending.data(), pending.size());
    pending.clear();
    return !failed;
  }
};

bool WriteToChunks(void* context, const char* bytes, size_t count) {
  ChunkedFile* out = static_cast<ChunkedFile*>(context);
  if (out->failed) return false;
  if (out->pending.size() + count > kChunkBytes && !out->Flush()) return false;
  if (count >= kChunkBytes) {
    out->failed = !WriteAll(out->file, bytes, count);
    return !out->failed;
  }
  out->pending.insert(out->pending.end(), bytes, bytes + count);
  return true;
}

bool SetDeleteOnClose(HANDLE file, bool remove) {
  FILE_DISPOSITION_INFO disposition;
  disposition.DeleteFile = remove ? TRUE : FALSE;
  return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

// A new, empty file beside `target`, open for writing and reading back. It
// is marked for deletion at once, so that it goes with its handle however
// the program ends; only the rename takes the mark off.
HANDLE CreateTemporaryBeside(const std::wstring& target, std::wstring* name, DWORD* error) {
  const std::wstring folder = FolderOf(target);
  const DWORD process = GetCurrentProcessId();
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    wchar_t leaf[64];
    _snwprintf(leaf, 64, L"\\.tarvolin-host-%08lx-%u.tmp", static_cast<unsigned long>(process), attempt);
    leaf[63] = L'\0';
    *name = (folder.size() == 3 && folder[1] == L':' ? folder.substr(0, 2) : folder) + leaf;
    HANDLE file = CreateFileW(name->c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      if (SetDeleteOnClose(file, true)) return file;
      *error = GetLastError();
      CloseHandle(file);
      DeleteFileW(name->c_str());
      return INVALID_HANDLE_VALUE;
    }
    *error = GetLastError();
    if (*error != ERROR_FILE_EXISTS && *error != ERROR_ALREADY_EXISTS) return INVALID_HANDLE_VALUE;
  }
  return INVALID_HANDLE_VALUE;
}

// The file a path names once every symbolic link on the way is followed.
std::wstring FinalPathOf(HANDLE file, const std::wstring& fallback) {
  std::vector<wchar_t> buffer(MAX_PATH);
  DWORD length = GetFinalPathNameByHandleW(file, buffer.data(), static_cast<DWORD>(buffer.size()), 0);
  if (length >= buffer.size()) {
    buffer.resize(length + 1);
    length = GetFinalPathNameByHandleW(file, buffer.data(), static_cast<DWORD>(buffer.size()), 0);
  }
  if (length == 0 || length >= buffer.size()) return fallback;
  std::wstring path(buffer.data(), length);
  if (path.compare(0, 8, L"\\\\?\\UNC\\") == 0) return L"\\" + path.substr(7);
  if (path.compare(0, 4, L"\\\\?\\") == 0) return path.substr(4);
  return path;
}

// Copies the temporary file's bytes over the existing file's.
bool OverwriteFrom(HANDLE temporary, HANDLE target, DWORD* error) {
  LARGE_INTEGER zero;
  zero.QuadPart = 0;
  if (!SetFilePointerEx(temporary, zero, nullptr, FILE_BEGIN) || !SetFilePointerEx(target, zero, nullptr, FILE_BEGIN)) {
    *error = GetLastError();
    return false;
  }
  std::vector<char> chunk(kChunkBytes);
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(temporary, chunk.data(), static_cast<DWORD>(chunk.size()), &got, nullptr)) {
      *error = GetLastError();
      return false;
    }
    if (got == 0) break;
    if (!WriteAll(target, chunk.data(), got)) {
      *error = GetLastError();
      return false;
    }
  }
  if (!SetEndOfFile(target) || !FlushFileBuffers(target)) {
    *error = GetLastError();
    return false;
  }
  return true;
}

bool Renamed(HANDLE temporary, const std::wstring& from, const std::wstring& to, DWORD* error) {
  if (!SetDeleteOnClose(temporary, false)) {
    *error = GetLastError();
    return false;
  }
  CloseHandle(temporary);
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
  *error = GetLastError();
  DeleteFileW(from.c_str());
  return false;
}

BOOL WINAPI OnInterruption(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
  // Waits for an overwrite in place to finish; the temporary file goes with
  // its handle as the process ends.
  EnterCriticalSection(&g_overwriting);
  Complain("interrupted");
  ExitProcess(kExitInterrupted);
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string* bytes, std::string* reason) {
  const std::wstring name = WideFromUtf8(path);
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    *reason = "it is a folder";
    return false;
  }
  HANDLE file = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    *reason = ReasonFor(GetLastError(), path);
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
      const size_t left = bytes->size() - done;
      DWORD got = 0;
      ok = ReadFile(file, &(*bytes)[done], left > kLargestTransfer ? kLargestTransfer : static_cast<DWORD>(left),
                    &got, nullptr) != 0;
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

bool ReplaceFileContents(const std::string& path, const std::function<bool(const ByteSink&)>& produce,
                         std::string* reason) {
  const std::wstring name = WideFromUtf8(path);
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    *reason = "it is a folder";
    return false;
  }
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    *reason = "it is read-only";
    return false;
  }
  // An existing file is opened for writing now, before anything is
  // produced, so that one that cannot be written is refused at once.
  HANDLE existing = INVALID_HANDLE_VALUE;
  std::wstring target = name;
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    existing = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (existing == INVALID_HANDLE_VALUE) {
      *reason = ReasonFor(GetLastError());
      return false;
    }
    target = FinalPathOf(existing, name);
  }

  std::wstring temporaryName;
  DWORD error = 0;
  HANDLE temporary = CreateTemporaryBeside(target, &temporaryName, &error);
  if (temporary == INVALID_HANDLE_VALUE) {
    if (existing != INVALID_HANDLE_VALUE) CloseHandle(existing);
    *reason = HasOverlongPart(path) ? ReasonFor(error, path)
              : error == ERROR_PATH_NOT_FOUND || error == ERROR_FILE_NOT_FOUND || error == ERROR_DIRECTORY
                  ? "its folder does not exist"
                  : "its folder cannot be written (" + ReasonFor(error) + ")";
    return false;
  }

  ChunkedFile chunks;
  chunks.file = temporary;
  chunks.pending.reserve(kChunkBytes);
  bool ok = produce(ByteSink{WriteToChunks, &chunks}) && chunks.Flush() && FlushFileBuffers(temporary) != 0;
  if (!ok) {
    error = GetLastError();
    CloseHandle(temporary);
    if (existing != INVALID_HANDLE_VALUE) CloseHandle(existing);
    *reason = ReasonFor(error);
    return false;
  }

  if (existing == INVALID_HANDLE_VALUE) {
    ok = Renamed(temporary, temporaryName, target, &error);
    if (!ok) *reason = ReasonFor(error, path);
    return ok;
  }

  EnterCriticalSection(&g_overwriting);
  ok = OverwriteFrom(temporary, existing, &error);
  CloseHandle(existing);
  if (ok) {
    CloseHandle(temporary);
  } else {
    // The file is half overwritten: the whole new text replaces it instead,
    // as a new file.
    DWORD renameError = 0;
    *reason = Renamed(temporary, temporaryName, target, &renameError)
                  ? "it could not be overwritten in place (" + ReasonFor(error) +
                        "), so the new text replaced it as a new file, without its links and permission bits"
                  : "it could not be overwritten in place (" + ReasonFor(error) +
                        ") and is incomplete; the new text could not replace it either (" +
                        ReasonFor(renameError) + ")";
  }
  LeaveCriticalSection(&g_overwriting);
  return ok;
}

void EndOnInterruption() {
  if (!g_overwritingReady) {
    InitializeCriticalSection(&g_overwriting);
    g_overwritingReady = true;
  }
  SetConsoleCtrlHandler(OnInterruption, TRUE);
}
