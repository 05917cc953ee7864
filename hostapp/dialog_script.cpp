#include "hostapp/dialog_script.h"

#include "hostapp/exit_codes.h"
#include "hostapp/terminal_output.h"
#include "hostapp/wide_text.h"
#include "res/axis_controls.h"
#include "res/resource_ids.h"
#include "standin/dialog_input.h"

namespace {

const DWORD kAppearTimeoutMs = 10000;
const DWORD kPollMs = 20;

const char kAxisNames[3] = {'X', 'Y', 'Z'};

[[noreturn]] void GiveUp(const std::string& why) {
  Complain(why);
  TerminateProcess(GetCurrentProcess(), kExitHostFailure);
  for (;;) Sleep(INFINITE);
}

// A message to a control on the command's thread, which handles it in its
// modal loop; one that stops answering cannot be helped from here.
void Unanswered(HWND, UINT) { GiveUp("the plug-in's window stopped answering"); }

// A dialog is visible only once its initialisation has run and its modal
// loop is up.
HWND VisibleOwnedDialog(const DialogScript& script) {
  for (HWND window : DialogsOfThread(script.ownerThread, true)) {
    if (GetWindow(window, GW_OWNER) == script.owner) return window;
  }
  return nullptr;
}

// The dialog or box the command shows, or null when the command returned
// without showing one.
HWND WaitForOwnedWindow(const DialogScript& script) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < kAppearTimeoutMs) {
    if (WaitForSingleObject(script.commandReturned, kPollMs) == WAIT_OBJECT_0) return nullptr;
    HWND found = VisibleOwnedDialog(script);
    if (found != nullptr) return found;
  }
  if (WaitForSingleObject(script.commandReturned, 0) == WAIT_OBJECT_0) return nullptr;
  GiveUp("the plug-in showed neither its dialog nor a message box within " +
         std::to_string(kAppearTimeoutMs / 1000) + " s");
}

void PressButton(HWND dialog, int id, const char* what) {
  HWND button = GetDlgItem(dialog, id);
  if (button == nullptr) GiveUp(std::string("the plug-in's window has no ") + what + " button");
  Send(button, BM_CLICK, 0, 0);
}

// Types into one edit as a person who tabbed to it would: the dialog
// manager selects the whole text on the way in, and each character then
// replaces the selection or follows the one before.
bool TypeInto(HWND dialog, int axis, const std::string& text, std::string* failure) {
  HWND edit = GetDlgItem(dialog, kAxisControls[axis].edit);
  if (edit == nullptr) {
    *failure = std::string("the dialog has no ") + kAxisNames[axis] + " edit";
    return false;
  }
  FocusControl(dialog, kAxisControls[axis].edit);
  Send(edit, EM_SETSEL, 0, -1);
  TypeText(edit, text.c_str());
  const std::string got = Utf8FromWide(WideTextOf(edit));
  if (got != text) {
    *failure = std::string("the ") + kAxisNames[axis] + " edit holds \"" + got + "\" after typing \"" + text + "\"";
    return false;
  }
  return true;
}

bool SetAxisBox(HWND dialog, int axis, bool on, std::string* failure) {
  HWND box = GetDlgItem(dialog, kAxisControls[axis].check);
  if (box == nullptr) {
    *failure = std::string("the dialog has no ") + kAxisNames[axis] + " check box";
    return false;
  }
  if ((Send(box, BM_GETCHECK, 0, 0) == BST_CHECKED) != on) Send(box, BM_CLICK, 0, 0);
  if ((Send(box, BM_GETCHECK, 0, 0) == BST_CHECKED) != on) {
    *failure = std::string("the ") + kAxisNames[axis] + " check box does not switch " + (on ? "on" : "off");
    return false;
  }
  return true;
}

// The texts first, while every edit is still enabled, then the boxes: a
// box switched off disables its edit, and nobody can type into that.
void AnswerMoveDialog(DialogScript* script, HWND dialog) {
  bool ok = true;
  for (int axis = 0; axis < 3 && ok; ++axis) ok = TypeInto(dialog, axis, script->texts[axis], &script->failure);
  for (int axis = 0; axis < 3 && ok; ++axis) ok = SetAxisBox(dialog, axis, script->axes[axis], &script->failure);
  if (!ok) {
    script->outcome = DialogScript::kFailed;
    PressButton(dialog, IDC_MOVE_CANCEL, "Cancel");
    return;
  }
  PressButton(dialog, IDC_MOVE_OK, "OK");
  script->outcome = DialogScript::kPressedOk;
}

void AnswerMessageBox(DialogScript* script, HWND box) {
  script->warningText = Utf8FromWide(WideStaticTextOf(box));
  PressButton(box, IDOK, "OK");
  script->outcome = DialogScript::kAnsweredWarning;
}

DWORD WINAPI ScriptThread(void* parameter) {
  DialogScript* script = static_cast<DialogScript*>(parameter);
  HWND shown = WaitForOwnedWindow(*script);
  if (shown == nullptr) return 0;
  // The move dialog is told from the box by its first edit.
  if (GetDlgItem(shown, IDC_X_EDIT) != nullptr) {
    AnswerMoveDialog(script, shown);
  } else {
    AnswerMessageBox(script, shown);
  }
  return 0;
}

}  // namespace

HANDLE StartDialogScript(DialogScript* script) {
  SetUnansweredMessageHandler(Unanswered);
  return CreateThread(nullptr, 0, ScriptThread, script, 0, nullptr);
}
