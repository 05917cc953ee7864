// press_dialog_button ID: the person at the display, for the interactive
// runs of tarvolin-host. Waits for the plug-in's move request dialog over the
// host's main window, then presses the button ID (1: OK, 2: Cancel; 0
// presses nothing and only tells that the dialog is up) and
// leaves everything else as the dialog opened with. Exits 0 once pressed, 1
// when the host is stuck on the way (no main window for kNoSignOfLifeMs, or
// then no dialog for as long again), 2 on a bad command line.
//
// It finds the dialog among every process's windows, so it must be the only
// tarvolin-host on the display meanwhile.

#include "res/resource_ids.h"
#include "standin/dialog_input.h"
#include "standin/stuck_step.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

namespace {

const DWORD kPollMs = 50;
const char kHostTitle[] = "tarvolin-host";

[[noreturn]] void Unanswered(HWND, UINT) {
  fprintf(stderr, "press_dialog_button: the dialog does not answer\n");
  exit(1);
}

// The host's windows belong to another process: every top-level window of
// the display is looked at, not one thread's.
BOOL CALLBACK FindHostWindow(HWND window, LPARAM found) {
  char title[32] = "";
  GetWindowTextA(window, title, sizeof title);
  if (GetWindow(window, GW_OWNER) == nullptr && strcmp(title, kHostTitle) == 0) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK FindMoveDialog(HWND window, LPARAM found) {
  char ownerTitle[32] = "";
  HWND owner = GetWindow(window, GW_OWNER);
  if (owner != nullptr) GetWindowTextA(owner, ownerTitle, sizeof ownerTitle);
  if (IsDialogClass(window) && IsWindowVisible(window) && strcmp(ownerTitle, kHostTitle) == 0 &&
      Control(window, IDC_X_EDIT) != nullptr) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  const int button = argc == 2 ? atoi(argv[1]) : 0;
  if (button != IDC_MOVE_OK && button != IDC_MOVE_CANCEL && !(argc == 2 && strcmp(argv[1], "0") == 0)) {
    fprintf(stderr, "usage: press_dialog_button 0|1|2\n");
    return 2;
  }
  SetUnansweredMessageHandler(Unanswered);
  // The host starts under Wine meanwhile, however long that takes on this
  // machine: the clock restarts once its main window is there.
  bool hostSeen = false;
  DWORD since = GetTickCount();
  while (GetTickCount() - since < kNoSignOfLifeMs) {
    HWND dialog = nullptr;
    EnumWindows(FindMoveDialog, reinterpret_cast<LPARAM>(&dialog));
    if (!hostSeen) {
      HWND host = nullptr;
      EnumWindows(FindHostWindow, reinterpret_cast<LPARAM>(&host));
      if (host != nullptr) {
        hostSeen = true;
        since = GetTickCount();
      }
    }
    if (dialog != nullptr) {
      if (button != 0) ClickButton(dialog, button);
      return 0;
    }
    Sleep(kPollMs);
  }
  fprintf(stderr, "press_dialog_button: no %s\"%s\" window for %lu ms\n",
          hostSeen ? "move request dialog over the " : "", kHostTitle, static_cast<unsigned long>(kNoSignOfLifeMs));
  return 1;
}
