// The move request dialog on the real controls: the template from the built
// plug-in, the dialog procedure from ui/, the platform's edits, buttons and
// up-downs, driven by messages as the user's input would arrive.

#include "tests/dialog/dialog_session.h"
#include "tests/support/vertex_bits.h"
#include "tests/support/work_area.h"

#include "res/resource_ids.h"
#include "ui/move_dialog.h"
#include "ui/spinner_scale.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <stdint.h>
#include <string.h>

namespace {

const ScreenRect kHost800x600 = {100, 50, 900, 650};

struct AxisControls {
  int check;
  int edit;
  int spinner;
};
// Written out, so that a wrong id in the shared header fails here.
const AxisControls kAxes[] = {{1010, 1001, 1002}, {1011, 1003, 1004}, {1012, 1005, 1006}};

class MoveDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { BindInProcessHost(fake_, kLogCalls); }

  void TearDown() override {
    if (session_.thread != nullptr) {
      // The test stopped early with the dialog still open.
      PostMessageA(session_.dialog, WM_COMMAND, IDCANCEL, 0);
      FinishDialog(session_);
    }
    UnbindInProcessHost();
  }

  bool Open(ScreenRect host = kHost800x600, DialogLaunch launch = DialogLaunch::Recorded) {
    return StartDialog(session_, fake_, host, launch);
  }

  INT_PTR Cancel() {
    ClickButton(session_.dialog, IDCANCEL);
    return FinishDialog(session_);
  }

  int Offset(int spinnerId) { return SpinnerPosition(session_.dialog, spinnerId) - kSpinnerZero; }

  // A rewrite of an edit by a spinner, as every spinner move must produce it:
  // the move, then the swallowed EN_UPDATE of the new text.
  void ExpectStepSequence(int spinnerId, int editId, int scrollCode, const char* context) {
    const MessageRecord step[] = {
        {WM_VSCROLL, spinnerId, scrollCode, TRUE},
        {WM_COMMAND, editId, EN_UPDATE, FALSE},
    };
    ExpectSequence(TakeLog(session_), step, 2, context);
  }

  InProcessHost fake_;
  DialogSession session_;
};

// ---------------------------------------------------------------------------
// Initialisation

TEST_F(MoveDialogTest, FreshDialogHasEveryAxisOnAtZero) {
  ASSERT_TRUE(Open(kHost800x600, DialogLaunch::ThroughWrapper));
  for (const AxisControls& axis : kAxes) {
    SCOPED_TRACE(axis.edit);
    // Expected: box checked, edit enabled with "0.000", the spinner at the
    // zero position of its 0 ... kSpinnerMax range, with the edit as buddy.
    EXPECT_EQ(Send(Control(session_.dialog, axis.check), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(TextOf(session_.dialog, axis.edit), "0.000");
    EXPECT_TRUE(IsWindowEnabled(Control(session_.dialog, axis.edit)));
    EXPECT_EQ(SpinnerPosition(session_.dialog, axis.spinner), kSpinnerZero);
    int low = -1;
    int high = -1;
    Send(Control(session_.dialog, axis.spinner), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
         reinterpret_cast<LPARAM>(&high));
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 8388592);  // written out, so that a wrong range constant shows here
    EXPECT_EQ(reinterpret_cast<HWND>(Send(Control(session_.dialog, axis.spinner), UDM_GETBUDDY, 0, 0)),
              Control(session_.dialog, axis.edit));
  }
  // Expected: the platform's default focus, the first tab stop.
  GUITHREADINFO gui = {};
  gui.cbSize = sizeof gui;
  ASSERT_TRUE(GetGUIThreadInfo(session_.threadId, &gui));
  EXPECT_EQ(gui.hwndFocus, Control(session_.dialog, IDC_X_CHECK));
  EXPECT_EQ(g_moveDialog.request, &session_.request);
  EXPECT_EQ(g_moveDialog.suppressEditUpdate, 0);
  EXPECT_EQ(CountCalls(fake_, kCallGetWindowHandle), 1);

  // Expected: OK at once ends with 1, target (0, 0, 0), every axis on.
  ClickButton(session_.dialog, IDOK);
  EXPECT_EQ(FinishDialog(session_), IDOK);
  EXPECT_EQ(Bits(session_.request.targetX), 0u);
  EXPECT_EQ(Bits(session_.request.targetY), 0u);
  EXPECT_EQ(Bits(session_.request.targetZ), 0u);
  EXPECT_EQ(session_.request.moveX, 1);
  EXPECT_EQ(session_.request.moveY, 1);
  EXPECT_EQ(session_.request.moveZ, 1);
}

TEST_F(MoveDialogTest, WrapperWithoutTheTemplateFailsAndLeavesTheRequestUntouched) {
  ASSERT_NE(PluginModule(), nullptr);
  MoveRequest request;
  memset(&request, kSentinelByte, sizeof request);
  // The test executable has no template 101: the dialog cannot be created.
  // Expected: -1 at once, no window, no host call, the request as it was.
  INT_PTR result =
      ShowMoveRequestDialog(reinterpret_cast<ModuleHandle>(GetModuleHandleA(nullptr)), nullptr, &request);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(CountCalls(fake_, kCallGetWindowHandle), 0);
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&request);
  for (size_t i = 0; i < sizeof request; ++i) EXPECT_EQ(bytes[i], kSentinelByte) << "byte " << i;
}

TEST_F(MoveDialogTest, InitialisationPositionsTheSpinnersThroughTheEditsUpdates) {
  // Expected: writing "0.000" into each edit moves its spinner (TRUE), one
  // row after the other, inside WM_INITDIALOG, which answers TRUE.
  const MessageRecord init[] = {
      {WM_INITDIALOG, 0, 0, TRUE},
      {WM_COMMAND, 1001, EN_UPDATE, TRUE},
      {WM_COMMAND, 1003, EN_UPDATE, TRUE},
      {WM_COMMAND, 1005, EN_UPDATE, TRUE},
  };
  ASSERT_TRUE(Open());
  ExpectSequence(TakeLog(session_), init, 4, "initialisation");
  EXPECT_EQ(g_moveDialog.suppressEditUpdate, 0);
  EXPECT_EQ(Cancel(), IDCANCEL);
}

TEST_F(MoveDialogTest, SuppressFlagLeftSetIsNotResetByInitialisation) {
  // A flag left set by an earlier dialog swallows the first edit update of
  // the next one: the X spinner keeps the position the platform gave it.
  g_moveDialog.suppressEditUpdate = 1;
  const MessageRecord init[] = {
      {WM_INITDIALOG, 0, 0, TRUE},
      {WM_COMMAND, 1001, EN_UPDATE, FALSE},
      {WM_COMMAND, 1003, EN_UPDATE, TRUE},
      {WM_COMMAND, 1005, EN_UPDATE, TRUE},
  };
  ASSERT_TRUE(Open());
  ExpectSequence(TakeLog(session_), init, 4, "initialisation with the flag set");
  EXPECT_EQ(g_moveDialog.suppressEditUpdate, 0);
  EXPECT_NE(SpinnerPosition(session_.dialog, IDC_X_SPINNER), kSpinnerZero);
  EXPECT_EQ(SpinnerPosition(session_.dialog, IDC_Y_SPINNER), kSpinnerZero);
  EXPECT_EQ(SpinnerPosition(session_.dialog, IDC_Z_SPINNER), kSpinnerZero);
  EXPECT_EQ(Cancel(), IDCANCEL);
}

// ---------------------------------------------------------------------------
// Centring on the host window

TEST_F(MoveDialogTest, CentresOnAHostWindow800x600) {
  ASSERT_TRUE(Open(kHost800x600));
  RECT d;
  ASSERT_TRUE(GetWindowRect(session_.dialog, &d));
  // Expected: x = 100 + (800 - width) / 2, y = 50 + (600 - height) / 2.
  EXPECT_EQ(d.left, 100 + (800 - (d.right - d.left)) / 2);
  EXPECT_EQ(d.top, 50 + (600 - (d.bottom - d.top)) / 2);
  EXPECT_EQ(Cancel(), IDCANCEL);
}

// The dialog's pixel size depends on the font; hosts are sized from it so
// that the offsets of the worked examples come out: host 601 (and 451)
// pixels wider (taller) than the dialog, and a dialog 101 (and 75) pixels
// wider (taller) than the host, whose halves truncate toward zero.
TEST_F(MoveDialogTest, CentringHalvesTheDifferenceTowardZero) {
  ASSERT_TRUE(Open(kHost800x600));
  RECT d;
  ASSERT_TRUE(GetWindowRect(session_.dialog, &d));
  EXPECT_EQ(Cancel(), IDCANCEL);
  const int width = d.right - d.left;
  const int height = d.bottom - d.top;
  ASSERT_GT(width, 101);
  ASSERT_GT(height, 75);

  struct Case {
    const char* what;
    ScreenRect host;
    int offsetX;  // dialog's left minus host's left
    int offsetY;
  };
  const Case cases[] = {
      {"host larger by an odd amount", {0, 0, width + 601, height + 451}, 300, 225},
      {"dialog larger by an odd amount", {300, 200, 300 + width - 101, 200 + height - 75}, -50, -37},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DialogSession session;
    ASSERT_TRUE(StartDialog(session, fake_, c.host, DialogLaunch::Recorded));
    RECT r;
    EXPECT_TRUE(GetWindowRect(session.dialog, &r));
    EXPECT_EQ(r.left - c.host.left, c.offsetX);
    EXPECT_EQ(r.top - c.host.top, c.offsetY);
    EXPECT_EQ(r.right - r.left, width);
    EXPECT_EQ(r.bottom - r.top, height);
    ClickButton(session.dialog, IDCANCEL);
    EXPECT_EQ(FinishDialog(session), IDCANCEL);
  }
}

// A host window handle whose rectangle cannot be read, here that of a
// window already destroyed: the dialog is centred on the work area of the
// monitor under the cursor, wholly on the screen, and OK still fills the
// request.
TEST_F(MoveDialogTest, HostWindowGoneCentresOnTheWorkArea) {
  session_.hostWindowGone = true;
  ASSERT_TRUE(Open(kHost800x600, DialogLaunch::ThroughWrapper));
  ASSERT_FALSE(IsWindow(reinterpret_cast<HWND>(fake_.window)));
  RECT d;
  ASSERT_TRUE(GetWindowRect(session_.dialog, &d));
  ExpectCentredInside(d, WorkAreaUnderTheCursor());
  TypeInto(session_.dialog, kAxes[1].edit, "-2.5");
  ClickButton(session_.dialog, IDOK);
  EXPECT_EQ(FinishDialog(session_), IDOK);
  EXPECT_EQ(session_.request.targetX, 0.0f);
  EXPECT_EQ(session_.request.targetY, -2.5f);
  EXPECT_EQ(session_.request.targetZ, 0.0f);
  EXPECT_EQ(session_.request.moveX, 1);
  EXPECT_EQ(session_.request.moveY, 1);
  EXPECT_EQ(session_.request.moveZ, 1);
}

// ---------------------------------------------------------------------------
// Spinners and edits in step

TEST_F(MoveDialogTest, ArrowKeyStepsTheSpinnerAndRewritesTheEdit) {
  ASSERT_TRUE(Open());
  FocusControl(session_.dialog, IDC_X_EDIT);
  TakeLog(session_);
  // Expected: one step up, the text of that position, and the EN_UPDATE
  // of the rewrite swallowed (FALSE), which clears the flag.
  PressKey(Control(session_.dialog, IDC_X_EDIT), VK_UP);
  ExpectStepSequence(1002, 1001, SB_THUMBPOSITION, "VK_UP in the X edit");
  EXPECT_EQ(Offset(IDC_X_SPINNER), 1);
  EXPECT_EQ(TextOf(session_.dialog, IDC_X_EDIT), "0.100");
  EXPECT_EQ(g_moveDialog.suppressEditUpdate, 0);
  EXPECT_EQ(Offset(IDC_Y_SPINNER), 0);
  EXPECT_EQ(TextOf(session_.dialog, IDC_Y_EDIT), "0.000");

  // Expected: VK_DOWN goes back to zero.
  PressKey(Control(session_.dialog, IDC_X_EDIT), VK_DOWN);
  ExpectStepSequence(1002, 1001, SB_THUMBPOSITION, "VK_DOWN in the X edit");
  EXPECT_EQ(Offset(IDC_X_SPINNER), 0);
  EXPECT_EQ(TextOf(session_.dialog, IDC_X_EDIT), "0.000");
  EXPECT_EQ(Cancel(), IDCANCEL);
}

// A real click through the platform's input queue: the cursor over the
// upper half of the X spinner, the left button pressed and released. The
// up-down reports the press and the release, and each rewrites the edit.
TEST_F(MoveDialogTest, ClickOnTheUpArrowStepsOnce) {
  ASSERT_TRUE(Open());
  TakeLog(session_);
  // Expected: one step up, then the end of the press; both rewrite "0.100"
  // and have their EN_UPDATE swallowed.
  const MessageRecord click[] = {
      {WM_VSCROLL, 1002, SB_THUMBPOSITION, TRUE},
      {WM_COMMAND, 1001, EN_UPDATE, FALSE},
      {WM_VSCROLL, 1002, SB_ENDSCROLL, TRUE},
      {WM_COMMAND, 1001, EN_UPDATE, FALSE},
  };
  ASSERT_TRUE(ClickUpArrow(session_, IDC_X_SPINNER));
  ExpectSequence(TakeLog(session_), click, 4, "click on the X spinner's up arrow");
  EXPECT_EQ(Offset(IDC_X_SPINNER), 1);
  EXPECT_EQ(TextOf(session_.dialog, IDC_X_EDIT), "0.100");
  EXPECT_EQ(g_moveDialog.suppressEditUpdate, 0);
  EXPECT_EQ(Cancel(), IDCANCEL);
}

// At the top of the range the text "419429.594" reads back one position
// lower (8388591.94 truncated): only the swallowed update keeps the spinner
// where the step put it.
TEST_F(MoveDialogTest, StepIsNotUndoneByTheTextItWrites) {
  ASSERT_TRUE(Open());
  Send(Control(session_.dialog, IDC_Z_SPINNER), UDM_SETPOS32, 0, kSpinnerMax - 1);
  FocusControl(session_.dialog, IDC_Z_EDIT);
  TakeLog(session_);
  // Expected: the top position and its text.
  PressKey(Control(session_.dialog, IDC_Z_EDIT), VK_UP);
  ExpectStepSequence(1006, 1005, SB_THUMBPOSITION, "VK_UP to the top");
  EXPECT_EQ(SpinnerPosition(session_.dialog, IDC_Z_SPINNER), kSpinnerMax);
  EXPECT_EQ(TextOf(session_.dialog, IDC_Z_EDIT), "419429.594");

  // Expected: no wrap at the top; the text is written again unchanged.
  PressKey(Control(session_.dialog, IDC_Z_EDIT), VK_UP);
  ExpectStepSequence(1006, 1005, SB_THUMBPOSITION, "VK_UP at the top");
  EXPECT_EQ(SpinnerPosition(session_.dialog, IDC_Z_SPINNER), kSpinnerMax);
  EXPECT_EQ(TextOf(session_.dialog, IDC_Z_EDIT), "419429.594");
  EXPECT_EQ(g_moveDialog.suppressEditUpdate, 0);
  EXPECT_EQ(Cancel(), IDCANCEL);
}

TEST_F(MoveDialogTest, TypedCoordinateMovesTheSpinnerAndAStepSnapsToTenths) {
  struct Case {
    const char* typed;
    int offsetAfterEachCharacter[5];  // spinner position minus the zero position
    int offsetAfterStep;
    const char* textAfterStep;
  };
  // Truncation acts on the shifted, positive position: -12.6 + 4194296
  // truncates to 13 below zero, not 12.
  const Case cases[] = {
      {"1.26", {10, 10, 12, 12}, 13, "1.300"},
      {"-1.26", {0, -10, -10, -12, -13}, -12, "-1.200"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    DialogSession session;
    ASSERT_TRUE(StartDialog(session, fake_, kHost800x600, DialogLaunch::Recorded));
    HWND edit = Control(session.dialog, IDC_X_EDIT);
    FocusControl(session.dialog, IDC_X_EDIT);  // selects the whole "0.000"
    for (size_t i = 0; c.typed[i] != '\0'; ++i) {
      char one[2] = {c.typed[i], '\0'};
      TypeText(edit, one);
      EXPECT_EQ(SpinnerPosition(session.dialog, IDC_X_SPINNER) - kSpinnerZero, c.offsetAfterEachCharacter[i])
          << "after typing " << i + 1 << " characters";
    }
    EXPECT_EQ(TextOf(session.dialog, IDC_X_EDIT), c.typed);
    PressKey(edit, VK_UP);
    EXPECT_EQ(SpinnerPosition(session.dialog, IDC_X_SPINNER) - kSpinnerZero, c.offsetAfterStep);
    EXPECT_EQ(TextOf(session.dialog, IDC_X_EDIT), c.textAfterStep);
    EXPECT_EQ(g_moveDialog.suppressEditUpdate, 0);
    ClickButton(session.dialog, IDCANCEL);
    EXPECT_EQ(FinishDialog(session), IDCANCEL);
  }
}

// ---------------------------------------------------------------------------
// OK and Cancel

TEST_F(MoveDialogTest, OkReadsEachEditAsANumberNarrowedToFloat) {
  struct Case {
    const char* text;
    uint32_t targetBits;  // IEEE single-precision bits of the stored target
  };
  // Worked out by hand (and checked with exact rational arithmetic): the
  // text's number rounded to double, then to float.
  const Case cases[] = {
      {"abc", 0x00000000},             // no digits: 0
      {"1,5", 0x3F800000},             // a comma ends the number: 1
      {"2.5d1", 0x41C80000},           // d exponent: 25
      {"-1e999", 0xFF800000},          // beyond double: -infinity, narrowed to -infinity
      {"1e-999", 0x00000000},          // below double: +0
      {"-1e-999", 0x80000000},         // below double with a sign: -0
      {" \t+3.25xyz", 0x40500000},     // blanks, sign, trailing junk: 3.25
      {"1e39", 0x7F800000},            // a double beyond the float range: +infinity
      {"0.1", 0x3DCCCCCD},             // the float nearest 0.1
      // Only the first 31 characters count: the "e5" is never seen.
      {"1234567890123456789012345678901e5", 0x717951AA},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DialogSession session;
    ASSERT_TRUE(StartDialog(session, fake_, kHost800x600, DialogLaunch::Recorded));
    // Put in whole, as a paste would: a single-line edit takes no typed tab.
    Send(Control(session.dialog, IDC_X_EDIT), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.text));
    ClickButton(session.dialog, IDOK);
    EXPECT_EQ(FinishDialog(session), IDOK);
    EXPECT_EQ(Bits(session.request.targetX), c.targetBits);
    EXPECT_EQ(Bits(session.request.targetY), 0u);
    EXPECT_EQ(Bits(session.request.targetZ), 0u);
  }
}

TEST_F(MoveDialogTest, OkStoresEachRowInItsOwnFields) {
  ASSERT_TRUE(Open());
  Send(Control(session_.dialog, IDC_X_EDIT), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("1"));
  Send(Control(session_.dialog, IDC_Y_EDIT), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("2.5"));
  Send(Control(session_.dialog, IDC_Z_EDIT), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("-3"));
  ClickButton(session_.dialog, IDC_X_CHECK);
  ClickButton(session_.dialog, IDC_Z_CHECK);
  // Expected: targets (1, 2.5, -3), flags (0, 1, 0).
  ClickButton(session_.dialog, IDOK);
  EXPECT_EQ(FinishDialog(session_), IDOK);
  EXPECT_EQ(Bits(session_.request.targetX), 0x3F800000u);
  EXPECT_EQ(Bits(session_.request.targetY), 0x40200000u);
  EXPECT_EQ(Bits(session_.request.targetZ), 0xC0400000u);
  EXPECT_EQ(session_.request.moveX, 0);
  EXPECT_EQ(session_.request.moveY, 1);
  EXPECT_EQ(session_.request.moveZ, 0);
}

TEST_F(MoveDialogTest, CancelEndsWithTwoAndLeavesTheRequestUntouched) {
  ASSERT_TRUE(Open());
  FocusControl(session_.dialog, IDC_X_EDIT);
  TypeText(Control(session_.dialog, IDC_X_EDIT), "5");
  ClickButton(session_.dialog, IDC_Z_CHECK);
  TakeLog(session_);
  // Expected: the dialog ends with 2 and no byte of the request changes.
  EXPECT_EQ(Cancel(), IDCANCEL);
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&session_.request);
  for (size_t i = 0; i < sizeof session_.request; ++i) EXPECT_EQ(bytes[i], kSentinelByte) << "byte " << i;
}

// ---------------------------------------------------------------------------
// Axis check boxes

TEST_F(MoveDialogTest, UncheckingYDisablesOnlyItsEdit) {
  ASSERT_TRUE(Open());
  TakeLog(session_);
  // Expected: the click is answered TRUE; the Y edit is disabled, its
  // spinner and the other rows are not.
  const MessageRecord click[] = {{WM_COMMAND, 1011, BN_CLICKED, TRUE}};
  ClickButton(session_.dialog, IDC_Y_CHECK);
  ExpectSequence(TakeLog(session_), click, 1, "click on the Y box");
  EXPECT_EQ(Send(Control(session_.dialog, IDC_Y_CHECK), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_FALSE(IsWindowEnabled(Control(session_.dialog, IDC_Y_EDIT)));
  EXPECT_TRUE(IsWindowEnabled(Control(session_.dialog, IDC_Y_SPINNER)));
  EXPECT_TRUE(IsWindowEnabled(Control(session_.dialog, IDC_X_EDIT)));
  EXPECT_TRUE(IsWindowEnabled(Control(session_.dialog, IDC_Z_EDIT)));

  // Expected: a second click enables the edit again.
  ClickButton(session_.dialog, IDC_Y_CHECK);
  EXPECT_EQ(Send(Control(session_.dialog, IDC_Y_CHECK), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_TRUE(IsWindowEnabled(Control(session_.dialog, IDC_Y_EDIT)));
  EXPECT_EQ(Cancel(), IDCANCEL);
}

TEST_F(MoveDialogTest, SwitchedOffAxisStillFollowsItsSpinnerAndKeepsItsCoordinate) {
  ASSERT_TRUE(Open());
  ClickButton(session_.dialog, IDC_Y_CHECK);
  ASSERT_FALSE(IsWindowEnabled(Control(session_.dialog, IDC_Y_EDIT)));
  TakeLog(session_);
  // A disabled edit takes no keys, and the platform's up-down takes no
  // input while its buddy is disabled, so the step is the one the spinner
  // itself makes: its new position, then WM_VSCROLL to the dialog.
  HWND spinner = Control(session_.dialog, IDC_Y_SPINNER);
  Send(spinner, UDM_SETPOS32, 0, kSpinnerZero + 1);
  Send(session_.dialog, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, kSpinnerZero + 1),
       reinterpret_cast<LPARAM>(spinner));
  // Expected: the disabled Y edit shows the new coordinate.
  ExpectStepSequence(1004, 1003, SB_THUMBPOSITION, "Y spinner step with the box off");
  EXPECT_EQ(TextOf(session_.dialog, IDC_Y_EDIT), "0.100");

  // Expected: move Y off, target y still the coordinate of the edit.
  ClickButton(session_.dialog, IDOK);
  EXPECT_EQ(FinishDialog(session_), IDOK);
  EXPECT_EQ(session_.request.moveX, 1);
  EXPECT_EQ(session_.request.moveY, 0);
  EXPECT_EQ(session_.request.moveZ, 1);
  EXPECT_EQ(Bits(session_.request.targetY), 0x3DCCCCCDu);  // the float nearest 0.1
}

// ---------------------------------------------------------------------------
// What the procedure leaves alone

TEST_F(MoveDialogTest, SpinnerWithAnotherRangeDoesNotWriteItsEdit) {
  ASSERT_TRUE(Open());
  HWND spinner = Control(session_.dialog, IDC_X_SPINNER);
  Send(spinner, UDM_SETRANGE32, 0, 100);
  Send(spinner, UDM_SETPOS32, 0, 50);
  FocusControl(session_.dialog, IDC_X_EDIT);
  TakeLog(session_);
  // Expected: the move is answered TRUE, but the edit keeps its text.
  const MessageRecord step[] = {{WM_VSCROLL, 1002, SB_THUMBPOSITION, TRUE}};
  PressKey(Control(session_.dialog, IDC_X_EDIT), VK_UP);
  ExpectSequence(TakeLog(session_), step, 1, "step of a spinner with the range 0 ... 100");
  EXPECT_EQ(TextOf(session_.dialog, IDC_X_EDIT), "0.000");
  EXPECT_EQ(g_moveDialog.suppressEditUpdate, 0);
  EXPECT_EQ(Cancel(), IDCANCEL);
}

TEST_F(MoveDialogTest, MessagesWithoutAPartnerAreNotHandled) {
  ASSERT_TRUE(Open());
  // The X box unchecked without a notification: a check-box command that
  // were taken for a click would now disable the X edit.
  Send(Control(session_.dialog, IDC_X_CHECK), BM_SETCHECK, BST_UNCHECKED, 0);
  TakeLog(session_);
  struct Case {
    const char* what;
    UINT message;
    WPARAM wParam;
    int fromControl;  // the control window in lParam; 0 for none
    MessageRecord expected;
  };
  const Case cases[] = {
      {"WM_VSCROLL from the OK button", WM_VSCROLL, SB_THUMBPOSITION, IDOK, {WM_VSCROLL, 1, SB_THUMBPOSITION, FALSE}},
      {"WM_VSCROLL from no control", WM_VSCROLL, SB_THUMBPOSITION, 0, {WM_VSCROLL, 0, SB_THUMBPOSITION, FALSE}},
      {"EN_UPDATE from the OK button", WM_COMMAND, MAKEWPARAM(IDOK + 100, EN_UPDATE), IDOK,
       {WM_COMMAND, IDOK + 100, EN_UPDATE, FALSE}},
      {"EN_CHANGE from the X edit", WM_COMMAND, MAKEWPARAM(1001, EN_CHANGE), 1001, {WM_COMMAND, 1001, EN_CHANGE, FALSE}},
      {"X box command without a control window", WM_COMMAND, MAKEWPARAM(1010, BN_CLICKED), 0,
       {WM_COMMAND, 1010, BN_CLICKED, FALSE}},
      {"command of an unknown id", WM_COMMAND, MAKEWPARAM(1007, BN_CLICKED), 0, {WM_COMMAND, 1007, BN_CLICKED, FALSE}},
  };
  for (const Case& c : cases) {
    HWND from = c.fromControl != 0 ? Control(session_.dialog, c.fromControl) : nullptr;
    Send(session_.dialog, c.message, c.wParam, reinterpret_cast<LPARAM>(from));
    std::vector<MessageRecord> log = TakeLog(session_);
    // EN_CHANGE is kept here: this table is about that code too.
    ASSERT_EQ(log.size(), 1u) << c.what;
    EXPECT_EQ(log[0].id, c.expected.id) << c.what;
    EXPECT_EQ(log[0].code, c.expected.code) << c.what;
    EXPECT_EQ(log[0].result, c.expected.result) << c.what;
  }
  // Expected: nothing changed on the way.
  for (const AxisControls& axis : kAxes) {
    EXPECT_EQ(SpinnerPosition(session_.dialog, axis.spinner), kSpinnerZero);
    EXPECT_EQ(TextOf(session_.dialog, axis.edit), "0.000");
    EXPECT_TRUE(IsWindowEnabled(Control(session_.dialog, axis.edit)));
  }
  // Messages the procedure never looks at.
  EXPECT_EQ(MoveRequestDialogProc(session_.dialog, WM_NOTIFY, 1002, 0), FALSE);
  EXPECT_EQ(MoveRequestDialogProc(session_.dialog, WM_HSCROLL, SB_THUMBPOSITION,
                                  reinterpret_cast<LPARAM>(Control(session_.dialog, IDC_X_SPINNER))),
            FALSE);
  EXPECT_EQ(Cancel(), IDCANCEL);
}

}  // namespace

