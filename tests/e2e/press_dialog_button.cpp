// press_dialog_button ID: the person at the display, for the interactive
// runs of tarvolin-host. Waits for the plug-in's move request dialog over the
// host's main window, then presses the button ID (1: OK, 2: Cancel) and
// leaves everything else as the dialog opened with. Exits 0 once pressed, 1
// when no such dialog appeared in time, 2 on a bad command line.
//
// It finds the dialog among every process's windows, so it must be the only
// tarvolin-host on the display meanwhile.

#include "res/resource_ids.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

namespace {

const DWORD kAppearTimeoutMs = 20000;
const DWORD kPollMs = 50;
const UINT kSendTimeoutMs = 5000;
const char kHostTitle[] = "tarvolin-host";

BOOL CALLBACK FindMoveDialog(HWND window, LPARAM found) {
  char className[16] = "";
  char ownerTitle[32] = "";
  GetClassNameA(window, className, sizeof className);
  HWND owner = GetWindow(window, GW_OWNER);
  if (owner != nullptr) GetWindowTextA(owner, ownerTitle, sizeof ownerTitle);
  if (strcmp(className, "#32770") == 0 && IsWindowVisible(window) && strcmp(ownerTitle, kHostTitle) == 0 &&
      GetDlgItem(window, IDC_X_EDIT) != nullptr) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  const int button = argc == 2 ? atoi(argv[1]) : 0;
  if (button != IDC_MOVE_OK && button != IDC_MOVE_CANCEL) {
    fprintf(stderr, "usage: press_dialog_button 1|2\n");
    return 2;
  }
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < kAppearTimeoutMs) {
    HWND dialog = nullptr;
    EnumWindows(FindMoveDialog, reinterpret_cast<LPARAM>(&dialog));
    if (dialog != nullptr) {
      DWORD_PTR result = 0;
      if (SendMessageTimeoutA(GetDlgItem(dialog, button), BM_CLICK, 0, 0, SMTO_NORMAL, kSendTimeoutMs, &result) ==
          0) {
        fprintf(stderr, "press_dialog_button: the dialog does not answer\n");
        return 1;
      }
      return 0;
    }
    Sleep(kPollMs);
  }
  fprintf(stderr, "press_dialog_button: no move request dialog over a \"%s\" window within %lu ms\n", kHostTitle,
          static_cast<unsigned long>(kAppearTimeoutMs));
  return 1;
}
