#include "hostapp/dialog_script.h"

#include "hostapp/exit_codes.h"
#include "hostapp/terminal_output.h"
#include "res/resource_ids.h"

#include <string.h>

#include <vector>

namespace {

const DWORD kAppearTimeoutMs = 10000;
const DWORD kPollMs = 20;
const UINT kSendTimeoutMs = 5000;

const int kEditIds[3] = {IDC_X_EDIT, IDC_Y_EDIT, IDC_Z_EDIT};
const int kCheckIds[3] = {IDC_X_CHECK, IDC_Y_CHECK, IDC_Z_CHECK};
const char kAxisNames[3] = {'X', 'Y', 'Z'};

// The platform's class of dialog boxes, message boxes included.
const char kDialogClass[] = "#32770";

[[noreturn]] void GiveUp(const std::string& why) {
  WriteText(stderr, "tarvolin-host: " + why + "\n");
  TerminateProcess(GetCurrentProcess(), kExitHostFailure);
  for (;;) Sleep(INFINITE);
}

// A message to a control on the command's thread, which handles it in its
// modal loop; one that stops answering cannot be helped from here.
LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  if (SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, kSendTimeoutMs, &result) == 0) {
    GiveUp("the plug-in's window stopped answering");
  }
  return static_cast<LRESULT>(result);
}

std::string TextOf(HWND window) {
  const LRESULT length = Send(window, WM_GETTEXTLENGTH, 0, 0);
  std::vector<wchar_t> text(static_cast<size_t>(length) + 1, L'\0');
  Send(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  return Utf8FromWide(text.data());
}

struct OwnedWindowSearch {
  HWND owner;
  HWND found;
};

BOOL CALLBACK FindOwnedDialog(HWND window, LPARAM parameter) {
  OwnedWindowSearch* search = reinterpret_cast<OwnedWindowSearch*>(parameter);
  char className[16] = "";
  GetClassNameA(window, className, sizeof className);
  // Visible only once its initialisation has run and its modal loop is up.
  if (strcmp(className, kDialogClass) == 0 && IsWindowVisible(window) &&
      GetWindow(window, GW_OWNER) == search->owner) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

// The dialog or box the command shows, or null when the command returned
// without showing one.
HWND WaitForOwnedWindow(const DialogScript& script) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < kAppearTimeoutMs) {
    if (WaitForSingleObject(script.commandReturned, kPollMs) == WAIT_OBJECT_0) return nullptr;
    OwnedWindowSearch search = {script.owner, nullptr};
    EnumThreadWindows(script.ownerThread, FindOwnedDialog, reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) return search.found;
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
  HWND edit = GetDlgItem(dialog, kEditIds[axis]);
  if (edit == nullptr) {
    *failure = std::string("the dialog has no ") + kAxisNames[axis] + " edit";
    return false;
  }
  Send(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(edit), TRUE);
  Send(edit, EM_SETSEL, 0, -1);
  for (char c : text) Send(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
  const std::string got = TextOf(edit);
  if (got != text) {
    *failure = std::string("the ") + kAxisNames[axis] + " edit holds \"" + got + "\" after typing \"" + text + "\"";
    return false;
  }
  return true;
}

bool SetAxisBox(HWND dialog, int axis, bool on, std::string* failure) {
  HWND box = GetDlgItem(dialog, kCheckIds[axis]);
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

BOOL CALLBACK CollectStaticText(HWND window, LPARAM parameter) {
  char className[16] = "";
  GetClassNameA(window, className, sizeof className);
  if (lstrcmpiA(className, "Static") == 0) {
    const std::string text = TextOf(window);
    // The icon is a static control too, without text.
    if (!text.empty()) {
      *reinterpret_cast<std::string*>(parameter) = text;
      return FALSE;
    }
  }
  return TRUE;
}

void AnswerMessageBox(DialogScript* script, HWND box) {
  EnumChildWindows(box, CollectStaticText, reinterpret_cast<LPARAM>(&script->warningText));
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
  return CreateThread(nullptr, 0, ScriptThread, script, 0, nullptr);
}
