#include "hostapp/terminal_output.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <vector>

namespace {

// The plug-in's texts are Shift-JIS whatever the system's code page is.
const UINT kPlugInCodePage = 932;

std::wstring WideFrom(UINT codePage, const char* text, int length) {
  const int count = MultiByteToWideChar(codePage, 0, text, length, nullptr, 0);
  if (count <= 0) return std::wstring();
  std::vector<wchar_t> wide(static_cast<size_t>(count));
  MultiByteToWideChar(codePage, 0, text, length, wide.data(), count);
  return std::wstring(wide.data(), wide.size());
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
    const std::wstring wide = WideFrom(CP_UTF8, utf8.data(), static_cast<int>(utf8.size()));
    DWORD written = 0;
    WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    return;
  }
  fwrite(utf8.data(), 1, utf8.size(), stream);
  fflush(stream);
}

std::string Utf8FromWide(const wchar_t* text) {
  if (text == nullptr || text[0] == L'\0') return std::string();
  const int count = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (count <= 1) return std::string();
  std::vector<char> utf8(static_cast<size_t>(count));
  WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), count, nullptr, nullptr);
  return std::string(utf8.data());
}

std::string Utf8FromCodePage932(const char* text) {
  if (text == nullptr) return std::string();
  return Utf8FromWide(WideFrom(kPlugInCodePage, text, -1).c_str());
}
