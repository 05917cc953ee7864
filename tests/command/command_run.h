#pragma once

// The plug-in's command run as a host runs it: MQModifyObject called on a
// fresh host thread (standin/command_host.h) that owns the host's main window (the window the
// stand-in answers for MQ_GetWindowHandle), so that the modal dialog runs
// there while the test's thread finds it and drives it. Watchdogs close a
// dialog that does not end and, as a last resort, end the process, so that
// a test never hangs; both wait for a sign of life, not for a set time.

#include "host/host_handles.h"
#include "host/plugin_interface.h"
#include "standin/command_host.h"
#include "standin/standin_client.h"

#include <windows.h>

#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

// The built plug-in, loaded once per process, with its user interface calls
// watched (tests/win/support/user_interface_spy.h).
struct PluginExports {
  HMODULE module = nullptr;
  InitExport init = nullptr;
  const void* modifyObject = nullptr;  // called with CallWithWords, as __cdecl
};
// Null module (with a test failure) when it cannot be loaded or watched.
const PluginExports& Plugin();

// What the test's thread does with the dialog once it is on the screen.
typedef std::function<void(HWND dialog)> DialogDriver;

struct CommandOptions {
  // Done on the host thread before the call, e.g. to set its locale.
  std::function<void()> prepareHostThread;
};

struct CommandOutcome {
  bool ended = false;  // the call returned by itself, in time
  int result = -1;
  uint32_t argumentBytesLeft = 0;  // all of them: the caller pops them (__cdecl)
  HWND mainWindow = nullptr;
  bool dialogSeen = false;  // a dialog window of the host thread was on the screen
  // The classes of the windows created on the host thread during the call.
  std::vector<std::string> windowsCreated;
};

// Runs MQModifyObject(index, document) with `standin`'s window as the host
// window. With a driver, the call must show a dialog, and the driver gets
// it; without one, the call must end without showing any. A call that
// neither shows its dialog nor ends, nor calls the host, for kNoSignOfLifeMs
// (a huge object keeps calling it) fails the test, and the dialog is then
// cancelled.
CommandOutcome RunCommand(const StandinClient& standin, int index, DocumentHandle document,
                          const DialogDriver& drive, const CommandOptions& options = CommandOptions());

struct NestedOutcome {
  bool ended = false;  // returned by itself, with no window left waiting for an answer
  bool fromActiveWindow = false;  // the host's other window was active when the call came
  int result = -1;
  uint32_t argumentBytesLeft = 0;
  HostCallCounts calls;  // the host calls made during it
  // The windows activated on the host thread during it, first to last.
  std::vector<HWND> activated;
};

// Only from a dialog driver: runs MQModifyObject(0, document) again on the
// host thread, from inside the command's dialog loop, as a host whose other
// windows keep taking input would: from another top-level window of the
// host thread, made active just before the call. Waits for it. A call that neither
// returns nor calls the host for kNoSignOfLifeMs fails the test, and every
// window of the host thread but `dialog` is then cancelled.
NestedOutcome RunNestedCommand(HWND dialog, DocumentHandle document);

// The screen rectangle of the host's main window.
extern const RECT kMainWindowRect;
