#pragma once

// Input for a dialog that runs on another thread, sent as window messages
// the way a person's input reaches it: keys and characters to an edit,
// clicks to buttons. Every message has a timeout, so that a dialog thread
// that stopped answering fails the test instead of blocking it.

#include <windows.h>

#include <string>

LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

HWND Control(HWND dialog, int id);
std::string TextOf(HWND dialog, int id);

// Tabs to the control, as the dialog manager does: an edit gets the focus
// with its whole text selected.
void FocusControl(HWND dialog, int id);
// Focuses the edit and types the text over its old one.
void TypeInto(HWND dialog, int editId, const char* text);
// One key press (down and up) to a window.
void PressKey(HWND window, UINT virtualKey);
// A click on a button (BM_CLICK: press and release inside it).
void ClickButton(HWND dialog, int id);
