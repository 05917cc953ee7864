// The cases and their expected values, computed independently with exact
// decimal and rational arithmetic, come from
// tests/tools/expected_coordinate_text.py through the header it generates.
#include "ui/number_text.h"

#include "expected_coordinate_text.h"
#include "tests/support/vertex_bits.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

std::string Printable(const char* text) {
  std::string out;
  for (const char* p = text; *p != '\0'; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char escape[8];
      snprintf(escape, sizeof escape, "\\x%02x", c);
      out += escape;
    }
  }
  return out;
}

template <size_t N>
void ExpectReads(const ReadCase (&cases)[N]) {
  for (const ReadCase& c : cases) {
    double got = ReadCoordinateText(c.text);
    EXPECT_EQ(Bits(got), Bits(c.expected))
        << "text \"" << Printable(c.text) << "\" read as " << Hex(got) << ", expected " << Hex(c.expected);
  }
}

// The 32-byte buffer between two guard areas, all filled with a byte the
// writer never produces.
struct GuardedBuffer {
  char before[16];
  char text[kCoordinateTextSize];
  char after[16];
};
constexpr char kUntouched = '\x5a';

template <size_t N>
void ExpectWrites(const WriteCase (&cases)[N]) {
  for (const WriteCase& c : cases) {
    GuardedBuffer guarded;
    memset(&guarded, kUntouched, sizeof guarded);
    WriteCoordinateText(c.value, guarded.text);
    size_t length = strnlen(guarded.text, sizeof guarded.text);
    ASSERT_LT(length, sizeof guarded.text) << Hex(c.value) << ": no NUL inside the buffer";
    EXPECT_STREQ(guarded.text, c.expected) << Hex(c.value);
    for (size_t i = length + 1; i < sizeof guarded.text; ++i) {
      EXPECT_EQ(guarded.text[i], kUntouched) << Hex(c.value) << ": byte " << i << " after the NUL written";
    }
    for (size_t i = 0; i < sizeof guarded.before; ++i) {
      EXPECT_EQ(guarded.before[i], kUntouched) << Hex(c.value) << ": wrote before the buffer";
      EXPECT_EQ(guarded.after[i], kUntouched) << Hex(c.value) << ": wrote past the buffer";
    }
  }
}

TEST(ReadCoordinateText, ReadsTheNumberAtTheStartOfTheText) { ExpectReads(kSyntaxCases); }

TEST(ReadCoordinateText, ReadsTextWithoutDigitsAsPositiveZero) {
  ExpectReads(kNoDigitCases);
  EXPECT_EQ(Bits(ReadCoordinateText(nullptr)), Bits(0.0));
}

TEST(ReadCoordinateText, RoundsToTheNearestDouble) { ExpectReads(kRoundingCases); }

TEST(ReadCoordinateText, GivesInfinityOrZeroOutOfRange) { ExpectReads(kRangeCases); }

TEST(ReadCoordinateText, LooksAtNoMoreThan31Bytes) {
  ExpectReads(kTruncationCases);
  // 31 bytes and no terminator: a read past them is an out-of-bounds access
  // (reported by AddressSanitizer in the sanitized build).
  char* unterminated = static_cast<char*>(malloc(kCoordinateTextSize - 1));
  ASSERT_NE(unterminated, nullptr);
  memset(unterminated, '1', kCoordinateTextSize - 1);
  EXPECT_EQ(Bits(ReadCoordinateText(unterminated)), Bits(0x1.c0c632395f1e7p+99));  // as forty ones
  memset(unterminated, ' ', kCoordinateTextSize - 1);
  EXPECT_EQ(Bits(ReadCoordinateText(unterminated)), Bits(0.0));
  free(unterminated);
}

TEST(ReadCoordinateText, LeavesErrnoAsItWas) {
  const char* const texts[] = {"1e999", "-1e999", "1e-999", "4.9e-324", "1.5", "x"};
  for (const char* text : texts) {
    errno = EDOM;
    ReadCoordinateText(text);
    EXPECT_EQ(errno, EDOM) << text;
  }
}

TEST(WriteCoordinateText, RoundsTo17DigitsThenToThreeDecimals) { ExpectWrites(kWriteCases); }

TEST(WriteCoordinateText, WritesWidenedFloatCoordinates) { ExpectWrites(kWidenedFloatCases); }

// Switches the process locale for one test and puts the previous one back.
class ScopedLocale {
 public:
  ScopedLocale() : previous_(setlocale(LC_ALL, nullptr)) {}
  ~ScopedLocale() { setlocale(LC_ALL, previous_.c_str()); }

  // The first of the names the C runtime knows whose decimal point is
  // `point`, made current; null if there is none.
  template <size_t N>
  const char* Use(const char* const (&names)[N], char point) {
    for (const char* name : names) {
      if (setlocale(LC_ALL, name) != nullptr && localeconv()->decimal_point[0] == point) return name;
    }
    setlocale(LC_ALL, previous_.c_str());
    return nullptr;
  }

 private:
  std::string previous_;
};

void ExpectEveryTable() {
  ExpectReads(kSyntaxCases);
  ExpectReads(kNoDigitCases);
  ExpectReads(kRoundingCases);
  ExpectReads(kRangeCases);
  ExpectReads(kTruncationCases);
  ExpectWrites(kWriteCases);
  ExpectWrites(kWidenedFloatCases);
}

// A host may switch the process to a locale whose decimal point is a comma;
// the C runtime's own conversions then read "1.5" as 1 and write "0,063".
TEST(CoordinateTextLocale, CommaDecimalPointChangesNothing) {
  const char* const names[] = {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8",
                               "ru_RU.UTF-8", "German_Germany.1252", "German", "de-DE"};
  ScopedLocale locale;
  const char* name = locale.Use(names, ',');
  if (name == nullptr) GTEST_SKIP() << "no locale with a decimal comma is installed";
  SCOPED_TRACE(name);
  char runtimeText[32];
  snprintf(runtimeText, sizeof runtimeText, "%.1f", 0.5);
  ASSERT_STREQ(runtimeText, "0,5") << "the locale does not reach the C runtime";
  ExpectEveryTable();
}

// Multi-byte locale: its classification of high bytes must not matter.
TEST(CoordinateTextLocale, JapaneseLocaleChangesNothing) {
  const char* const names[] = {"ja_JP.UTF-8", "ja_JP.utf8", "Japanese_Japan.932", "Japanese"};
  ScopedLocale locale;
  const char* name = locale.Use(names, '.');
  if (name == nullptr) GTEST_SKIP() << "no Japanese locale is installed";
  SCOPED_TRACE(name);
  ExpectEveryTable();
}

}  // namespace
