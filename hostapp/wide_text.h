#pragma once

// Conversions between the program's own UTF-8 strings and the UTF-16 of the
// W functions, and from the code pages that modules hand over (Windows only).

#include <windows.h>

#include <string>

// `text` in the given code page as UTF-16; an empty text gives "".
std::wstring WideFrom(UINT codePage, const std::string& text);
std::wstring WideFromUtf8(const std::string& utf8);

std::string Utf8FromWide(const std::wstring& wide);

// A NUL-terminated code page 932 byte string as UTF-8; null gives "".
std::string Utf8FromCodePage932(const char* text);

// `wide` in the system's ANSI code page, as the A functions of a module
// read it. False when a character has no exact counterpart there: a best
// fit or a question mark would name another file.
bool AnsiFromWide(const std::wstring& wide, std::string* ansi);
