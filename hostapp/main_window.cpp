/*
 * Keeps one status text for the window class and draws it whenever Windows asks for a repaint.
 * CreateMainWindow stores the text before it creates the window, because the first painting
 * happens inside that call.
 */
#include "hostapp/main_window.h"

#include "hostapp/wide_text.h"

namespace {

const wchar_t kMainWindowClass[] = L"TarvolinHostMainWindow";
const wchar_t kMainWindowTitle[] = L"tarvolin-host";
const int kMainWindowWidth = 800;
const int kMainWindowHeight = 600;
const int kStatusMargin = 16;

std::wstring g_status;

void PaintStatus(HWND window) {
  PAINTSTRUCT paint;
  // BeginPaint also marks the area as painted; without it Windows would go on sending WM_PAINT.
  HDC dc = BeginPaint(window, &paint);
  RECT area;
  GetClientRect(window, &area);
  // Negative amounts shrink the rectangle, which leaves the margin on all four sides.
  InflateRect(&area, -kStatusMargin, -kStatusMargin);
  SetBkMode(dc, TRANSPARENT);
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  // DT_NOPREFIX keeps an "&" in the text as it is, instead of underlining the character after it.
  // Line breaks in the text start new lines, since DT_SINGLELINE is not given.
  DrawTextW(dc, g_status.c_str(), static_cast<int>(g_status.size()), &area, DT_LEFT | DT_TOP | DT_NOPREFIX);
  EndPaint(window, &paint);
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      PaintStatus(window);
      return 0;
    case WM_CLOSE:
      // The window lives as long as the one command does; closing it under
      // the plug-in's modal dialog would pull the owner from under it.
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

HWND CreateMainWindow(const std::string& status) {
  g_status = WideFromUtf8(status);
  WNDCLASSW wc = {};
  wc.lpfnWndProc = MainWindowProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  // A class brush may be a system colour's index plus one.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kMainWindowClass;
  // The class outlives its window, so a later call finds it registered and goes on.
  if (RegisterClassW(&wc) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return nullptr;
  HWND window = CreateWindowExW(0, kMainWindowClass, kMainWindowTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                CW_USEDEFAULT, kMainWindowWidth, kMainWindowHeight, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  if (window == nullptr) return nullptr;
  ShowWindow(window, SW_SHOW);
  // Sends WM_PAINT straight to the window procedure, so the text is there before any message loop
  // runs.
  UpdateWindow(window);
  return window;
}

void DestroyMainWindow(HWND window) {
  // Must run on the thread that created the window; DestroyWindow fails on any other.
  if (window != nullptr) DestroyWindow(window);
}
