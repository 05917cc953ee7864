#pragma once

#include <cstdint>

// The dialog's spinners count tenths of a unit on a fixed integer range, with
// the coordinate 0 in the middle of it.
constexpr int32_t kSpinnerMin = 0;
constexpr int32_t kSpinnerMax = 0x7FFFF0;   // 8388592
constexpr int32_t kSpinnerZero = 0x3FFFF8;  // 4194296, kSpinnerMax / 2

// Spinner positions per unit of coordinate: the one constant of the step.
constexpr int32_t kSpinnerStepsPerUnit = 10;

// The coordinate of one step, the float nearest 1 / kSpinnerStepsPerUnit
// (both operands are exact floats, so the division rounds once).
constexpr float kSpinnerUnitsPerStep = 1.0f / static_cast<float>(kSpinnerStepsPerUnit);

// Integer part, toward zero, of v * kSpinnerStepsPerUnit + kSpinnerZero,
// each operation rounded in double. Not clamped to the spinner range: a
// result outside int32_t saturates to INT32_MIN / INT32_MAX (infinities too),
// and NaN gives kSpinnerZero.
int32_t SpinnerPositionFromCoordinate(double v);

// (p - kSpinnerZero) * kSpinnerUnitsPerStep, the exact product rounded once to
// float, for every int32_t p.
float CoordinateFromSpinnerPosition(int32_t p);
