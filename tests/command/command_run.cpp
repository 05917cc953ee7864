#include "tests/command/command_run.h"

#include "standin/dialog_input.h"
#include "tests/support/give_up.h"
#include "tests/win/support/call_with_words.h"
#include "tests/win/support/module_paths.h"
#include "tests/win/support/user_interface_spy.h"

#include <gtest/gtest.h>

#include <string.h>

const RECT kMainWindowRect = {120, 80, 760, 560};

namespace {

// The whole executable is stuck somewhere a dialog cannot explain when
// nothing has happened for a long while; ctest must not wait for it.
const bool g_processWatchdog = StartProgressWatchdog("command tests");

struct HostRun {
  CommandHost* host;
  const StandinClient* standin;
  int index;
  DocumentHandle document;
  const CommandOptions* options;
  CommandOutcome* outcome;
};

// The command under way, for RunNestedCommand.
CommandHost* g_runningHost = nullptr;
const StandinClient* g_runningStandin = nullptr;

struct NestedRun {
  CommandHost* host;
  DocumentHandle document;
  NestedOutcome* outcome;
};

void RunNestedOnHostThread(void* parameter) {
  NestedRun* run = static_cast<NestedRun*>(parameter);
  // The window the user picks the command from: active on this thread, so
  // that whatever the call activates is its own doing (the platform's focus
  // changes through the display come in later and on any thread).
  HWND other = CreateWindowExA(0, "STATIC", "another window", WS_POPUP | WS_VISIBLE, 0, 0, 60, 40, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
  SetForegroundWindow(other);
  run->outcome->fromActiveWindow = other != nullptr && GetActiveWindow() == other;
  run->host->activatedWindows = &run->outcome->activated;
  const WordCall call = CallWithWords(Plugin().modifyObject, {0, Word(run->document)});
  run->host->activatedWindows = nullptr;
  if (other != nullptr) DestroyWindow(other);
  run->outcome->result = static_cast<int>(call.result);
  run->outcome->argumentBytesLeft = call.argumentBytesLeft;
}

// Runs on the host thread, as the command does there.
void RunOnHostThread(void* parameter) {
  HostRun* run = static_cast<HostRun*>(parameter);
  run->standin->setWindowHandle(reinterpret_cast<WindowHandle>(run->host->mainWindow));
  if (run->options->prepareHostThread) run->options->prepareHostThread();

  run->host->createdWindows = &run->outcome->windowsCreated;
  const WordCall call =
      CallWithWords(Plugin().modifyObject, {static_cast<ArgumentWord>(run->index), Word(run->document)});
  run->host->createdWindows = nullptr;

  run->outcome->result = static_cast<int>(call.result);
  run->outcome->argumentBytesLeft = call.argumentBytesLeft;
  run->standin->setWindowHandle(nullptr);
}

// A command's signs of life: its calls to the host, which a command that
// works through a large object makes all the time.
struct CommandWatch {
  const StandinClient* standin;
  unsigned hostCalls;
  DWORD lastSignTick;
};

CommandWatch WatchCommand(const StandinClient& standin) {
  return CommandWatch{&standin, CountsOf(standin).Total(), GetTickCount()};
}

// False once the command has shown no sign of life for kNoSignOfLifeMs.
bool StillAlive(CommandWatch* watch) {
  const unsigned calls = CountsOf(*watch->standin).Total();
  if (calls != watch->hostCalls) {
    watch->hostCalls = calls;
    watch->lastSignTick = GetTickCount();
    NoteProgress();
  }
  return GetTickCount() - watch->lastSignTick < kNoSignOfLifeMs;
}

// The host thread's dialog once it is visible; null when the command ends
// first or is stuck.
HWND WaitForDialog(CommandHost* host, const StandinClient& standin) {
  CommandWatch watch = WatchCommand(standin);
  while (StillAlive(&watch)) {
    const std::vector<HWND> dialogs = DialogsOfThread(host->threadId, true);
    if (!dialogs.empty()) {
      NoteProgress();
      return dialogs.front();
    }
    if (WaitForCommandEnd(host, 10)) return nullptr;
  }
  return nullptr;
}

// True once `returned` (WaitForCommandEnd or WaitForNestedCall) says the
// call has returned; false when it is stuck.
bool WaitForReturn(bool (*returned)(CommandHost*, DWORD), CommandHost* host, const StandinClient& standin) {
  CommandWatch watch = WatchCommand(standin);
  while (StillAlive(&watch)) {
    if (returned(host, 10)) {
      NoteProgress();
      return true;
    }
  }
  return false;
}

// Cancels every dialog of the host thread (a message box too, which takes
// IDCANCEL as its close), then waits for the command; ends the process when
// even that does not end it.
void ForceEnd(CommandHost* host, CommandOutcome& outcome) {
  if (!DialogsOfThread(host->threadId, false).empty()) outcome.dialogSeen = true;
  CancelShownWindows(host);
  if (!WaitForCommandEnd(host, kNoSignOfLifeMs)) GiveUp("command tests: the command cannot be ended, giving up");
}

}  // namespace

const PluginExports& Plugin() {
  static PluginExports plugin;
  static bool tried = false;
  if (!tried) {
    tried = true;
    HMODULE module = LoadLibraryA(ModulePath("tarvolin").c_str());
    if (module != nullptr && InstallUserInterfaceSpy(module)) {
      FARPROC init = GetProcAddress(module, "MQInit");
      memcpy(&plugin.init, &init, sizeof plugin.init);
      plugin.modifyObject = reinterpret_cast<const void*>(GetProcAddress(module, "MQModifyObject"));
      if (plugin.init != nullptr && plugin.modifyObject != nullptr) plugin.module = module;
    }
  }
  if (plugin.module == nullptr) {
    ADD_FAILURE() << "tarvolin.dll did not load from " << ModulePath("tarvolin")
                  << ", or lacks an export or a watched import";
  }
  return plugin;
}

CommandOutcome RunCommand(const StandinClient& standin, int index, DocumentHandle document,
                          const DialogDriver& drive, const CommandOptions& options) {
  CommandOutcome outcome;
  if (Plugin().module == nullptr) {
    ADD_FAILURE() << "no plug-in";
    return outcome;
  }
  // A fresh host for every command: its window and its window hook.
  CommandHost host = {};
  if (!StartCommandHost(&host, nullptr, kMainWindowRect)) {
    ADD_FAILURE() << "cannot start the host thread with its main window and window hook";
    return outcome;
  }
  outcome.mainWindow = host.mainWindow;
  g_runningHost = &host;
  g_runningStandin = &standin;
  HostRun run = {&host, &standin, index, document, &options, &outcome};
  if (!BeginHostCall(&host, RunOnHostThread, &run)) {
    ADD_FAILURE() << "cannot start the command on the host thread";
    StopCommandHost(&host);
    return outcome;
  }

  if (drive) {
    HWND dialog = WaitForDialog(&host, standin);
    if (dialog != nullptr) {
      outcome.dialogSeen = true;
      drive(dialog);
    } else {
      ADD_FAILURE() << "the command showed no dialog";
    }
    if (WaitForReturn(WaitForCommandEnd, &host, standin)) {
      outcome.ended = true;
    } else {
      ADD_FAILURE() << "the command has not ended, nor called the host, for " << kNoSignOfLifeMs
                    << " ms after the last input";
      ForceEnd(&host, outcome);
    }
  } else if (WaitForDialog(&host, standin) != nullptr) {
    // Nobody will answer it: fail at once rather than wait out the time.
    ADD_FAILURE() << "the command showed a dialog";
    ForceEnd(&host, outcome);
  } else if (WaitForCommandEnd(&host, 0)) {
    outcome.ended = true;
  } else {
    ADD_FAILURE() << "the command has not ended, nor called the host, for " << kNoSignOfLifeMs << " ms";
    ForceEnd(&host, outcome);
  }
  g_runningHost = nullptr;
  g_runningStandin = nullptr;
  StopCommandHost(&host);
  return outcome;
}

NestedOutcome RunNestedCommand(HWND dialog, DocumentHandle document) {
  NestedOutcome outcome;
  CommandHost* host = g_runningHost;
  if (host == nullptr) {
    ADD_FAILURE() << "no command under way";
    return outcome;
  }
  const StandinClient& standin = *g_runningStandin;
  const HostCallCounts before = CountsOf(standin);
  NestedRun run = {host, document, &outcome};
  if (!BeginNestedCall(host, RunNestedOnHostThread, &run)) {
    ADD_FAILURE() << "cannot post the nested call to the host's main window";
    return outcome;
  }
  outcome.ended = WaitForReturn(WaitForNestedCall, host, standin);
  if (!outcome.ended) {
    ADD_FAILURE() << "the nested command has not returned, nor called the host, for " << kNoSignOfLifeMs << " ms";
    for (HWND window : DialogsOfThread(host->threadId, false)) {
      if (window != dialog) PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    }
    if (!WaitForReturn(WaitForNestedCall, host, standin)) {
      GiveUp("command tests: the nested command cannot be ended, giving up");
    }
  }
  const HostCallCounts after = CountsOf(standin);
  for (int kind = 0; kind < kHostCallKindCount; ++kind) {
    outcome.calls.count[kind] = after.count[kind] - before.count[kind];
  }
  return outcome;
}
