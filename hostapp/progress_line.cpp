#include "hostapp/progress_line.h"

#include "hostapp/terminal_output.h"

#include <windows.h>

namespace {

const DWORD kRedrawMs = 250;

struct Progress {
  CRITICAL_SECTION lock;
  bool shown = false;     // a line of it is on the terminal
  bool working = false;   // between BeginProgress and EndProgress
  std::string what;
  size_t total = 0;
  volatile size_t done = 0;  // written by the worker without the lock
  ULONGLONG began = 0;
  size_t lineLength = 0;
  std::string line;  // as last shown
};

Progress* g_progress = nullptr;

std::string LineOf(const Progress& p, ULONGLONG now) {
  std::string line = "tarvolin-host: " + p.what + "\xE2\x80\xA6 ";
  if (p.total != 0) {
    const size_t done = p.done < p.total ? p.done : p.total;
    return line + std::to_string(static_cast<unsigned>(done * 100.0 / p.total)) + " %";
  }
  return line + std::to_string(static_cast<unsigned>((now - p.began) / 1000)) + " s";
}

// Back to the line's start, over what was there.
void Overwrite(Progress* p, const std::string& line) {
  std::string text = "\r" + line;
  if (line.size() < p->lineLength) text += std::string(p->lineLength - line.size(), ' ') + "\r" + line;
  p->lineLength = line.size();
  WriteText(stderr, text);
}

DWORD WINAPI Redraw(void* context) {
  Progress* p = static_cast<Progress*>(context);
  for (;;) {
    Sleep(kRedrawMs);
    EnterCriticalSection(&p->lock);
    const ULONGLONG now = GetTickCount64();
    if (p->working && now - p->began >= kProgressAfterMs) {
      const std::string line = LineOf(*p, now);
      if (!p->shown || line != p->line) Overwrite(p, line);
      p->line = line;
      p->shown = true;
    }
    LeaveCriticalSection(&p->lock);
  }
}

bool StderrIsATerminal() {
  DWORD mode = 0;
  if (GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode)) return true;
  wchar_t value[4];
  return GetEnvironmentVariableW(L"TARVOLIN_HOST_PROGRESS", value, 4) == 1 && value[0] == L'1';
}

}  // namespace

void PrepareProgress() {
  if (g_progress != nullptr || !StderrIsATerminal()) return;
  Progress* p = new Progress;
  InitializeCriticalSection(&p->lock);
  HANDLE thread = CreateThread(nullptr, 0, Redraw, p, 0, nullptr);
  if (thread == nullptr) return;  // no progress, nothing else lost
  CloseHandle(thread);
  g_progress = p;
}

void BeginProgress(const std::string& what, size_t total) {
  Progress* p = g_progress;
  if (p == nullptr) return;
  EnterCriticalSection(&p->lock);
  p->working = true;
  p->what = what;
  p->total = total;
  p->done = 0;
  p->began = GetTickCount64();
  LeaveCriticalSection(&p->lock);
}

void AdvanceProgress(size_t done) {
  if (g_progress != nullptr) g_progress->done = done;
}

void EndProgress() {
  Progress* p = g_progress;
  if (p == nullptr) return;
  EnterCriticalSection(&p->lock);
  p->working = false;
  if (p->shown) {
    Overwrite(p, "");
    p->shown = false;
  }
  LeaveCriticalSection(&p->lock);
}
