#pragma once

// The move request dialog made as the platform's own control tests make
// their controls: modeless, on the test's thread, from the plug-in's
// template and procedure, and driven with SendMessage. Every message has
// been handled when its call returns, so no test waits for another thread
// or for a clock.
//
// OK and Cancel end the dialog with EndDialog, which on a modeless dialog
// only hides it and keeps the result: a test reads the request and then
// destroys the window (CloseMoveDialog).

#include "ui/dialog_centring.h"
#include "ui/move_request.h"

#include <windows.h>

#include <stdint.h>

#include <vector>

// The module whose resources the dialog is made from: the built plug-in,
// loaded once per process.
HMODULE PluginModule();

// A top-level window on the test's thread at exactly `rect` (a pop-up has
// no frame of its own), standing for the host's main window.
HWND CreateHostWindow(const ScreenRect& rect);

// The size the dialog is given just before its procedure initialises it,
// so that the centring cases do not depend on the font; 0 x 0 keeps the
// template's own size.
struct DialogSize {
  int width;
  int height;
};

// CreateDialogParamA(IDD_MOVE_REQUEST) over `owner`, with a procedure that
// logs what it hands to MoveRequestDialogProc; shown without being
// activated, so that EndDialog can be seen to hide it. Null (with a test
// failure) when it cannot be made.
HWND CreateMoveDialog(HWND owner, MoveRequest* request, DialogSize size = DialogSize{0, 0});
// Destroys the dialog and forgets its log.
void CloseMoveDialog(HWND dialog);

// Every byte of a request that the dialog has not written.
constexpr unsigned char kSentinelByte = 0xA5;
void FillWithSentinel(MoveRequest* request);

// What the dialog procedure was given and what it answered.
struct MessageRecord {
  UINT message;
  int id;    // WM_COMMAND: the low word; WM_VSCROLL: the sender's id; else 0
  int code;  // WM_COMMAND: the notification code; WM_VSCROLL: the scroll code
  INT_PTR result;
};

// The records logged since the last call, and the start of a new log.
std::vector<MessageRecord> TakeLog();

// Compares a log with a table in the manner of message sequence tests: the
// table lists the messages in order; the edits' focus and change
// notifications (and other codes besides EN_UPDATE and BN_CLICKED) are the
// controls' own business and are skipped.
void ExpectSequence(const std::vector<MessageRecord>& got, const MessageRecord* expected, size_t count,
                    const char* context);

// A request as OK leaves it: the targets' float bits and the move flags.
struct ExpectedRequest {
  uint32_t targetX;
  uint32_t targetY;
  uint32_t targetZ;
  int moveX;
  int moveY;
  int moveZ;
};
void ExpectRequest(const MoveRequest& got, const ExpectedRequest& expected, const char* context);
// No byte written since FillWithSentinel.
void ExpectUntouched(const MoveRequest& request, const char* context);

// Characters typed into an edit one at a time, each replacing the selection
// as a key would (EM_REPLACESEL, which raises EN_UPDATE as typing does).
void TypeCharacters(HWND edit, const char* text);
// Selects the whole text of an edit, as tabbing into it does.
void SelectAll(HWND edit);
// A press and release of the left button on a spinner's up or down arrow,
// the mouse messages the up-down control acts on.
void ClickSpinnerArrow(HWND spinner, bool up);
int SpinnerPosition(HWND dialog, int spinnerId);
