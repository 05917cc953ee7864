// The move request dialog on the real controls: the template from the built
// plug-in, the dialog procedure from ui/, the platform's edits, buttons and
// up-downs. Made modelessly on the test's thread and driven with
// SendMessage (tests/dialog/modeless_dialog.h), but for the one test of
// ShowMoveRequestDialog, which runs its own modal loop on this thread.

#include "tests/dialog/modeless_dialog.h"
#include "tests/support/work_area.h"

#include "res/axis_controls.h"
#include "res/resource_ids.h"
#include "standin/dialog_input.h"
#include "standin/in_process_host.h"
#include "standin/stuck_step.h"
#include "ui/move_dialog.h"
#include "ui/spinner_scale.h"

#include "expected_coordinate_text.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <stdint.h>

namespace {

const ScreenRect kHost800x600 = {100, 50, 900, 650};

// Float bits of the targets the tests type, worked out by hand.
constexpr uint32_t kZeroBits = 0x00000000;
constexpr uint32_t kNearestTenthBits = 0x3DCCCCCD;  // the float nearest 0.1

class MoveDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BindInProcessHost(fake_, kLogCalls);
    FillWithSentinel(&request_);
  }

  void TearDown() override {
    Close();
    UnbindInProcessHost();
  }

  // The dialog over a host window at `host`, the window MQ_GetWindowHandle
  // names; `owner` false makes the dialog without an owner.
  bool Open(ScreenRect host = kHost800x600, DialogSize size = DialogSize{0, 0}, bool owner = true) {
    host_ = CreateHostWindow(host);
    fake_.window = reinterpret_cast<WindowHandle>(host_);
    dialog_ = CreateMoveDialog(owner ? host_ : nullptr, &request_, size);
    return host_ != nullptr && dialog_ != nullptr;
  }

  void Close() {
    CloseMoveDialog(dialog_);
    if (host_ != nullptr) DestroyWindow(host_);
    dialog_ = host_ = nullptr;
  }

  HWND Item(int id) { return GetDlgItem(dialog_, id); }

  void SetText(int editId, const char* text) { SendMessageA(Item(editId), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)); }

  int Offset(int spinnerId) { return SpinnerPosition(dialog_, spinnerId) - kSpinnerZero; }

  // OK or Cancel, which must end the dialog (EndDialog hides it).
  void Press(int button, const char* context) {
    ClickButton(dialog_, button);
    EXPECT_FALSE(IsWindowVisible(dialog_)) << context << ": the dialog did not end";
  }

  // A click on a spinner's arrow as the platform reports it: the step, then
  // the end of the press, each rewriting the edit with its EN_UPDATE
  // swallowed.
  void ExpectClickSequence(int spinnerId, int editId, const char* context) {
    const MessageRecord click[] = {
        {WM_VSCROLL, spinnerId, SB_THUMBPOSITION, TRUE},
        {WM_COMMAND, editId, EN_UPDATE, FALSE},
        {WM_VSCROLL, spinnerId, SB_ENDSCROLL, TRUE},
        {WM_COMMAND, editId, EN_UPDATE, FALSE},
    };
    ExpectSequence(TakeLog(), click, 4, context);
  }

  InProcessHost fake_;
  MoveRequest request_;
  HWND host_ = nullptr;
  HWND dialog_ = nullptr;
};

// ---------------------------------------------------------------------------
// Shown modally, as the command shows it

// The modal test's host window. When the dialog's modal loop has shown the
// dialog and runs out of messages, it tells its owner (WM_ENTERIDLE, with
// the dialog); the test acts on the dialog there, on its own thread. A
// timer ends a dialog that shows no sign of life.
struct ModalRun {
  void (*drive)(HWND dialog, ModalRun* run);
  int button;  // what the driver presses
  HWND dialog;
};
ModalRun* g_modalRun = nullptr;
constexpr UINT_PTR kNoSignOfLifeTimer = 1;
constexpr INT_PTR kForcedEnd = -2;
const char kModalHostClass[] = "TarvolinModalDialogHost";

LRESULT CALLBACK ModalHostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ModalRun* run = g_modalRun;
  if (run != nullptr && message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && run->dialog == nullptr) {
    run->dialog = reinterpret_cast<HWND>(lParam);
    SetTimer(window, kNoSignOfLifeTimer, kNoSignOfLifeMs, nullptr);  // counts again from here
    run->drive(run->dialog, run);
    return 0;
  }
  if (run != nullptr && message == WM_TIMER && wParam == kNoSignOfLifeTimer) {
    KillTimer(window, kNoSignOfLifeTimer);
    ADD_FAILURE() << (run->dialog != nullptr ? "the dialog did not end" : "the dialog never waited for input")
                  << " for " << kNoSignOfLifeMs << " ms";
    EndDialog(run->dialog != nullptr ? run->dialog : GetWindow(window, GW_ENABLEDPOPUP), kForcedEnd);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

HWND CreateModalHostWindow(const ScreenRect& r) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = ModalHostProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = kModalHostClass;
  RegisterClassA(&wc);  // fails harmlessly once registered
  return CreateWindowExA(0, kModalHostClass, "host", WS_POPUP | WS_VISIBLE, r.left, r.top, r.right - r.left,
                         r.bottom - r.top, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

// The fresh dialog, then the run's button.
void CheckFreshStateAndPress(HWND dialog, ModalRun* run) {
  for (const AxisControlIds& axis : kAxisControls) {
    SCOPED_TRACE(axis.edit);
    // Expected: box checked, edit enabled with "0.000", the spinner at the
    // zero position of its 0 ... kSpinnerMax range, with the edit as buddy.
    EXPECT_EQ(SendMessageA(GetDlgItem(dialog, axis.check), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(TextOf(dialog, axis.edit), "0.000");
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, axis.edit)));
    EXPECT_EQ(SpinnerPosition(dialog, axis.spinner), kSpinnerZero);
    int low = -1;
    int high = -1;
    HWND spinner = GetDlgItem(dialog, axis.spinner);
    SendMessageA(spinner, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 8388592);  // written out, so that a wrong range constant shows here
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(spinner, UDM_GETBUDDY, 0, 0)), GetDlgItem(dialog, axis.edit));
  }
  // Expected: the platform's default focus, the first tab stop.
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_X_CHECK));
  ClickButton(dialog, run->button);
}

TEST_F(MoveDialogTest, ShownModallyItStartsAtZeroAndEndsWithItsButton) {
  struct Case {
    const char* what;
    int button;
    INT_PTR result;
    bool filled;  // else untouched
  };
  const Case cases[] = {
      // Expected: OK at once ends with 1, target (0, 0, 0), every axis on.
      {"OK at once", IDOK, IDOK, true},
      {"Cancel at once", IDCANCEL, IDCANCEL, false},
  };
  ASSERT_NE(PluginModule(), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND host = CreateModalHostWindow(kHost800x600);
    ASSERT_NE(host, nullptr);
    fake_.window = reinterpret_cast<WindowHandle>(host);
    FillWithSentinel(&request_);
    ModalRun run = {CheckFreshStateAndPress, c.button, nullptr};
    g_modalRun = &run;
    SetTimer(host, kNoSignOfLifeTimer, kNoSignOfLifeMs, nullptr);
    const INT_PTR result = ShowMoveRequestDialog(reinterpret_cast<ModuleHandle>(PluginModule()),
                                                reinterpret_cast<WindowHandle>(host), &request_);
    g_modalRun = nullptr;
    KillTimer(host, kNoSignOfLifeTimer);
    EXPECT_NE(run.dialog, nullptr) << "the dialog never waited for input";
    EXPECT_FALSE(IsWindow(run.dialog)) << "the dialog outlived the call";
    DestroyWindow(host);
    EXPECT_EQ(result, c.result);
    if (c.filled) {
      ExpectRequest(request_, ExpectedRequest{kZeroBits, kZeroBits, kZeroBits, 1, 1, 1}, c.what);
    } else {
      ExpectUntouched(request_, c.what);
    }
  }
}

TEST_F(MoveDialogTest, WrapperWithoutTheTemplateFailsAndLeavesTheRequestUntouched) {
  ASSERT_NE(PluginModule(), nullptr);
  // The test executable has no template 101: the dialog cannot be created.
  // Expected: -1 at once, no window, the request as it was.
  INT_PTR result =
      ShowMoveRequestDialog(reinterpret_cast<ModuleHandle>(GetModuleHandleA(nullptr)), nullptr, &request_);
  EXPECT_EQ(result, -1);
  ExpectUntouched(request_, "no template");
}

// ---------------------------------------------------------------------------
// Initialisation

TEST_F(MoveDialogTest, InitialisationPositionsTheSpinnersThroughTheEditsUpdates) {
  // Expected: writing "0.000" into each edit moves its spinner (TRUE), one
  // row after the other, inside WM_INITDIALOG, which answers TRUE.
  const MessageRecord init[] = {
      {WM_INITDIALOG, 0, 0, TRUE},
      {WM_COMMAND, IDC_X_EDIT, EN_UPDATE, TRUE},
      {WM_COMMAND, IDC_Y_EDIT, EN_UPDATE, TRUE},
      {WM_COMMAND, IDC_Z_EDIT, EN_UPDATE, TRUE},
  };
  ASSERT_TRUE(Open());
  ExpectSequence(TakeLog(), init, 4, "initialisation");
}

TEST_F(MoveDialogTest, SuppressFlagLeftSetIsNotResetByInitialisation) {
  // A flag left set by an earlier dialog swallows the first edit update of
  // the next one: the X spinner keeps the position the platform gave it,
  // and the Y and Z updates, no longer swallowed, move theirs.
  g_moveDialog.suppressEditUpdate = 1;
  const MessageRecord init[] = {
      {WM_INITDIALOG, 0, 0, TRUE},
      {WM_COMMAND, IDC_X_EDIT, EN_UPDATE, FALSE},
      {WM_COMMAND, IDC_Y_EDIT, EN_UPDATE, TRUE},
      {WM_COMMAND, IDC_Z_EDIT, EN_UPDATE, TRUE},
  };
  ASSERT_TRUE(Open());
  ExpectSequence(TakeLog(), init, 4, "initialisation with the flag set");
  EXPECT_NE(SpinnerPosition(dialog_, IDC_X_SPINNER), kSpinnerZero);
  EXPECT_EQ(SpinnerPosition(dialog_, IDC_Y_SPINNER), kSpinnerZero);
  EXPECT_EQ(SpinnerPosition(dialog_, IDC_Z_SPINNER), kSpinnerZero);
}

// ---------------------------------------------------------------------------
// Centring on the host window

// The dialog is given each size before it centres itself, and has no owner:
// the rectangle it centres on can only come from MQ_GetWindowHandle.
// Corners worked out by hand: x = H.left + (H width - D width) / 2, and
// likewise y, the halves truncated toward zero.
TEST_F(MoveDialogTest, CentresOnTheHostWindowHalvingTowardZero) {
  struct Case {
    const char* what;
    ScreenRect host;
    DialogSize dialog;
    int left;
    int top;
  };
  const Case cases[] = {
      // 100 + (800 - 200) / 2 = 400, 50 + (600 - 150) / 2 = 275
      {"host 800x600 at (100, 50), dialog 200x150", kHost800x600, {200, 150}, 400, 275},
      // 601 / 2 = 300.5 and 451 / 2 = 225.5, truncated
      {"host 801x601, dialog 200x150", {0, 0, 801, 601}, {200, 150}, 300, 225},
      // -101 / 2 = -50.5 -> -50 (not -51), -75 / 2 = -37.5 -> -37
      {"dialog 101 wider and 75 taller than the host", {300, 200, 400, 300}, {201, 175}, 250, 163},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Open(c.host, c.dialog, false));
    RECT r;
    ASSERT_TRUE(GetWindowRect(dialog_, &r));
    EXPECT_EQ(r.left, c.left);
    EXPECT_EQ(r.top, c.top);
    EXPECT_EQ(r.right - r.left, c.dialog.width) << "the size is kept";
    EXPECT_EQ(r.bottom - r.top, c.dialog.height) << "the size is kept";
    Close();
  }
}

// A host window handle whose rectangle cannot be read, here that of a
// window already destroyed: the dialog is centred on the work area of the
// monitor under the cursor, wholly on the screen, and OK still fills the
// request.
TEST_F(MoveDialogTest, HostWindowGoneCentresOnTheWorkArea) {
  HWND gone = CreateHostWindow(ScreenRect{0, 0, 10, 10});
  DestroyWindow(gone);
  host_ = CreateHostWindow(kHost800x600);
  fake_.window = reinterpret_cast<WindowHandle>(gone);
  dialog_ = CreateMoveDialog(host_, &request_);
  ASSERT_NE(dialog_, nullptr);
  RECT d;
  ASSERT_TRUE(GetWindowRect(dialog_, &d));
  ExpectCentredInside(d, WorkAreaUnderTheCursor());
  SetText(IDC_Y_EDIT, "-2.5");
  Press(IDOK, "OK");
  ExpectRequest(request_, ExpectedRequest{kZeroBits, 0xC0200000, kZeroBits, 1, 1, 1}, "OK");
}

// ---------------------------------------------------------------------------
// Spinners and edits in step

TEST_F(MoveDialogTest, ArrowClicksStepTheSpinnerAndRewriteTheEdit) {
  ASSERT_TRUE(Open());
  TakeLog();
  // Expected: one step up and the text of that position; the rewrites'
  // EN_UPDATE swallowed, so the spinner stays.
  ClickSpinnerArrow(Item(IDC_X_SPINNER), true);
  ExpectClickSequence(IDC_X_SPINNER, IDC_X_EDIT, "click on the X spinner's up arrow");
  EXPECT_EQ(Offset(IDC_X_SPINNER), 1);
  EXPECT_EQ(TextOf(dialog_, IDC_X_EDIT), kOneStepUpText);
  EXPECT_EQ(Offset(IDC_Y_SPINNER), 0);
  EXPECT_EQ(TextOf(dialog_, IDC_Y_EDIT), "0.000");

  // Expected: the down arrow goes back to zero.
  ClickSpinnerArrow(Item(IDC_X_SPINNER), false);
  ExpectClickSequence(IDC_X_SPINNER, IDC_X_EDIT, "click on the X spinner's down arrow");
  EXPECT_EQ(Offset(IDC_X_SPINNER), 0);
  EXPECT_EQ(TextOf(dialog_, IDC_X_EDIT), "0.000");

  // Expected: only the rewrites' updates were swallowed; typing moves the
  // spinner again.
  SelectAll(Item(IDC_X_EDIT));
  TypeCharacters(Item(IDC_X_EDIT), "2");
  EXPECT_EQ(Offset(IDC_X_SPINNER), kOffsetOfTypedTwo);
}

// At the top of the range its text ("419429.594" for steps of 0.1) reads
// back one position lower (8388591.94 truncated): only the swallowed update
// keeps the spinner where the step put it.
TEST_F(MoveDialogTest, StepIsNotUndoneByTheTextItWrites) {
  ASSERT_TRUE(Open());
  SendMessageA(Item(IDC_Z_SPINNER), UDM_SETPOS32, 0, kSpinnerMax - 1);
  TakeLog();
  // Expected: the top position and its text.
  ClickSpinnerArrow(Item(IDC_Z_SPINNER), true);
  ExpectClickSequence(IDC_Z_SPINNER, IDC_Z_EDIT, "click up to the top");
  EXPECT_EQ(SpinnerPosition(dialog_, IDC_Z_SPINNER), kSpinnerMax);
  EXPECT_EQ(TextOf(dialog_, IDC_Z_EDIT), kTopOfRangeText);

  // Expected: no wrap at the top; the text is written again unchanged.
  ClickSpinnerArrow(Item(IDC_Z_SPINNER), true);
  ExpectClickSequence(IDC_Z_SPINNER, IDC_Z_EDIT, "click up at the top");
  EXPECT_EQ(SpinnerPosition(dialog_, IDC_Z_SPINNER), kSpinnerMax);
  EXPECT_EQ(TextOf(dialog_, IDC_Z_EDIT), kTopOfRangeText);
}

// The cases and their offsets: tests/tools/expected_coordinate_text.py.
TEST_F(MoveDialogTest, TypedCoordinateMovesTheSpinnerAndAStepSnapsToTenths) {
  for (const TypedOffsetCase& c : kTypedOffsetCases) {
    SCOPED_TRACE(c.typed);
    ASSERT_TRUE(Open());
    HWND edit = Item(IDC_X_EDIT);
    SelectAll(edit);  // the whole "0.000" is typed over
    for (size_t i = 0; c.typed[i] != '\0'; ++i) {
      const char one[2] = {c.typed[i], '\0'};
      TypeCharacters(edit, one);
      EXPECT_EQ(Offset(IDC_X_SPINNER), c.offsetAfterEachCharacter[i]) << "after typing " << i + 1 << " characters";
    }
    EXPECT_EQ(TextOf(dialog_, IDC_X_EDIT), c.typed);
    ClickSpinnerArrow(Item(IDC_X_SPINNER), true);
    EXPECT_EQ(Offset(IDC_X_SPINNER), c.offsetAfterStep);
    EXPECT_EQ(TextOf(dialog_, IDC_X_EDIT), c.textAfterStep);
    Close();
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
      {"0.1", kNearestTenthBits},      // the float nearest 0.1
      // Only the first 31 characters count: the "e5" is never seen.
      {"1234567890123456789012345678901e5", 0x717951AA},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FillWithSentinel(&request_);
    ASSERT_TRUE(Open());
    // Put in whole, as a paste would: a single-line edit takes no typed tab.
    SetText(IDC_X_EDIT, c.text);
    Press(IDOK, c.text);
    ExpectRequest(request_, ExpectedRequest{c.targetBits, kZeroBits, kZeroBits, 1, 1, 1}, c.text);
    Close();
  }
}

TEST_F(MoveDialogTest, OkStoresEachRowInItsOwnFields) {
  ASSERT_TRUE(Open());
  SetText(IDC_X_EDIT, "1");
  SetText(IDC_Y_EDIT, "2.5");
  SetText(IDC_Z_EDIT, "-3");
  ClickButton(dialog_, IDC_X_CHECK);
  ClickButton(dialog_, IDC_Z_CHECK);
  // Expected: targets (1, 2.5, -3), flags (0, 1, 0).
  Press(IDOK, "OK");
  ExpectRequest(request_, ExpectedRequest{0x3F800000, 0x40200000, 0xC0400000, 0, 1, 0}, "OK");
}

TEST_F(MoveDialogTest, CancelEndsAndLeavesTheRequestUntouched) {
  ASSERT_TRUE(Open());
  SelectAll(Item(IDC_X_EDIT));
  TypeCharacters(Item(IDC_X_EDIT), "5");
  ClickButton(dialog_, IDC_Z_CHECK);
  // Expected: the dialog ends and no byte of the request changes (the
  // result, 2, is the modal test's).
  Press(IDCANCEL, "Cancel");
  ExpectUntouched(request_, "Cancel");
}

// ---------------------------------------------------------------------------
// Axis check boxes

TEST_F(MoveDialogTest, UncheckingYDisablesOnlyItsEdit) {
  ASSERT_TRUE(Open());
  TakeLog();
  // Expected: the click is answered TRUE; the Y edit is disabled, its
  // spinner and the other rows are not.
  const MessageRecord click[] = {{WM_COMMAND, IDC_Y_CHECK, BN_CLICKED, TRUE}};
  ClickButton(dialog_, IDC_Y_CHECK);
  ExpectSequence(TakeLog(), click, 1, "click on the Y box");
  EXPECT_EQ(SendMessageA(Item(IDC_Y_CHECK), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_FALSE(IsWindowEnabled(Item(IDC_Y_EDIT)));
  EXPECT_TRUE(IsWindowEnabled(Item(IDC_Y_SPINNER)));
  EXPECT_TRUE(IsWindowEnabled(Item(IDC_X_EDIT)));
  EXPECT_TRUE(IsWindowEnabled(Item(IDC_Z_EDIT)));

  // Expected: a second click enables the edit again.
  ClickButton(dialog_, IDC_Y_CHECK);
  EXPECT_EQ(SendMessageA(Item(IDC_Y_CHECK), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_TRUE(IsWindowEnabled(Item(IDC_Y_EDIT)));
}

TEST_F(MoveDialogTest, SwitchedOffAxisStillFollowsItsSpinnerAndKeepsItsCoordinate) {
  ASSERT_TRUE(Open());
  ClickButton(dialog_, IDC_Y_CHECK);
  ASSERT_FALSE(IsWindowEnabled(Item(IDC_Y_EDIT)));
  TakeLog();
  // The platform's up-down takes no input while its buddy is disabled, so
  // the step is the one the spinner itself makes: its new position, then
  // WM_VSCROLL to the dialog.
  HWND spinner = Item(IDC_Y_SPINNER);
  SendMessageA(spinner, UDM_SETPOS32, 0, kSpinnerZero + 1);
  SendMessageA(dialog_, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, kSpinnerZero + 1), reinterpret_cast<LPARAM>(spinner));
  // Expected: the disabled Y edit shows the new coordinate.
  const MessageRecord step[] = {
      {WM_VSCROLL, IDC_Y_SPINNER, SB_THUMBPOSITION, TRUE},
      {WM_COMMAND, IDC_Y_EDIT, EN_UPDATE, FALSE},
  };
  ExpectSequence(TakeLog(), step, 2, "Y spinner step with the box off");
  EXPECT_EQ(TextOf(dialog_, IDC_Y_EDIT), kOneStepUpText);

  // Expected: move Y off, target y still the coordinate of the edit.
  Press(IDOK, "OK");
  ExpectRequest(request_, ExpectedRequest{kZeroBits, kOneStepUpTargetBits, kZeroBits, 1, 0, 1}, "OK");
}

// ---------------------------------------------------------------------------
// What the procedure leaves alone

TEST_F(MoveDialogTest, SpinnerWithAnotherRangeDoesNotWriteItsEdit) {
  ASSERT_TRUE(Open());
  HWND spinner = Item(IDC_X_SPINNER);
  SendMessageA(spinner, UDM_SETRANGE32, 0, 100);
  SendMessageA(spinner, UDM_SETPOS32, 0, 50);
  TakeLog();
  // Expected: the moves are answered TRUE, but the edit keeps its text.
  const MessageRecord click[] = {
      {WM_VSCROLL, IDC_X_SPINNER, SB_THUMBPOSITION, TRUE},
      {WM_VSCROLL, IDC_X_SPINNER, SB_ENDSCROLL, TRUE},
  };
  ClickSpinnerArrow(spinner, true);
  ExpectSequence(TakeLog(), click, 2, "click on a spinner with the range 0 ... 100");
  EXPECT_EQ(TextOf(dialog_, IDC_X_EDIT), "0.000");
  // Expected: nothing is left to swallow the next update: typing into
  // another row still moves its spinner.
  SelectAll(Item(IDC_Y_EDIT));
  TypeCharacters(Item(IDC_Y_EDIT), "1");
  EXPECT_EQ(Offset(IDC_Y_SPINNER), kOffsetOfTypedOne);
}

TEST_F(MoveDialogTest, MessagesWithoutAPartnerAreNotHandled) {
  ASSERT_TRUE(Open());
  // The X box unchecked without a notification: a check-box command that
  // were taken for a click would now disable the X edit.
  SendMessageA(Item(IDC_X_CHECK), BM_SETCHECK, BST_UNCHECKED, 0);
  TakeLog();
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
      {"EN_CHANGE from the X edit", WM_COMMAND, MAKEWPARAM(IDC_X_EDIT, EN_CHANGE), IDC_X_EDIT,
       {WM_COMMAND, IDC_X_EDIT, EN_CHANGE, FALSE}},
      {"X box command without a control window", WM_COMMAND, MAKEWPARAM(IDC_X_CHECK, BN_CLICKED), 0,
       {WM_COMMAND, IDC_X_CHECK, BN_CLICKED, FALSE}},
      {"command of an unknown id", WM_COMMAND, MAKEWPARAM(1007, BN_CLICKED), 0, {WM_COMMAND, 1007, BN_CLICKED, FALSE}},
  };
  for (const Case& c : cases) {
    HWND from = c.fromControl != 0 ? Item(c.fromControl) : nullptr;
    SendMessageA(dialog_, c.message, c.wParam, reinterpret_cast<LPARAM>(from));
    std::vector<MessageRecord> log = TakeLog();
    // EN_CHANGE is kept here: this table is about that code too.
    ASSERT_EQ(log.size(), 1u) << c.what;
    EXPECT_EQ(log[0].id, c.expected.id) << c.what;
    EXPECT_EQ(log[0].code, c.expected.code) << c.what;
    EXPECT_EQ(log[0].result, c.expected.result) << c.what;
  }
  // Expected: nothing changed on the way.
  for (const AxisControlIds& axis : kAxisControls) {
    EXPECT_EQ(SpinnerPosition(dialog_, axis.spinner), kSpinnerZero);
    EXPECT_EQ(TextOf(dialog_, axis.edit), "0.000");
    EXPECT_TRUE(IsWindowEnabled(Item(axis.edit)));
  }
  // Messages the procedure never looks at.
  EXPECT_EQ(MoveRequestDialogProc(dialog_, WM_NOTIFY, IDC_X_SPINNER, 0), FALSE);
  EXPECT_EQ(MoveRequestDialogProc(dialog_, WM_HSCROLL, SB_THUMBPOSITION,
                                  reinterpret_cast<LPARAM>(Item(IDC_X_SPINNER))),
            FALSE);
}

}  // namespace
