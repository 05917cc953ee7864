#pragma once

#include <stdint.h>

// Screen rectangles as the platform reports window rectangles: right and
// bottom are one past the last pixel.
struct ScreenRect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

struct ScreenPoint {
  int32_t x;
  int32_t y;
};

// Top-left corner that centres a window the size of `dialog` on `host`:
// x = host.left + ((host width) - (dialog width)) / 2, the halving truncated
// toward zero (a dialog 101 pixels wider than its host starts 50 pixels to
// the left of it, not 51), and the same for y. Worked out in 64 bits, so
// that no rectangle overflows on the way; a corner that falls outside the
// 32-bit range is clamped to it.
ScreenPoint CentredTopLeft(const ScreenRect& host, const ScreenRect& dialog);
