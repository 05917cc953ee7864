#include "hostapp/file_access.h"

#include "hostapp/exit_codes.h"
#include "hostapp/terminal_output.h"
#include "hostapp/wide_text.h"

#include <stdint.h>
#include <windows.h>

#include <utility>
#include <vector>

namespace {

// Bytes gathered before each WriteFile, and read per piece of a stream.
const size_t kChunkBytes = 1 << 20;
const size_t kStreamPieceBytes = 64 << 20;
// ReadFile and WriteFile take a DWORD count; the input is read in pieces
// well below it.
const DWORD kLargestTransfer = 0x40000000u;
// What a file written through --into is renamed to once it is whole.
const wchar_t kFinishedSuffix[] = L".done";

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
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
      return "the pipe's reading end has closed";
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

// What one input may be: a string's largest size (about 1 GB in a 32-bit
// program), and no more than the mesh's 32-bit line offsets reach.
size_t LargestInput() {
  const size_t strings = std::string().max_size();
  const size_t offsets = static_cast<size_t>(UINT32_MAX);
  return strings < offsets ? strings : offsets;
}

std::string WhatTheProgramHolds() {
  return "the " + std::to_string(LargestInput() >> 20) + " MB that this " + std::to_string(sizeof(void*) * 8) +
         "-bit program can hold";
}

// A pipe whose writer has gone has ended; so has a file.
bool IsEndOfInput(DWORD error) { return error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF; }

// Reads `file` to its end into `bytes`. `expected` is its size when known
// (a disk file), read as one piece; a stream is read in pieces, put
// together once it has ended, so that an endless one is refused after
// holding no more than the limit.
bool ReadToEnd(HANDLE file, size_t expected, std::string* bytes, std::string* reason) {
  const size_t limit = LargestInput();
  std::vector<std::string> pieces;
  size_t total = 0;
  size_t pieceSize = expected != 0 ? expected + 1 : kStreamPieceBytes;
  for (;;) {
    if (pieces.empty() || pieces.back().size() == pieces.back().capacity()) {
      if (total == limit) {
        // Full: the input must end right here.
        char more = 0;
        DWORD got = 0;
        if (ReadFile(file, &more, 1, &got, nullptr) && got != 0) {
          *reason = "it goes on past " + WhatTheProgramHolds();
          return false;
        }
        break;
      }
      if (pieceSize > limit - total) pieceSize = limit - total;
      pieces.emplace_back();
      pieces.back().reserve(pieceSize);
      pieceSize = kStreamPieceBytes;
    }
    std::string& piece = pieces.back();
    const size_t room = piece.capacity() - piece.size();
    const DWORD wanted = room > kLargestTransfer ? kLargestTransfer : static_cast<DWORD>(room);
    const size_t had = piece.size();
    piece.resize(had + wanted);
    DWORD got = 0;
    const bool ok = ReadFile(file, &piece[had], wanted, &got, nullptr) != 0;
    const DWORD error = ok ? 0 : GetLastError();
    piece.resize(had + got);
    total += got;
    if (!ok && !IsEndOfInput(error)) {
      *reason = ReasonFor(error);
      return false;
    }
    if (!ok || got == 0) break;
  }
  if (pieces.size() == 1) {
    *bytes = std::move(pieces[0]);
    return true;
  }
  bytes->clear();
  bytes->reserve(total);
  for (std::string& piece : pieces) {
    bytes->append(piece);
    std::string().swap(piece);
  }
  return true;
}

HANDLE StandardHandle(DWORD which) {
  HANDLE handle = GetStdHandle(which);
  return handle == nullptr ? INVALID_HANDLE_VALUE : handle;
}

// Hands what is produced on to `file` in chunks.
bool ProduceInto(HANDLE file, const std::function<bool(const ByteSink&)>& produce, DWORD* error) {
  ChunkedFile chunks;
  chunks.file = file;
  chunks.pending.reserve(kChunkBytes);
  SetLastError(0);
  const bool ok = produce(ByteSink{WriteToChunks, &chunks}) && chunks.Flush();
  *error = ok ? 0 : GetLastError();
  return ok;
}

}  // namespace

bool IsStandardStream(const std::string& path) { return path == "-"; }

bool ReadWholeFile(const std::string& path, std::string* bytes, std::string* reason) {
  if (IsStandardStream(path)) {
    HANDLE input = StandardHandle(STD_INPUT_HANDLE);
    if (input == INVALID_HANDLE_VALUE) {
      *reason = "there is no standard input";
      return false;
    }
    return ReadToEnd(input, 0, bytes, reason);
  }
  const std::wstring name = WideFromUtf8(path);
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    *reason = "it is a folder";
    return false;
  }
  HANDLE file = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    *reason = ReasonFor(GetLastError(), path);
    return false;
  }
  // Only a disk file's size is known in advance; a pipe or a device (a
  // FIFO, /dev/zero) is read as a stream.
  size_t expected = 0;
  LARGE_INTEGER size;
  if (GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &size) && size.QuadPart > 0) {
    if (static_cast<unsigned long long>(size.QuadPart) > LargestInput()) {
      CloseHandle(file);
      *reason = "it is larger than " + WhatTheProgramHolds();
      return false;
    }
    expected = static_cast<size_t>(size.QuadPart);
  }
  const bool ok = ReadToEnd(file, expected, bytes, reason);
  CloseHandle(file);
  return ok;
}

bool ReplaceFileContents(const std::string& path, const std::function<bool(const ByteSink&)>& produce,
                         std::string* reason) {
  DWORD error = 0;
  if (IsStandardStream(path)) {
    HANDLE output = StandardHandle(STD_OUTPUT_HANDLE);
    if (output == INVALID_HANDLE_VALUE) {
      *reason = "there is no standard output";
      return false;
    }
    fflush(stdout);
    if (!ProduceInto(output, produce, &error)) {
      *reason = ReasonFor(error);
      return false;
    }
    return true;
  }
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
  std::wstring temporaryName;
  HANDLE temporary = CreateTemporaryBeside(name, &temporaryName, &error);
  if (temporary == INVALID_HANDLE_VALUE) {
    *reason = HasOverlongPart(path) ? ReasonFor(error, path)
              : error == ERROR_PATH_NOT_FOUND || error == ERROR_FILE_NOT_FOUND || error == ERROR_DIRECTORY
                  ? "its folder does not exist"
                  : "its folder cannot be written (" + ReasonFor(error) + ")";
    return false;
  }
  if (!ProduceInto(temporary, produce, &error) || !FlushFileBuffers(temporary)) {
    if (error == 0) error = GetLastError();
    CloseHandle(temporary);
    *reason = ReasonFor(error);
    return false;
  }
  if (!Renamed(temporary, temporaryName, name, &error)) {
    *reason = ReasonFor(error, path);
    return false;
  }
  return true;
}

bool WriteIntoFile(const std::string& path, const std::function<bool(const ByteSink&)>& produce, bool* toBePlaced,
                   std::string* reason) {
  const std::wstring name = WideFromUtf8(path);
  HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    *reason = ReasonFor(GetLastError(), path);
    return false;
  }
  DWORD error = 0;
  const bool disk = GetFileType(file) == FILE_TYPE_DISK;
  *toBePlaced = disk;
  bool ok = ProduceInto(file, produce, &error);
  if (ok && disk && (!SetEndOfFile(file) || !FlushFileBuffers(file))) {
    ok = false;
    error = GetLastError();
  }
  CloseHandle(file);
  // The new name tells the wrapper that the text is there whole, whatever
  // becomes of this process afterwards.
  if (ok && disk && !MoveFileExW(name.c_str(), (name + kFinishedSuffix).c_str(), MOVEFILE_WRITE_THROUGH)) {
    ok = false;
    error = GetLastError();
  }
  if (!ok) *reason = ReasonFor(error);
  return ok;
}
