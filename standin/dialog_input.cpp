/*
 * Drives windows that belong to another thread by sending or posting them the messages that
 * typing, key presses and clicks produce, and reads their text back. Sent input and text reads go
 * through SendAs, which waits a limited time and calls the registered handler when no answer
 * comes. Posted input returns before anything is handled, so a caller has to wait for its effect
 * by other means before reading results. Window searches run an enumeration callback that appends
 * handles to a vector in the caller's frame.
 */
#include "standin/dialog_input.h"

#include "standin/stuck_step.h"

#include <string.h>

const char kDialogClass[] = "#32770";

namespace {

// One handler for the whole process; while it is null, an unanswered message goes unreported.
UnansweredMessageHandler g_unanswered = nullptr;

// The lParam of a key's WM_KEYDOWN and WM_KEYUP: one repeat, the key's scan
// code, and for the release the previous state down and the transition up.
struct KeyStrokes {
  LPARAM down;
  LPARAM up;
};

// A scan code of 0x48 for VK_UP gives down 0x01480001 and up 0xC1480001: the repeat count in the
// low word, the scan code from bit 16, the extended flag in bit 24, and bits 30 and 31 for the
// release.
KeyStrokes KeyStrokesOf(UINT virtualKey) {
  const UINT scanCode = MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC);
  KeyStrokes k;
  k.down = 1 | (static_cast<LPARAM>(scanCode) << 16);
  k.up = k.down | (1u << 30) | (1u << 31);
  if (virtualKey == VK_UP || virtualKey == VK_DOWN) {
    k.down |= 1 << 24;  // extended key, as the arrow keys of the keypad block are
    k.up |= 1 << 24;
  }
  return k;
}

struct DialogSearch {
  bool visibleOnly;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectDialogs(HWND window, LPARAM parameter) {
  DialogSearch* search = reinterpret_cast<DialogSearch*>(parameter);
  if (IsDialogClass(window) && (!search->visibleOnly || IsWindowVisible(window))) {
    search->found.push_back(window);
  }
  // TRUE keeps the enumeration going, so that later matches are collected too.
  return TRUE;
}

BOOL CALLBACK CollectStatics(HWND window, LPARAM parameter) {
  // Fifteen characters fit; a longer class name is cut off there and still cannot equal the
  // six-character one looked for. If the call fails, the buffer stays empty and nothing matches.
  char className[16] = "";
  GetClassNameA(window, className, sizeof className);
  if (lstrcmpiA(className, "Static") == 0) reinterpret_cast<std::vector<HWND>*>(parameter)->push_back(window);
  return TRUE;
}

std::vector<HWND> StaticsOf(HWND box) {
  std::vector<HWND> statics;
  EnumChildWindows(box, CollectStatics, reinterpret_cast<LPARAM>(&statics));
  return statics;
}

// The text messages differ between the two; for the others either will do.
LRESULT SendAs(bool wide, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  const LRESULT answered =
      wide ? SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, kNoSignOfLifeMs, &result)
           : SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, kNoSignOfLifeMs, &result);
  // Zero means a timeout or a failed send, such as to a window already destroyed. The window's own
  // answer comes separately in result, so a legitimate answer of 0 does not reach the handler.
  if (answered == 0) {
    if (g_unanswered != nullptr) g_unanswered(window, message);
    return 0;
  }
  return static_cast<LRESULT>(result);
}

LRESULT SendWide(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return SendAs(true, window, message, wParam, lParam);
}

}  // namespace

void SetUnansweredMessageHandler(UnansweredMessageHandler handler) { g_unanswered = handler; }

LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return SendAs(false, window, message, wParam, lParam);
}

HWND Control(HWND dialog, int id) { return GetDlgItem(dialog, id); }

std::string TextOf(HWND window) {
  // One round trip to the window's thread; longer than any text of the
  // plug-in's windows.
  char text[256] = "";
  Send(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  return text;
}

std::wstring WideTextOf(HWND window) {
  const LRESULT length = SendWide(window, WM_GETTEXTLENGTH, 0, 0);
  // WM_GETTEXTLENGTH leaves out the terminator, hence the extra element; an unanswered length of 0
  // still leaves a valid one-element buffer.
  std::vector<wchar_t> text(static_cast<size_t>(length) + 1, L'\0');
  SendWide(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  return text.data();
}

std::string TextOf(HWND dialog, int id) { return TextOf(Control(dialog, id)); }

void FocusControl(HWND dialog, int id) {
  // TRUE says that wParam is a control's handle and not a direction. The message goes to the
  // dialog, whose thread then moves its own focus.
  Send(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Control(dialog, id)), TRUE);
}

void TypeText(HWND edit, const char* text) {
  // The cast keeps bytes above 0x7F positive: 0xE9 is sent as 0xE9 and not sign-extended.
  for (const char* c = text; *c != '\0'; ++c) Send(edit, WM_CHAR, static_cast<unsigned char>(*c), 1);
}

void TypeInto(HWND dialog, int editId, const char* text) {
  FocusControl(dialog, editId);
  TypeText(Control(dialog, editId), text);
}

void PressKey(HWND window, UINT virtualKey) {
  // Sent keys go straight to the window procedure and bypass the message loop, so no WM_CHAR is
  // made from them and the dialog manager does not act on Tab or Enter; PostKeyPress goes through
  // the loop.
  const KeyStrokes k = KeyStrokesOf(virtualKey);
  Send(window, WM_KEYDOWN, virtualKey, k.down);
  Send(window, WM_KEYUP, virtualKey, k.up);
}

void ClickButton(HWND dialog, int id) { Send(Control(dialog, id), BM_CLICK, 0, 0); }

bool PostTyping(HWND dialog, int editId, const char* text) {
  HWND edit = Control(dialog, editId);
  // PostMessage with a null window would queue the characters to the calling thread itself.
  if (edit == nullptr) return false;
  // The one message that moves the focus in a dialog is meant to be posted.
  bool posted = PostMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(edit), TRUE) != 0;
  // Stops at the first failure; messages posted before it stay queued, so false can mean that part
  // of the text arrives.
  for (const char* c = text; *c != '\0' && posted; ++c) {
    posted = PostMessageA(edit, WM_CHAR, static_cast<unsigned char>(*c), 1) != 0;
  }
  return posted;
}

bool PostKeyPress(HWND window, UINT virtualKey) {
  const KeyStrokes k = KeyStrokesOf(virtualKey);
  return PostMessageA(window, WM_KEYDOWN, virtualKey, k.down) != 0 &&
         PostMessageA(window, WM_KEYUP, virtualKey, k.up) != 0;
}

bool IsDialogClass(HWND window) {
  char className[16] = "";
  GetClassNameA(window, className, sizeof className);
  return strcmp(className, kDialogClass) == 0;
}

std::vector<HWND> DialogsOfThread(DWORD threadId, bool visibleOnly) {
  DialogSearch search = {visibleOnly, {}};
  // Visits the thread's top-level windows, not child windows; the result is empty when there are
  // none.
  EnumThreadWindows(threadId, CollectDialogs, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::string StaticTextOf(HWND box) {
  for (HWND window : StaticsOf(box)) {
    std::string text = TextOf(window);
    if (!text.empty()) return text;
  }
  return std::string();
}

std::wstring WideStaticTextOf(HWND box) {
  for (HWND window : StaticsOf(box)) {
    std::wstring text = WideTextOf(window);
    if (!text.empty()) return text;
  }
  return std::wstring();
}
