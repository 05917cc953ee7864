#include "ui/spinner_scale.h"

namespace {

constexpr double kInt32Limit = 2147483648.0;  // 2^31

}  // namespace

int32_t SpinnerPositionFromCoordinate(double v) {
  if (v != v) return kSpinnerZero;
  double scaled = v * static_cast<double>(kSpinnerStepsPerUnit);
  double position = scaled + static_cast<double>(kSpinnerZero);
  // Truncation is defined only strictly between -2^31 - 1 and 2^31.
  if (position >= kInt32Limit) return INT32_MAX;
  if (position <= -kInt32Limit - 1.0) return INT32_MIN;
  return static_cast<int32_t>(position);
}

float CoordinateFromSpinnerPosition(int32_t p) {
  // The difference needs 33 bits. Its product with the 24-bit step is exact
  // in double while |difference| < 2^29, which covers the spinner range, so
  // rounding to float once gives the float multiply. Beyond that the double
  // product is rounded first; for a step of 0.1 it never rounds to a
  // different float than the exact product does (fuzz/spinner_scale_fuzz.cpp
  // checks any int32_t p against the exact product).
  int64_t steps = static_cast<int64_t>(p) - kSpinnerZero;
  return static_cast<float>(static_cast<double>(steps) * static_cast<double>(kSpinnerUnitsPerStep));
}
