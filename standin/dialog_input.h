#pragma once

// Input for a dialog that runs on another thread, the way a person's input
// reaches it (Windows only, free of any test framework: the tests, the soak,
// the Windows benchmark and the host application all drive the plug-in's
// windows with it).
//
// Sent input waits for each message to be handled, with a timeout, so that a
// dialog thread that stopped answering is reported instead of blocking the
// caller. Posted input joins the dialog thread's queue behind whatever is
// already there and is taken by the dialog's modal loop (which lets the
// dialog manager see each key first); nothing waits for an answer, so a
// whole text costs one turn of the loop instead of one round trip per
// character.

#include <windows.h>

#include <string>
#include <vector>

// The platform's class of dialog boxes, message boxes included.
extern const char kDialogClass[];

// Called when a sent message is not answered in time: a test records a
// failure, the host application gives up. None by default: the message then
// answers 0.
typedef void (*UnansweredMessageHandler)(HWND window, UINT message);
void SetUnansweredMessageHandler(UnansweredMessageHandler handler);

// SendMessage with a timeout.
LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

HWND Control(HWND dialog, int id);
// A window's text in the window's code page (up to 255 bytes), or all of it
// as UTF-16.
std::string TextOf(HWND window);
std::wstring WideTextOf(HWND window);
std::string TextOf(HWND dialog, int id);

// Tabs to the control, as the dialog manager does: an edit gets the focus
// with its whole text selected.
void FocusControl(HWND dialog, int id);
// Characters typed into the focused edit, replacing its selection.
void TypeText(HWND edit, const char* text);
// Focuses the edit and types the text over its old one.
void TypeInto(HWND dialog, int editId, const char* text);
// One key press (down and up) to a window.
void PressKey(HWND window, UINT virtualKey);
// A click on a button (BM_CLICK: press and release inside it).
void ClickButton(HWND dialog, int id);

// The posted forms of FocusControl with TypeText, and of PressKey; false when
// a message could not be posted.
bool PostTyping(HWND dialog, int editId, const char* text);
bool PostKeyPress(HWND window, UINT virtualKey);

bool IsDialogClass(HWND window);
// The dialog-class windows of a thread (all, or only the visible ones).
std::vector<HWND> DialogsOfThread(DWORD threadId, bool visibleOnly);
// The text of a message box: that of its first static control with text
// (the icon is a static control too, without text).
std::string StaticTextOf(HWND box);
std::wstring WideStaticTextOf(HWND box);
