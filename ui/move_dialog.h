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
  // The dialog while it is on the screen, from its initialisation until it
  // is destroyed; null otherwise. A host whose other windows keep taking
  // input can run the command again from inside the dialog's loop, and a
  // second dialog would take over `request` from the first.
  HWND openDialog;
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
//
// A handle that names no window (the host's window is gone) cannot own a
// dialog, which would then never show: the dialog is shown without an
// owner instead, centred on the work area.
INT_PTR ShowMoveRequestDialog(ModuleHandle module, WindowHandle owner, MoveRequest* request);

// The host's window as the owner of what the plug-in shows: null when the
// handle names no window, so that the window is shown unowned rather than
// not at all.
HWND UsableOwner(WindowHandle host);

// True when the dialog is open (the command has been run again from inside
// its loop): the dialog has been brought to the front, and the caller must
// do nothing more.
bool BringOpenDialogForward();
