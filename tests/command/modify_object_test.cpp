// MQModifyObject as the host calls it: the built plug-in, initialised with the
// stand-in host module, run on a host thread that owns the host's main
// window, its message box and dialog watched through its import address
// table, and the real dialog driven as a person would drive it.

#include "res/axis_controls.h"
#include "standin/dialog_input.h"
#include "tests/command/command_fixture.h"
#include "tests/command/fixed_values.h"
#include "tests/support/work_area.h"

#include "expected_command_values.h"

#include <limits.h>
#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

std::vector<unsigned char> Flags(std::initializer_list<int> flags) {
  return std::vector<unsigned char>(flags.begin(), flags.end());
}

// An object whose one selected vertex (1) is the reference point, with
// coordinates that every move below shifts exactly.
ObjectSetup OneSelectedVertex() {
  return ObjectSetup{{Point(0.25f, 8.0f, -3.0f), Point(1.5f, -2.0f, 4.0f), Point(10.0f, 20.0f, 30.0f)},
                     Flags({0, 1, 0})};
}

ObjectSetup NothingSelected() {
  return ObjectSetup{{Point(1.0f, 2.0f, 3.0f), Point(-4.0f, 5.5f, 0.125f)}, Flags({0, 0})};
}

std::vector<std::vector<VertexPoint>> AllPoints(const StandinClient& standin, DocumentHandle document,
                                                int objectCount) {
  std::vector<std::vector<VertexPoint>> all;
  for (int i = 0; i < objectCount; ++i) all.push_back(PointsOf(standin, document, i));
  return all;
}

void ExpectSamePoints(const std::vector<VertexPoint>& got, const std::vector<VertexPoint>& expected,
                      const char* what) {
  ASSERT_EQ(got.size(), expected.size()) << what;
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_TRUE(SameBits(got[i], expected[i]))
        << what << " vertex " << i << ": got (" << got[i].x << ", " << got[i].y << ", " << got[i].z
        << "), expected (" << expected[i].x << ", " << expected[i].y << ", " << expected[i].z << ")";
  }
}

class ModifyObjectTest : public CommandTest {
 protected:
  void MakeDocumentOf(const std::vector<ObjectSetup>& objects, int current) {
    document_ = MakeDocument(standin_, objects, current);
    ASSERT_NE(document_, nullptr);
    objectCount_ = static_cast<int>(objects.size());
    before_ = AllPoints(standin_, document_, objectCount_);
  }

  // The document's points are bit for bit what they were when it was made,
  // and no host call wrote or fetched any of them.
  void ExpectDocumentUntouched() {
    EXPECT_EQ(calls_[kCallSetVertex], 0u);
    EXPECT_EQ(calls_[kCallGetVertexArray], 0u);
    const std::vector<std::vector<VertexPoint>> after = AllPoints(standin_, document_, objectCount_);
    for (int i = 0; i < objectCount_; ++i) ExpectSamePoints(after[i], before_[i], "object");
  }

  int objectCount_ = 0;
  std::vector<std::vector<VertexPoint>> before_;
};

// ---------------------------------------------------------------------------
// Another command index

TEST_F(ModifyObjectTest, OtherIndexReturnsZeroWithoutAnyHostCallOrWindow) {
  // A document on which index 0 would open the dialog.
  MakeDocumentOf({OneSelectedVertex()}, 0);
  const int indexes[] = {1, -1, 2, INT_MAX, INT_MIN};
  for (int index : indexes) {
    SCOPED_TRACE(index);
    // Expected: 0 at once; no host function called, no string loaded, no
    // box, no dialog, no window of any kind.
    const CommandOutcome outcome = Run(index, nullptr);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(calls_.Total(), 0u);
    EXPECT_TRUE(RecordedInterfaceCalls().order.empty());
    EXPECT_TRUE(outcome.windowsCreated.empty()) << "first: " << outcome.windowsCreated.front();
    ExpectDocumentUntouched();
  }
}

// ---------------------------------------------------------------------------
// Nothing to move: the warning

struct WarningCase {
  const char* what;
  std::vector<ObjectSetup> objects;
  int current;
};

std::vector<WarningCase> WarningCases() {
  return {
      {"a document without objects", {}, -1},
      {"objects, none current", {OneSelectedVertex()}, -1},
      {"a current index that names no object", {OneSelectedVertex()}, 1},
      {"a current object with no vertex selected", {NothingSelected()}, 0},
      {"a current object without vertices", {ObjectSetup{}}, 0},
      {"the selection in another object", {OneSelectedVertex(), NothingSelected()}, 1},
  };
}

TEST_F(ModifyObjectTest, NothingSelectedShowsOneWarningOverTheHostWindowAndNoDialog) {
  for (const WarningCase& c : WarningCases()) {
    SCOPED_TRACE(c.what);
    MakeDocumentOf(c.objects, c.current);
    // Expected: string 103 loaded from the plug-in into a 128-byte buffer,
    // then one box owned by the host's main window with that text, an
    // empty caption and style 0x30; then 0, with no dialog or window.
    const CommandOutcome outcome = Run(0, nullptr);
    EXPECT_EQ(outcome.result, 0);

    const InterfaceCalls& ui = RecordedInterfaceCalls();
    const std::vector<InterfaceFunction> order = {InterfaceFunction::LoadString,
                                                  InterfaceFunction::MessageBox};
    EXPECT_EQ(ui.order, order);
    ASSERT_EQ(ui.loadString.size(), 1u);
    EXPECT_EQ(ui.loadString[0].instance, reinterpret_cast<HINSTANCE>(Plugin().module));
    EXPECT_EQ(ui.loadString[0].id, kWarningTextId);
    EXPECT_EQ(ui.loadString[0].bufferSize, kWarningBufferSize);
    ASSERT_EQ(ui.messageBox.size(), 1u);
    const MessageBoxCall& box = ui.messageBox[0];
    EXPECT_NE(outcome.mainWindow, nullptr);
    EXPECT_EQ(box.owner, outcome.mainWindow);
    EXPECT_EQ(box.text, std::string(std::begin(kExpectedWarningText), std::end(kExpectedWarningText)));
    EXPECT_FALSE(box.captionIsNull);
    EXPECT_EQ(box.caption, "");
    EXPECT_EQ(box.style, kWarningStyle);
    EXPECT_TRUE(outcome.windowsCreated.empty()) << "first: " << outcome.windowsCreated.front();
    EXPECT_FALSE(outcome.dialogSeen);
    ExpectDocumentUntouched();

    standin_.destroyDocument(document_);
    document_ = nullptr;
  }
}

// ---------------------------------------------------------------------------
// The dialog

TEST_F(ModifyObjectTest, OkWithTheDefaultsPutsTheSelectedVertexOnTheOrigin) {
  MakeDocumentOf({OneSelectedVertex()}, 0);
  // Expected: the up-down class requested, then dialog 101 of the plug-in
  // owned by the host window, with an address on the command's own stack
  // (the request); OK at once targets (0, 0, 0) on every axis, so the whole
  // object moves by -(1.5, -2, 4), every difference exact.
  const CommandOutcome outcome = Run(0, [](HWND dialog) { ClickButton(dialog, kOkId); });
  EXPECT_EQ(outcome.result, 1);

  const InterfaceCalls& ui = RecordedInterfaceCalls();
  const std::vector<InterfaceFunction> order = {InterfaceFunction::InitCommonControls,
                                                InterfaceFunction::DialogBox};
  EXPECT_EQ(ui.order, order);
  ASSERT_EQ(ui.initCommonControls.size(), 1u);
  EXPECT_EQ(ui.initCommonControls[0].size, kCommonControlsSize);
  EXPECT_EQ(ui.initCommonControls[0].classes, kUpDownClass);
  ASSERT_EQ(ui.dialogBox.size(), 1u);
  const DialogBoxCall& box = ui.dialogBox[0];
  EXPECT_EQ(box.instance, reinterpret_cast<HINSTANCE>(Plugin().module));
  EXPECT_EQ(box.templateName, kDialogTemplateId);
  EXPECT_EQ(box.owner, outcome.mainWindow);
  EXPECT_TRUE(box.parameterOnCallersStack) << "parameter 0x" << std::hex << box.parameter;
  EXPECT_EQ(box.result, IDOK);

  EXPECT_EQ(calls_[kCallGetVertexArray], 1u);
  EXPECT_EQ(calls_[kCallSetVertex], 3u) << "every vertex written back once";
  const std::vector<VertexPoint> expected = {Point(-1.25f, 10.0f, -7.0f), Point(0.0f, 0.0f, 0.0f),
                                             Point(8.5f, 22.0f, 26.0f)};
  ExpectSamePoints(PointsOf(standin_, document_, 0), expected, "moved");
}

// A window handle that names no window any more, as a host answers once
// its main window is gone.
HWND DestroyedWindowHandle() {
  HWND window = CreateWindowExA(0, "STATIC", "gone", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  EXPECT_NE(window, nullptr);
  DestroyWindow(window);
  EXPECT_FALSE(IsWindow(window));
  return window;
}

// No usable host window: the dialog is owned by no window (a handle whose
// window is gone cannot own one, and the dialog would never show) and is
// centred on the work area of the monitor under the cursor rather than on
// an empty rectangle at the screen origin, so it lies wholly on the screen;
// OK still fills the request.
TEST_F(ModifyObjectTest, WithoutAUsableHostWindowTheDialogIsUnownedInsideTheWorkArea) {
  const struct Case {
    const char* what;
    HWND hostWindow;
  } cases[] = {
      {"no host window", nullptr},
      {"a destroyed window's handle", DestroyedWindowHandle()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeDocumentOf({OneSelectedVertex()}, 0);
    CommandOptions options;
    const StandinClient& standin = standin_;
    const HWND hostWindow = c.hostWindow;
    options.prepareHostThread = [&standin, hostWindow]() {
      standin.setWindowHandle(reinterpret_cast<WindowHandle>(hostWindow));
    };
    RECT dialogRect = {};
    RECT workArea = {};
    const CommandOutcome outcome = Run(
        0,
        [&](HWND dialog) {
          GetWindowRect(dialog, &dialogRect);
          workArea = WorkAreaUnderTheCursor();
          TypeInto(dialog, kAxisControls[0].edit, "2");
          ClickButton(dialog, kOkId);
        },
        options);
    ASSERT_EQ(RecordedInterfaceCalls().dialogBox.size(), 1u);
    EXPECT_EQ(RecordedInterfaceCalls().dialogBox[0].owner, nullptr);
    EXPECT_EQ(RecordedInterfaceCalls().dialogBox[0].result, IDOK);
    ExpectCentredInside(dialogRect, workArea);
    // Target (2, 0, 0): the offset (0.5, 2, -4), exact.
    EXPECT_EQ(outcome.result, 1);
    EXPECT_EQ(calls_[kCallSetVertex], 3u);
    const std::vector<VertexPoint> expected = {Point(0.75f, 10.0f, -7.0f), Point(2.0f, 0.0f, 0.0f),
                                               Point(10.5f, 22.0f, 26.0f)};
    ExpectSamePoints(PointsOf(standin_, document_, 0), expected, "moved");

    standin_.destroyDocument(document_);
    document_ = nullptr;
  }
}

// The warning too: a box owned by a window that is gone would not show,
// and the user would get no answer at all.
TEST_F(ModifyObjectTest, WithADestroyedHostWindowTheWarningIsUnowned) {
  MakeDocumentOf({NothingSelected()}, 0);
  CommandOptions options;
  const StandinClient& standin = standin_;
  const HWND gone = DestroyedWindowHandle();
  options.prepareHostThread = [&standin, gone]() { standin.setWindowHandle(reinterpret_cast<WindowHandle>(gone)); };
  const CommandOutcome outcome = Run(0, nullptr, options);
  EXPECT_EQ(outcome.result, 0);
  const InterfaceCalls& ui = RecordedInterfaceCalls();
  const std::vector<InterfaceFunction> order = {InterfaceFunction::LoadString, InterfaceFunction::MessageBox};
  EXPECT_EQ(ui.order, order);
  ASSERT_EQ(ui.messageBox.size(), 1u);
  EXPECT_EQ(ui.messageBox[0].owner, nullptr);
  EXPECT_EQ(ui.messageBox[0].text,
            std::string(std::begin(kExpectedWarningText), std::end(kExpectedWarningText)));
  EXPECT_EQ(ui.messageBox[0].style, kWarningStyle);
  ExpectDocumentUntouched();
}

struct CancelCase {
  const char* what;
  DialogDriver drive;       // null: no dialog is created
  INT_PTR creationFailure;  // with no driver: what DialogBoxParamA answers
  INT_PTR dialogResult;
};

TEST_F(ModifyObjectTest, AnyEndButOkWritesNothing) {
  const CancelCase cases[] = {
      {"the Cancel button", [](HWND dialog) { ClickButton(dialog, kCancelId); }, 0, IDCANCEL},
      // The dialog manager turns closing the window into Cancel.
      {"closing the window", [](HWND dialog) { Send(dialog, WM_CLOSE, 0, 0); }, 0, IDCANCEL},
      // A typed target must not leak into the document either.
      {"Cancel after typing",
       [](HWND dialog) {
         TypeInto(dialog, kAxisControls[0].edit, "5");
         ClickButton(dialog, kCancelId);
       },
       0, IDCANCEL},
      {"a dialog that cannot be created", nullptr, -1, -1},
      {"a dialog that answers 0", nullptr, 0, 0},
  };
  for (const CancelCase& c : cases) {
    SCOPED_TRACE(c.what);
    MakeDocumentOf({OneSelectedVertex()}, 0);
    if (!c.drive) FailDialogBoxes(c.creationFailure);
    // Expected: the dialog was asked for and ended other than with OK: 0,
    // and not one vertex fetched or written.
    const CommandOutcome outcome = Run(0, c.drive);
    ShowDialogsForReal();
    EXPECT_EQ(outcome.result, 0);
    ASSERT_EQ(RecordedInterfaceCalls().dialogBox.size(), 1u);
    EXPECT_EQ(RecordedInterfaceCalls().dialogBox[0].result, c.dialogResult);
    ExpectDocumentUntouched();

    standin_.destroyDocument(document_);
    document_ = nullptr;
  }
}

// The typed request's object; object 0 is a decoy with a selection of its
// own, object 1 the current one.
std::vector<ObjectSetup> TypedRequestDocument() {
  const size_t count = std::size(kTypedMoveSelected);
  ObjectSetup typed{Points(kTypedMovePoints, count),
                    std::vector<unsigned char>(std::begin(kTypedMoveSelected), std::end(kTypedMoveSelected))};
  return {OneSelectedVertex(), typed};
}

void TypeTheTypedRequest(HWND dialog) {
  for (int axis = 0; axis < 3; ++axis) TypeInto(dialog, kAxisControls[axis].edit, kTypedMoveTexts[axis]);
  for (int axis = 0; axis < 3; ++axis) {
    if (kTypedMoveAxes[axis] == 0) ClickButton(dialog, kAxisControls[axis].check);
  }
  ClickButton(dialog, kOkId);
}

TEST_F(ModifyObjectTest, TypedTargetWithOneAxisOffMovesTheCurrentObjectOnTheOthers) {
  const size_t count = std::size(kTypedMoveSelected);
  MakeDocumentOf(TypedRequestDocument(), 1);
  // Expected: the texts read as numbers, the switched-off axis left as it
  // was, the others moved so that the selection's centroid lands on the
  // target: the points computed by expected_command_values.py.
  const CommandOutcome outcome = Run(0, TypeTheTypedRequest);
  EXPECT_EQ(outcome.result, 1);
  EXPECT_EQ(calls_[kCallSetVertex], count);
  ExpectSamePoints(PointsOf(standin_, document_, 1), Points(kTypedMoveExpected, count), "moved");
  ExpectSamePoints(PointsOf(standin_, document_, 0), before_[0], "decoy");
}

// A host may answer "selected" with any nonzero value. The typed request's
// selected vertices answered so count as selected, no more and no less:
// no warning, and the object lands exactly where answers of 1 put it (the
// same expected points). A plug-in that added the answers, compared them
// with 1, took their sign or kept only their low byte would warn or move
// the object elsewhere.
TEST_F(ModifyObjectTest, AnyNonzeroSelectionAnswerIsOneSelectedVertex) {
  const size_t count = std::size(kTypedMoveSelected);
  const struct Case {
    const char* what;
    int answers[3];  // for the selected vertices, in order, and again
  } cases[] = {
      {"two, minus one, the largest int", {2, -1, INT_MAX}},
      {"low bytes of zero and the smallest int", {0x100, INT_MIN, 0x10000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeDocumentOf(TypedRequestDocument(), 1);
    size_t answered = 0;
    for (size_t i = 0; i < count; ++i) {
      if (kTypedMoveSelected[i] == 0) continue;
      standin_.setSelectionAnswer(document_, 1, static_cast<int>(i), c.answers[answered % 3]);
      ++answered;
    }
    ASSERT_GE(answered, 2u) << "the fixture's selection";

    const CommandOutcome outcome = Run(0, TypeTheTypedRequest);
    EXPECT_EQ(outcome.result, 1);
    EXPECT_TRUE(RecordedInterfaceCalls().messageBox.empty()) << "no warning";
    EXPECT_EQ(RecordedInterfaceCalls().dialogBox.size(), 1u);
    EXPECT_EQ(calls_[kCallSetVertex], count);
    ExpectSamePoints(PointsOf(standin_, document_, 1), Points(kTypedMoveExpected, count), "moved");
    ExpectSamePoints(PointsOf(standin_, document_, 0), before_[0], "decoy");
    standin_.destroyDocument(document_);
    document_ = nullptr;
  }
}

// A host whose other windows keep taking input while the dialog is open
// can run the command again from inside the dialog's loop. That call must
// leave everything to the open dialog: 0 at once, without a host call, a
// box or a second dialog (whose initialisation would take the first one's
// request over), and the open dialog brought to the front; the outer OK
// then moves exactly as the typed target says.
TEST_F(ModifyObjectTest, RunAgainWhileTheDialogIsOpenLeavesEverythingToTheOpenDialog) {
  const size_t count = std::size(kTypedMoveSelected);
  MakeDocumentOf(TypedRequestDocument(), 1);
  // Run again on this document (which would open a dialog), and on one
  // without a selection (which would show the warning).
  DocumentHandle unselected = MakeDocument(standin_, {NothingSelected()}, 0);
  ASSERT_NE(unselected, nullptr);
  const std::vector<VertexPoint> unselectedBefore = PointsOf(standin_, unselected, 0);
  const DocumentHandle again[] = {document_, unselected};

  const CommandOutcome outcome = Run(0, [&](HWND dialog) {
    for (int axis = 0; axis < 3; ++axis) TypeInto(dialog, kAxisControls[axis].edit, kTypedMoveTexts[axis]);
    DWORD hostThread = GetWindowThreadProcessId(dialog, nullptr);
    for (DocumentHandle document : again) {
      SCOPED_TRACE(document == unselected ? "a document without a selection" : "the same document");
      const NestedOutcome nested = RunNestedCommand(dialog, document);
      EXPECT_TRUE(nested.fromActiveWindow) << "the host's other window could not be made active";
      EXPECT_TRUE(nested.ended);
      EXPECT_EQ(nested.result, 0);
      EXPECT_EQ(nested.argumentBytesLeft, ArgumentBytes(2));
      EXPECT_EQ(nested.calls.Total(), 0u);
      // Brought to the front from the other window by the call itself.
      EXPECT_EQ(nested.activated, std::vector<HWND>{dialog});
      EXPECT_EQ(DialogsOfThread(hostThread, false), std::vector<HWND>{dialog});
      // The open dialog was not set up again: the typed texts still stand.
      for (int axis = 0; axis < 3; ++axis) EXPECT_EQ(TextOf(dialog, kAxisControls[axis].edit), kTypedMoveTexts[axis]);
    }
    for (int axis = 0; axis < 3; ++axis) {
      if (kTypedMoveAxes[axis] == 0) ClickButton(dialog, kAxisControls[axis].check);
    }
    ClickButton(dialog, kOkId);
  });

  // Expected: one dialog and no box in the whole run, and the outer OK's
  // move as if the command had not been run again: the points computed by
  // expected_command_values.py, every vertex written once.
  EXPECT_EQ(outcome.result, 1);
  const std::vector<InterfaceFunction> order = {InterfaceFunction::InitCommonControls,
                                                InterfaceFunction::DialogBox};
  EXPECT_EQ(RecordedInterfaceCalls().order, order);
  EXPECT_EQ(calls_[kCallGetVertexArray], 1u);
  EXPECT_EQ(calls_[kCallSetVertex], count);
  ExpectSamePoints(PointsOf(standin_, document_, 1), Points(kTypedMoveExpected, count), "moved");
  ExpectSamePoints(PointsOf(standin_, document_, 0), before_[0], "decoy");
  ExpectSamePoints(PointsOf(standin_, unselected, 0), unselectedBefore, "the document without a selection");
  standin_.destroyDocument(unselected);

  // And the next command opens its dialog as usual.
  const CommandOutcome next = Run(0, [](HWND dialog) { ClickButton(dialog, kCancelId); });
  EXPECT_EQ(next.result, 0);
  ASSERT_EQ(RecordedInterfaceCalls().dialogBox.size(), 1u);
  EXPECT_EQ(RecordedInterfaceCalls().dialogBox[0].result, IDCANCEL);
}

// A target typed beyond the float range narrows to an infinity: every
// finite coordinate of that axis would become infinite, so the command
// refuses and writes nothing. On an axis switched off the same text is
// harmless: the move goes ahead on the others, as OK with the defaults.
TEST_F(ModifyObjectTest, TargetBeyondTheFloatRangeWritesNothing) {
  const struct Case {
    const char* what;
    int axis;
    const char* text;
    bool axisOff;
  } cases[] = {
      {"1e39, past the float range but not the double one", 0, "1e39", false},
      {"1e400, past the double range too", 2, "1e400", false},
      {"-1e39, below the range", 1, "-1e39", false},
      {"1e400 on an axis switched off", 1, "1e400", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeDocumentOf({OneSelectedVertex()}, 0);
    const CommandOutcome outcome = Run(0, [&c](HWND dialog) {
      TypeInto(dialog, kAxisControls[c.axis].edit, c.text);
      if (c.axisOff) ClickButton(dialog, kAxisControls[c.axis].check);
      ClickButton(dialog, kOkId);
    });
    ASSERT_EQ(RecordedInterfaceCalls().dialogBox.size(), 1u);
    EXPECT_EQ(RecordedInterfaceCalls().dialogBox[0].result, IDOK);
    if (c.axisOff) {
      // The offset -(1.5, -2, 4) on x and z, exact; y as it was.
      EXPECT_EQ(outcome.result, 1);
      EXPECT_EQ(calls_[kCallSetVertex], 3u);
      const std::vector<VertexPoint> expected = {Point(-1.25f, 8.0f, -7.0f), Point(0.0f, -2.0f, 0.0f),
                                                 Point(8.5f, 20.0f, 26.0f)};
      ExpectSamePoints(PointsOf(standin_, document_, 0), expected, "moved");
    } else {
      EXPECT_EQ(outcome.result, 0);
      EXPECT_EQ(calls_[kCallGetVertexArray], 1u);
      EXPECT_EQ(calls_[kCallSetVertex], 0u);
      ExpectSamePoints(PointsOf(standin_, document_, 0), before_[0], "kept");
    }
    standin_.destroyDocument(document_);
    document_ = nullptr;
  }
}

}  // namespace
