#include "hostapp/file_access.h"

#include "hostapp/exit_codes.h"
#include "hostapp/linux_files.h"
#include "hostapp/terminal_output.h"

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
    case ERROR_FILENAME_EXCED_RANGE:
      return "the name is too long for Windows";
    case ERROR_DIRECTORY:
      return "a part of the path is not a folder";
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED:
      return "the pipe's reading end has closed";
    case ERROR_CURRENT_DIRECTORY:
      return "Wine gives no Linux name for the current folder";
    case ERROR_BAD_PATHNAME:
      return "a part of its name holds \\, which Wine takes for the end of a folder's name in every path, "
             "and no path names it";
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

// How often a FIFO that no writer has opened yet is looked at again.
const DWORD kWriterPollMs = 20;

// Reads `file` to its end into `bytes`. `expected` is its size when known
// (a disk file), read as one piece; a stream is read in pieces, put
// together once it has ended, so that an endless one is refused after
// holding no more than the limit. Wine opens a FIFO without waiting for
// its writer, and reads it as ended until one comes: with `awaitWriter`,
// an end before the first byte is taken for a writer yet to come, as cat,
// whose open waits, takes it.
bool ReadToEnd(HANDLE file, size_t expected, bool awaitWriter, std::string* bytes, std::string* reason) {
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
    if (!ok || got == 0) {
      if (awaitWriter && total == 0) {
        Sleep(kWriterPollMs);
        continue;
      }
      break;
    }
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
    return ReadToEnd(input, 0, false, bytes, reason);
  }
  bool isFolder = false;
  DWORD error = 0;
  HANDLE file = OpenLinuxName(path, GENERIC_READ, &isFolder, &error);
  if (file == INVALID_HANDLE_VALUE) {
    *reason = ReasonFor(error, path);
    return false;
  }
  if (isFolder) {
    CloseHandle(file);
    *reason = "it is a folder";
    return false;
  }
  // Only a disk file's size is known in advance; a pipe or a device (a
  // FIFO, /dev/zero) is read as a stream.
  size_t expected = 0;
  LARGE_INTEGER size;
  const DWORD type = GetFileType(file);
  if (type == FILE_TYPE_DISK && GetFileSizeEx(file, &size) && size.QuadPart > 0) {
    if (static_cast<unsigned long long>(size.QuadPart) > LargestInput()) {
      CloseHandle(file);
      *reason = "it is larger than " + WhatTheProgramHolds();
      return false;
    }
    expected = static_cast<size_t>(size.QuadPart);
  }
  const bool ok = ReadToEnd(file, expected, type == FILE_TYPE_PIPE, bytes, reason);
  CloseHandle(file);
  return ok;
}

bool OpenOutput(const std::string& into, OutputFile* output, std::string* reason) {
  *output = OutputFile();
  if (IsStandardStream(into)) {
    HANDLE handle = StandardHandle(STD_OUTPUT_HANDLE);
    if (handle == INVALID_HANDLE_VALUE) {
      *reason = "there is no standard output";
      return false;
    }
    output->handle = handle;
    return true;
  }
  bool isFolder = false;
  DWORD error = 0;
  HANDLE handle = OpenLinuxName(into, GENERIC_WRITE, &isFolder, &error);
  if (handle == INVALID_HANDLE_VALUE) {
    *reason = ReasonFor(error, into);
    return false;
  }
  output->handle = handle;
  output->toBePlaced = GetFileType(handle) == FILE_TYPE_DISK;
  if (output->toBePlaced && !WinePathOfLinuxName(into, &output->path, &error)) {
    CloseHandle(handle);
    output->handle = nullptr;
    *reason = ReasonFor(error);
    return false;
  }
  return true;
}

bool WriteOutput(OutputFile* output, const std::function<bool(const ByteSink&)>& produce, std::string* reason) {
  HANDLE file = output->handle;
  const bool standard = file == GetStdHandle(STD_OUTPUT_HANDLE);
  if (standard) fflush(stdout);
  DWORD error = 0;
  bool ok = ProduceInto(file, produce, &error);
  if (ok && output->toBePlaced && (!SetEndOfFile(file) || !FlushFileBuffers(file))) {
    ok = false;
    error = GetLastError();
  }
  if (!standard) CloseHandle(file);
  output->handle = nullptr;
  // The new name tells the wrapper that the text is there whole, whatever
  // becomes of this process afterwards.
  if (ok && output->toBePlaced &&
      !MoveFileExW(output->path.c_str(), (output->path + kFinishedSuffix).c_str(), MOVEFILE_WRITE_THROUGH)) {
    ok = false;
    error = GetLastError();
  }
  if (!ok) *reason = ReasonFor(error);
  return ok;
}

void DiscardOutput(const std::string& into) {
  std::wstring path;
  DWORD error = 0;
  if (!into.empty() && !IsStandardStream(into) && WinePathOfLinuxName(into, &path, &error)) DeleteFileW(path.c_str());
}

std::string FileErrorReason(unsigned long error) { return ReasonFor(error); }
