/*
 * Makes any bytes readable on one line of a message. VisibleText walks the text one UTF-8 sequence
 * at a time: Utf8SequenceAt measures and checks it, Escape spells out what cannot be shown, and
 * the rest is copied unchanged.
 */
#include "hostapp/shown_text.h"

#include <stdint.h>
#include <stdio.h>

namespace {

const char kEllipsis[] = "\xE2\x80\xA6";  // …

// The length of the valid UTF-8 sequence at `at`, or 0; its code point in
// `*codePoint`.
size_t Utf8SequenceAt(const std::string& text, size_t at, uint32_t* codePoint) {
  const unsigned char first = static_cast<unsigned char>(text[at]);
  size_t length = 0;
  uint32_t value = 0;
  uint32_t least = 0;
  if (first < 0x80) {
    *codePoint = first;
    return 1;
  } else if (first >= 0xC2 && first <= 0xDF) {
    length = 2, value = first & 0x1F, least = 0x80;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3, value = first & 0x0F, least = 0x800;
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4, value = first & 0x07, least = 0x10000;
  } else {
    // 80 to BF only continue a sequence, C0 and C1 could start only overlong forms, and F5 upwards
    // lies past Unicode.
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    const unsigned char next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return 0;
    // Each following byte adds six bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
    value = (value << 6) | (next & 0x3F);
  }
  // Overlong forms, UTF-16 surrogates and values past Unicode are no text.
  if (value < least || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) return 0;
  *codePoint = value;
  return length;
}

std::string Escape(const char* format, unsigned value) {
  char escape[8];
  snprintf(escape, sizeof escape, format, value);
  return escape;
}

}  // namespace

std::string VisibleText(const std::string& text, size_t longest) {
  std::string shown;
  size_t characters = 0;
  size_t at = 0;
  while (at < text.size()) {
    // Tested while text remains, so a text of exactly `longest` characters gets no ellipsis; 0
    // means no limit.
    if (longest != 0 && characters == longest) return shown + kEllipsis;
    uint32_t codePoint = 0;
    const size_t length = Utf8SequenceAt(text, at, &codePoint);
    if (length == 0) {
      shown += Escape("\\x%02x", static_cast<unsigned char>(text[at]));
      // Only the one bad byte is passed over, so a valid sequence right after it is still read as
      // text.
      at += 1;
    } else {
      if (codePoint == '\r') {
        shown += "\\r";
      } else if (codePoint == '\n') {
        shown += "\\n";
      } else if (codePoint == '\t') {
        shown += "\\t";
      } else if (codePoint < 0x20 || codePoint == 0x7F) {
        shown += Escape("\\x%02x", codePoint);
      } else if (codePoint >= 0x80 && codePoint <= 0x9F) {
        shown += Escape("\\u%04x", codePoint);
      } else {
        shown.append(text, at, length);
      }
      at += length;
    }
    // An escape counts as one character however long its spelling, so the result can be longer
    // than `longest`.
    ++characters;
  }
  return shown;
}

std::string QuotedText(const std::string& text, size_t longest) {
  return "\"" + VisibleText(text, longest) + "\"";
}

std::string CountOf(size_t count, const char* singular, const char* plural) {
  return std::to_string(count) + " " + (count == 1 ? singular : plural);
}
