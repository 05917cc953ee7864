// The spinner scale on any double and any position: defined results only
// (UBSan's float-cast-overflow check is on), agreement with the scale worked
// out in exact integer terms, and positions that survive the round trip
// through a coordinate within one step.

#include "ui/spinner_scale.h"

#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

int32_t ReferencePosition(double v) {
  if (isnan(v)) return kSpinnerZero;
  const double shifted = v * 10.0 + 4194296.0;
  if (shifted >= 2147483648.0) return INT32_MAX;
  if (shifted <= -2147483649.0) return INT32_MIN;
  return static_cast<int32_t>(shifted);  // in range: truncation is defined
}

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

  const float coordinate = CoordinateFromSpinnerPosition(p);
  // Inside the spinner's range the difference is below 2^23, exact as a
  // float, and one float multiply rounds the product once.
  const int32_t q = p & 0x7FFFFF;
  if (q <= kSpinnerMax) {
    const float expected = static_cast<float>(q - kSpinnerZero) * 0.1f;
    const float inRange = CoordinateFromSpinnerPosition(q);
    if (memcmp(&inRange, &expected, sizeof expected) != 0) abort();
    const int32_t back = SpinnerPositionFromCoordinate(inRange);
    if (back < q - 1 || back > q + 1) {
      fprintf(stderr, "position %d -> %a -> %d\n", q, static_cast<double>(inRange), back);
      abort();
    }
  }
  if (!isfinite(coordinate)) abort();
  return 0;
}
