// GoogleTest on Windows keeps its per-thread data with the help of a
// watcher thread for each thread that uses it, started the first time that
// thread does. Wine (8, 32-bit) dies of SIGSEGV when a process ends while
// one of its threads is still starting, and under load the main thread's
// watcher is often still starting when a short test executable has passed
// and exits: the test then fails now and then although every case passed.
// So the watcher is started here, before main, and waited for until it
// runs: the loader calls the TLS callback below in each new thread once the
// thread is set up, before its own code.
//
// Compiled into every Windows test executable (a library's object with
// nothing else in it would not be linked).

#include "standin/stuck_step.h"

#include <gtest/gtest.h>
#include <tlhelp32.h>
#include <windows.h>

#include <vector>

namespace {

constexpr int kThreadsKept = 64;
volatile LONG g_startedCount = 0;
volatile DWORD g_startedIds[kThreadsKept];

void NTAPI NoteThreadStarted(PVOID, DWORD reason, PVOID) {
  if (reason != DLL_THREAD_ATTACH) return;
  const LONG slot = InterlockedIncrement(&g_startedCount) - 1;
  if (slot < kThreadsKept) g_startedIds[slot] = GetCurrentThreadId();
}

std::vector<DWORD> ThreadsOfThisProcess() {
  std::vector<DWORD> ids;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return ids;
  THREADENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID == GetCurrentProcessId()) ids.push_back(entry.th32ThreadID);
  }
  CloseHandle(snapshot);
  return ids;
}

bool Contains(const std::vector<DWORD>& ids, DWORD id) {
  for (DWORD i : ids) {
    if (i == id) return true;
  }
  return false;
}

bool HasStarted(DWORD id) {
  const LONG count = g_startedCount < kThreadsKept ? g_startedCount : kThreadsKept;
  for (LONG i = 0; i < count; ++i) {
    if (g_startedIds[i] == id) return true;
  }
  return false;
}

// True once every thread that appeared meanwhile has started or ended.
bool StartWatcherAndWait() {
  const std::vector<DWORD> before = ThreadsOfThisProcess();
  { const ::testing::ScopedTrace trace(__FILE__, __LINE__, "GoogleTest's thread watcher started"); }
  for (DWORD id : ThreadsOfThisProcess()) {
    if (Contains(before, id)) continue;
    const DWORD start = GetTickCount();
    while (!HasStarted(id) && Contains(ThreadsOfThisProcess(), id)) {
      if (GetTickCount() - start >= kNoSignOfLifeMs) return false;
      Sleep(1);
    }
  }
  return true;
}

const bool g_watcherRunning = StartWatcherAndWait();

}  // namespace

// Listed in the image's TLS directory by the CRT, which gathers every
// pointer in the .CRT$XL? sections.
extern "C" __attribute__((section(".CRT$XLT"), used)) const PIMAGE_TLS_CALLBACK g_noteThreadStarted =
    NoteThreadStarted;
