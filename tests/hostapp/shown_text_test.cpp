/*
 * Pins down how text is made fit to display: control characters and invalid UTF-8 become escapes,
 * long text is cut, and counts pick singular or plural.
 */
#include "hostapp/shown_text.h"

#include <gtest/gtest.h>

namespace {

// An array, not a pointer, so that sizeof gives the 3 UTF-8 bytes plus the terminator.
const char kEllipsis[] = "\xE2\x80\xA6";

TEST(ShownText, WritesWhatATerminalWouldNotShowAsEscapes) {
  const struct {
    // A std::string, since one case holds a NUL that would end a C string.
    std::string text;
    const char* shown;
  } cases[] = {
      {"plain 1.5e3", "plain 1.5e3"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"cr\rlf\ntab\t", "cr\\rlf\\ntab\\t"},
      {"\x1b[31mred\x7f", "\\x1b[31mred\\x7f"},
      {"caf\xC3\xA9 \xE5\xAE\xB6 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE5\xAE\xB6 \xF0\x9F\x98\x80"},  // UTF-8 stays
      {"m\xe9.obj", "m\\xe9.obj"},                      // Latin-1
      {"\xC2\x9B" "1m", "\\u009b1m"},                   // a C1 control, the terminal's CSI
      {"\xC0\xAF \xED\xA0\x80 \xF4\x90\x80\x80", "\\xc0\\xaf \\xed\\xa0\\x80 \\xf4\\x90\\x80\\x80"},  // overlong, surrogate, past U+10FFFF
      {"\xE5\xAE", "\\xe5\\xae"},                       // cut short
  };
  // The 0 does not cut to nothing: each case comes back whole.
  for (const auto& c : cases) EXPECT_EQ(VisibleText(c.text, 0), c.shown) << c.shown;
}

TEST(ShownText, QuotesAtMostFortyCharactersThenAnEllipsis) {
  const std::string forty(40, 'x');
  EXPECT_EQ(VisibleText(forty), forty);
  EXPECT_EQ(VisibleText(forty + "y"), forty + kEllipsis);
  // 43 bytes: 40 digits and the ellipsis's 3, less sizeof's terminator.
  EXPECT_EQ(VisibleText(std::string(100 << 20, '9')).size(), 40 + sizeof kEllipsis - 1);
  // Characters, not bytes; an escape counts as the one byte it shows.
  std::string japanese;
  for (int i = 0; i < 41; ++i) japanese += "\xE5\xAE\xB6";
  // 120 bytes are 40 characters of 3 bytes, so the cut splits none.
  EXPECT_EQ(VisibleText(japanese), japanese.substr(0, 120) + kEllipsis);
  EXPECT_EQ(VisibleText(std::string(41, '\0')), [] {
    std::string s;
    for (int i = 0; i < 40; ++i) s += "\\x00";
    return s + kEllipsis;
  }());
  EXPECT_EQ(QuotedText("a\r"), "\"a\\r\"");
}

TEST(ShownText, CountsInTheRightNumber) {
  EXPECT_EQ(CountOf(0, "vertex", "vertices"), "0 vertices");
  EXPECT_EQ(CountOf(1, "vertex", "vertices"), "1 vertex");
  EXPECT_EQ(CountOf(2, "vertex", "vertices"), "2 vertices");
}

}  // namespace
