#include "tests/support/give_up.h"

#include <stdio.h>

namespace {

void (*g_cleanup)() = nullptr;

struct Watchdog {
  const char* who;
  DWORD timeoutMs;
};

DWORD WINAPI WatchProcess(void* parameter) {
  const Watchdog* w = static_cast<const Watchdog*>(parameter);
  Sleep(w->timeoutMs);
  GiveUp(std::string(w->who) + ": still running after " + std::to_string(w->timeoutMs) + " ms, giving up");
}

}  // namespace

void GiveUp(const std::string& line) {
  fprintf(stderr, "%s\n", line.c_str());
  fflush(stderr);
  if (g_cleanup != nullptr) g_cleanup();
  TerminateProcess(GetCurrentProcess(), 3);
  for (;;) Sleep(INFINITE);
}

void SetGiveUpCleanup(void (*cleanup)()) { g_cleanup = cleanup; }

bool StartProcessWatchdog(const char* who, DWORD timeoutMs) {
  Watchdog* w = new Watchdog{who, timeoutMs};  // lives as long as the process
  HANDLE thread = CreateThread(nullptr, 0, WatchProcess, w, 0, nullptr);
  if (thread == nullptr) return false;
  CloseHandle(thread);
  return true;
}
