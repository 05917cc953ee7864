/*
 * Drives a dialog on another thread through window messages; they all pass through one timed send,
 * which records a test failure and yields 0 when no answer comes.
 */
#include "tests/command/dialog_input.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT kSendTimeoutMs = 5000;

}  // namespace

LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  // Zero here means failure or timeout; the window's own answer, which may also be 0, arrives in
  // `result`.
  if (SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, kSendTimeoutMs, &result) == 0) {
    ADD_FAILURE() << "message 0x" << std::hex << message << " was not answered";
    return 0;
  }
  return static_cast<LRESULT>(result);
}

HWND Control(HWND dialog, int id) { return GetDlgItem(dialog, id); }

std::string TextOf(HWND dialog, int id) {
  char text[64] = "";
  // Room for 63 characters and the terminator; longer text comes back cut.
  Send(Control(dialog, id), WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  return text;
}

void FocusControl(HWND dialog, int id) {
  // TRUE marks wParam as a control's handle, not a direction.
  Send(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Control(dialog, id)), TRUE);
}

void TypeInto(HWND dialog, int editId, const char* text) {
  FocusControl(dialog, editId);
  HWND edit = Control(dialog, editId);
  // The cast keeps characters above 0x7F from being sign-extended.
  for (const char* c = text; *c != '\0'; ++c) Send(edit, WM_CHAR, static_cast<unsigned char>(*c), 1);
}

void PressKey(HWND window, UINT virtualKey) {
  UINT scanCode = MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC);
  // Repeat count 1, scan code from bit 16: 0x1C gives 0x1C0001.
  LPARAM down = 1 | (static_cast<LPARAM>(scanCode) << 16);
  // Key-up: previous state down, transition state up.
  LPARAM up = down | (1u << 30) | (1u << 31);
  if (virtualKey == VK_UP || virtualKey == VK_DOWN) {
    down |= 1 << 24;  // extended key, as the arrow keys of the keypad block are
    up |= 1 << 24;
  }
  Send(window, WM_KEYDOWN, virtualKey, down);
  Send(window, WM_KEYUP, virtualKey, up);
}

void ClickButton(HWND dialog, int id) { Send(Control(dialog, id), BM_CLICK, 0, 0); }
