/*
 * Runs one move request dialog on a host thread while the test's thread watches and drives it.
 * StartDialog prepares the session, publishes it in g_session and has RunDialog open the dialog on
 * the host thread; FinishDialog waits for the end and takes everything down again. In a recorded
 * launch RecordingProc stands before the real procedure and appends to the session's log, which
 * ClickUpArrow and TakeLog read from the test's thread, so the log is touched only under the
 * session's lock. ExpectSequence then compares a taken log with a table.
 */
#include "tests/dialog/dialog_session.h"

#include "res/resource_ids.h"
#include "tests/support/give_up.h"
#include "tests/support/unanswered_messages.h"
#include "ui/move_dialog.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

namespace {


// A private message that the recording procedure answers with EndDialog, for
// the watchdog.
constexpr UINT kForceEndMessage = WM_APP + 1;

// One session at a time. It is set before the host call begins and cleared after the host thread
// has stopped, so RecordingProc can read the pointer without a lock.
DialogSession* g_session = nullptr;

// The whole executable is stuck somewhere a dialog cannot explain when
// nothing has happened for a long while; ctest must not wait for it.
const bool g_processWatchdog = StartProgressWatchdog("dialog tests");

INT_PTR CALLBACK RecordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kForceEndMessage) {
    EndDialog(dialog, kForcedEnd);
    return TRUE;
  }
  DialogSession* s = g_session;
  bool recorded = s != nullptr && (message == WM_INITDIALOG || message == WM_COMMAND || message == WM_VSCROLL);
  size_t index = 0;
  if (recorded) {
    // The result stays -1, neither TRUE nor FALSE, until the real procedure has returned.
    MessageRecord r = {message, 0, 0, -1};
    if (message == WM_COMMAND) {
      r.id = LOWORD(wParam);
      r.code = HIWORD(wParam);
    } else if (message == WM_VSCROLL) {
      r.id = lParam != 0 ? GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) : 0;
      r.code = LOWORD(wParam);
    }
    EnterCriticalSection(&s->lock);
    // An index, not a reference: messages sent while this one is handled are logged too, and their
    // push_back may move the vector's storage.
    index = s->log.size();
    s->log.push_back(r);
    LeaveCriticalSection(&s->lock);
  }
  // Called without the lock, so that the test's thread can read the log while the procedure is
  // still at work.
  INT_PTR result = MoveRequestDialogProc(dialog, message, wParam, lParam);
  if (recorded) {
    EnterCriticalSection(&s->lock);
    s->log[index].result = result;
    LeaveCriticalSection(&s->lock);
  }
  return result;
}

// Runs on the host thread, over its main window.
void RunDialog(void* parameter) {
  // Only the recorded launch installs RecordingProc; through the wrapper the log stays empty. The
  // result is written on the host thread and read by FinishDialog once the call has ended.
  DialogSession* s = static_cast<DialogSession*>(parameter);
  if (s->launch == DialogLaunch::ThroughWrapper) {
    s->result = ShowMoveRequestDialog(reinterpret_cast<ModuleHandle>(PluginModule()),
                                      reinterpret_cast<WindowHandle>(s->host), &s->request);
  } else {
    // The up-down class must be registered first: a dialog whose template names an unknown control
    // class is not created.
    INITCOMMONCONTROLSEX controls;
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_UPDOWN_CLASS;
    InitCommonControlsEx(&controls);
    s->result = DialogBoxParamA(PluginModule(), MAKEINTRESOURCEA(IDD_MOVE_REQUEST), s->host, RecordingProc,
                                reinterpret_cast<LPARAM>(&s->request));
  }
}

}  // namespace

HMODULE PluginModule() {
  // A failed load is remembered as well: later calls return the same null without trying again.
  static HMODULE module = LoadLibraryA(TARVOLIN_DLL_PATH);
  return module;
}

bool StartDialog(DialogSession& session, InProcessHost& fake, ScreenRect hostRect, DialogLaunch launch) {
  ReportUnansweredMessagesAsFailures();
  if (PluginModule() == nullptr) {
    ADD_FAILURE() << "cannot load " << TARVOLIN_DLL_PATH;
    return false;
  }
  memset(&session.request, kSentinelByte, sizeof session.request);
  session.fake = &fake;
  session.hostRect = hostRect;
  session.launch = launch;
  // The host window is a pop-up: it has no frame of its own, so its window
  // rectangle is exactly the one asked for.
  const RECT rect = {hostRect.left, hostRect.top, hostRect.right, hostRect.bottom};
  if (!StartCommandHost(&session.hostThread, nullptr, rect)) {
    ADD_FAILURE() << "cannot start the host thread with its main window";
    return false;
  }
  session.thread = session.hostThread.thread;
  session.threadId = session.hostThread.threadId;
  session.host = session.hostThread.mainWindow;
  fake.window = reinterpret_cast<WindowHandle>(session.host);
  if (session.hostWindowGone) {
    HWND gone = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    DestroyWindow(gone);
    fake.window = reinterpret_cast<WindowHandle>(gone);
  }
  // The lock and g_session must be ready before the host call begins, since RecordingProc may run
  // before BeginHostCall returns.
  InitializeCriticalSection(&session.lock);
  g_session = &session;
  if (!BeginHostCall(&session.hostThread, RunDialog, &session)) {
    ADD_FAILURE() << "cannot start the dialog on the host thread";
    StopCommandHost(&session.hostThread);
    // A null thread marks the session as not running, and FinishDialog then returns without
    // touching the deleted lock.
    session.thread = nullptr;
    g_session = nullptr;
    DeleteCriticalSection(&session.lock);
    return false;
  }
  DWORD start = GetTickCount();
  // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it
  // gives 32 ms.
  while (GetTickCount() - start < kStuckStepMs) {
    const std::vector<HWND> shown = DialogsOfThread(session.threadId, true);
    if (!shown.empty()) {
      NoteProgress();
      session.dialog = shown.front();
      return true;
    }
    // Paces the polling, and leaves early when the call has ended without a dialog to be seen.
    if (WaitForCommandEnd(&session.hostThread, 10)) break;
  }
  // The host thread and the lock are still alive here, so the session still needs FinishDialog.
  ADD_FAILURE() << "the dialog did not appear";
  return false;
}

INT_PTR FinishDialog(DialogSession& session) {
  if (session.thread == nullptr) return kForcedEnd;
  if (WaitForCommandEnd(&session.hostThread, kStuckStepMs)) {
    NoteProgress();
  } else {
    ADD_FAILURE() << "the dialog is still open " << kStuckStepMs << " ms after the test's last input";
    // The private message makes the dialog's own thread call EndDialog. A dialog shown through the
    // wrapper has no RecordingProc to answer it, so it is ended from here.
    if (session.launch == DialogLaunch::Recorded) {
      PostMessageA(session.dialog, kForceEndMessage, 0, 0);
    } else {
      EndDialog(session.dialog, kForcedEnd);
    }
    if (!WaitForCommandEnd(&session.hostThread, kStuckStepMs)) {
      GiveUp("dialog tests: the dialog cannot be closed, giving up");
    }
  }
  // The host thread stops first, because RecordingProc uses g_session and the lock on that thread.
  StopCommandHost(&session.hostThread);
  session.thread = nullptr;
  g_session = nullptr;
  DeleteCriticalSection(&session.lock);
  return session.result;
}

// Needs a recorded launch, and a log without an earlier SB_ENDSCROLL, which would end the wait at
// once: call TakeLog before a second click.
bool ClickUpArrow(DialogSession& session, int spinnerId) {
  HWND spinner = Control(session.dialog, spinnerId);
  RECT r;
  if (!GetWindowRect(spinner, &r)) return false;
  // The middle of the upper half: a spinner from y 100 to 120 is clicked at 100 + 20 / 4 = 105.
  POINT upper = {(r.left + r.right) / 2, r.top + (r.bottom - r.top) / 4};
  SetForegroundWindow(session.dialog);
  if (!SetCursorPos(upper.x, upper.y)) return false;
  // Real input goes to whatever window lies under the cursor, so a covered spinner would never see
  // the click.
  if (WindowFromPoint(upper) != spinner) {
    ADD_FAILURE() << "another window covers the spinner";
    return false;
  }
  // No movement flag is set, so both events happen where SetCursorPos left the cursor.
  INPUT press[2] = {};
  press[0].type = INPUT_MOUSE;
  press[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  press[1].type = INPUT_MOUSE;
  press[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  if (SendInput(2, press, sizeof(INPUT)) != 2) return false;
  // The input is queued; wait for the release to reach the dialog.
  DWORD start = GetTickCount();
  while (GetTickCount() - start < kStuckStepMs) {
    EnterCriticalSection(&session.lock);
    bool released = false;
    for (const MessageRecord& m : session.log) {
      released = released || (m.message == WM_VSCROLL && m.code == SB_ENDSCROLL);
    }
    LeaveCriticalSection(&session.lock);
    // RecordingProc logs a message before handing it on, so the release can be seen here while it
    // is still being handled.
    if (released) {
      Send(session.dialog, WM_NULL, 0, 0);  // lets the rewrite's notifications finish
      return true;
    }
    Sleep(10);
  }
  return false;
}

std::vector<MessageRecord> TakeLog(DialogSession& session) {
  EnterCriticalSection(&session.lock);
  std::vector<MessageRecord> log;
  // The swap empties the session's log in the same locked step, so no record is lost or returned
  // twice.
  log.swap(session.log);
  LeaveCriticalSection(&session.lock);
  return log;
}

namespace {

const char* MessageName(UINT message) {
  switch (message) {
    case WM_INITDIALOG:
      return "WM_INITDIALOG";
    case WM_COMMAND:
      return "WM_COMMAND";
    case WM_VSCROLL:
      return "WM_VSCROLL";
  }
  return "message";
}

// One line for failure texts, such as "WM_COMMAND id 5 code 0x400 -> 1" for an EN_UPDATE answered
// TRUE.
std::string Describe(const MessageRecord& r) {
  char text[96];
  snprintf(text, sizeof text, "%s id %d code 0x%x -> %d", MessageName(r.message), r.id, r.code,
           static_cast<int>(r.result));
  return text;
}

// BN_CLICKED is 0, so a WM_COMMAND with a zero high word is kept whatever its sender.
bool IsSkipped(const MessageRecord& r) {
  return r.message == WM_COMMAND && r.code != EN_UPDATE && r.code != BN_CLICKED;
}

}  // namespace

void ExpectSequence(const std::vector<MessageRecord>& got, const MessageRecord* expected, size_t count,
                    const char* context) {
  std::vector<MessageRecord> kept;
  for (const MessageRecord& r : got) {
    if (!IsSkipped(r)) kept.push_back(r);
  }
  std::string gotText;
  for (const MessageRecord& r : kept) gotText += "  " + Describe(r) + "\n";
  EXPECT_EQ(kept.size(), count) << context << ": the dialog procedure got\n" << gotText;
  // The count check does not stop the function. With 3 records against 4 expected, the first 3 are
  // still compared, which shows where the sequences part.
  for (size_t i = 0; i < count && i < kept.size(); ++i) {
    const MessageRecord& e = expected[i];
    const MessageRecord& g = kept[i];
    bool same = e.message == g.message && e.id == g.id && e.code == g.code && e.result == g.result;
    EXPECT_TRUE(same) << context << ": message " << i << " expected " << Describe(e) << ", got " << Describe(g)
                      << "\nwhole sequence:\n" << gotText;
  }
}
