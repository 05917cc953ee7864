#pragma once

// What the process holds, for telling whether a long run of commands leaves
// anything behind. The platform's own counters come first; where the
// platform cannot answer (Wine 8.0 answers GetProcessHandleCount with 0,
// implements neither GetGuiResources nor HeapSummary, and leaves
// PrivateUsage at 0), the same things are counted from the platform's own
// records: its list of open handles, the windows it knows, the process's
// GDI handle table and its heaps.

#include <windows.h>

#include <stddef.h>

struct ProcessResources {
  // As the platform reports them.
  DWORD reportedHandles;      // GetProcessHandleCount
  bool guiResourcesAnswered;  // false: GetGuiResources is not implemented
  DWORD reportedUserObjects;  // GetGuiResources(GR_USEROBJECTS)
  DWORD reportedGdiObjects;   // GetGuiResources(GR_GDIOBJECTS)
  SIZE_T pagefileUsage;       // GetProcessMemoryInfo
  SIZE_T privateUsage;

  // Counted here; -1 when the record cannot be read.
  long listedHandles;  // this process's entries in the system's handle list
  long windows;        // the process's windows: top-level, message-only and every child
  // Entries in use in the process's GDI handle table: the device contexts
  // with their clipping regions and bitmaps, which the platform caches for
  // painting windows, and every other kind (fonts, brushes, pens, ...).
  long gdiDeviceContextObjects;
  long gdiOtherObjects;
  // Over every heap of GetProcessHeaps, walked block by block.
  size_t heapBusyBytes;
  size_t heapBusyBlocks;
};

// Checks once that the GDI handle table is laid out as the count expects
// (creating and deleting a few brushes must move it by exactly as many); the
// GDI count is -1 from then on if not.
ProcessResources MeasureProcessResources();
