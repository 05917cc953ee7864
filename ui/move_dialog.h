#pragma once

// The move request dialog (Windows only): its procedure, its module-wide
// state and the call that shows it.

#include "host/host_handles.h"
#include "ui/move_request.h"

#include <windows.h>

// Module-wide, since one dialog exists at a time and the procedure has no
// other place to keep things between messages. Zero at load; showing the
// dialog again never resets the flag.
struct MoveDialogState {
  // The caller's request, filled on OK. Set at initialisation and left
  // pointing at it after the dialog ends; never read through afterwards.
  MoveRequest* request;
  // Nonzero from the moment a spinner move rewrites its edit's text until
  // the EN_UPDATE that the rewrite causes, which must not move the spinner
  // back to the position of the (rounded) text.
  unsigned char suppressEditUpdate;
};
extern MoveDialogState g_moveDialog;

// The procedure of dialog template IDD_MOVE_REQUEST. lParam of
// WM_INITDIALOG is the MoveRequest* to fill.
INT_PTR CALLBACK MoveRequestDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Shows the dialog modally over `owner` (the host's window, an HWND), from
// the template in `module` (the plug-in's own). Returns IDOK (1) when the
// user accepted: every field of *request has been written. Returns IDCANCEL
// (2) when the user cancelled, or -1 / 0 when the dialog could not be
// created: *request is then untouched. The caller owns *request and must
// keep it alive for the call; the dialog is destroyed before the call
// returns.
INT_PTR ShowMoveRequestDialog(ModuleHandle module, WindowHandle owner, MoveRequest* request);
