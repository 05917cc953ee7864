#pragma once

// Input for a dialog on another thread, posted to that thread's queue the
// way the keyboard's input reaches it: in order, behind whatever is already
// queued, and taken by the dialog's modal loop (which lets the dialog
// manager see each key first). Nothing waits for an answer, so a whole
// text costs one turn of the loop instead of one round trip per character;
// SyncWithHostThread (command_host.h) tells when all of it has been handled.

#include <windows.h>

// Moves the focus to the control as the dialog manager does (an edit gets
// its whole text selected) and types the text, one WM_CHAR per character,
// over the selection.
bool PostTyping(HWND dialog, int editId, const char* text);
// One press of a key (down and up) in the window that has it.
bool PostKeyPress(HWND window, UINT virtualKey);
