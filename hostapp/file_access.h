#pragma once

// Reading the input and writing the output (Windows only). Names are
// Linux names in UTF-8 and reach the files they name (hostapp/linux_files.h).
// "-" names standard input or standard output.

#include <stddef.h>

#include <functional>
#include <string>

// The name "-": standard input as the input, standard output as the output.
bool IsStandardStream(const std::string& path);

// The file's bytes, read to its end, as a stream when its size is not known
// in advance (a pipe, a device, standard input); a FIFO is waited on until
// a writer has written into it. False, with a short reason ("no such
// file", "it is a folder", ...), when it cannot be read, or when it is
// larger than the program holds: an endless stream ends there.
bool ReadWholeFile(const std::string& path, std::string* bytes, std::string* reason);

// Where produced bytes go; false when they could not be written.
struct ByteSink {
  bool (*write)(void* context, const char* bytes, size_t count);
  void* context;
};

// What the program writes its output into: standard output, or the file
// that tools/tarvolin-host made beside the output (--into), which the
// wrapper puts in the output's place. The program places no file itself.
struct OutputFile {
  void* handle = nullptr;
  bool toBePlaced = false;  // a disk file, renamed to its name + ".done" once whole
  std::wstring path;        // its Windows path, for that rename
};

// Opens `into` ("-": standard output) before anything is read, so that a
// name it cannot take fails first. False, with a short reason, otherwise.
bool OpenOutput(const std::string& into, OutputFile* output, std::string* reason);

// Writes the bytes that `produce` hands to its sink into the output. A
// disk file is then renamed to its name + ".done", the wrapper's sign that
// it is whole, whatever becomes of this process afterwards.
bool WriteOutput(OutputFile* output, const std::function<bool(const ByteSink&)>& produce, std::string* reason);

// Removes the file that tools/tarvolin-host made for the output, when there
// is nothing to write into it (--help, --version).
void DiscardOutput(const std::string& into);

// The short reason for a Windows error on a file ("no such file", ...).
std::string FileErrorReason(unsigned long error);
