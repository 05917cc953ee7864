#pragma once

// The host application's main window (Windows only): the owner of the
// plug-in's dialog and warning box, and the rectangle the dialog is centred
// on. It shows which file is open and how much of it is selected.

#include <windows.h>

#include <string>

// An 800 x 600 top-level window titled "tarvolin-host", shown, with
// `status` (UTF-8 lines) in it. Null when the window cannot be created.
HWND CreateMainWindow(const std::string& status);

void DestroyMainWindow(HWND window);
