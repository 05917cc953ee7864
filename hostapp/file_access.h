#pragma once

// Reading the input and writing the output (Windows only). Paths are UTF-8
// and reach Windows as UTF-16, so that every name works, whatever the
// system's code page. "-" names standard input or standard output.

#include <stddef.h>

#include <functional>
#include <string>

// The name "-": standard input as the input, standard output as the output.
bool IsStandardStream(const std::string& path);

// The file's bytes, read to its end, as a stream when its size is not known
// in advance (a pipe, a device, standard input). False, with a short reason
// ("no such file", "it is a folder", ...), when it cannot be read, or when
// it is larger than the program holds: an endless stream ends there.
bool ReadWholeFile(const std::string& path, std::string* bytes, std::string* reason);

// Where produced bytes go; false when they could not be written.
struct ByteSink {
  bool (*write)(void* context, const char* bytes, size_t count);
  void* context;
};

// Gives `path` the bytes that `produce` hands to its sink, all of them or
// none: they are written whole to a temporary file beside it (through a
// symbolic link, beside the link's target), which then replaces it by a
// rename, so that no name ever shows half of it. A hard link of an existing
// file keeps the old text; a read-only file is refused. "-" writes to
// standard output. False, with a short reason, when the file cannot be
// written; `path` is then as it was. No temporary file is left behind, not
// even when the program is ended meanwhile. (Through tools/tarvolin-host
// the wrapper does this placing on the Linux side, which also keeps the
// file's permission bits; see WriteIntoFile.)
bool ReplaceFileContents(const std::string& path, const std::function<bool(const ByteSink&)>& produce,
                         std::string* reason);

// Writes the bytes straight into `path`, a file that exists already: the
// temporary file that tools/tarvolin-host made beside the output, or a
// device. A file is then renamed to `path` + ".done", the wrapper's sign
// that it is whole; the wrapper puts that in the output's place, and
// `*toBePlaced` is true.
bool WriteIntoFile(const std::string& path, const std::function<bool(const ByteSink&)>& produce, bool* toBePlaced,
                   std::string* reason);
