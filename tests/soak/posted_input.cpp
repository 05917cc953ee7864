#include "tests/soak/posted_input.h"

bool PostTyping(HWND dialog, int editId, const char* text) {
  HWND edit = GetDlgItem(dialog, editId);
  if (edit == nullptr) return false;
  // The one message that moves the focus in a dialog is meant to be posted.
  bool posted = PostMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(edit), TRUE) != 0;
  for (const char* c = text; *c != '\0' && posted; ++c) {
    posted = PostMessageA(edit, WM_CHAR, static_cast<unsigned char>(*c), 1) != 0;
  }
  return posted;
}

bool PostKeyPress(HWND window, UINT virtualKey) {
  const UINT scanCode = MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC);
  LPARAM down = 1 | (static_cast<LPARAM>(scanCode) << 16);
  // Key-up: previous state down, transition state up.
  LPARAM up = down | (1u << 30) | (1u << 31);
  if (virtualKey == VK_UP || virtualKey == VK_DOWN) {
    down |= 1 << 24;  // extended key, as the arrow keys of the keypad block are
    up |= 1 << 24;
  }
  return PostMessageA(window, WM_KEYDOWN, virtualKey, down) != 0 && PostMessageA(window, WM_KEYUP, virtualKey, up) != 0;
}
