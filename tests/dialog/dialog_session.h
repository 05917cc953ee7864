#pragma once

// One modal move request dialog, shown on a host thread of its own over the
// host's real top-level main window, and driven from the test's thread with
// window messages (standin/dialog_input.h), the way input reaches it: keys
// and characters to the focused edit, clicks to the buttons. The test's
// thread never owns a window, so that the dialog's thread can never wait for
// it.

#include "standin/command_host.h"
#include "standin/dialog_input.h"
#include "standin/in_process_host.h"
#include "ui/dialog_centring.h"
#include "ui/move_request.h"

#include <windows.h>

#include <string>
#include <vector>

// The module whose resources the dialog is made from: the built plug-in,
// loaded once per process.
HMODULE PluginModule();

enum class DialogLaunch {
  // ShowMoveRequestDialog, as the command shows it.
  ThroughWrapper,
  // DialogBoxParamA with a procedure that logs every WM_INITDIALOG,
  // WM_COMMAND and WM_VSCROLL with the dialog procedure's return value.
  Recorded,
};

// What the dialog procedure was given and what it answered.
struct MessageRecord {
  UINT message;
  int id;    // WM_COMMAND: the low word; WM_VSCROLL: the sender's id; else 0
  int code;  // WM_COMMAND: the notification code; WM_VSCROLL: the scroll code
  INT_PTR result;
};

// The end result of a dialog that the watchdog had to close.
constexpr INT_PTR kForcedEnd = -2;

struct DialogSession {
  InProcessHost* fake = nullptr;
  ScreenRect hostRect = {};
  DialogLaunch launch = DialogLaunch::Recorded;
  // When set, MQ_GetWindowHandle answers the handle of a window destroyed
  // before the dialog starts, while the dialog is still owned by the host's
  // main window.
  bool hostWindowGone = false;
  MoveRequest request;  // starts as the sentinel pattern below
  CommandHost hostThread = {};
  HANDLE thread = nullptr;  // the host thread while the dialog is under way
  DWORD threadId = 0;
  HWND host = nullptr;
  HWND dialog = nullptr;
  INT_PTR result = 0;
  CRITICAL_SECTION lock;
  std::vector<MessageRecord> log;  // under lock
};

// Every byte of a request that the dialog has not written.
constexpr unsigned char kSentinelByte = 0xA5;

// Starts the dialog and waits until it is on the screen. False (with a test
// failure) when it has not appeared after kStuckStepMs.
bool StartDialog(DialogSession& session, InProcessHost& fake, ScreenRect hostRect, DialogLaunch launch);

// Waits for the dialog to end and returns its result. A dialog still open
// after kStuckStepMs fails the test and is closed by force; one that cannot
// be closed ends the process, so that a test never hangs.
INT_PTR FinishDialog(DialogSession& session);

// A left click in the upper half of a spinner, through the platform's input
// queue (the cursor moved there, the button pressed and released), waiting
// until the spinner has reported the end of the press. False when the
// click has not arrived after kStuckStepMs.
bool ClickUpArrow(DialogSession& session, int spinnerId);

// The records logged since the last call, and the start of a new log.
std::vector<MessageRecord> TakeLog(DialogSession& session);

// Compares a log with a table in the manner of message sequence tests: the
// table lists the messages in order; the edits' focus and change
// notifications (and other codes besides EN_UPDATE and BN_CLICKED) are the
// controls' own business and are skipped.
void ExpectSequence(const std::vector<MessageRecord>& got, const MessageRecord* expected, size_t count,
                    const char* context);
