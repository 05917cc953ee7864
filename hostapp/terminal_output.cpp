#include "hostapp/terminal_output.h"

#include "hostapp/progress_line.h"
#include "hostapp/wide_text.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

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
