// Shows the move request dialog over a stand-in host window until told to
// close, for a screenshot: prints the dialog's window rectangle as
// "dialog LEFT TOP WIDTH HEIGHT" once it is painted, then closes it (Cancel)
// when a line arrives on standard input, or after a minute.
//
//   show_move_dialog.exe [PLUGIN.dll]

#include "host/host_functions.h"
#include "plugin/module_handle.h"
#include "ui/move_dialog.h"

#include <windows.h>

#include <stdio.h>
#include <string.h>

ModuleHandle g_module = nullptr;

namespace {

constexpr DWORD kAppearTimeoutMs = 10000;
constexpr DWORD kPaintSettleMs = 500;
constexpr DWORD kShowAtMostMs = 60000;

HWND g_hostWindow = nullptr;
DWORD g_mainThread = 0;

WindowHandle TARVOLIN_HOST_CALL HostWindow() { return reinterpret_cast<WindowHandle>(g_hostWindow); }

BOOL CALLBACK FindDialogWindow(HWND window, LPARAM found) {
  char className[16] = "";
  GetClassNameA(window, className, sizeof className);
  if (strcmp(className, "#32770") != 0) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

DWORD WINAPI WaitForInput(void*) {
  char line[16];
  fgets(line, sizeof line, stdin);
  return 0;
}

DWORD WINAPI Presenter(void*) {
  HWND dialog = nullptr;
  for (DWORD waited = 0; waited < kAppearTimeoutMs && dialog == nullptr; waited += 20) {
    HWND found = nullptr;
    EnumThreadWindows(g_mainThread, FindDialogWindow, reinterpret_cast<LPARAM>(&found));
    if (found != nullptr && IsWindowVisible(found)) dialog = found;
    if (dialog == nullptr) Sleep(20);
  }
  if (dialog == nullptr) {
    fprintf(stderr, "show_move_dialog: the dialog did not appear\n");
    ExitProcess(2);
  }
  RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Sleep(kPaintSettleMs);
  RECT r;
  GetWindowRect(dialog, &r);
  printf("dialog %ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
  fflush(stdout);
  HANDLE input = CreateThread(nullptr, 0, WaitForInput, nullptr, 0, nullptr);
  WaitForSingleObject(input, kShowAtMostMs);
  PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const char* plugin = argc > 1 ? argv[1] : "tarvolin.dll";
  HMODULE module = LoadLibraryA(plugin);
  if (module == nullptr) {
    fprintf(stderr, "show_move_dialog: cannot load %s\n", plugin);
    return 2;
  }
  g_module = reinterpret_cast<ModuleHandle>(module);

  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
  wc.lpszClassName = "TarvolinStandInHost";
  RegisterClassA(&wc);
  g_hostWindow = CreateWindowExA(0, wc.lpszClassName, "host", WS_POPUP | WS_VISIBLE, 0, 0, 480, 360, nullptr,
                                 nullptr, wc.hInstance, nullptr);
  g_host = HostFunctionTable{};
  g_host.MQ_GetWindowHandle = HostWindow;

  g_mainThread = GetCurrentThreadId();
  CloseHandle(CreateThread(nullptr, 0, Presenter, nullptr, 0, nullptr));
  MoveRequest request;
  INT_PTR result = ShowMoveRequestDialog(reinterpret_cast<WindowHandle>(g_hostWindow), &request);
  DestroyWindow(g_hostWindow);
  return result == IDCANCEL ? 0 : 1;
}
