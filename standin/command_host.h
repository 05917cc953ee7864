#pragma once

// A host's user-interface thread kept for many commands in a row, as a host
// application keeps one: a main window whose procedure calls MQModifyObject
// each time it is asked to (as a host does when its menu item is picked),
// and a hook that announces the window the command shows over the main
// window, its dialog or its warning box, as soon as it is activated; it is
// on the screen a moment later. Whoever answers the window waits on events
// and never on a timer, so that a thousand commands cost what the commands
// themselves cost.
//
// Windows only, and free of the test framework: the soak and the Windows
// benchmark run their commands on it, the command tests one command on a
// fresh host each. One host per process at a time.

#include "host/host_handles.h"
#include "host/plugin_interface.h"

#include <windows.h>

#include <string>
#include <vector>

// Performance-counter readings of one command, taken on the host thread but
// for `shown`, which the answering thread takes when it sees the window.
struct CommandTimes {
  LONGLONG called;    // just before MQModifyObject
  LONGLONG shown;     // its dialog or box seen on the screen; 0: none
  LONGLONG returned;  // just after MQModifyObject returned
};

// Something other than MQModifyObject(0, document) to run on the host
// thread, as a command runs.
typedef void (*HostThreadCall)(void* context);

struct CommandHost {
  ModifyObjectExport modifyObject;
  HANDLE thread;
  DWORD threadId;
  HWND mainWindow;  // the window the host functions name as the host's own
  HANDLE ready;     // the thread has its window and hook, or gave up
  HANDLE shownEvent;
  HANDLE endedEvent;
  HANDLE syncedEvent;
  HANDLE nestedEndedEvent;
  bool started;

  // The command under way; read the results once WaitForCommandEnd has
  // seen it end.
  DocumentHandle document;
  HostThreadCall call;  // instead of the command, when set
  void* callContext;
  HWND shown;
  int result;
  CommandTimes times;
  // When set, the class of every window created on the host thread is
  // appended to it.
  std::vector<std::string>* createdWindows;
  // When set, every window activated on the host thread is appended to it.
  std::vector<HWND>* activatedWindows;

  // The call run inside the command under way (BeginNestedCall).
  HostThreadCall nestedCall;
  void* nestedContext;
};

// Starts the host thread with its main window at `rect` (screen coordinates)
// and waits until it is ready. False, with nothing left behind, when the
// thread, the window or the hook cannot be had. `modifyObject` may be null
// for a host that is only given calls of its own.
bool StartCommandHost(CommandHost* host, ModifyObjectExport modifyObject, const RECT& rect);
// Closes the main window, ends the thread and gives back what Start took.
void StopCommandHost(CommandHost* host);

// Asks the host thread to run MQModifyObject(0, document); returns at once.
bool BeginCommand(CommandHost* host, DocumentHandle document);
// Asks the host thread to run call(context) as it runs a command; returns at
// once.
bool BeginHostCall(CommandHost* host, HostThreadCall call, void* context);
// Asks the host thread to run call(context) inside the command under way,
// from the message loop of the window that command shows, as a host whose
// other windows keep taking input runs a command from one of them; returns
// at once. One at a time.
bool BeginNestedCall(CommandHost* host, HostThreadCall call, void* context);
// True once that call has returned.
bool WaitForNestedCall(CommandHost* host, DWORD timeoutMs);
// The dialog or box that the command shows over the main window, once it is
// visible; null when the command returned first or the time ran out.
HWND WaitForShownWindow(CommandHost* host, DWORD timeoutMs);
// True once the command has returned (host->result holds its result).
bool WaitForCommandEnd(CommandHost* host, DWORD timeoutMs);
// True once the host thread has handled every message posted to its windows
// before this call (posted messages are handled in order), as typed input
// is posted.
bool SyncWithHostThread(CommandHost* host, DWORD timeoutMs);
// Ends every dialog-class window of the host thread as Cancel does (a
// message box takes IDCANCEL as its close too), for a command that stopped
// following its script.
void CancelShownWindows(CommandHost* host);
