#pragma once

// Where a dialog without a host window to centre on must appear: on the
// work area of the monitor that holds the cursor, centred by the same
// formula as on a host window.

#include <windows.h>

#include <gtest/gtest.h>

inline RECT WorkAreaUnderTheCursor() {
  POINT cursor = {0, 0};
  GetCursorPos(&cursor);
  MONITORINFO monitor;
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoA(MonitorFromPoint(cursor, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
    const RECT none = {0, 0, 0, 0};
    return none;
  }
  return monitor.rcWork;
}

// Wholly inside the area, at left = area.left + (area width - width) / 2
// and top likewise, the halves truncated toward zero.
inline void ExpectCentredInside(const RECT& window, const RECT& area) {
  ASSERT_GT(area.right, area.left) << "no work area";
  EXPECT_GE(window.left, area.left);
  EXPECT_GE(window.top, area.top);
  EXPECT_LE(window.right, area.right);
  EXPECT_LE(window.bottom, area.bottom);
  EXPECT_EQ(window.left, area.left + ((area.right - area.left) - (window.right - window.left)) / 2);
  EXPECT_EQ(window.top, area.top + ((area.bottom - area.top) - (window.bottom - window.top)) / 2);
}
