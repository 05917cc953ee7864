#pragma once

// Reading the input and replacing the output whole (Windows only). Paths are
// UTF-8 and reach Windows as UTF-16, so that every name works, whatever the
// system's code page.

#include <stddef.h>

#include <functional>
#include <string>

// The file's bytes. False, with a short reason ("no such file", "it is a
// folder", ...), when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string* bytes, std::string* reason);

// Where produced bytes go; false when they could not be written.
struct ByteSink {
  bool (*write)(void* context, const char* bytes, size_t count);
  void* context;
};

// Gives `path` the bytes that `produce` hands to its sink, all of them or
// none. They are first written whole to a temporary file beside the file
// `path` names (through a symbolic link, the link's target). A new file is
// then that temporary file, renamed; an existing one is overwritten in place
// from it, so that its hard links, permission bits and owner stay. A
// read-only file is refused. False, with a short reason, when the file
// cannot be written; `path` is then as it was (or, if the overwrite in
// place failed half-way, holds the whole new text as a new file; the reason
// says so). No temporary file is left behind, not even when the program is
// ended meanwhile.
bool ReplaceFileContents(const std::string& path, const std::function<bool(const ByteSink&)>& produce,
                         std::string* reason);

// Console Ctrl-C, Ctrl-Break and close end the program with
// kExitInterrupted, but never while an output is being overwritten in place.
void EndOnInterruption();
