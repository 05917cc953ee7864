#pragma once

// How a Windows test executable that is stuck ends, so that ctest never
// waits for it: one line on stderr, the cleanup a test set for what it
// changed outside the process, and exit code 3.
//
// Stuck means that nothing has happened for a while, never that the run
// is slow: the watchdog measures the time since the last progress, not
// since the start, so a machine four times slower passes just the same.

#include "standin/stuck_step.h"

#include <windows.h>

#include <string>

[[noreturn]] void GiveUp(const std::string& line);
// Run by GiveUp before the process ends; null for none.
void SetGiveUpCleanup(void (*cleanup)());

// Long enough for a stuck step to be reported and cancelled as the test's
// own failure (a step's limit, then as long again for the forced end)
// before the whole executable gives up.
constexpr DWORD kNoProgressLimitMs = 3 * kNoSignOfLifeMs;

// Gives up once NoteProgress has not been called for kNoProgressLimitMs
// (counted from this call for the first), with the line "WHO: STALLED for
// N ms, giving up". The start and the end of every test case count as
// progress. True once the watchdog's thread is started.
bool StartProgressWatchdog(const char* who, const char* stalled = "no progress");
// Something the test waits for has happened: a command ended, a window
// appeared, the plug-in called the host.
void NoteProgress();
