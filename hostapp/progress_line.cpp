#include "hostapp/progress_line.h"

#include "hostapp/terminal_output.h"

#include <windows.h>

namespace {

const DWORD kRedrawMs = 250;
// A terminal whose width is not known is taken to be this wide.
const size_t kUsualColumns = 80;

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
  size_t columns = kUsualColumns;
};

Progress* g_progress = nullptr;

size_t CharactersIn(const std::string& text) {
  size_t count = 0;
  for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// The line, within the terminal's width: a line that wraps cannot be gone
// back over with a carriage return. A long name loses its beginning.
std::string Fitted(const std::string& what, const std::string& figure, size_t columns) {
  const std::string prefix = "tarvolin-host: ";
  const std::string ellipsis = "\xE2\x80\xA6";
  std::string middle = what;
  const size_t room = columns > 1 ? columns - 1 : 0;  // the last column would wrap on some terminals
  const size_t verbEnd = what.find(' ') == std::string::npos ? 0 : what.find(' ') + 1;
  std::string line = prefix + middle + ellipsis + " " + figure;
  while (CharactersIn(line) > room && middle.size() > verbEnd) {
    size_t cut = verbEnd + 1;
    while (cut < middle.size() && (static_cast<unsigned char>(middle[cut]) & 0xC0) == 0x80) ++cut;
    middle = middle.substr(0, verbEnd) + middle.substr(cut);
    line = prefix + middle.substr(0, verbEnd) + ellipsis + middle.substr(verbEnd) + ellipsis + " " + figure;
  }
  return line;
}

std::string LineOf(const Progress& p, ULONGLONG now) {
  std::string figure;
  if (p.total != 0) {
    const size_t done = p.done < p.total ? p.done : p.total;
    figure = std::to_string(static_cast<unsigned>(done * 100.0 / p.total)) + " %";
  } else {
    figure = std::to_string(static_cast<unsigned>((now - p.began) / 1000)) + " s";
  }
  return Fitted(p.what, figure, p.columns);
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
  CONSOLE_SCREEN_BUFFER_INFO console;
  if (GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &console) &&
      console.srWindow.Right > console.srWindow.Left) {
    p->columns = static_cast<size_t>(console.srWindow.Right - console.srWindow.Left + 1);
  }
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
