// The cases and their expected values, computed independently in exact
// rational arithmetic, come from tests/tools/expected_coordinate_text.py
// through the header it generates.
#include "ui/spinner_scale.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "expected_coordinate_text.h"
#include "tests/support/vertex_bits.h"
#include "ui/number_text.h"

namespace {

// The range the dialog gives its spinners reaches the same coordinate on
// either side of 0.0, which sits at its middle position.
TEST(SpinnerScale, RangeEndsAtOneCoordinateOnEitherSideOfZero) {
  EXPECT_EQ(Bits(CoordinateFromSpinnerPosition(kSpinnerMin)), Bits(kSpinnerRangeLowEnd));
  EXPECT_EQ(Bits(CoordinateFromSpinnerPosition(kSpinnerMax)), Bits(kSpinnerRangeHighEnd));
  const int32_t zero = SpinnerPositionFromCoordinate(0.0);
  EXPECT_EQ(zero - kSpinnerMin, kSpinnerMax - zero);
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
