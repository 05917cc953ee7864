#include "tests/soak/process_resources.h"

#include <psapi.h>

#include <stdint.h>
#include <string.h>

namespace {

// ---------------------------------------------------------------------------
// The system's handle list (NtQuerySystemInformation), one entry per open
// handle of every process. The layout is the platform's; the process id is
// the low 16 bits of the first word on both Windows and Wine.

const ULONG kSystemHandleInformation = 16;
const LONG kStatusInfoLengthMismatch = static_cast<LONG>(0xC0000004);
const size_t kMaxHandleListBytes = 64u << 20;

struct SystemHandleEntry {
  USHORT processId;
  USHORT creatorBackTraceIndex;
  UCHAR objectType;
  UCHAR attributes;
  USHORT handle;
  void* object;
  ULONG grantedAccess;
};
// 16 bytes on 32 bits, 24 on 64 (the pointer and the padding after the
// last field are 8 bytes there).
static_assert(sizeof(SystemHandleEntry) == 8 + 2 * sizeof(void*), "the layout of a handle list entry");

// The count, then the entries at their own alignment: at byte 4 on 32 bits,
// at byte 8 on 64.
struct SystemHandleList {
  ULONG count;
  SystemHandleEntry entries[1];
};

typedef LONG(WINAPI* QuerySystemInformationFunction)(ULONG, void*, ULONG, ULONG*);

long CountListedHandles() {
  const auto query = reinterpret_cast<QuerySystemInformationFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
  if (query == nullptr) return -1;
  // Outside the heaps, so that measuring them does not disturb them.
  for (size_t size = 1u << 16; size <= kMaxHandleListBytes; size *= 2) {
    void* buffer = VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (buffer == nullptr) return -1;
    ULONG needed = 0;
    const LONG status = query(kSystemHandleInformation, buffer, static_cast<ULONG>(size), &needed);
    long mine = -1;
    if (status == 0) {
      const SystemHandleList* list = static_cast<const SystemHandleList*>(buffer);
      const ULONG count = list->count;
      const SystemHandleEntry* entries = list->entries;
      const USHORT self = static_cast<USHORT>(GetCurrentProcessId());
      mine = 0;
      for (ULONG i = 0; i < count; ++i) mine += entries[i].processId == self;
    }
    VirtualFree(buffer, 0, MEM_RELEASE);
    if (status != kStatusInfoLengthMismatch) return mine;
  }
  return -1;
}

// ---------------------------------------------------------------------------
// Windows

struct WindowCount {
  DWORD process;
  long count;
};

BOOL CALLBACK CountChild(HWND, LPARAM parameter) {
  ++reinterpret_cast<WindowCount*>(parameter)->count;
  return TRUE;
}

// A window of this process and all its descendants (EnumChildWindows walks
// the whole tree).
void CountTree(HWND window, WindowCount* windows) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != windows->process) return;
  ++windows->count;
  EnumChildWindows(window, CountChild, reinterpret_cast<LPARAM>(windows));
}

BOOL CALLBACK CountTopLevel(HWND window, LPARAM parameter) {
  CountTree(window, reinterpret_cast<WindowCount*>(parameter));
  return TRUE;
}

long CountWindows() {
  WindowCount windows = {GetCurrentProcessId(), 0};
  EnumWindows(CountTopLevel, reinterpret_cast<LPARAM>(&windows));
  // Message-only windows are not top-level windows: EnumWindows skips them.
  for (HWND w = FindWindowExA(HWND_MESSAGE, nullptr, nullptr, nullptr); w != nullptr;
       w = FindWindowExA(HWND_MESSAGE, w, nullptr, nullptr)) {
    CountTree(w, &windows);
  }
  return windows.count;
}

// ---------------------------------------------------------------------------
// The GDI handle table that the process environment block points at: one
// 24-byte entry per handle, whose type byte (offset 14) is nonzero while the
// object lives, and whose owner (offset 8) is this process or, where the
// table is the process's own, 0. Counted only within its committed memory.

const size_t kGdiEntrySize = 24;
const size_t kGdiOwnerOffset = 8;
const size_t kGdiTypeOffset = 14;
const size_t kGdiMaxEntries = 1u << 16;
// Where the process environment block holds the table's address.
#if defined(__x86_64__)
const size_t kPebGdiTableOffset = 0xF8;
#else
const size_t kPebGdiTableOffset = 0x94;
#endif
// The types that a device context brings along.
const unsigned char kGdiDeviceContextType = 0x01;
const unsigned char kGdiRegionType = 0x04;
const unsigned char kGdiBitmapType = 0x05;
const int kCalibrationBrushes = 16;

struct GdiCount {
  long deviceContextObjects;
  long otherObjects;
};

const unsigned char* GdiTable() {
  // The block's address is at fs:0x30 on 32-bit x86 and at gs:0x60 on
  // x86-64; the entries have the same layout in both kinds of process.
  const unsigned char* peb = nullptr;
#if defined(__i386__)
  __asm__("movl %%fs:0x30, %0" : "=r"(peb));
#elif defined(__x86_64__)
  __asm__("movq %%gs:0x60, %0" : "=r"(peb));
#else
  return nullptr;
#endif
  const unsigned char* table = nullptr;
  memcpy(&table, peb + kPebGdiTableOffset, sizeof table);
  return table;
}

// False when there is no table.
bool CountGdiTableEntries(GdiCount* count) {
  *count = GdiCount{0, 0};
  const unsigned char* table = GdiTable();
  if (table == nullptr) return false;
  const USHORT self = static_cast<USHORT>(GetCurrentProcessId());
  size_t entry = 0;
  const unsigned char* region = table;
  while (entry < kGdiMaxEntries) {
    MEMORY_BASIC_INFORMATION info;
    if (VirtualQuery(region, &info, sizeof info) == 0 || info.State != MEM_COMMIT) break;
    const unsigned char* end = static_cast<const unsigned char*>(info.BaseAddress) + info.RegionSize;
    for (; entry < kGdiMaxEntries && table + (entry + 1) * kGdiEntrySize <= end; ++entry) {
      const unsigned char* e = table + entry * kGdiEntrySize;
      USHORT owner = 0;
      memcpy(&owner, e + kGdiOwnerOffset, sizeof owner);
      const unsigned char type = e[kGdiTypeOffset];
      if (type == 0 || (owner != 0 && owner != self)) continue;
      if (type == kGdiDeviceContextType || type == kGdiRegionType || type == kGdiBitmapType) {
        ++count->deviceContextObjects;
      } else {
        ++count->otherObjects;
      }
    }
    region = end;
  }
  return true;
}

// 1: the table counts GDI objects as they come and go; 0: it does not.
int g_gdiTableWorks = -1;

bool GdiTableWorks() {
  if (g_gdiTableWorks >= 0) return g_gdiTableWorks == 1;
  g_gdiTableWorks = 0;
  GdiCount before, during, after;
  if (!CountGdiTableEntries(&before)) return false;
  HBRUSH brushes[kCalibrationBrushes];
  for (HBRUSH& b : brushes) b = CreateSolidBrush(RGB(1, 2, 3));
  CountGdiTableEntries(&during);
  for (HBRUSH b : brushes) DeleteObject(b);
  CountGdiTableEntries(&after);
  g_gdiTableWorks = during.otherObjects == before.otherObjects + kCalibrationBrushes &&
                            after.otherObjects == before.otherObjects &&
                            during.deviceContextObjects == before.deviceContextObjects
                        ? 1
                        : 0;
  return g_gdiTableWorks == 1;
}

// ---------------------------------------------------------------------------
// Heaps

const DWORD kMaxHeaps = 256;

void WalkHeaps(ProcessResources* r) {
  HANDLE heaps[kMaxHeaps];
  const DWORD count = GetProcessHeaps(kMaxHeaps, heaps);
  for (DWORD i = 0; i < count && i < kMaxHeaps; ++i) {
    if (!HeapLock(heaps[i])) continue;
    PROCESS_HEAP_ENTRY entry;
    entry.lpData = nullptr;
    while (HeapWalk(heaps[i], &entry)) {
      if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0) {
        r->heapBusyBytes += entry.cbData;
        ++r->heapBusyBlocks;
      }
    }
    HeapUnlock(heaps[i]);
  }
}

}  // namespace

ProcessResources MeasureProcessResources() {
  ProcessResources r = {};
  // The heaps first: nothing below allocates from them.
  WalkHeaps(&r);

  GetProcessHandleCount(GetCurrentProcess(), &r.reportedHandles);
  SetLastError(ERROR_SUCCESS);
  r.reportedUserObjects = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
  r.reportedGdiObjects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  r.guiResourcesAnswered = GetLastError() != ERROR_CALL_NOT_IMPLEMENTED;

  PROCESS_MEMORY_COUNTERS_EX memory = {};
  memory.cb = sizeof memory;
  if (GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory)) {
    r.pagefileUsage = memory.PagefileUsage;
    r.privateUsage = memory.PrivateUsage;
  }

  r.listedHandles = CountListedHandles();
  r.windows = CountWindows();
  GdiCount gdi = {-1, -1};
  if (GdiTableWorks()) CountGdiTableEntries(&gdi);
  r.gdiDeviceContextObjects = gdi.deviceContextObjects;
  r.gdiOtherObjects = gdi.otherObjects;
  return r;
}
