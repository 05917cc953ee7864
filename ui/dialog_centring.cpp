#include "ui/dialog_centring.h"

namespace {

int32_t ClampToInt32(int64_t v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// One axis of the centring. Each extent needs 33 bits and their difference
// 34, far inside int64_t; integer division truncates toward zero.
int32_t CentredStart(int32_t hostStart, int32_t hostEnd, int32_t dialogStart, int32_t dialogEnd) {
  int64_t hostExtent = static_cast<int64_t>(hostEnd) - hostStart;
  int64_t dialogExtent = static_cast<int64_t>(dialogEnd) - dialogStart;
  return ClampToInt32(hostStart + (hostExtent - dialogExtent) / 2);
}

}  // namespace

ScreenPoint CentredTopLeft(const ScreenRect& host, const ScreenRect& dialog) {
  ScreenPoint p;
  p.x = CentredStart(host.left, host.right, dialog.left, dialog.right);
  p.y = CentredStart(host.top, host.bottom, dialog.top, dialog.bottom);
  return p;
}
