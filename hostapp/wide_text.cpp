/*
 * Converts text between UTF-8, code page 932, the system's ANSI code page and UTF-16, which is the
 * middle step from 932 to UTF-8. Each conversion calls the Windows function once for the size and
 * again to fill a string of that size. Lengths are passed explicitly, so no terminator is counted
 * and embedded NULs survive.
 */
#include "hostapp/wide_text.h"

namespace {

// The plug-in's texts are Shift-JIS whatever the system's code page is.
const UINT kPlugInCodePage = 932;

}  // namespace

std::wstring WideFrom(UINT codePage, const std::string& text) {
  if (text.empty()) return std::wstring();
  const int length = static_cast<int>(text.size());
  const int count = MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0);
  // A failed conversion looks the same to the caller as an empty text.
  if (count <= 0) return std::wstring();
  std::wstring wide(static_cast<size_t>(count), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), length, &wide[0], count);
  return wide;
}

std::wstring WideFromUtf8(const std::string& utf8) { return WideFrom(CP_UTF8, utf8); }

std::string Utf8FromWide(const std::wstring& wide) {
  if (wide.empty()) return std::string();
  const int length = static_cast<int>(wide.size());
  const int count = WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  if (count <= 0) return std::string();
  std::string utf8(static_cast<size_t>(count), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, &utf8[0], count, nullptr, nullptr);
  return utf8;
}

std::string Utf8FromCodePage932(const char* text) {
  if (text == nullptr) return std::string();
  return Utf8FromWide(WideFrom(kPlugInCodePage, text));
}

bool AnsiFromWide(const std::wstring& wide, std::string* ansi) {
  ansi->clear();
  if (wide.empty()) return true;
  const int length = static_cast<int>(wide.size());
  BOOL lossy = FALSE;
  // The sizing call also reports through lossy whether a default character would be needed, so an
  // inexact text is refused while ansi is still empty.
  const int count =
      WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), length, nullptr, 0, nullptr, &lossy);
  if (count <= 0 || lossy) return false;
  ansi->assign(static_cast<size_t>(count), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), length, &(*ansi)[0], count, nullptr, nullptr);
  return true;
}
