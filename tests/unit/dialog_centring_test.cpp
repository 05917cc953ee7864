#include "ui/dialog_centring.h"

#include <gtest/gtest.h>

#include <stdint.h>

namespace {

struct CentringCase {
  const char* what;
  ScreenRect host;
  ScreenRect dialog;
  ScreenPoint expected;
};

// Expected corners worked out by hand from
// x = host.left + ((host width) - (dialog width)) / 2, truncating.
const CentringCase kCentringCases[] = {
    {"host 800x600 at (100,50), dialog 200x150", {100, 50, 900, 650}, {0, 0, 200, 150}, {400, 275}},
    {"only the dialog's size counts, not where it is", {100, 50, 900, 650}, {-500, 300, -300, 450}, {400, 275}},
    // 601 / 2 = 300.5
    {"host 801 wide, dialog 200 wide", {0, 0, 801, 600}, {0, 0, 200, 150}, {300, 225}},
    // -101 / 2 = -50.5: toward zero is -50, rounding down would give -51
    {"dialog 101 pixels wider than the host", {0, 0, 100, 100}, {0, 0, 201, 100}, {-50, 0}},
    {"host left of and above the screen origin", {-1000, -800, -200, -200}, {0, 0, 200, 150}, {-700, -575}},
    // (1 - 4) / 2 = -1.5 -> -1, so -7 + -1 = -8 on both axes
    {"negative odd halving at a negative host corner", {-7, -7, -6, -6}, {0, 0, 4, 4}, {-8, -8}},
    {"dialog of the host's size sits on the host", {13, -21, 613, 379}, {5, 5, 605, 405}, {13, -21}},
    // Extents and their difference overflow 32 bits; the corner is exact as
    // long as it fits, and clamped when it does not.
    // width 2^32 - 1: -2^31 + 2147483647 (2147483647.5 truncated) = -1
    {"host spanning the whole 32-bit range", {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, {0, 0, 0, 0}, {-1, -1}},
    // 0 - (2^32 - 1) = -4294967295, halved toward zero -2147483647
    {"dialog spanning the whole range over an empty host", {0, 0, 0, 0}, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
     {-2147483647, -2147483647}},
    // 2147483637 + (10 + 4294967295) / 2 = 2147483637 + 2147483652 = 4294967289
    {"corner beyond INT32_MAX is clamped", {2147483637, 0, INT32_MAX, 0}, {INT32_MAX, 0, INT32_MIN, 0},
     {INT32_MAX, 0}},
    // -2147483648 + (0 - 4294967295) / 2 = -4294967295
    {"corner below INT32_MIN is clamped", {INT32_MIN, 0, INT32_MIN, 0}, {INT32_MIN, 0, INT32_MAX, 0},
     {INT32_MIN, 0}},
};

TEST(DialogCentringTest, CentresByTheTruncatingFormulaWithoutOverflow) {
  for (const CentringCase& c : kCentringCases) {
    ScreenPoint p = CentredTopLeft(c.host, c.dialog);
    EXPECT_EQ(p.x, c.expected.x) << c.what;
    EXPECT_EQ(p.y, c.expected.y) << c.what;
  }
}

}  // namespace
