// Expected values are computed independently, in exact rational arithmetic,
// by tests/tools/expected_coordinate_text.py: its "scale" mode prints these
// tables row for row.
#include "ui/spinner_scale.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "tests/support/vertex_bits.h"
#include "ui/number_text.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct PositionCase {
  double coordinate;
  int32_t expected;
};

// The dialog's examples; truncation toward zero on both sides of 0 (-0.05
// and -419429.65 land between integers: floor would differ); the ends of the
// spinner range and just past them; float coordinates widened, which sit just
// below or above their decimal; the edges of int32_t, where the offset pushes
// 214748364.7 (v * 10 alone would be INT32_MAX) past the top; values that
// are no position at all; and two where a fused v * 10 + offset (one rounding
// instead of two) would give one position more (-209715.30000000002, in the
// range, and -420427.8).
const PositionCase kPositionCases[] = {
    {0x0p+0, 4194296},  // 0.0
    {-0x0p+0, 4194296},  // -0.0
    {0x1.428f5c28f5c29p+0, 4194308},  // 1.26
    {-0x1.428f5c28f5c29p+0, 4194283},  // -1.26
    {0x1.4cccccccccccdp+0, 4194309},  // 1.3
    {-0x1.3333333333333p+0, 4194284},  // -1.2
    {0x1.999999999999ap-4, 4194297},  // 0.1
    {-0x1.999999999999ap-4, 4194295},  // -0.1
    {0x1.999999999999ap-5, 4194296},  // 0.05
    {-0x1.999999999999ap-5, 4194295},  // -0.05
    {0x1.3333333333333p-3, 4194297},  // 0.15
    {0x1.56e1fc2f8f359p-997, 4194296},  // 1e-300
    {0x1.9999666666666p+18, 8388592},  // 419429.6
    {-0x1.9999666666666p+18, 0},  // -419429.6
    {0x1.9999666666667p+18, 8388592},  // 419429.60000000003
    {-0x1.9999666666667p+18, 0},  // -419429.60000000003
    {-0x1.999969999999ap+18, 0},  // -419429.65
    {-0x1.99996cccccccdp+18, -1},  // -419429.7
    {0x1.9999666666666p+19, 12582888},  // 838859.2
    {-0x1.9999a66666667p+17, 2097143},  // -209715.30000000002
    {-0x1.9a92f33333333p+18, -9982},  // -420427.8
    {0x1.4ccccc0000000p+0, 4194308},  // 1.2999999523162842
    {-0x1.3333340000000p+0, 4194283},  // -1.2000000476837158
    {0x1.99999a0000000p-4, 4194297},  // 0.10000000149011612
    {0x1.98cccce000000p+27, 2147483646},  // 214328935.0
    {0x1.98cccce333333p+27, 2147483647},  // 214328935.1
    {0x1.98cccce4ccccdp+27, 2147483647},  // 214328935.15
    {0x1.98cccce666666p+27, 2147483647},  // 214328935.2
    {0x1.9999999666666p+27, 2147483647},  // 214748364.7
    {-0x1.9a6666499999ap+27, -2147483647},  // -215167794.3
    {-0x1.9a66664cccccdp+27, -2147483648},  // -215167794.4
    {-0x1.9a66664e66666p+27, -2147483648},  // -215167794.45
    {-0x1.9a66665000000p+27, -2147483648},  // -215167794.5
    {-0x1.9a66665333333p+27, -2147483648},  // -215167794.6
    {0x1.7e43c8800759cp+996, 2147483647},  // 1e+300
    {-0x1.7e43c8800759cp+996, -2147483648},  // -1e+300
    {kInf, 2147483647},  // inf
    {-kInf, -2147483648},  // -inf
    {kNaN, 4194296},  // nan
};

struct CoordinateCase {
  int32_t position;
  float expected;
};

// Around zero, the dialog's steps, the ends of the range and one past them,
// and positions far outside it where the difference needs 33 bits.
const CoordinateCase kCoordinateCases[] = {
    {0, -0x1.9999660000000p+18f},  // -4194296 steps: -419429.59375
    {8388592, 0x1.9999660000000p+18f},  // 4194296 steps: 419429.59375
    {4194296, 0x0p+0f},  // 0 steps: 0.0
    {4194297, 0x1.99999a0000000p-4f},  // 1 steps: 0.10000000149011612
    {4194295, -0x1.99999a0000000p-4f},  // -1 steps: -0.10000000149011612
    {4194308, 0x1.3333340000000p+0f},  // 12 steps: 1.2000000476837158
    {4194309, 0x1.4cccce0000000p+0f},  // 13 steps: 1.3000000715255737
    {4194284, -0x1.3333340000000p+0f},  // -12 steps: -1.2000000476837158
    {4194283, -0x1.4cccce0000000p+0f},  // -13 steps: -1.3000000715255737
    {4195296, 0x1.9000000000000p+6f},  // 1000 steps: 100.0
    {1, -0x1.9999600000000p+18f},  // -4194295 steps: -419429.5
    {8388591, 0x1.9999600000000p+18f},  // 4194295 steps: 419429.5
    {8388593, 0x1.99996e0000000p+18f},  // 4194297 steps: 419429.71875
    {-1, -0x1.99996e0000000p+18f},  // -4194297 steps: -419429.71875
    {536870912, 0x1.9666680000000p+25f},  // 532676616 steps: 53267664.0
    {-536870912, -0x1.9ccccc0000000p+25f},  // -541065208 steps: -54106520.0
    {-2147483648, -0x1.9a66660000000p+27f},  // -2151677944 steps: -215167792.0
    {2147483647, 0x1.98ccce0000000p+27f},  // 2143289351 steps: 214328944.0
};

// The range the dialog gives its spinners, and what the scale makes of it:
// 0.0 in its middle, ends of equal size on either side, and one step of
// the float nearest 0.1, all written out here.
TEST(SpinnerScale, RangeHasZeroInItsMiddleAndStepsOfOneTenth) {
  EXPECT_EQ(kSpinnerMin, 0);
  EXPECT_EQ(kSpinnerMax, 8388592);
  EXPECT_EQ(SpinnerPositionFromCoordinate(0.0), 4194296);
  EXPECT_EQ(Bits(CoordinateFromSpinnerPosition(4194296)), 0u);
  EXPECT_EQ(Bits(CoordinateFromSpinnerPosition(0)), Bits(-CoordinateFromSpinnerPosition(8388592)));
  EXPECT_EQ(Bits(CoordinateFromSpinnerPosition(4194297)), 0x3dcccccdu);
  EXPECT_EQ(Bits(CoordinateFromSpinnerPosition(4194295)), 0xbdcccccdu);
}

TEST(SpinnerScale, PositionFromCoordinateTruncatesAndSaturates) {
  for (const PositionCase& c : kPositionCases) {
    EXPECT_EQ(SpinnerPositionFromCoordinate(c.coordinate), c.expected) << Hex(c.coordinate);
  }
}

TEST(SpinnerScale, CoordinateFromPositionRoundsOnceToFloat) {
  for (const CoordinateCase& c : kCoordinateCases) {
    float got = CoordinateFromSpinnerPosition(c.position);
    EXPECT_EQ(Bits(got), Bits(c.expected))
        << "position " << c.position << ": got " << Hex(got) << ", expected " << Hex(c.expected);
  }
}

// What the dialog does when a spinner arrow is pressed: read the field,
// place the spinner, step it, write the new coordinate back.
struct StepCase {
  const char* typed;
  int32_t position;
  int32_t step;
  const char* shown;
};

const StepCase kStepCases[] = {
    {"1.26", 4194308, +1, "1.300"},  // zero +12
    {"-1.26", 4194283, +1, "-1.200"},  // zero -13
    {"0", 4194296, +1, "0.100"},  // zero +0
    {"0", 4194296, -1, "-0.100"},  // zero +0
    {"-0.05", 4194295, +1, "0.000"},  // zero -1
    {"419429.5", 8388591, +1, "419429.594"},  // zero +4194295
    {"-419429.5", 1, -1, "-419429.594"},  // zero -4194295
};

TEST(SpinnerScale, ArrowStepsThroughTheFieldText) {
  for (const StepCase& c : kStepCases) {
    int32_t position = SpinnerPositionFromCoordinate(ReadCoordinateText(c.typed));
    EXPECT_EQ(position, c.position) << c.typed;
    char shown[kCoordinateTextSize];
    WriteCoordinateText(CoordinateFromSpinnerPosition(position + c.step), shown);
    EXPECT_STREQ(shown, c.shown) << c.typed << " stepped by " << c.step;
  }
}

}  // namespace
