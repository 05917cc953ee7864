#pragma once

// How a Windows test executable that is stuck ends, so that ctest never
// waits for it: one line on stderr, the cleanup a test set for what it
// changed outside the process, and exit code 3.

#include <windows.h>

#include <string>

[[noreturn]] void GiveUp(const std::string& line);
// Run by GiveUp before the process ends; null for none.
void SetGiveUpCleanup(void (*cleanup)());
// Gives up once the process has run for `timeoutMs`, saying that `who` is
// still running. True once the watchdog's thread is started.
bool StartProcessWatchdog(const char* who, DWORD timeoutMs);
