#pragma once

// Answering the plug-in's dialog as a person would (Windows only): from a
// thread of its own, wait for the window that the command shows over the
// main window, type the target's texts into the edits, set the check boxes
// and press OK; or, when the plug-in shows its warning box instead, read
// the warning and press the box's OK.

#include <windows.h>

#include <string>

struct DialogScript {
  // Set by the host before the command runs.
  HWND owner = nullptr;      // the main window, owner of what the plug-in shows
  DWORD ownerThread = 0;     // the thread that runs the command
  std::string texts[3];      // typed into the X, Y and Z edits
  bool axes[3] = {true, true, true};
  HANDLE commandReturned = nullptr;  // set by the host as soon as the command returns

  // What happened; read once the script's thread has ended.
  enum Outcome { kNothingShown, kPressedOk, kAnsweredWarning, kFailed };
  Outcome outcome = kNothingShown;
  std::string warningText;  // UTF-8: the warning box's text
  std::string failure;      // one line: what did not go as it would for a person
};

// Starts the script on a thread that owns no window, so that the command's
// thread never waits for it. A window that does not appear within a few
// seconds, or a dialog that stops answering, ends the process with
// kExitHostFailure and a line on stderr: nothing else could close it. Null
// when the thread cannot be started.
HANDLE StartDialogScript(DialogScript* script);
