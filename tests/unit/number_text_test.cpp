// Expected values are computed independently, with exact decimal and rational
// arithmetic, by tests/tools/expected_coordinate_text.py: its "read" and
// "write" modes print these tables row for row.
#include "ui/number_text.h"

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

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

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

struct ReadCase {
  const char* text;
  double expected;
};

// What the accepted prefix is made of: blanks, sign, digits around an
// optional point, an exponent that counts only with a digit after it.
const ReadCase kSyntaxCases[] = {
    {"0", 0x0p+0},
    {"1.26", 0x1.428f5c28f5c29p+0},
    {"-1.26", -0x1.428f5c28f5c29p+0},
    {"+7", 0x1.c000000000000p+2},
    {".5", 0x1.0000000000000p-1},
    {"5.", 0x1.4000000000000p+2},
    {"-.5", -0x1.0000000000000p-1},
    {" \t\n+.5e1x", 0x1.4000000000000p+2},
    {"\v\f\r 7", 0x1.c000000000000p+2},
    {"12abc", 0x1.8000000000000p+3},
    {"1 2", 0x1.0000000000000p+0},
    {"1..5", 0x1.0000000000000p+0},
    {"1.2.3", 0x1.3333333333333p+0},
    {"1,5", 0x1.0000000000000p+0},
    {"1e5", 0x1.86a0000000000p+16},
    {"1E+2", 0x1.9000000000000p+6},
    {"1d2", 0x1.9000000000000p+6},
    {"1D-2", 0x1.47ae147ae147bp-7},
    {"2.5e-1", 0x1.0000000000000p-2},
    {"1.5d", 0x1.8000000000000p+0},
    {"1e", 0x1.0000000000000p+0},
    {"1e+", 0x1.0000000000000p+0},
    {"1E-", 0x1.0000000000000p+0},
    {"1ee2", 0x1.0000000000000p+0},
    {"1e+-2", 0x1.0000000000000p+0},
    {"1e2.5", 0x1.9000000000000p+6},
    {"1e+2e3", 0x1.9000000000000p+6},
    {"7e 1", 0x1.c000000000000p+2},
    {"0x10", 0x0p+0},
    {"0x1p3", 0x0p+0},
    {"08", 0x1.0000000000000p+3},
    {"-0", -0x0p+0},
    {"-0.000e5", -0x0p+0},
    {"0d5", 0x0p+0},
    {"1\x82P", 0x1.0000000000000p+0},
};

// No digit before the prefix ends, so no number: +0 whatever the sign.
// Includes hexadecimal and spelled-out infinities and NaNs, a comma as the
// decimal point, non-blank control and high bytes (0xA0 is a blank in some
// 8-bit locales), and digits from other scripts: Shift-JIS full-width "1"
// (0x82 0x50), UTF-8 Arabic-Indic "1" and full-width "5".
const ReadCase kNoDigitCases[] = {
    {"", 0x0p+0},
    {"-", 0x0p+0},
    {"+", 0x0p+0},
    {".", 0x0p+0},
    {"-.", 0x0p+0},
    {"+.e5", 0x0p+0},
    {"e5", 0x0p+0},
    {"d5", 0x0p+0},
    {"++1", 0x0p+0},
    {"+-1", 0x0p+0},
    {"- 1", 0x0p+0},
    {"inf", 0x0p+0},
    {"-infinity", 0x0p+0},
    {"nan", 0x0p+0},
    {"NAN(1)", 0x0p+0},
    {"abc", 0x0p+0},
    {",5", 0x0p+0},
    {"\x01 5", 0x0p+0},
    {"\xa0" "5", 0x0p+0},
    {"\x82P", 0x0p+0},
    {"\xd9\xa1", 0x0p+0},
    {"\xef\xbc\x95", 0x0p+0},
};

// Correct rounding where a sloppy conversion goes wrong: exact ties (to
// even), a tie broken only by a digit far to the right (rounding through 64
// bits first would land on the tie), the boundaries of the subnormal range
// and of overflow, and 31-digit texts just below and above the midpoint
// between two adjacent doubles.
const ReadCase kRoundingCases[] = {
    {"0.1", 0x1.999999999999ap-4},
    {"0.3", 0x1.3333333333333p-2},
    {"1e23", 0x1.52d02c7e14af6p+76},
    {"8.589973e9", 0x1.00004b0400000p+33},
    {"9007199254740993", 0x1.0000000000000p+53},
    {"9007199254740995", 0x1.0000000000002p+53},
    {"9007199254740993.0000000001", 0x1.0000000000001p+53},
    {"9007199254740992.9999999999", 0x1.0000000000000p+53},
    {"2.2250738585072011e-308", 0x0.fffffffffffffp-1022},
    {"2.2250738585072012e-308", 0x1.0000000000000p-1022},
    {"2.2250738585072014e-308", 0x1.0000000000000p-1022},
    {"4.9406564584124654e-324", 0x0.0000000000001p-1022},
    {"2.4703282292062328e-324", 0x0.0000000000001p-1022},
    {"2.4703282292062327e-324", 0x0p+0},
    {"-2.4703282292062328e-324", -0x0.0000000000001p-1022},
    {"7.4109846876186982e-324", 0x0.0000000000002p-1022},
    {"1.7976931348623157e308", 0x1.fffffffffffffp+1023},
    {"1.7976931348623158e308", 0x1.fffffffffffffp+1023},
    {"1.7976931348623159e308", kInf},
    {"-1.7976931348623159e308", -kInf},
    {"1.00000000000000011102230246251", 0x1.0000000000000p+0},
    {"1.00000000000000011102230246252", 0x1.0000000000001p+0},
    {"0.10000000000000001249000902703", 0x1.999999999999ap-4},
    {"0.10000000000000001249000902704", 0x1.999999999999bp-4},
};

// Out of range values, exponents with many digits or far out of range, and
// many leading and trailing zeros around the point.
const ReadCase kRangeCases[] = {
    {"1e308", 0x1.1ccf385ebc8a0p+1023},
    {"1e309", kInf},
    {"-1e309", -kInf},
    {"1e-320", 0x0.00000000007e8p-1022},
    {"1e-400", 0x0p+0},
    {"-1e-400", -0x0p+0},
    {"1e999999999999999999", kInf},
    {"1e-99999999999999999999", 0x0p+0},
    {"-1d+0000000000000000000000400", -kInf},
    {"0e99999999999", 0x0p+0},
    {"1e0000000000000000000000000001", 0x1.4000000000000p+3},
    {"0000000000000000000000000001.5", 0x1.8000000000000p+0},
    {"0.000000000000000000000000001e3", 0x1.357c299a88ea7p-80},
    {"100000000000000000000000000e-26", 0x1.0000000000000p+0},
    {"12345678901234567890123456789.5", 0x1.3f20d99235f65p+93},
    {"0.00000000000000000000000000012", 0x1.303c73efd0676p-93},
};

// At the 31-byte limit and past it: each text longer than 31 bytes would
// read as another value if a byte past the 31st were used (the last exponent
// digit or sign, the last mantissa digit, the first digit after 31 blanks);
// the blanks and "1e5" of exactly 31 bytes are read whole.
const ReadCase kTruncationCases[] = {
    {"1111111111111111111111111111111111111111", 0x1.c0c632395f1e7p+99},
    {"12345678901234567890123456789012345678e-5", 0x1.f2a353f47450ep+99},
    {"0.0000000000000000000000000000123", 0x1.95a5efea6b347p-97},
    {"                            1e5", 0x1.86a0000000000p+16},
    {"                             1e5", 0x1.0000000000000p+0},
    {"                            1e+5", 0x1.0000000000000p+0},
    {"                              1e5", 0x1.0000000000000p+0},
    {"                               1", 0x0p+0},
    {"-0000000000000000000000000000001", -0x0p+0},
    {"0.000000000000000000000000000005", 0x0p+0},
};

template <size_t N>
void ExpectReads(const ReadCase (&cases)[N]) {
  for (const ReadCase& c : cases) {
    double got = ReadCoordinateText(c.text);
    EXPECT_EQ(Bits(got), Bits(c.expected))
        << "text \"" << Printable(c.text) << "\" read as " << Hex(got) << ", expected " << Hex(c.expected);
  }
}

struct WriteCase {
  double value;
  const char* expected;
};

// The rule against the alternatives: 0.0625 is an exact tie (a correctly
// rounding printf gives 0.062), 0.0115 and 0.1235 are stored below the half
// but are halves at 17 digits (exact rounding, or 18 digits, gives 0.011 and
// 0.123), 1.0005 and 0.0045 are stored below the half and stay below it at 17
// digits (16 digits would round them up). Values of 18 significant digits
// ending in 5 are ties at 17 digits, settled to even (12345678901234.0625
// gives .062, half-up would give .063). Then carries through the point,
// negative values that round to zero, zeros past the 17th digit, texts of
// exactly 31 characters and longer ones cut at 31, and the extremes.
const WriteCase kWriteCases[] = {
    {0x0p+0, "0.000"},  // 0.0, 5 chars
    {-0x0p+0, "-0.000"},  // -0.0, 6 chars
    {0x1.0000000000000p+0, "1.000"},  // 1.0, 5 chars
    {-0x1.3333333333333p+0, "-1.200"},  // -1.2, 6 chars
    {0x1.999999999999ap-4, "0.100"},  // 0.1, 5 chars
    {0x1.0000000000000p-1, "0.500"},  // 0.5, 5 chars
    {0x1.0000000000000p-4, "0.063"},  // 0.0625, 5 chars
    {-0x1.0000000000000p-4, "-0.063"},  // -0.0625, 6 chars
    {0x1.0624dd2f1a9fcp-11, "0.001"},  // 0.0005, 5 chars
    {-0x1.0624dd2f1a9fcp-11, "-0.001"},  // -0.0005, 6 chars
    {0x1.89374bc6a7efap-10, "0.002"},  // 0.0015, 5 chars
    {0x1.0020c49ba5e35p+0, "1.000"},  // 1.0005, 5 chars
    {0x1.5666666666666p+1, "2.675"},  // 2.675, 5 chars
    {-0x1.5666666666666p+1, "-2.675"},  // -2.675, 6 chars
    {0x1.26e978d4fdf3bp-8, "0.004"},  // 0.0045, 5 chars
    {0x1.78d4fdf3b645ap-7, "0.012"},  // 0.0115, 5 chars
    {0x1.f9db22d0e5604p-4, "0.124"},  // 0.1235, 5 chars
    {-0x1.f9db22d0e5604p-4, "-0.124"},  // -0.1235, 6 chars
    {0x1.06177135cd416p-11, "0.000"},  // 0.0004999, 5 chars
    {-0x1.a36e2eb1c432dp-14, "-0.000"},  // -0.0001, 6 chars
    {-0x1.06177135cd416p-11, "-0.000"},  // -0.0004999, 6 chars
    {0x1.ffbe76c8b4396p-1, "1.000"},  // 0.9995, 5 chars
    {0x1.3ffbe76c8b439p+3, "9.999"},  // 9.9995, 5 chars
    {0x1.f3ffef9db22d1p+9, "1000.000"},  // 999.9995, 8 chars
    {0x1.0000000000000p-3, "0.125"},  // 0.125, 5 chars
    {0x1.1000000000000p+0, "1.063"},  // 1.0625, 5 chars
    {0x1.674e79c5fe420p+43, "12345678901234.062"},  // 12345678901234.062, 18 chars
    {0x1.674e79c5fe460p+43, "12345678901234.188"},  // 12345678901234.188, 18 chars
    {0x1.c12218377de48p+46, "123456789012345.120"},  // 123456789012345.12, 19 chars
    {0x1.c12218377de58p+46, "123456789012345.380"},  // 123456789012345.38, 19 chars
    {0x1.18b54f22aeb01p+50, "1234567890123456.200"},  // 1234567890123456.2, 20 chars
    {-0x1.18b54f22aeb01p+50, "-1234567890123456.200"},  // -1234567890123456.2, 21 chars
    {0x1.18b54f22aeb03p+50, "1234567890123456.800"},  // 1234567890123456.8, 20 chars
    {0x1.c6bf526340004p+49, "1000000000000000.500"},  // 1000000000000000.5, 20 chars
    {0x1.cbe991a145879p+36, "123456789012.346"},  // 123456789012.3456, 16 chars
    {0x1.fffffffffffffp+51, "4503599627370495.500"},  // 4503599627370495.5, 20 chars
    {0x1.0000000000000p+53, "9007199254740992.000"},  // 9007199254740992.0, 20 chars
    {0x1.0000000000000p+70, "1180591620717411300000.000"},  // 1.1805916207174113e+21, 26 chars
    {0x1.0f0cf064dd592p+73, "10000000000000000000000.000"},  // 1e+22, 27 chars
    {0x1.52d02c7e14af6p+76, "99999999999999992000000.000"},  // 1e+23, 27 chars
    {0x1.4adf4b7320335p+86, "100000000000000000000000000.000"},  // 1e+26, 31 chars
    {-0x1.08b2a2c280291p+83, "-10000000000000001000000000.000"},  // -1e+25, 31 chars
    {0x1.9d971e4fe8402p+89, "1000000000000000000000000000.00"},  // 1e+27, 31 chars
    {-0x1.4adf4b7320335p+86, "-100000000000000000000000000.00"},  // -1e+26, 31 chars
    {0x1.7e43c8800759cp+996, "1000000000000000100000000000000"},  // 1e+300, 31 chars
    {0x1.fffffffffffffp+1023, "1797693134862315700000000000000"},  // 1.7976931348623157e+308, 31 chars
    {-0x1.fffffffffffffp+1023, "-179769313486231570000000000000"},  // -1.7976931348623157e+308, 31 chars
    {0x0.0000000000001p-1022, "0.000"},  // 5e-324, 5 chars
    {-0x0.0000000000001p-1022, "-0.000"},  // -5e-324, 6 chars
    {0x1.0000000000000p-1022, "0.000"},  // 2.2250738585072014e-308, 5 chars
    {kInf, "inf"},  // inf, 3 chars
    {-kInf, "-inf"},  // -inf, 4 chars
    {kNaN, "nan"},  // nan, 3 chars
    {-kNaN, "nan"},  // nan, 3 chars
};

// Float coordinates from the spinners, widened to double.
const WriteCase kWidenedFloatCases[] = {
    {0x1.99999a0000000p-4, "0.100"},  // 0.10000000149011612, 5 chars
    {0x1.4ccccc0000000p+0, "1.300"},  // 1.2999999523162842, 5 chars
    {-0x1.3333340000000p+0, "-1.200"},  // -1.2000000476837158, 6 chars
    {0x1.81cd6c0000000p+13, "12345.678"},  // 12345.677734375, 9 chars
    {-0x1.9999960000000p+19, "-838860.688"},  // -838860.6875, 11 chars
};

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
