#pragma once

// Text from the user's files and command line as a message shows it, so
// that a terminal shows every byte of it and no line runs on for pages.

#include <stddef.h>

#include <string>

// What a message quotes of an offending text at most, in characters.
const size_t kLongestQuote = 40;

// `text` with each control character written as an escape (\r, \n, \t,
// others as \x00 ... \x1f, \x7f, and U+0080 to U+009F as \u0080 ...) and
// each byte that is not part of valid UTF-8 as \xHH; cut after `longest`
// characters (0: never) and "…" then.
std::string VisibleText(const std::string& text, size_t longest = kLongestQuote);

// The same in double quotes.
std::string QuotedText(const std::string& text, size_t longest = kLongestQuote);

// "1 vertex", "2 vertices": a count and its noun, singular for one.
std::string CountOf(size_t count, const char* singular, const char* plural);
