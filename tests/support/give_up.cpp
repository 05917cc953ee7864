/*
 * A background thread wakes once a second and compares the current tick with the last one that
 * NoteProgress stored. When the gap reaches the limit it calls GiveUp, which therefore runs the
 * cleanup on the watchdog's thread while the test may still be running. SetGiveUpCleanup belongs
 * before StartProgressWatchdog.
 */
#include "tests/support/give_up.h"

#include <gtest/gtest.h>

#include <stdio.h>

namespace {

void (*g_cleanup)() = nullptr;
volatile LONG g_lastProgressTick = 0;
const DWORD kWatchIntervalMs = 1000;

class TestCaseProgress : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { NoteProgress(); }
  void OnTestEnd(const ::testing::TestInfo&) override { NoteProgress(); }
};

struct Watchdog {
  const char* who;
  const char* stalled;
};

DWORD WINAPI WatchProgress(void* parameter) {
  const Watchdog* w = static_cast<const Watchdog*>(parameter);
  for (;;) {
    Sleep(kWatchIntervalMs);
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x100
    // gives 0x200, 512 ms. The compare-exchange of 0 with 0 is just an atomic read.
    const DWORD quiet = GetTickCount() - static_cast<DWORD>(InterlockedCompareExchange(&g_lastProgressTick, 0, 0));
    if (quiet >= kNoProgressLimitMs) {
      GiveUp(std::string(w->who) + ": " + w->stalled + " for " + std::to_string(quiet) + " ms, giving up");
    }
  }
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

void NoteProgress() { InterlockedExchange(&g_lastProgressTick, static_cast<LONG>(GetTickCount())); }

bool StartProgressWatchdog(const char* who, const char* stalled) {
  // Without this first note the tick would still be 0, and the time since boot would count as
  // quiet.
  NoteProgress();
  ::testing::UnitTest::GetInstance()->listeners().Append(new TestCaseProgress);  // owned by the listeners
  Watchdog* w = new Watchdog{who, stalled};  // lives as long as the process
  HANDLE thread = CreateThread(nullptr, 0, WatchProgress, w, 0, nullptr);
  if (thread == nullptr) return false;
  CloseHandle(thread);
  return true;
}
