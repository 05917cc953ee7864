// Shows the move request dialog over a stand-in host window until told to
// close, for a screenshot: prints the dialog's window rectangle as
// "dialog LEFT TOP WIDTH HEIGHT" once it is painted, then closes it (Cancel)
// when a line arrives on standard input, or after a minute.
//
//   show_move_dialog.exe [PLUGIN.dll]

#include "host/host_functions.h"
#include "standin/command_host.h"
#include "standin/dialog_input.h"
#include "ui/move_dialog.h"

#include <windows.h>

#include <stdio.h>

namespace {

constexpr DWORD kAppearTimeoutMs = 10000;
constexpr DWORD kPaintSettleMs = 500;
constexpr DWORD kShowAtMostMs = 60000;
constexpr DWORD kEndTimeoutMs = 10000;
const RECT kHostRect = {0, 0, 480, 360};

CommandHost g_hostThread = {};
HMODULE g_plugin = nullptr;
INT_PTR g_result = 0;

WindowHandle TARVOLIN_HOST_CALL HostWindow() { return reinterpret_cast<WindowHandle>(g_hostThread.mainWindow); }

// On the host thread, as the command shows it.
void ShowDialog(void* request) {
  g_result = ShowMoveRequestDialog(reinterpret_cast<ModuleHandle>(g_plugin),
                                   reinterpret_cast<WindowHandle>(g_hostThread.mainWindow),
                                   static_cast<MoveRequest*>(request));
}

DWORD WINAPI WaitForInput(void*) {
  char line[16];
  fgets(line, sizeof line, stdin);
  return 0;
}

HWND WaitForDialog() {
  for (DWORD waited = 0; waited < kAppearTimeoutMs; waited += 20) {
    const std::vector<HWND> shown = DialogsOfThread(g_hostThread.threadId, true);
    if (!shown.empty()) return shown.front();
    if (WaitForCommandEnd(&g_hostThread, 20)) return nullptr;
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  const char* plugin = argc > 1 ? argv[1] : "tarvolin.dll";
  g_plugin = LoadLibraryA(plugin);
  if (g_plugin == nullptr) {
    fprintf(stderr, "show_move_dialog: cannot load %s\n", plugin);
    return 2;
  }
  if (!StartCommandHost(&g_hostThread, nullptr, kHostRect)) {
    fprintf(stderr, "show_move_dialog: no host window\n");
    return 2;
  }
  g_host = HostFunctionTable{};
  g_host.MQ_GetWindowHandle = HostWindow;

  MoveRequest request;
  BeginHostCall(&g_hostThread, ShowDialog, &request);
  HWND dialog = WaitForDialog();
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
  const bool ended = WaitForCommandEnd(&g_hostThread, kEndTimeoutMs);
  StopCommandHost(&g_hostThread);
  return ended && g_result == IDCANCEL ? 0 : 1;
}
