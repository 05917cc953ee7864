// The spinner scale on any double and any position: defined results only
// (UBSan's float-cast-overflow check is on), agreement with the scale worked
// out in exact integer terms (no floating-point operation of the code's own),
// and positions that survive the round trip through a coordinate within one
// step.

#include "ui/spinner_scale.h"

#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

using Int128 = __int128;

int BitLength(unsigned __int128 n) {
  int bits = 0;
  for (; n != 0; n >>= 1) ++bits;
  return bits;
}

// n rounded to `keep` significant bits, a tie going to the even one.
Int128 RoundToBits(Int128 n, int keep) {
  const bool negative = n < 0;
  unsigned __int128 m = negative ? -static_cast<unsigned __int128>(n) : static_cast<unsigned __int128>(n);
  const int drop = BitLength(m) - keep;
  if (drop > 0) {
    const unsigned __int128 unit = static_cast<unsigned __int128>(1) << drop;
    const unsigned __int128 rest = m & (unit - 1);
    m -= rest;
    if (rest > unit / 2 || (rest == unit / 2 && (m & unit) != 0)) m += unit;
  }
  return negative ? -static_cast<Int128>(m) : static_cast<Int128>(m);
}

// A finite double as significand * 2^exponent, the significand an integer.
void Decompose(double v, int64_t& significand, int& exponent) {
  uint64_t bits;
  memcpy(&bits, &v, sizeof bits);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  int64_t m = static_cast<int64_t>(bits & ((uint64_t{1} << 52) - 1));
  if (biased != 0) m |= int64_t{1} << 52;
  exponent = (biased != 0 ? biased : 1) - 1075;
  significand = (bits >> 63) != 0 ? -m : m;
}

// Fixed point in units of 2^-kFraction: enough for every coordinate of at
// least 2^-40, the smallest whose scaled value can move the truncation.
constexpr int kFraction = 92;
constexpr Int128 kOne = static_cast<Int128>(1) << kFraction;

// trunc(round(round(v * steps per unit) + zero)), each rounding to double.
int32_t ReferencePosition(double v) {
  if (isnan(v)) return kSpinnerZero;
  // From 2^29 on (and for the infinities) the scaled value alone is beyond
  // 2^32, so the offset cannot bring it back into int32_t.
  if (fabs(v) >= 0x1p29) return v > 0 ? INT32_MAX : INT32_MIN;
  // Below 2^-40 the scaled value is below a quarter of the offset's last
  // bit: the sum rounds to the offset itself.
  if (fabs(v) < 0x1p-40) return kSpinnerZero;
  int64_t significand;
  int exponent;
  Decompose(v, significand, exponent);
  // v * steps, rounded to 53 bits, in fixed point (exponent >= -92).
  const Int128 scaled = RoundToBits(static_cast<Int128>(significand) * kSpinnerStepsPerUnit, 53) *
                        (static_cast<Int128>(1) << (exponent + kFraction));
  const Int128 position = RoundToBits(scaled + static_cast<Int128>(kSpinnerZero) * kOne, 53);
  if (position >= static_cast<Int128>(INT32_MAX) * kOne + kOne) return INT32_MAX;
  if (position <= (static_cast<Int128>(INT32_MIN) - 1) * kOne) return INT32_MIN;
  // Toward zero.
  const Int128 whole = position < 0 ? -((-position) >> kFraction) : position >> kFraction;
  return static_cast<int32_t>(whole);
}

// The float nearest 1 / steps per unit, as significand * 2^-shift with a
// 24-bit significand (or 2^24 after rounding up), by integer division.
struct Step {
  int64_t significand;
  int shift;
};

Step ReferenceStep() {
  int shift = 0;
  while ((int64_t{1} << shift) / kSpinnerStepsPerUnit < (int64_t{1} << 23)) ++shift;
  const int64_t numerator = int64_t{1} << shift;
  int64_t q = numerator / kSpinnerStepsPerUnit;
  const int64_t twice = 2 * (numerator % kSpinnerStepsPerUnit);
  if (twice > kSpinnerStepsPerUnit || (twice == kSpinnerStepsPerUnit && (q & 1) != 0)) ++q;
  return {q, shift};
}

// (p - zero) * step, the exact product rounded once to float.
float ReferenceCoordinate(int32_t p) {
  static const Step step = ReferenceStep();
  const Int128 exact = static_cast<Int128>(static_cast<int64_t>(p) - kSpinnerZero) * step.significand;
  return ldexpf(static_cast<float>(static_cast<int64_t>(RoundToBits(exact, 24))), -step.shift);
}

bool SameBits(float a, float b) { return memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < sizeof(double) + sizeof(int32_t)) return 0;
  double v;
  int32_t p;
  memcpy(&v, data, sizeof v);
  memcpy(&p, data + sizeof v, sizeof p);

  const int32_t got = SpinnerPositionFromCoordinate(v);
  if (got != ReferencePosition(v)) {
    fprintf(stderr, "position of %a: %d, expected %d\n", v, got, ReferencePosition(v));
    abort();
  }

  // Any position, in the spinner's range or far outside it.
  const float coordinate = CoordinateFromSpinnerPosition(p);
  if (!SameBits(coordinate, ReferenceCoordinate(p))) {
    fprintf(stderr, "coordinate of %d: %a, expected %a\n", p, static_cast<double>(coordinate),
            static_cast<double>(ReferenceCoordinate(p)));
    abort();
  }
  if (!isfinite(coordinate)) abort();

  // Inside the range a coordinate reads back within one step of its position.
  const int32_t q = p & 0x7FFFFF;
  if (q <= kSpinnerMax) {
    const int32_t back = SpinnerPositionFromCoordinate(CoordinateFromSpinnerPosition(q));
    if (back < q - 1 || back > q + 1) {
      fprintf(stderr, "position %d -> %a -> %d\n", q, static_cast<double>(CoordinateFromSpinnerPosition(q)), back);
      abort();
    }
  }
  return 0;
}
