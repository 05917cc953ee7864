#pragma once

// Progress on long work, for a person at a terminal (Windows only): one line
// on stderr that rewrites itself, shown only once a stretch of work has
// lasted kProgressAfterMs, and taken away when it ends, so that the program's
// other lines stay as they would be without it. Nothing at all when stderr
// is a pipe or a file.

#include <stddef.h>

#include <string>

const unsigned kProgressAfterMs = 1000;

// Whether progress is shown: stderr is a console, or tools/tarvolin-host,
// which runs this program under Wine, says that it is a terminal
// (TARVOLIN_HOST_PROGRESS=1).
void PrepareProgress();

// A stretch of work called `what` ("reading in.obj") begins; `total` units
// of it (0: not known in advance, and the seconds are shown instead).
void BeginProgress(const std::string& what, size_t total);
// `done` units of the work so far.
void AdvanceProgress(size_t done);
// The work is over: its line, if it was shown, is taken away.
void EndProgress();
