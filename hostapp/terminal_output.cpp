#include "hostapp/terminal_output.h"

#include "hostapp/exit_codes.h"
#include "hostapp/progress_line.h"
#include "hostapp/wide_text.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

BOOL WINAPI OnInterruption(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
  // The output is only ever renamed into place, whole, and a temporary file
  // goes with its handle as the process ends, so the program may end at
  // any moment. Ended at once, not by ExitProcess: that would detach the
  // plug-in and the window system while the main thread is stopped inside
  // the plug-in's dialog.
  Complain("interrupted");
  TerminateProcess(GetCurrentProcess(), kExitInterrupted);
  return TRUE;
}

}  // namespace

void PrepareTerminalOutput() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

void WriteText(FILE* stream, const std::string& utf8) {
  HANDLE handle = GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  fflush(stream);
  if (GetConsoleMode(handle, &mode)) {
    const std::wstring wide = WideFromUtf8(utf8);
    DWORD written = 0;
    WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    return;
  }
  fwrite(utf8.data(), 1, utf8.size(), stream);
  fflush(stream);
}

void Complain(const std::string& message) {
  EndProgress();
  WriteText(stderr, "tarvolin-host: " + message + "\n");
}

void EndOnInterruption() { SetConsoleCtrlHandler(OnInterruption, TRUE); }
