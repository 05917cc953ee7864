/*
 * Makes the move request dialog modelessly on the calling thread and drives it with sent messages.
 * CreateMoveDialog empties the log, sets the wanted size and creates the dialog with
 * RecordingProc, which applies that size, logs three kinds of message and passes everything to the
 * real procedure. The input helpers return after their messages have been handled, so TakeLog can
 * follow them directly. The log and the size are plain globals without a lock, which serves one
 * dialog at a time on one thread.
 */
#include "tests/dialog/modeless_dialog.h"

#include "res/resource_ids.h"
#include "tests/support/vertex_bits.h"
#include "ui/move_dialog.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <string>

namespace {

std::vector<MessageRecord> g_log;
// Holds a size only while CreateMoveDialog is creating the dialog; a width of 0 leaves the
// template's size alone.
DialogSize g_initialSize = {0, 0};

INT_PTR CALLBACK RecordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Resized before the real procedure sees WM_INITDIALOG, because it centres the dialog there and
  // must work with the final size.
  if (message == WM_INITDIALOG && g_initialSize.width > 0) {
    SetWindowPos(dialog, nullptr, 0, 0, g_initialSize.width, g_initialSize.height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (message != WM_INITDIALOG && message != WM_COMMAND && message != WM_VSCROLL) {
    return MoveRequestDialogProc(dialog, message, wParam, lParam);
  }
  MessageRecord r = {message, 0, 0, -1};
  if (message == WM_COMMAND) {
    r.id = LOWORD(wParam);
    r.code = HIWORD(wParam);
  } else if (message == WM_VSCROLL) {
    r.id = lParam != 0 ? GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) : 0;
    r.code = LOWORD(wParam);
  }
  // Logged before the call, so that the messages it causes follow it.
  const size_t index = g_log.size();
  g_log.push_back(r);
  const INT_PTR result = MoveRequestDialogProc(dialog, message, wParam, lParam);
  // Found again by index: messages handled during the call add records of their own and may move
  // the vector's storage.
  g_log[index].result = result;
  return result;
}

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

std::string Describe(const MessageRecord& r) {
  char text[96];
  snprintf(text, sizeof text, "%s id %d code 0x%x -> %d", MessageName(r.message), r.id, r.code,
           static_cast<int>(r.result));
  return text;
}

// Drops EN_CHANGE and the focus codes, for example, but no WM_VSCROLL or WM_INITDIALOG.
bool IsSkipped(const MessageRecord& r) {
  return r.message == WM_COMMAND && r.code != EN_UPDATE && r.code != BN_CLICKED;
}

}  // namespace

HMODULE PluginModule() {
  static HMODULE module = LoadLibraryA(TARVOLIN_DLL_PATH);
  return module;
}

// Turns corners into a size: (100, 50, 900, 650) gives 800 x 600 at (100, 50). The window is not
// made visible.
HWND CreateHostWindow(const ScreenRect& rect) {
  return CreateWindowExA(0, "STATIC", "host", WS_POPUP, rect.left, rect.top, rect.right - rect.left,
                         rect.bottom - rect.top, nullptr, nullptr, nullptr, nullptr);
}

HWND CreateMoveDialog(HWND owner, MoveRequest* request, DialogSize size) {
  if (PluginModule() == nullptr) {
    ADD_FAILURE() << "cannot load " << TARVOLIN_DLL_PATH;
    return nullptr;
  }
  INITCOMMONCONTROLSEX controls;
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_UPDOWN_CLASS;
  InitCommonControlsEx(&controls);
  // Cleared before the creation, not after: WM_INITDIALOG and the updates it causes arrive inside
  // CreateDialogParamA, and their records must remain for the test.
  g_log.clear();
  g_initialSize = size;
  HWND dialog = CreateDialogParamA(PluginModule(), MAKEINTRESOURCEA(IDD_MOVE_REQUEST), owner, RecordingProc,
                                   reinterpret_cast<LPARAM>(request));
  g_initialSize = DialogSize{0, 0};
  if (dialog == nullptr) {
    ADD_FAILURE() << "CreateDialogParamA failed, error " << GetLastError();
    return nullptr;
  }
  ShowWindow(dialog, SW_SHOWNA);
  return dialog;
}

// Accepts null, so a test whose dialog was never made can still clean up. The log is cleared last,
// to drop what the destruction itself may have logged.
void CloseMoveDialog(HWND dialog) {
  if (dialog != nullptr) DestroyWindow(dialog);
  g_log.clear();
}

void FillWithSentinel(MoveRequest* request) { memset(request, kSentinelByte, sizeof *request); }

std::vector<MessageRecord> TakeLog() {
  std::vector<MessageRecord> log;
  log.swap(g_log);
  return log;
}

void ExpectSequence(const std::vector<MessageRecord>& got, const MessageRecord* expected, size_t count,
                    const char* context) {
  std::vector<MessageRecord> kept;
  for (const MessageRecord& r : got) {
    if (!IsSkipped(r)) kept.push_back(r);
  }
  std::string gotText;
  for (const MessageRecord& r : kept) gotText += "  " + Describe(r) + "\n";
  EXPECT_EQ(kept.size(), count) << context << ": the dialog procedure got\n" << gotText;
  // Runs over the common part even when the counts differ, so a missing message also shows as the
  // first mismatch.
  for (size_t i = 0; i < count && i < kept.size(); ++i) {
    const MessageRecord& e = expected[i];
    const MessageRecord& g = kept[i];
    bool same = e.message == g.message && e.id == g.id && e.code == g.code && e.result == g.result;
    EXPECT_TRUE(same) << context << ": message " << i << " expected " << Describe(e) << ", got " << Describe(g)
                      << "\nwhole sequence:\n" << gotText;
  }
}

// Comparing bits tells -0 (0x80000000) from +0 (0x00000000), which a comparison of floats would
// take as equal.
void ExpectRequest(const MoveRequest& got, const ExpectedRequest& expected, const char* context) {
  EXPECT_EQ(Bits(got.targetX), expected.targetX) << context << ": target x";
  EXPECT_EQ(Bits(got.targetY), expected.targetY) << context << ": target y";
  EXPECT_EQ(Bits(got.targetZ), expected.targetZ) << context << ": target z";
  EXPECT_EQ(got.moveX, expected.moveX) << context << ": move x";
  EXPECT_EQ(got.moveY, expected.moveY) << context << ": move y";
  EXPECT_EQ(got.moveZ, expected.moveZ) << context << ": move z";
}

// Looks at the whole object, padding included. A write that happens to store 0xA5 goes unnoticed.
void ExpectUntouched(const MoveRequest& request, const char* context) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&request);
  for (size_t i = 0; i < sizeof request; ++i) EXPECT_EQ(bytes[i], kSentinelByte) << context << ": byte " << i;
}

// The first character replaces the selection and the next ones go in at the caret. "12" therefore
// raises EN_UPDATE twice, and the spinner follows each step.
void TypeCharacters(HWND edit, const char* text) {
  for (const char* c = text; *c != '\0'; ++c) {
    const char one[2] = {*c, '\0'};
    SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(one));
  }
}

void SelectAll(HWND edit) { SendMessageA(edit, EM_SETSEL, 0, -1); }

// The messages go straight to the spinner in its client coordinates, so neither the cursor nor a
// covering window matters. With a height of 20 the up arrow is pressed at y 5 and the down arrow
// at y 15.
void ClickSpinnerArrow(HWND spinner, bool up) {
  RECT r;
  GetClientRect(spinner, &r);
  // A vertical up-down: the up arrow is its upper half.
  const int height = r.bottom - r.top;
  const LPARAM at = MAKELPARAM((r.left + r.right) / 2, up ? r.top + height / 4 : r.bottom - height / 4);
  SendMessageA(spinner, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(spinner, WM_LBUTTONUP, 0, at);
}

// The 32-bit query is needed because positions run into the millions, beyond the 16 bits that
// UDM_GETPOS returns.
int SpinnerPosition(HWND dialog, int spinnerId) {
  return static_cast<int>(SendMessageA(GetDlgItem(dialog, spinnerId), UDM_GETPOS32, 0, 0));
}
